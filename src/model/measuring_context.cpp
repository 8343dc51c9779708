#include "model/measuring_context.h"

#include <utility>

namespace tvn {
namespace {

// Under the object lock.
ScopedMeasuringContext* innermost = nullptr;
thread_local WorkMeter* call_allowance = nullptr;

// The process's default context, unless that is missing or in the middle of another measurement.
CRenderContext* ChooseContext(std::optional<CWindowRenderContext>& temporary) {
  CRenderContext* context = GetDefaultRenderContext();
  if (!context || !context->transforms().empty() || context->IsRecordingPath()) {
    context = &temporary.emplace(nullptr);
    context->SetUnitsPerInch(kDrawingUnitsPerInch);
  }
  return context;
}

}  // namespace

ScopedMeasuringContext::ScopedMeasuringContext()
    : outer_(innermost, this),
      context_(ChooseContext(temporary_)),
      part_(context_->work_meter(),
            outer_.saved() ? &outer_.saved()->context_->work_meter() : call_allowance,
            WorkMeter::kMeasuringCapacity) {}

ScopedMeasuringContext::~ScopedMeasuringContext() = default;

ScopedCallAllowance::ScopedCallAllowance(WorkMeter& meter)
    : saved_(std::exchange(call_allowance, &meter)) {}

ScopedCallAllowance::~ScopedCallAllowance() { call_allowance = saved_; }

}  // namespace tvn

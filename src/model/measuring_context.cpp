#include "model/measuring_context.h"

#include <utility>

namespace tvn {
namespace {

// Under the object lock.
ScopedMeasuringContext* innermost = nullptr;
thread_local WorkMeter* call_allowance = nullptr;

}  // namespace

ScopedMeasuringContext::ScopedMeasuringContext()
    : outer_(innermost, this), context_(GetDefaultRenderContext()) {
  if (!context_ || !context_->transforms().empty() || context_->IsRecordingPath()) {
    context_ = &temporary_.emplace(nullptr);
    context_->SetUnitsPerInch(kDrawingUnitsPerInch);
  }
  for (const ScopedMeasuringContext* outer = outer_.saved(); outer; outer = outer->outer_.saved()) {
    if (outer->context_ == context_) return;
  }
  WorkMeter& meter = context_->work_meter();
  meter = WorkMeter::ForMeasuring();
  const ScopedMeasuringContext* const outer = outer_.saved();
  payer_ = outer ? &outer->context_->work_meter() : call_allowance;
  if (payer_) meter.SetRemaining(payer_->remaining());
}

ScopedMeasuringContext::~ScopedMeasuringContext() {
  if (payer_) payer_->Spend(context_->work_meter().spent());
}

ScopedCallAllowance::ScopedCallAllowance(WorkMeter& meter)
    : saved_(std::exchange(call_allowance, &meter)) {}

ScopedCallAllowance::~ScopedCallAllowance() { call_allowance = saved_; }

}  // namespace tvn

#include "model/measuring_context.h"

#include <utility>

namespace tvn {
namespace {

// Under the object lock.
ScopedMeasuringContext* innermost = nullptr;
thread_local WorkMeter* call_allowance = nullptr;
thread_local ScopedCallAllowance* innermost_call = nullptr;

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

WorkMeter* CallAllowance() { return call_allowance; }

ScopedCallAllowance::ScopedCallAllowance(WorkMeter& meter)
    : saved_(std::exchange(call_allowance, &meter)), outer_(std::exchange(innermost_call, this)) {}

ScopedCallAllowance::~ScopedCallAllowance() {
  call_allowance = saved_;
  innermost_call = outer_;
}

std::optional<CRect> ShortBounds::Find(const CSymbol& symbol, BoundsMode mode) {
  if (!innermost_call) return std::nullopt;
  const auto found = innermost_call->short_bounds_.find({&symbol, mode});
  if (found == innermost_call->short_bounds_.end()) return std::nullopt;
  // The measurement that takes them up is no more complete than they are.
  if (innermost) innermost->context_->work_meter().RunShort();
  return found->second;
}

void ShortBounds::Note(const CSymbol& symbol, BoundsMode mode, const CRect& bounds) {
  if (innermost_call) innermost_call->short_bounds_.insert_or_assign({&symbol, mode}, bounds);
}

// A symbol may be changed or freed within any call that is under way on this thread.
void ShortBounds::Forget(const CSymbol& symbol) {
  for (ScopedCallAllowance* call = innermost_call; call; call = call->outer_) {
    for (const BoundsMode mode : {BoundsMode::Geometric, BoundsMode::Visual, BoundsMode::Painted}) {
      call->short_bounds_.erase({&symbol, mode});
    }
  }
}

}  // namespace tvn

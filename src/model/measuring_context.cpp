#include "model/measuring_context.h"

namespace tvn {
namespace {

// Under the object lock.
ScopedMeasuringContext* innermost = nullptr;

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
  if (const ScopedMeasuringContext* outer = outer_.saved()) {
    meter.SetRemaining(outer->context_->work_meter().remaining());
    pays_outer_ = true;
  }
}

ScopedMeasuringContext::~ScopedMeasuringContext() {
  if (pays_outer_) outer_.saved()->context_->work_meter().Spend(context_->work_meter().spent());
}

}  // namespace tvn

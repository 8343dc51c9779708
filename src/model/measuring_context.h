#pragma once

#include <optional>

#include "base/object_lock.h"
#include "render/engine.h"
#include "render/window_context.h"

namespace tvn {

// A context on the display for measuring outside any drawing call, with the object lock held. It is
// the process's default context, unless that is missing or in the middle of another measurement.
class [[nodiscard]] ScopedMeasuringContext : Pinned {
 public:
  ScopedMeasuringContext() : context_(GetDefaultRenderContext()) {
    if (context_ && context_->transforms().empty() && !context_->IsRecordingPath()) return;
    context_ = &temporary_.emplace(nullptr);
    context_->SetUnitsPerInch(kDrawingUnitsPerInch);
    context_->work_meter() = WorkMeter::ForMeasuring();
  }

  CRenderContext& operator*() const { return *context_; }
  CRenderContext* operator->() const { return context_; }

 private:
  ScopedObjectLock lock_;
  std::optional<CWindowRenderContext> temporary_;
  CRenderContext* context_;
};

}  // namespace tvn

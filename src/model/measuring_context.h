#pragma once

#include <optional>

#include "base/object_lock.h"
#include "base/scope_guard.h"
#include "render/engine.h"
#include "render/window_context.h"

namespace tvn {

// A context on the display for measuring outside any drawing call, with the object lock held. It is
// the process's default context, unless that is missing or in the middle of another measurement.
//
// Its work is a part of what the measurement around it has left or, for an outermost measurement,
// of what the call of the host's has left, of at most the measuring allowance: so bounds do not
// depend on what was measured before, and neither nesting nor a file of many symbols can multiply
// the allowance. What it spends is paid from there when it ends. A measurement that could not be
// paid in full runs short, and what it found is not to be kept.
class [[nodiscard]] ScopedMeasuringContext : Pinned {
 public:
  ScopedMeasuringContext();
  ~ScopedMeasuringContext();

  CRenderContext& operator*() const { return *context_; }
  CRenderContext* operator->() const { return context_; }
  // Whether some of its work was refused, so far.
  bool ran_short() const { return part_.ran_short(); }

 private:
  ScopedObjectLock lock_;
  ScopedValue<ScopedMeasuringContext*> outer_;
  std::optional<CWindowRenderContext> temporary_;
  CRenderContext* context_;
  ScopedWorkPart part_;
};

// For the length of one call of the host's, on this thread: every measurement is paid from `meter`
// as well, such as a drawing's own.
class [[nodiscard]] ScopedCallAllowance : Pinned {
 public:
  explicit ScopedCallAllowance(WorkMeter& meter);
  ~ScopedCallAllowance();

 private:
  WorkMeter* saved_;
};

}  // namespace tvn

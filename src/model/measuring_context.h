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
// Each outermost measurement gets a fresh measuring allowance of work, so that bounds do not depend
// on what was measured before; a measurement within it, on whichever context, draws on that same
// allowance, so that nesting cannot multiply it. Within a ScopedCallAllowance, what they spend is
// also paid from the call's allowance, so that a file of many symbols cannot multiply it either.
class [[nodiscard]] ScopedMeasuringContext : Pinned {
 public:
  ScopedMeasuringContext();
  ~ScopedMeasuringContext();

  CRenderContext& operator*() const { return *context_; }
  CRenderContext* operator->() const { return context_; }

 private:
  ScopedObjectLock lock_;
  ScopedValue<ScopedMeasuringContext*> outer_;
  std::optional<CWindowRenderContext> temporary_;
  CRenderContext* context_;
  WorkMeter* payer_ = nullptr;  // Spends what this context's meter spends.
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

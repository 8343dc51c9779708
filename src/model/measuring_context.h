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
// allowance, so that nesting cannot multiply it.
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
  bool pays_outer_ = false;  // What this context spends is spent from the outer one's allowance.
};

}  // namespace tvn

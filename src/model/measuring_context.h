#pragma once

#include <map>
#include <optional>
#include <utility>

#include "base/object_lock.h"
#include "base/scope_guard.h"
#include "model/measures.h"
#include "render/engine.h"
#include "render/window_context.h"

namespace tvn {

class CSymbol;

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
  friend class ShortBounds;

  ScopedObjectLock lock_;
  ScopedValue<ScopedMeasuringContext*> outer_;
  std::optional<CWindowRenderContext> temporary_;
  CRenderContext* context_;
  ScopedWorkPart part_;
};

// The meter of the call of the host's that is under way on this thread; null outside one.
WorkMeter* CallAllowance();

// For the length of one call of the host's, on this thread: `meter`, such as a drawing's own, is
// the call's, and every outermost measurement is a part of it.
class [[nodiscard]] ScopedCallAllowance : Pinned {
 public:
  explicit ScopedCallAllowance(WorkMeter& meter);
  ~ScopedCallAllowance();

 private:
  friend class ShortBounds;

  WorkMeter* saved_;
  ScopedCallAllowance* outer_;
  // What measurements of the call found that ran short. Measured again later in the call, a symbol
  // would find no more, so they serve the rest of it; a later call measures afresh.
  std::map<std::pair<const CSymbol*, BoundsMode>, CRect> short_bounds_;
};

// The bounds that measurements of the innermost call on this thread found although they ran short.
// Outside any call there are none. A measurement that finds some runs short itself, so that what
// encloses them is not kept either.
class ShortBounds {
 public:
  static std::optional<CRect> Find(const CSymbol& symbol, BoundsMode mode);
  static void Note(const CSymbol& symbol, BoundsMode mode, const CRect& bounds);
  // After a change to the symbol, or before it goes.
  static void Forget(const CSymbol& symbol);
};

}  // namespace tvn

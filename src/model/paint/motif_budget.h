#pragma once

#include <cstdint>
#include <optional>

#include "base/object_lock.h"
#include "base/scope_guard.h"
#include "base/service_table.h"
#include "model/paint/motif.h"
#include "render/render_context.h"

namespace tvn {

// Held while an attribute draws its motif. Motifs can hold attributes with motifs, and each level
// multiplies the work; so their depth is limited, and all levels draw on the context's work meter.
// Measuring a motif has a lesser allowance, a part of what the context's meter has left.
//
// It also holds the object lock, and keeps the thread's DrawStatusHook from being asked.
class [[nodiscard]] ScopedMotifBudget : Pinned {
 public:
  ScopedMotifBudget(CRenderContext& context, const Motif& motif);

  // The motif must then be neither drawn nor measured.
  bool IsTooDeep() const;
  // About how many copies of the motif what remains of the allowance can pay for.
  uint64_t CountAffordableCopies() const;
  // For walking the motif's symbols. False, and the copy is not to be drawn, when what remains
  // cannot pay for it.
  bool PayForCopy() { return meter_.Pay(primitives_ * WorkMeter::kStepsPerShape); }

 private:
  ScopedObjectLock lock_;
  std::optional<ScopedService> no_draw_status_;
  WorkMeter& meter_;
  std::optional<ScopedWorkPart> measuring_;
  ScopedValue<const ScopedMotifBudget*> outer_;
  uint64_t primitives_;
  int depth_ = 1;
};

}  // namespace tvn

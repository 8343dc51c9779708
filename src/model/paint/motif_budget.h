#pragma once

#include <cstdint>
#include <optional>

#include "base/object_lock.h"
#include "base/service_table.h"
#include "model/paint/motif.h"
#include "render/render_context.h"

namespace tvn {

// Held while an attribute draws its motif. Motifs can hold attributes with motifs, and each level
// multiplies the work; so the outermost one gets an allowance, in the units of the context's work
// meter, on which all those inside it draw. A context has a total for all its allowances.
//
// It also holds the object lock, and keeps the thread's DrawStatusHook from being asked.
class [[nodiscard]] ScopedMotifBudget : Pinned {
 public:
  // About what a symbol of a motif costs, each time that it is drawn.
  static constexpr uint64_t kUnitsPerPrimitive = 4;

  // `pixels` is the part of the device that the motif's copies are to cover.
  ScopedMotifBudget(CRenderContext& context, const Motif& motif, const CRect& pixels);
  ~ScopedMotifBudget();

  // The motif must then be neither drawn nor measured.
  bool IsTooDeep() const;
  uint64_t remaining() const;
  // False, and nothing is to be drawn, once the allowance is used up.
  bool Spend(uint64_t units);

 private:
  ScopedObjectLock lock_;
  std::optional<ScopedService> no_draw_status_;
  WorkMeter& meter_;
  WorkMeter meter_before_;
  ScopedValue<const ScopedMotifBudget*> outer_;
  bool measuring_;
  int depth_ = 1;
  uint64_t limit_ = 0;
};

}  // namespace tvn

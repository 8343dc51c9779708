#include "model/paint/motif_budget.h"

#include <algorithm>

namespace tvn {
namespace {

constexpr int kMostLevels = 8;

// About what a symbol of a motif costs, each time that it is drawn.
constexpr uint64_t kStepsPerPrimitive = 3 * WorkMeter::kStepsPerShape;
constexpr uint64_t kMeasuringAllowance = 1 << 16;

// Under the object lock. It is not the context's, since a motif is measured on another context than
// it is drawn on.
const ScopedMotifBudget* innermost = nullptr;

}  // namespace

ScopedMotifBudget::ScopedMotifBudget(CRenderContext& context, const Motif& motif)
    : meter_(context.work_meter()), outer_(innermost, this), primitives_(motif.primitive_count()) {
  const ScopedMotifBudget* const outer = outer_.saved();
  if (outer) {
    depth_ = outer->depth_ + 1;
  } else {
    no_draw_status_.emplace(DrawStatusHook);
  }
  if (context.HasFlag(DrawFlag::Output) || (outer && &outer->meter_ == &meter_)) return;
  measuring_.emplace(meter_, &meter_, kMeasuringAllowance);
}

bool ScopedMotifBudget::IsTooDeep() const { return depth_ > kMostLevels; }

uint64_t ScopedMotifBudget::CountAffordableCopies() const {
  return meter_.remaining() / (kStepsPerPrimitive * primitives_);
}

}  // namespace tvn

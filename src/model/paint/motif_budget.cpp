#include "model/paint/motif_budget.h"

#include <algorithm>

namespace tvn {
namespace {

constexpr int kMostLevels = 8;

constexpr uint64_t kBaseAllowance = 1 << 17;
constexpr uint64_t kAllowancePerPixel = 4;
// Of a motif, however elaborate it is and however small the area.
constexpr uint64_t kAssuredCopies = 16;
constexpr uint64_t kContextTotal = 1 << 23;
constexpr uint64_t kMeasuringAllowance = 1 << 10;

// Under the object lock. It is not the context's, since a motif is measured on another context than
// it is drawn on.
const ScopedMotifBudget* innermost = nullptr;

// Half of the context's rest at most, so that later fills get coarser before any gets nothing.
uint64_t GetDrawingAllowance(const WorkMeter& meter, const Motif& motif, const CRect& pixels) {
  const uint64_t wanted =
      kBaseAllowance + kAllowancePerPixel * std::min(CountPixels(pixels), kContextTotal) +
      kAssuredCopies * ScopedMotifBudget::kUnitsPerPrimitive * motif.primitive_count();
  return std::min(wanted, (kContextTotal - std::min(meter.units, kContextTotal)) / 2);
}

}  // namespace

ScopedMotifBudget::ScopedMotifBudget(CRenderContext& context, const Motif& motif,
                                     const CRect& pixels)
    : meter_(context.work_meter()),
      meter_before_(meter_),
      outer_(innermost, this),
      measuring_(!context.HasFlag(DrawFlag::Output)) {
  const ScopedMotifBudget* const outer = outer_.saved();
  if (outer) {
    depth_ = outer->depth_ + 1;
  } else {
    no_draw_status_.emplace(DrawStatusHook);
  }
  if (outer && &outer->meter_ == &meter_) {
    limit_ = outer->limit_;
    return;
  }
  meter_.window = pixels;
  limit_ = meter_.units +
           (measuring_ ? kMeasuringAllowance : GetDrawingAllowance(meter_, motif, pixels));
}

ScopedMotifBudget::~ScopedMotifBudget() {
  // A context that measures lasts as long as the process, so it keeps no total.
  if (measuring_ && !meter_before_.window) meter_.units = meter_before_.units;
  meter_.window = meter_before_.window;
}

bool ScopedMotifBudget::IsTooDeep() const { return depth_ > kMostLevels; }

uint64_t ScopedMotifBudget::remaining() const { return limit_ - std::min(meter_.units, limit_); }

bool ScopedMotifBudget::Spend(uint64_t units) {
  if (remaining() == 0) return false;
  meter_.units += units;
  return true;
}

}  // namespace tvn

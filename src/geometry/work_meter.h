// What drawing may cost.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/scope_guard.h"
#include "geometry/point_array.h"
#include "geometry/shape_record.h"

namespace tvn {

// How many pixels a rectangle holds.
constexpr uint64_t CountPixels(const CRect& rect) {
  return rect.IsValid() ? (uint64_t{1} + rect.Width()) * (uint64_t{1} + rect.Height()) : 0;
}

// How often the edges of a polygon cross the rows of `box`.
inline uint64_t CountCrossings(PointSpan polygon, const CRect& box) {
  if (polygon.empty() || !box.IsValid()) return 0;
  uint64_t crossings = 0;
  int64_t from = std::clamp(polygon.back().y, box.top, box.bottom);
  for (const CPoint point : polygon) {
    const int64_t to = std::clamp(point.y, box.top, box.bottom);
    crossings += std::abs(to - std::exchange(from, to));
  }
  return crossings;
}

// Bounds the effort of drawing. A few stored bytes can ask for a dashed, hatched, shadowed outline
// of every tile of a tile fill, and the costs of such attributes multiply. So a drawing call gets
// an allowance, each shape of the drawing earns a little more for its own points, and when all is
// spent its attributes stop painting. The allowance is some 15 seconds of GDI's work, which no
// sound drawing needs, so the meter acts only on the work of a damaged file.
//
// What it lets through depends on the drawing and the view, never on the device context's clip or
// on the size of a surface up to that of a large screen: a drawing that is drawn whole on one
// surface is drawn whole on every smaller one and in every part of it, since each price below
// shrinks or stays with the pixels and rows that the clip leaves.
//
// The unit is a step: about what it takes to cross one row with one edge. GDI does about 10^8 steps
// a second.
class WorkMeter {
 public:
  static constexpr uint64_t kStepsPerShape = 64;
  static constexpr uint64_t kStepsPerPoint = 2;
  static constexpr uint64_t kStepsPerDeviceCall = 16;
  // Halving a curve until it is flat, for each point that it makes.
  static constexpr uint64_t kStepsPerCurvePoint = 16;
  // GDI draws some 1.3 * 10^7 small characters a second; a larger one costs about a step more for
  // each of its rows.
  static constexpr uint64_t kStepsPerCharacter = 8;
  static constexpr uint64_t kPixelsPerStep = 128;

  // Earned by each shape of the drawing itself, besides its points.
  static constexpr uint64_t kIncomePerShape = 1 << 11;
  static constexpr uint64_t kIncomePerPoint = 4 * kStepsPerPoint;
  // Of a surface of up to 1920 by 1080 pixels: about 1.5 x 10^9 steps, some 15 seconds of work.
  static constexpr uint64_t kCapacityPerRow = 1 << 20;
  static constexpr uint64_t kLeastRows = 1440;
  static constexpr uint64_t kDrawingCapacity = kCapacityPerRow * kLeastRows;
  // A walk that only measures does none of GDI's work: about a second of it.
  static constexpr uint64_t kMeasuringCapacity = uint64_t{1} << 27;

  // Without a limit.
  WorkMeter() = default;
  explicit WorkMeter(uint64_t capacity) : capacity_(capacity), remaining_(capacity) {}

  // For drawing on a device of that size in pixels, its own and not its clip's. A larger surface
  // than a screen's, such as a printer's page, is allowed more, by its rows.
  static WorkMeter ForSurface(uint64_t surface_pixels) {
    constexpr uint64_t kMostPixels = 1 << 28;
    const auto rows = static_cast<uint64_t>(std::sqrt(std::min(surface_pixels, kMostPixels)));
    return WorkMeter(kCapacityPerRow * std::max(rows, kLeastRows));
  }
  static WorkMeter ForMeasuring() { return WorkMeter(kMeasuringCapacity); }

  uint64_t capacity() const { return capacity_; }
  uint64_t remaining() const { return remaining_; }
  uint64_t spent() const { return spent_; }
  uint64_t earned() const { return earned_; }

  // For one more shape of the drawing itself, of so many points.
  void EarnForShape(uint64_t points) { Earn(kIncomePerShape + points * kIncomePerPoint); }
  // Adds to what remains, up to the capacity.
  void Earn(uint64_t steps) {
    const uint64_t before = remaining_;
    SetRemaining(remaining_ + steps);
    earned_ += remaining_ - before;
  }
  void SetRemaining(uint64_t steps) { remaining_ = std::min(capacity_, steps); }

  // False when that leaves nothing; the work is then best left undone, and the meter has run short.
  bool Spend(uint64_t steps) {
    steps = std::min(steps, remaining_);
    remaining_ -= steps;
    spent_ += steps;
    if (remaining_ == 0) ran_short_ = true;
    return remaining_ > 0;
  }

  // Pays for a piece of work before it is done, which it may be only when this answers true. When
  // what remains cannot pay for all of it, nothing is paid and the meter has run short.
  [[nodiscard]] bool Pay(uint64_t steps) {
    if (steps > remaining_) {
      ran_short_ = true;
      return false;
    }
    remaining_ -= steps;
    spent_ += steps;
    return true;
  }
  // For work that is done already: pays what remains, and counts the rest as overspent.
  void Charge(uint64_t steps) {
    const uint64_t paid = std::min(steps, remaining_);
    remaining_ -= paid;
    spent_ += paid;
    overspent_ += steps - paid;
    if (steps > paid) ran_short_ = true;
  }

  // Whether some work was refused or done beyond what remained: what was made meanwhile may be
  // incomplete, and is not to be kept.
  bool ran_short() const { return ran_short_; }
  // The work that was done beyond what remained.
  uint64_t overspent() const { return overspent_; }

  // For work that has a lesser allowance of its own, such as a measurement: a meter of at most
  // `most` steps, and never more than remains here. What it earns and spends is settled here when
  // the work ends, so that however often such work is done, it is all paid from this meter.
  WorkMeter Part(uint64_t most) const { return WorkMeter(std::min(most, remaining_)); }
  // Takes what a part earned and charges what it spent; runs short when it did.
  void Settle(const WorkMeter& part) {
    // A part never earns more than it spent, since it cannot hold more than it started with.
    remaining_ += part.earned_;
    earned_ += part.earned_;
    Charge(part.spent_ + part.overspent_);
    if (part.ran_short_) ran_short_ = true;
  }

 private:
  static constexpr uint64_t kUnlimited = uint64_t{1} << 62;

  uint64_t capacity_ = kUnlimited;
  uint64_t remaining_ = kUnlimited;
  uint64_t spent_ = 0;
  uint64_t earned_ = 0;
  uint64_t overspent_ = 0;
  bool ran_short_ = false;
};

// For the length of a piece of work that draws on `meter`, which may be a device's or a context's:
// `meter` is a part of what `payer` has left, of at most `most` steps, or without a payer a meter
// of `most` steps; at the end the payer settles it, and `meter` is put back. The payer may be
// `meter` itself.
class [[nodiscard]] ScopedWorkPart : Pinned {
 public:
  ScopedWorkPart(WorkMeter& meter, WorkMeter* payer, uint64_t most)
      : meter_(meter), saved_(meter), payer_(payer == &meter ? &saved_ : payer) {
    meter = payer_ ? payer_->Part(most) : WorkMeter(most);
  }
  ~ScopedWorkPart() {
    if (payer_) payer_->Settle(meter_);
    meter_ = saved_;
  }

  // Whether the work was refused some of what it asked for since the part began.
  bool ran_short() const { return meter_.ran_short(); }

 private:
  WorkMeter& meter_;
  WorkMeter saved_;
  WorkMeter* payer_;
};

// Flattening makes its points from a few of the curve's, up to tens of thousands from one segment
// far out of sight, so it is paid for before it is done. Polylines are flat already.
inline uint64_t StepsOfFlattening(std::span<const CShapeRecord> shapes) {
  uint64_t points = 0;
  for (const CShapeRecord& shape : shapes) {
    if (shape.kind != ShapeKind::Polyline) points += shape.EstimateFlattenedPoints();
  }
  return points * WorkMeter::kStepsPerCurvePoint;
}

// For those whose meter is optional.
inline bool Spend(WorkMeter* meter, uint64_t steps) { return !meter || meter->Spend(steps); }

}  // namespace tvn

// What drawing may cost.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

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
// of every tile of a tile fill, and the costs of such attributes multiply. So each shape of a
// drawing earns an allowance, in proportion to the surface; what it leaves is saved up, to a limit;
// and when all is spent its attributes stop painting. A sound drawing stays below the limit, and is
// drawn exactly: the limit acts only on work that would keep GDI busy for many seconds.
//
// The unit is a step: about what it takes to cross one row with one edge.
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

  // Without a surface there is no limit.
  WorkMeter() = default;
  // A walk that only measures does none of GDI's work, and keeps to the lesser rate.
  static WorkMeter ForMeasuring(uint64_t surface_pixels) {
    WorkMeter meter(surface_pixels);
    meter.remaining_ = meter.capacity_ = LeastCapacity(surface_pixels);
    return meter;
  }

  explicit WorkMeter(uint64_t surface_pixels) {
    // The same page costs more on a finer surface by its rows rather than by its pixels. GDI does
    // about 10^8 steps a second, so a surface of 800 by 600 pixels or more allows some 15 seconds
    // of its work, which no sound drawing needs. A smaller one is allowed less, in proportion to
    // its pixels, down to a row's worth of the lesser rate for each row.
    constexpr uint64_t kCapacityPerScreenRow = 1 << 21;
    constexpr uint64_t kScreenRows = 693;  // Of 800 by 600 pixels.
    constexpr uint64_t kLeastIncome = 1 << 11;
    constexpr uint64_t kIncomePerPixel = 2;
    constexpr uint64_t kMostEarningPixels = 1 << 23;
    const uint64_t rows = CountRows(surface_pixels);
    const uint64_t full = kCapacityPerScreenRow * rows * std::min(rows, kScreenRows) / kScreenRows;
    remaining_ = capacity_ = std::max(LeastCapacity(surface_pixels), full);
    income_ = kLeastIncome + kIncomePerPixel * std::min(surface_pixels, kMostEarningPixels);
  }

  uint64_t capacity() const { return capacity_; }
  uint64_t remaining() const { return remaining_; }
  uint64_t spent() const { return spent_; }

  // For one more shape of the drawing itself.
  void Earn(uint64_t extra) { SetRemaining(remaining_ + income_ + extra); }
  void SetRemaining(uint64_t steps) { remaining_ = std::min(capacity_, steps); }

  // False when that leaves nothing; the work is then best left undone.
  bool Spend(uint64_t steps) {
    steps = std::min(steps, remaining_);
    remaining_ -= steps;
    spent_ += steps;
    return remaining_ > 0;
  }

 private:
  static constexpr uint64_t kUnlimited = uint64_t{1} << 62;
  static constexpr uint64_t kMostPixels = 1 << 28;

  static uint64_t CountRows(uint64_t surface_pixels) {
    return static_cast<uint64_t>(std::sqrt(std::min(surface_pixels, kMostPixels)));
  }
  static uint64_t LeastCapacity(uint64_t surface_pixels) {
    constexpr uint64_t kLeastCapacityPerRow = 1 << 17;
    constexpr uint64_t kLeastRows = 8;
    return kLeastCapacityPerRow * std::max(CountRows(surface_pixels), kLeastRows);
  }

  uint64_t capacity_ = kUnlimited;
  uint64_t remaining_ = kUnlimited;
  uint64_t income_ = 0;
  uint64_t spent_ = 0;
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

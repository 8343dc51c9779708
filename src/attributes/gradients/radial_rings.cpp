/*
 * Sizes the circles of a radial gradient so that the outermost reaches the farthest polygon point,
 * and keeps those near the visible area. Distances are in pixels along x: ScaledRise stretches
 * heights by the aspect, so that ellipses can be treated as circles, and GetBox turns them back.
 */
#include "attributes/gradients/radial_rings.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"
#include "geometry/distance.h"

namespace tvn {

RadialRings::RadialRings(const GradientJob& job)
    : center_(job.GetTurnedCenter(job.GetTurnedBox())), aspect_(job.aspect) {
  job.Rotate({&center_, 1}, job.bounds.Center(), job.angle);
  int64_t radius = 1;
  for (const PointArray& points : job.polygons) {
    for (const CPoint point : points) radius = std::max<int64_t>(radius, GetDistanceTo(point));
  }
  total_count_ = CeilDiv(radius, job.band_width);

  // Counted from the outside. All rings are equally wide but the innermost, which is half as wide.
  const int64_t half_widths = 2 * total_count_ - 1;
  // With radius 90 and band width 20 there are 5 rings and 9 half widths, and the radii are 90,
  // 70, 50, 30 and 10. Distance 60 gives 9 * 30 / 180 = 1, the ring of radius 70.
  const auto ring_at = [&](int64_t distance) {
    return half_widths * (radius - std::clamp<int64_t>(distance, 0, radius)) / (2 * radius);
  };
  const CRect& area = job.area;
  const int64_t nearest = GetDistanceTo(
      {std::clamp(center_.x, area.left, area.right), std::clamp(center_.y, area.top, area.bottom)});
  const int64_t farthest =
      std::max({GetDistanceTo(area.TopLeft()), GetDistanceTo({area.right, area.top}),
                GetDistanceTo(area.BottomRight()), GetDistanceTo({area.left, area.bottom})});

  constexpr int64_t kRoundingMargin = 2;
  const GradientColors colors(job.gradient, total_count_);
  const int64_t outermost = ring_at(farthest + kRoundingMargin);
  for (int64_t ring = ring_at(nearest - kRoundingMargin); ring >= outermost; --ring) {
    const ColorRecord color = colors[total_count_ - ring - 1];
    // A ring that repeats the colour takes over as the zone's end: colours A, A, B leave the ends
    // 1 and 2.
    if (!rings_.empty() && rings_.back().color == color) zone_ends_.pop_back();
    zone_ends_.push_back(rings_.size());
    rings_.push_back({Saturate(radius - 2 * ring * radius / half_widths), color});
  }
}

CRect RadialRings::GetBox(size_t ring) const {
  const CPoint reach{GetRadius(ring), MulDivRound(GetRadius(ring), aspect_.cy, aspect_.cx)};
  const CPoint top_left = center_ - reach;
  const CPoint bottom_right = center_ + reach;
  return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

int32_t RadialRings::GetDistanceTo(CPoint point) const {
  return IntHypot(center_.x, 0, point.x, ScaledRise(point.y));
}

int32_t RadialRings::ScaledRise(int32_t y) const {
  return MulDivRound(Saturate(std::abs(int64_t{y} - center_.y)), aspect_.cx, aspect_.cy);
}

RowExtent RadialRings::GetExtent(int64_t radius, int64_t dy) const {
  if (dy > radius) return kNoColumns;
  // Where the circle is flat, it is measured half a row nearer its centre, or it would end in a
  // tip.
  constexpr int64_t kRootTwoInThousandths = 1414;
  // With radius 10 and dy 10, the square becomes 10 instead of 0, which gives seven columns
  // instead of one.
  const bool flat = dy > radius * 1000 / kRootTwoInThousandths;
  const int64_t square = radius * radius - dy * dy + (flat ? dy : 0);
  const int64_t half = TruncToInt(std::sqrt(static_cast<double>(square)));
  return {center_.x - half, center_.x + half};
}

}  // namespace tvn

#include "geometry/regular_polygon.h"

#include <algorithm>
#include <array>
#include <optional>

#include "geometry/angles.h"
#include "geometry/distance.h"

namespace tvn {
namespace {

// The most that the RIFF form can store. Corners past the 3,600th repeat one point anyway.
constexpr uint32_t kMaxCorners = 0xffff;

void AppendCorners(PointArray& out, CPoint center, CPoint vertex, uint32_t corners,
                   bool edge_midpoint, std::optional<int32_t> inner_radius) {
  int32_t radius = GetDistance(center, vertex);
  if (corners <= 2 || radius == 0) {
    PointArrayAppendMerged(out, std::array{center, vertex});
    return;
  }
  const int count = static_cast<int>(std::min(corners, kMaxCorners));
  const int step = kFullTurn / count;
  const int longer_steps = kFullTurn % count;
  int angle = DirectionTenths(center, vertex);
  if (edge_midpoint) {
    radius = MulDivRound(radius, kTrigOne, CosTenths(kHalfTurn / count));
    angle += step / 2;
  }
  const CPoint first = PolarPoint(center, angle, radius);
  for (int i = 0; i < count; ++i) {
    out.push_back(PolarPoint(center, angle, radius));
    if (inner_radius) out.push_back(PolarPoint(center, angle + step / 2, *inner_radius));
    angle += step + (i < longer_steps);
  }
  AppendPointMerged(out, first);
}

}  // namespace

void RegularPolygonPoints(PointArray& out, CPoint center, CPoint vertex, uint32_t sides,
                          bool edge_midpoint) {
  AppendCorners(out, center, vertex, sides, edge_midpoint, std::nullopt);
}

uint64_t CountCornerPoints(uint32_t corners, bool star) {
  if (corners <= 2) return 2;
  return uint64_t{std::min(corners, kMaxCorners)} * (star ? 2 : 1) + 1;
}

void StarPoints(PointArray& out, CPoint center, CPoint vertex, uint32_t tips,
                int32_t inner_radius) {
  AppendCorners(out, center, vertex, tips, /*edge_midpoint=*/false, inner_radius);
}

}  // namespace tvn

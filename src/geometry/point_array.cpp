#include "geometry/point_array.h"

#include <algorithm>

namespace tvn {
namespace {

bool Opposite(int64_t a, int64_t b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

}  // namespace

bool ContinuesStep(CPoint before, CPoint last, CPoint next) {
  const int64_t dx1 = int64_t{last.x} - before.x;
  const int64_t dy1 = int64_t{last.y} - before.y;
  const int64_t dx2 = int64_t{next.x} - last.x;
  const int64_t dy2 = int64_t{next.y} - last.y;
  return (dx1 == dx2 && dy1 == dy2) || (dx1 == 0 && dx2 == 0 && !Opposite(dy1, dy2)) ||
         (dy1 == 0 && dy2 == 0 && !Opposite(dx1, dx2));
}

void AppendPointMerged(PointArray& out, CPoint point) {
  const size_t count = out.size();
  if (count > 0 && out.back() == point) return;
  if (count > 1 && ContinuesStep(out[count - 2], out.back(), point)) {
    out.back() = point;
  } else {
    out.push_back(point);
  }
}

void PointArrayAppendMerged(PointArray& out, PointSpan points) {
  for (const CPoint point : points) AppendPointMerged(out, point);
}

void RemoveDuplicatePoints(PointArray& points) {
  points.erase(std::unique(points.begin(), points.end()), points.end());
}

void ReversePoints(std::span<CPoint> points) { std::ranges::reverse(points); }

}  // namespace tvn

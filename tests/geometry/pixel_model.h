// Brute-force models of which pixels a polygon covers.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <utility>

#include "geometry/polygon_list.h"

namespace tvn::test {

// How often each pixel was painted.
class PixelCounts {
 public:
  // Both sides and both rows are inclusive, so {0, 7, 3, 7} paints four pixels, and a rectangle
  // whose right is less than its left paints none. Counting instead of marking makes a pixel
  // painted twice show up in comparisons.
  void Add(const CRect& rect) {
    for (int y = rect.top; y <= rect.bottom; ++y) {
      for (int x = rect.left; x <= rect.right; ++x) ++counts_[{x, y}];
    }
  }
  // Looks up without inserting, since an entry of zero would make two otherwise equal counts
  // compare unequal.
  int At(int x, int y) const {
    const auto found = counts_.find({x, y});
    return found == counts_.end() ? 0 : found->second;
  }
  size_t size() const { return counts_.size(); }
  bool operator==(const PixelCounts&) const = default;

 private:
  std::map<std::pair<int, int>, int> counts_;
};

// The corners are the rectangle's own coordinates, with nothing added for the last column or row,
// and the first is not repeated.
inline PointArray CornersOf(const CRect& rect) {
  return {rect.TopLeft(), {rect.right, rect.top}, rect.BottomRight(), {rect.left, rect.bottom}};
}

// The modulo adds the closing edge, so a lone point is visited as an edge from itself to itself.
template <class Visit>
void ForEachClosedEdge(const PolygonList& polygons, Visit visit) {
  for (const PointArray& points : polygons) {
    for (size_t i = 0; i < points.size(); ++i) visit(points[i], points[(i + 1) % points.size()]);
  }
}

inline bool IsInterior(const PolygonList& polygons, bool winding, double x, double y) {
  int turns = 0;
  ForEachClosedEdge(polygons, [&](CPoint a, CPoint b) {
    // Half-open test: a vertex at height y belongs to one side, so a ray through it is not counted
    // twice, and level edges drop out.
    if ((a.y <= y) == (b.y <= y)) return;
    if (a.x + (y - a.y) * (1.0 * b.x - a.x) / (1.0 * b.y - a.y) > x) turns += a.y < b.y ? 1 : -1;
  });
  return winding ? turns != 0 : turns % 2 != 0;
}

inline double DistanceToEdges(const PolygonList& polygons, double x, double y) {
  double least = INFINITY;
  ForEachClosedEdge(polygons, [&](CPoint a, CPoint b) {
    const double dx = 1.0 * b.x - a.x;
    const double dy = 1.0 * b.y - a.y;
    // A zero-length edge would divide zero by zero here.
    const double along = a == b ? 0 : ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
    const double t = std::clamp(along, 0.0, 1.0);
    const double gap_x = a.x + t * dx - x;
    const double gap_y = a.y + t * dy - y;
    least = std::min(least, gap_x * gap_x + gap_y * gap_y);
  });
  return std::sqrt(least);
}

// Inside, or on an edge.
inline bool IsCovered(const PolygonList& polygons, bool winding, int x, int y) {
  return IsInterior(polygons, winding, x, y) || DistanceToEdges(polygons, x, y) < 1e-6;
}

// Self-crossing polygons within 0..size-1, rich in level edges and repeated points.
inline PolygonList RandomPolygons(std::mt19937& random, int size) {
  const auto coordinate = [&] { return static_cast<int32_t>(random() % size); };
  PolygonList polygons(1 + random() % 2);
  for (PointArray& points : polygons) {
    CPoint point{coordinate(), coordinate()};
    for (size_t count = 4 + random() % 6; count > 0; --count) {
      points.push_back(point);
      // Each coordinate is kept one time in four, which yields level and upright edges, and
      // repeated points when both are kept.
      if (random() % 4 != 0) point.x = coordinate();
      if (random() % 4 != 0) point.y = coordinate();
    }
  }
  return polygons;
}

}  // namespace tvn::test

#include "geometry/simplify_polyline.h"

#include <algorithm>
#include <cstdlib>

#include "geometry/point_array.h"

namespace tvn {
namespace {

constexpr int64_t kLongestSteppedSegment = 17;

// In half units. Products of two can pass 64 bits, hence the floating point.
struct Vector {
  double x;
  double y;
};

Vector HalfUnitsBetween(CPoint from, CPoint to) {
  return {2 * (static_cast<double>(to.x) - from.x), 2 * (static_cast<double>(to.y) - from.y)};
}
double Cross(Vector a, Vector b) { return a.x * b.y - a.y * b.x; }
double SquaredLength(Vector v) { return v.x * v.x + v.y * v.y; }

template <class Number>
int Sign(Number value) {
  return (value > 0) - (value < 0);
}

// The directions in which a line passes within the tolerance of some points.
struct Cone {
  Cone(Vector through, double tolerance) {
    const Vector aside{Sign(through.y) * tolerance, -Sign(through.x) * tolerance};
    low = {through.x + aside.x, through.y + aside.y};
    high = {through.x - aside.x, through.y - aside.y};
  }

  bool Contains(Vector v) const { return Cross(low, v) >= 0 && Cross(high, v) < 0; }

  // Returns whether an edge of `other` was taken over.
  bool NarrowTo(const Cone& other) {
    const bool takes_low = Contains(other.low);
    if (takes_low) low = other.low;
    const bool takes_high = Contains(other.high);
    if (takes_high) high = other.high;
    return takes_low || takes_high;
  }

  Vector low;
  Vector high;
};

// The vertices, with the integer points inside the short straight and diagonal segments.
PointArray WithIntermediateStops(PointSpan points) {
  PointArray stops{points.front()};
  for (const CPoint vertex : points.subspan(1)) {
    const int64_t dx = int64_t{vertex.x} - stops.back().x;
    const int64_t dy = int64_t{vertex.y} - stops.back().y;
    const int64_t length = std::max(std::abs(dx), std::abs(dy));
    if (length <= kLongestSteppedSegment && (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))) {
      for (int64_t i = 1; i < length; ++i) {
        stops.push_back(stops.back() + CPoint{Sign(dx), Sign(dy)});
      }
    }
    stops.push_back(vertex);
  }
  return stops;
}

// The furthest stop that one line from `start` can reach.
size_t FindLineEnd(PointSpan stops, size_t start, int32_t tolerance) {
  size_t end = start + 1;
  const Vector first = HalfUnitsBetween(stops[start], stops[end]);
  Cone cone(first, tolerance);
  double reach = SquaredLength(first);
  for (size_t trial = end + 1; trial < stops.size(); ++trial) {
    const Vector vector = HalfUnitsBetween(stops[start], stops[trial]);
    const bool accepted = SquaredLength(vector) >= reach && cone.Contains(vector);
    if (accepted) end = trial;
    if (!cone.NarrowTo(Cone(vector, tolerance)) && !accepted) break;
    reach = SquaredLength(vector);
  }
  return end;
}

}  // namespace

void SimplifyPolyline(PointArray& points, bool step, int32_t tolerance) {
  if (points.size() < 3) return;
  RemoveDuplicatePoints(points);
  if (step) points = WithIntermediateStops(points);
  size_t kept = 1;
  for (size_t stop = 0; stop + 1 < points.size();) {
    stop = FindLineEnd(points, stop, tolerance);
    points[kept++] = points[stop];
  }
  points.resize(kept);
}

void SmoothStaircases(PointArray& points) {
  SimplifyPolyline(points, /*step=*/true, /*tolerance=*/1);
  SimplifyPolyline(points, /*step=*/false, /*tolerance=*/1);
}

}  // namespace tvn

// Bezier segments of other degrees as cubics.
#pragma once

#include <algorithm>
#include <cstddef>

#include "geometry/curves/curve_types.h"
#include "geometry/point_array.h"

namespace tvn {

// A degree outside 1..10 counts as 3.
constexpr int EffectiveDegree(int degree) {
  return degree >= 1 && degree <= kMaxBezierDegree ? degree : kCubicDegree;
}

// Calls `visit` with the points of each segment, which share their end points. A short last
// segment has a lower degree; a lone point is no segment.
template <class Visit>
void ForEachBezierSegment(PointSpan points, int degree, Visit visit) {
  const size_t step = EffectiveDegree(degree);
  for (size_t i = 0; i + 1 < points.size(); i += step) {
    visit(points.subspan(i, std::min(step + 1, points.size() - i)));
  }
}

Cubic RaiseQuadratic(CPoint p0, CPoint p1, CPoint p2);

// Appends the first point and then every segment of `degree` as cubics: lines and quadratics are
// raised, and a segment of degree 4 or more is approximated by four cubics.
void ReduceBezierDegree(PointArray& out, PointSpan points, int degree);

}  // namespace tvn

// Points and bounds of cubic Bezier segments.
#pragma once

#include <cstdint>

#include "geometry/curves/curve_types.h"
#include "geometry/point_array.h"

namespace tvn {

// The point at `fraction` / 1024, truncated at each level of de Casteljau's construction.
CPoint BezierPointAt(int32_t fraction, CPoint p0, CPoint p1, CPoint p2, CPoint p3);
inline CPoint BezierPointAt(int32_t fraction, const Cubic& cubic) {
  return BezierPointAt(fraction, cubic[0], cubic[1], cubic[2], cubic[3]);
}

// Appends the points of 3 to 33 even steps, by the size of the control polygon, and the end point.
// They are merged unless `keep_all`.
void FlattenBezier(PointArray& out, const Cubic& cubic, bool keep_all);
// How many points that appends before the end point: 3, 5, 9, 17 or 33.
int CountBezierSteps(const Cubic& cubic);

// The bounds of the curve itself; kEmptyRect for fewer than four points.
CRect BezierBounds(PointSpan chain);

}  // namespace tvn

// Bezier segments of other degrees as cubics.
#pragma once

#include "geometry/curves/curve_types.h"
#include "geometry/point_array.h"

namespace tvn {

Cubic RaiseQuadratic(CPoint p0, CPoint p1, CPoint p2);

// Appends the first point and then every segment of `degree` as cubics: lines and quadratics are
// raised, and a segment of degree 4 or more is approximated by four cubics.
void ReduceBezierDegree(PointArray& out, PointSpan points, int degree);

}  // namespace tvn

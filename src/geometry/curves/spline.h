// The curve through every point of a list: each span blends the parabolas through its two
// neighbouring triples of points.
#pragma once

#include <cstdint>

#include "geometry/curves/curve_types.h"
#include "geometry/point_array.h"

namespace tvn {

// The parabola that passes a at t = 0, b at 512 and c at 1024.
CPoint SpanParabola(CPoint a, CPoint b, CPoint c, int32_t t);

// The flat form, merged unless `keep_all`. With ReachBothEnds, more than three points that end
// where they began are a loop, smooth at the joint.
void AppendBSplinePoints(PointArray& out, PointSpan points, bool keep_all, CurveMode mode);
// How many points that appends at most.
uint64_t CountBSplinePoints(size_t points);

// One cubic for each span, always reaching both ends. `close` adds a line back to the start.
void BSplineToBeziers(PointArray& chain, PointSpan points, bool close);

CRect BSplineBounds(PointSpan points);

}  // namespace tvn

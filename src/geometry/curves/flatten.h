// Turns Bezier segments of any degree into points.
#pragma once

#include <cstdint>

#include "geometry/curves/bezier_degree.h"
#include "geometry/curves/curve_types.h"
#include "geometry/point_array.h"

namespace tvn {

// Flattens segments of `degree` that share their end points; a short last one has a lower degree.
void AppendBezierPoints(PointArray& out, PointSpan points, int degree, Flattening flattening = {});

// About how many points AppendBezierPoints would append, found without flattening. Work that goes
// by the number of points can so be paid for before it is done.
uint64_t EstimateBezierPoints(PointSpan points, int degree, Flattening flattening = {});

// Halves a cubic until it is flat within `tolerance`. Its first point is appended unmerged.
void SubdivideCubic(PointArray& out, const Cubic& cubic, int32_t tolerance);

// The flat form of a smooth curve. With `controls_only` it is the control polygon of its cubics.
void AppendSmoothCurvePoints(PointArray& out, PointSpan points, bool controls_only, bool stepped,
                             CurveMode mode);
// About how many points it has without `controls_only` or `stepped`.
uint64_t EstimateSmoothCurvePoints(PointSpan points, CurveMode mode);

}  // namespace tvn

// Fits cubics to a dense polygon.
#pragma once

#include <cstdint>

#include "geometry/point_array.h"

namespace tvn {

inline constexpr int kMaxSmoothingLevel = 20;

// Cuts the points at their corners and fits each run by least squares, splitting it where it lies
// more than `tolerance` from its cubic. Level 0 keeps every edge straight; higher levels see fewer
// corners, and level 20 none. No points give an empty chain.
PointArray FitCurveToPoints(PointSpan points, int level, int32_t tolerance);

}  // namespace tvn

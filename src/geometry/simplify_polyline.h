// Fewer points for polylines that run along pixels.
#pragma once

#include <cstdint>

#include "geometry/point_array.h"

namespace tvn {

// Drops the points that a straight line passes within `tolerance` half units; the first and the
// last stay. With `step`, a line may also end inside a short horizontal, vertical or diagonal
// segment, which is what turns a staircase into a slope. Fewer than three points are left alone.
void SimplifyPolyline(PointArray& points, bool step, int32_t tolerance);

// Thins a path along pixels to within half a unit: first with steps, then without.
void SmoothStaircases(PointArray& points);

}  // namespace tvn

// Regular polygons and stars. Both repeat their first point at the end; with fewer than three
// corners or no radius they are the line from the centre to the vertex.
#pragma once

#include <cstdint>

#include "geometry/point_array.h"

namespace tvn {

// With `edge_midpoint`, `vertex` is the middle of an edge rather than a corner.
void RegularPolygonPoints(PointArray& out, CPoint center, CPoint vertex, uint32_t sides,
                          bool edge_midpoint);
void StarPoints(PointArray& out, CPoint center, CPoint vertex, uint32_t tips, int32_t inner_radius);

// At most how many points those make, for so many corners: a star has two for each tip.
uint64_t CountCornerPoints(uint32_t corners, bool star);

}  // namespace tvn

// Ellipses inscribed in axis-aligned boxes, and their arcs.
#pragma once

#include <cstdint>

#include "geometry/curves/curve_types.h"
#include "geometry/point_array.h"

namespace tvn {

// Runs between the directions of `start` and `end` from the centre of the box. Equal points mean
// the whole ellipse.
struct EllipticalArc {
  CRect box;
  CPoint start;
  CPoint end;
  // Goes on to the centre.
  bool pie = false;
  // Returns to its first point.
  bool closed = false;
  bool clockwise = false;
};

// A quarter of an ellipse, counter-clockwise from one axis point to the next.
void QuarterArcBezier(PointArray& chain, CPoint from, CPoint to);
// Counter-clockwise from the left point.
void EllipseBezierPoints(PointArray& chain, const CRect& box);
// Like a single segment, the arc takes the last point of a chain that is not empty as its start.
void ArcOutline(PointArray& chain, const EllipticalArc& arc);

// The flat forms. Boxes over 256 units are always `stepped`.
void EllipseOutline(PointArray& out, const CRect& box, bool stepped = false);
void AppendArcPoints(PointArray& out, const EllipticalArc& arc, bool stepped = false);
// About how many points those append when they are not `stepped`.
uint64_t EstimateEllipsePoints(const CRect& box);
uint64_t EstimateArcPoints(const EllipticalArc& arc);

// The centre of the ellipse in a box: the top left corner plus half the size, halves truncating
// toward zero, which is not the midpoint of the edges when they are negative and far apart by an
// odd amount.
CPoint EllipseCenter(const CRect& box);
// The point of the ellipse at an eccentric angle.
CPoint EllipsePointAt(const CRect& box, int angle);

struct ArcAngles {
  int start;
  int end;
};
// Moves both points onto the ellipse and returns their eccentric angles, 0..3599. A point at the
// centre takes the other's direction.
ArcAngles ProjectArcEnds(CPoint& start, CPoint& end, const CRect& box);

}  // namespace tvn

// Outlines as chains of cubics. Every builder appends. Those that add whole segments take the
// chain's last point as their start; those that take a list of points first join a chain that is
// not empty to their own start.
#pragma once

#include <cstdint>

#include "geometry/curves/curve_types.h"
#include "geometry/point_array.h"

namespace tvn {

// The first point is appended only to an empty chain.
void AppendBezierSegment(PointArray& chain, const Cubic& cubic);
// The line from a to b, with controls at its thirds.
Cubic StraightCubic(CPoint a, CPoint b);
void StraightBezierSegment(PointArray& chain, CPoint a, CPoint b);
// False, and no change, on an empty chain.
bool LineToBezier(PointArray& chain, CPoint point);
// Makes `start` the chain's last point: its first, or the end of a straight segment.
void JoinBezierChain(PointArray& chain, CPoint start);

// Counter-clockwise from the top left corner.
void RectangleBezierPoints(PointArray& chain, const CRect& rect);
// Counter-clockwise from the left end of the top edge.
void RoundRectBezierPoints(PointArray& chain, const CRect& rect, CSize corner);
// Fewer than two points append nothing.
void PolylineAsBeziers(PointArray& chain, PointSpan points);
// The uniform cubic B-spline of a control polygon, with its ends pulled to the outer points.
void SmoothCurveToBeziers(PointArray& chain, PointSpan points);
// The same with the ends that `mode` chooses. Fewer than three points are appended as a polyline.
void SmoothCurveToBeziersEnds(PointArray& chain, PointSpan points, CurveMode mode);

// The flat forms; they end on their first point.
void RectangleOutline(PointArray& out, const CRect& rect);
void RoundRectOutline(PointArray& out, const CRect& rect, CSize corner);
// About how many points that appends.
uint64_t EstimateRoundRectPoints(const CRect& rect, CSize corner);
// The outline of any figure in a box without width or height: its diagonal, there and back. False,
// and nothing appended, for other boxes.
bool AppendFlatBoxOutline(PointArray& out, const CRect& box);
inline constexpr uint64_t kFlatBoxPoints = 3;
constexpr bool IsFlatBox(const CRect& box) {
  return box.left == box.right || box.top == box.bottom;
}

}  // namespace tvn

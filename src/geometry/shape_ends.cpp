#include "geometry/shape_ends.h"

#include "geometry/angles.h"
#include "geometry/curves/arcs.h"
#include "geometry/curves/spline.h"
#include "geometry/shape_record.h"

namespace tvn {
namespace {

// Directions are those of chords: over 8 degrees of an arc, and an eighth of a spline's parabola.
constexpr int kArcChordAngle = 80;
constexpr int32_t kSplineChordFraction = kFractionOne / 8;

ShapeEnds ArcEnds(const CShapeRecord& arc) {
  CPoint start = arc.arc_start;
  CPoint end = arc.arc_end;
  const ArcAngles angles = ProjectArcEnds(start, end, arc.box);
  const int forward = arc.clockwise ? -kArcChordAngle : kArcChordAngle;
  return EndTangentsFromPoints(start, EllipsePointAt(arc.box, angles.start + forward),
                               EllipsePointAt(arc.box, angles.end - forward), end);
}

ShapeEnds PointListEnds(ShapeKind kind, PointSpan p) {
  if (p.empty()) return {};
  const size_t last = p.size() - 1;
  if (last == 0) return EndTangentsFromPoints(p[0], p[0], p[0], p[0]);

  CPoint after_start = p[1];
  CPoint before_end = p[last - 1];
  if (kind == ShapeKind::BSpline && last >= 2) {
    after_start = SpanParabola(p[0], p[1], p[2], kSplineChordFraction);
    before_end =
        SpanParabola(p[last - 2], p[last - 1], p[last], kFractionOne - kSplineChordFraction);
  } else if (kind != ShapeKind::Polyline && last >= kCubicDegree) {
    // A control that sits on its end point gives no direction.
    if (after_start == p[0]) after_start = p[2];
    if (before_end == p[last]) before_end = p[last - 2];
  }
  return EndTangentsFromPoints(p[0], after_start, before_end, p[last]);
}

}  // namespace

ShapeEnds EndTangentsFromPoints(CPoint start, CPoint after_start, CPoint before_end, CPoint end) {
  return {static_cast<int16_t>(AddAnglesTenths(DirectionTenths(start, after_start), kHalfTurn)),
          static_cast<int16_t>(DirectionTenths(before_end, end)), start, end};
}

ShapeEnds ShapeGetEndTangents(const CShapeRecord& record) {
  if (record.closed) return {};
  if (!record.IsBoxKind()) return PointListEnds(record.kind, record.points);
  if (record.kind == ShapeKind::Arc) return ArcEnds(record);
  if (record.kind != ShapeKind::Rectangle) return {};
  const CRect& box = record.box;
  return EndTangentsFromPoints(box.TopLeft(), {box.left, box.bottom}, {box.right, box.top},
                               box.TopLeft());
}

}  // namespace tvn

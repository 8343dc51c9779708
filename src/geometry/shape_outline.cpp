// The outlines of shape records, as cubics and as polygons, and their bounds.
#include <utility>

#include "geometry/curves/arcs.h"
#include "geometry/curves/bezier_chain.h"
#include "geometry/curves/bezier_degree.h"
#include "geometry/curves/cubic.h"
#include "geometry/curves/flatten.h"
#include "geometry/curves/spline.h"
#include "geometry/rects.h"
#include "geometry/shape_record.h"

namespace tvn {
namespace {

EllipticalArc ArcOf(const CShapeRecord& record) {
  return {record.box,      record.arc_start,   record.arc_end,
          record.pie != 0, record.closed != 0, record.clockwise};
}

// Replaces the points by what `append` builds from the record. Box primitives do not read their
// points, so they are built straight into that storage.
template <class Append>
void RebuildPoints(CShapeRecord& record, Append append) {
  PointArray result;
  if (record.IsBoxKind()) result.swap(record.points);
  result.clear();
  append(result);
  record.points = std::move(result);
}

// Controls that sit on the ends of a straight segment move to its thirds, so that it can bend.
void SpreadStraightControls(PointArray& chain) {
  for (size_t i = 0; i + kCubicDegree < chain.size(); i += kCubicDegree) {
    const auto [p0, p1, p2, p3] = CubicAt(chain, i);
    if ((p1 == p0 && (p2 == p3 || p2 == p0)) || (p1 == p3 && p2 == p3)) {
      const Cubic straight = StraightCubic(p0, p3);
      chain[i + 1] = straight[1];
      chain[i + 2] = straight[2];
    }
  }
}

}  // namespace

bool CShapeRecord::IsCubicChain() const {
  return kind == ShapeKind::Bezier && EffectiveDegree(degree) == kCubicDegree &&
         points.size() % kCubicDegree == 1;
}

void CShapeRecord::ToBezier() {
  if (kind != ShapeKind::Bezier) {
    RebuildPoints(*this, [this](PointArray& out) { AppendBezierOutline(out); });
  } else {
    const bool cubic = EffectiveDegree(degree) == kCubicDegree;
    if (cubic) SpreadStraightControls(points);
    if (!cubic || (points.size() > kCubicDegree && !IsCubicChain())) {
      RebuildPoints(*this, [this](PointArray& out) { ReduceBezierDegree(out, points, degree); });
    }
  }
  kind = ShapeKind::Bezier;
  degree = kCubicDegree;
}

void CShapeRecord::ToPolygon(bool stepped, bool keep_all) {
  if (kind == ShapeKind::Polyline) return;
  RebuildPoints(*this, [&](PointArray& out) { AppendFlattened(out, stepped, keep_all); });
  kind = ShapeKind::Polyline;
}

void CShapeRecord::MakeEditable() {
  if (kind == ShapeKind::Rectangle) {
    ToPolygon();
  } else if (IsBoxKind()) {
    ToBezier();
  }
}

void CShapeRecord::AppendBezierOutline(PointArray& out) const {
  switch (kind) {
    case ShapeKind::Arc:
      return ArcOutline(out, ArcOf(*this));
    case ShapeKind::Bezier:
      return PointArrayAppend(out, points);
    case ShapeKind::SmoothCurve:
      return SmoothCurveToBeziers(out, points);
    case ShapeKind::Ellipse:
      return EllipseBezierPoints(out, box);
    case ShapeKind::Polyline:
      return PolylineAsBeziers(out, points);
    case ShapeKind::BSpline:
      return BSplineToBeziers(out, points, closed);
    case ShapeKind::Rectangle:
      return RectangleBezierPoints(out, box);
    case ShapeKind::RoundRect:
      return RoundRectBezierPoints(out, box, corner);
  }
}

void CShapeRecord::AppendFlattened(PointArray& out, bool stepped, bool keep_all) const {
  switch (kind) {
    case ShapeKind::Arc:
      return AppendArcPoints(out, ArcOf(*this), stepped);
    case ShapeKind::Bezier:
      return AppendBezierPoints(out, points, degree, {stepped, keep_all});
    case ShapeKind::SmoothCurve:
      // The two arguments mean something else to a smooth curve, and drawings depend on it.
      return AppendSmoothCurvePoints(out, points, /*controls_only=*/stepped, /*stepped=*/keep_all,
                                     curve_mode);
    case ShapeKind::Ellipse:
      return EllipseOutline(out, box, stepped);
    case ShapeKind::Polyline:
      return PointArrayAppend(out, points);
    case ShapeKind::BSpline:
      return AppendBSplinePoints(out, points, keep_all, curve_mode);
    case ShapeKind::Rectangle:
      return RectangleOutline(out, box);
    case ShapeKind::RoundRect:
      return RoundRectOutline(out, box, corner);
  }
}

uint64_t CShapeRecord::EstimateFlattenedPoints() const {
  constexpr uint64_t kRectanglePoints = 5;
  switch (kind) {
    case ShapeKind::Arc:
      return EstimateArcPoints(ArcOf(*this));
    case ShapeKind::Bezier:
      return EstimateBezierPoints(points, degree);
    case ShapeKind::SmoothCurve:
      return EstimateSmoothCurvePoints(points, curve_mode);
    case ShapeKind::Ellipse:
      return EstimateEllipsePoints(box);
    case ShapeKind::Polyline:
      return points.size();
    case ShapeKind::BSpline:
      return CountBSplinePoints(points.size());
    case ShapeKind::Rectangle:
      return kRectanglePoints;
    case ShapeKind::RoundRect:
      return EstimateRoundRectPoints(box, corner);
  }
  return points.size();
}

void CShapeRecord::AppendPolygonOutline(PointArray& out, int32_t tolerance) const {
  if (kind == ShapeKind::Bezier) {
    AppendBezierPoints(out, points, degree, {.tolerance = tolerance});
  } else if (kind == ShapeKind::SmoothCurve) {
    PointArray chain;
    SmoothCurveToBeziers(chain, points);
    AppendBezierPoints(out, chain, kCubicDegree, {.tolerance = tolerance});
  } else if (kind == ShapeKind::BSpline) {
    AppendBSplinePoints(out, points, /*keep_all=*/false, CurveMode::ReachBothEnds);
  } else {
    AppendFlattened(out);
  }
}

void CShapeRecord::GetBounds(CRect& bounds) const {
  if (kind == ShapeKind::Polyline) {
    GetPointsBounds(bounds, points);
  } else if (IsBoxKind() && kind != ShapeKind::Arc) {
    if (box != kEmptyRect) UnionRects(bounds, bounds, NormalizedRect(box));
  } else if (kind == ShapeKind::BSpline) {
    UnionRects(bounds, bounds, BSplineBounds(points));
  } else if (IsCubicChain() && points.size() > 1) {
    UnionRects(bounds, bounds, BezierBounds(points));
  } else {
    PointArray outline;
    AppendPolygonOutline(outline);
    GetPointsBounds(bounds, outline);
  }
}

bool BezierToPolygon(CShapeRecord& record, Flattening flattening) {
  if (record.kind != ShapeKind::Bezier) return false;
  RebuildPoints(record, [&](PointArray& out) {
    AppendBezierPoints(out, record.points, record.degree, flattening);
  });
  record.kind = ShapeKind::Polyline;
  return true;
}

}  // namespace tvn

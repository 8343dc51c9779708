// Building shape records.
#include "geometry/shape_record.h"

#include <utility>

#include "geometry/regular_polygon.h"

namespace tvn {
namespace {

constexpr int kCurveDegree = 2;

void SetBox(CShapeRecord& record, ShapeKind kind, const CRect& box, bool closed) {
  record.points.clear();
  record.kind = kind;
  record.box = box;
  record.closed = closed;
}

void SetPoints(CShapeRecord& record, ShapeKind kind, PointSpan points, bool closed) {
  record.points.assign(points.begin(), points.end());
  record.kind = kind;
  record.closed = closed;
}

void ZeroFields(CShapeRecord& record) {
  record.Reset();
  record.degree = 0;
}

}  // namespace

void CShapeRecord::Reset() {
  PointArray storage = std::move(points);
  storage.clear();
  *this = {};
  points = std::move(storage);
}

void CShapeRecord::InitArc(const CRect& new_box, CPoint start, CPoint end, bool is_closed,
                           bool is_clockwise, bool is_pie) {
  const CRect arc_box = new_box;  // which may be this record's own
  ZeroFields(*this);
  SetArc(arc_box, start, end, is_closed, is_clockwise, is_pie);
}

void CShapeRecord::InitPoints(ShapeKind new_kind, PointSpan new_points, bool is_closed,
                              int new_degree, CurveMode mode) {
  Reset();
  SetPoints(*this, new_kind, new_points, is_closed);
  degree = Saturate<uint16_t>(new_degree);
  curve_mode = mode;
}

void CShapeRecord::InitRect(ShapeKind new_kind, const CRect& new_box) {
  const CRect rect = new_box;
  ZeroFields(*this);
  SetBox(*this, new_kind, rect, /*closed=*/true);
}

void CShapeRecord::InitCurve(ShapeKind new_kind, PointSpan new_points, bool is_closed,
                             CurveMode mode) {
  InitPoints(new_kind, new_points, is_closed, kCurveDegree, mode);
}

void CShapeRecord::InitRoundRect(const CRect& new_box, CSize new_corner) {
  InitRect(ShapeKind::Rectangle, new_box);
  SetRoundRect(box, new_corner);
}

void CShapeRecord::SetArc(const CRect& new_box, CPoint start, CPoint end, bool is_closed,
                          bool is_clockwise, bool is_pie) {
  SetBox(*this, ShapeKind::Arc, new_box, is_closed);
  arc_start = start;
  arc_end = end;
  clockwise = is_clockwise;
  pie = is_pie;
}

void CShapeRecord::SetBezier(PointSpan new_points, bool is_closed, int new_degree) {
  SetPoints(*this, ShapeKind::Bezier, new_points, is_closed);
  degree = Saturate<uint16_t>(new_degree);
}

void CShapeRecord::SetPolyline(PointSpan new_points, bool is_closed) {
  SetPoints(*this, ShapeKind::Polyline, new_points, is_closed);
}

void CShapeRecord::SetEllipse(const CRect& new_box) {
  SetBox(*this, ShapeKind::Ellipse, new_box, /*closed=*/true);
}

void CShapeRecord::SetRectangle(const CRect& new_box) {
  SetBox(*this, ShapeKind::Rectangle, new_box, /*closed=*/true);
}

void CShapeRecord::SetRoundRect(const CRect& new_box, CSize new_corner) {
  const bool square = new_corner.cx == 0 || new_corner.cy == 0;
  SetBox(*this, square ? ShapeKind::Rectangle : ShapeKind::RoundRect, new_box, /*closed=*/true);
  corner = new_corner;
}

void CShapeRecord::SetRegularPolygon(CPoint center, CPoint vertex, uint32_t sides,
                                     bool edge_midpoint) {
  SetPolyline({}, /*is_closed=*/true);
  RegularPolygonPoints(points, center, vertex, sides, edge_midpoint);
}

void CShapeRecord::SetStar(CPoint center, CPoint vertex, uint32_t tips, int32_t inner_radius) {
  SetPolyline({}, /*is_closed=*/true);
  StarPoints(points, center, vertex, tips, inner_radius);
}

}  // namespace tvn

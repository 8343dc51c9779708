// Building shape records, and their stored form.
#include "geometry/shape_record.h"

#include <utility>

#include "archive/doc_archive.h"
#include "base/hot_code.h"
#include "geometry/regular_polygon.h"

namespace tvn {
namespace {

constexpr int kCurveDegree = 2;
// The RIFF form's six words, box, corner and arc ends; the points follow as a polygon.
constexpr uint32_t kShapeHeaderSize = 6 * sizeof(uint16_t) + 5 * kRiffPointSize;

void SetBox(CShapeRecord& record, ShapeKind kind, const CRect& box, uint32_t closed) {
  record.points.clear();
  record.kind = kind;
  record.box = box;
  record.closed = closed;
}

void SetPoints(CShapeRecord& record, ShapeKind kind, PointSpan points, uint32_t closed) {
  record.points.assign(points.begin(), points.end());
  record.kind = kind;
  record.closed = closed;
}

void ZeroFields(CShapeRecord& record) {
  record.Reset();
  record.degree = 0;
}

}  // namespace

TVN_HOT void CShapeRecord::Reset() {
  PointArray storage = std::move(points);
  storage.clear();
  *this = {};
  points = std::move(storage);
}

void CShapeRecord::InitArc(const CRect& new_box, CPoint start, CPoint end, uint32_t is_closed,
                           bool is_clockwise, uint32_t is_pie) {
  const CRect arc_box = new_box;  // which may be this record's own
  ZeroFields(*this);
  SetArc(arc_box, start, end, is_closed, is_clockwise, is_pie);
}

TVN_HOT void CShapeRecord::InitPoints(ShapeKind new_kind, PointSpan new_points, uint32_t is_closed,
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

void CShapeRecord::InitCurve(ShapeKind new_kind, PointSpan new_points, uint32_t is_closed,
                             CurveMode mode) {
  InitPoints(new_kind, new_points, is_closed, kCurveDegree, mode);
}

void CShapeRecord::InitRoundRect(const CRect& new_box, CSize new_corner) {
  InitRect(ShapeKind::Rectangle, new_box);
  SetRoundRect(box, new_corner);
}

void CShapeRecord::SetArc(const CRect& new_box, CPoint start, CPoint end, uint32_t is_closed,
                          bool is_clockwise, uint32_t is_pie) {
  SetBox(*this, ShapeKind::Arc, new_box, is_closed);
  arc_start = start;
  arc_end = end;
  clockwise = is_clockwise;
  pie = is_pie;
}

void CShapeRecord::SetBezier(PointSpan new_points, uint32_t is_closed, int new_degree) {
  SetPoints(*this, ShapeKind::Bezier, new_points, is_closed);
  degree = Saturate<uint16_t>(new_degree);
}

void CShapeRecord::SetPolyline(PointSpan new_points, uint32_t is_closed) {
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

uint32_t CShapeRecord::GetStreamSize() const {
  return kShapeHeaderSize + GetPolygonStreamSize(points);
}

bool CShapeRecord::Read(CDocArchive& in) {
  points.clear();
  CShapeRecord stored;
  uint16_t stored_kind;
  uint16_t stored_mode;
  const bool ok = in.Read(stored_kind) && in.ReadAs<uint16_t>(stored.closed) &&
                  in.Read(stored_mode, stored.degree, stored.reserved) &&
                  in.ReadAs<uint16_t>(stored.pie) && ReadRectStream(in, stored.box) &&
                  in.Read(stored.corner.cx, stored.corner.cy) &&
                  ReadPointStream(in, stored.arc_start) && ReadPointStream(in, stored.arc_end) &&
                  ReadPolygon(in, stored.points);
  if (!ok || stored_kind > static_cast<int>(ShapeKind::RoundRect) ||
      stored_mode > static_cast<int>(CurveMode::ReachNeitherEnd)) {
    return false;
  }
  stored.kind = static_cast<ShapeKind>(stored_kind);
  stored.curve_mode = static_cast<CurveMode>(stored_mode);
  stored.user_word = user_word;
  *this = std::move(stored);
  return true;
}

bool CShapeRecord::Write(CDocArchive& out) const {
  const bool swap_ends = kind == ShapeKind::Arc && clockwise;
  const CPoint start = swap_ends ? arc_end : arc_start;
  const CPoint end = swap_ends ? arc_start : arc_end;
  return out.Write(static_cast<uint16_t>(kind), static_cast<uint16_t>(closed),
                   static_cast<uint16_t>(curve_mode), degree, reserved,
                   static_cast<uint16_t>(pie)) &&
         out.Write(box.left, box.top, box.right, box.bottom, corner.cx, corner.cy) &&
         out.Write(start.x, start.y, end.x, end.y) && WritePolygon(out, points);
}

}  // namespace tvn

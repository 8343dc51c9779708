// Shape records under matrices and warps.
#include <array>
#include <cstdlib>
#include <utility>

#include "base/hot_code.h"
#include "geometry/curves/arcs.h"
#include "geometry/rects.h"
#include "geometry/shape_record.h"
#include "geometry/transform.h"
#include "geometry/wide_int.h"

namespace tvn {
namespace {

// The signs are dropped, since a mirrored corner has the same size. Widening to 64 bits keeps
// std::abs defined for the lowest int32_t. A side that comes out as 0 leaves nothing to round, so
// the record becomes a Rectangle.
void TransformCorner(CShapeRecord& record, const CLinearMatrix& matrix) {
  const CPoint size = matrix.TransformPoint({record.corner.cx, record.corner.cy});
  record.corner = {Saturate(std::abs(int64_t{size.x})), Saturate(std::abs(int64_t{size.y}))};
  if (size.x == 0 || size.y == 0) record.kind = ShapeKind::Rectangle;
}

// An arc whose ends have come together would otherwise be taken for the whole ellipse.
void CollapseArc(CShapeRecord& arc) {
  const CPoint start = arc.arc_start;
  if (start == arc.arc_end) {
    // Still an Arc: equal ends and a box without size make an ellipse shrunk to one point.
    arc.box = {start.x, start.y, start.x, start.y};
    return;
  }
  // SetPolyline leaves `pie` and `box` alone, so both can still be read below. A closed pie gives
  // start, end, centre, start.
  arc.SetPolyline(std::array{start, arc.arc_end}, arc.closed);
  if (arc.pie) AppendPointMerged(arc.points, EllipseCenter(arc.box));
  if (arc.closed) AppendPointMerged(arc.points, start);
  arc.pie = 0;
}

// Only the directions of the ends from the centre count, so ends on one ray from it make the whole
// ellipse, as equal ends do.
bool IsWholeEllipse(const CShapeRecord& arc) {
  if (arc.arc_start == arc.arc_end) return true;
  const CPoint center = NormalizedRect(arc.box).Center();
  const int64_t sx = int64_t{arc.arc_start.x} - center.x;
  const int64_t sy = int64_t{arc.arc_start.y} - center.y;
  const int64_t ex = int64_t{arc.arc_end.x} - center.x;
  const int64_t ey = int64_t{arc.arc_end.y} - center.y;
  const auto same_sign = [](int64_t a, int64_t b) {
    return (a > 0) == (b > 0) && (a < 0) == (b < 0);
  };
  // Equal products alone also fit opposite rays, hence the signs. Around (0, 0), the ends (2, 4)
  // and (3, 6) give 12 twice and match; (2, 4) and (-3, -6) give -12 twice, but their signs
  // differ.
  if (!same_sign(sx, ex) || !same_sign(sy, ey) || (sx == 0 && sy == 0)) return false;
  if (!std::in_range<int32_t>(ex) || !std::in_range<int32_t>(ey)) return false;
  return WideInt::Product(sx, static_cast<int32_t>(ey)) ==
         WideInt::Product(sy, static_cast<int32_t>(ex));
}

// `matrix` neither rotates nor skews.
void TransformArc(CShapeRecord& arc, const CAffineMatrix& matrix) {
  // Has to be asked before the ends move, because rounding can then bring the ends of a short arc
  // together.
  const bool whole_ellipse = IsWholeEllipse(arc);
  arc.arc_start = matrix.TransformPoint(arc.arc_start);
  arc.arc_end = matrix.TransformPoint(arc.arc_end);

  const CPoint top_left = matrix.TransformPoint(arc.box.TopLeft());
  const CPoint bottom_right = matrix.TransformPoint(arc.box.BottomRight());
  // Flipping one axis reverses the direction; flipping both is a half turn and keeps it.
  const bool mirrored = (bottom_right.x < top_left.x) != (bottom_right.y < top_left.y);
  if (mirrored) arc.clockwise = !arc.clockwise;

  matrix.TransformRect(arc.box);
  ProjectArcEnds(arc.arc_start, arc.arc_end, arc.box);
  const CPoint gap = arc.arc_end - arc.arc_start;
  if (!whole_ellipse && CRect{-1, -1, 1, 1}.Contains(gap)) CollapseArc(arc);
}

}  // namespace

TVN_HOT void ShapeTransform(CShapeRecord& record, const CAffineMatrix& matrix) {
  // MakeEditable changes the kind, so the next test asks again and then takes the branch for
  // points.
  if (record.IsBoxKind() && matrix.Classify() == MatrixClass::General) record.MakeEditable();
  if (!record.IsBoxKind()) {
    matrix.TransformPoints(record.points);
  } else if (record.kind == ShapeKind::Arc) {
    TransformArc(record, matrix);
  } else {
    matrix.TransformRect(record.box);
    if (record.kind == ShapeKind::RoundRect) TransformCorner(record, matrix.Linear());
  }
}

void CShapeRecord::ApplyTransform(const CTransform& transform, bool first, WorkMeter* meter) {
  ShapeTransform(*this, transform.matrix);
  if (transform.Warps()) {
    // The matrix is already in the record, so the warps are handed the identity in its place.
    transform.envelopes.ApplyToShape(*this, kEngineIdentityMatrix, first, meter);
  }
}

}  // namespace tvn

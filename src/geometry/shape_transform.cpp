// Shape records under matrices and warps.
#include <array>
#include <cstdlib>

#include "geometry/curves/arcs.h"
#include "geometry/shape_record.h"
#include "geometry/transform.h"

namespace tvn {
namespace {

void TransformCorner(CShapeRecord& record, const CLinearMatrix& matrix) {
  const CPoint size = matrix.TransformPoint({record.corner.cx, record.corner.cy});
  record.corner = {Saturate(std::abs(int64_t{size.x})), Saturate(std::abs(int64_t{size.y}))};
  if (size.x == 0 || size.y == 0) record.kind = ShapeKind::Rectangle;
}

// An arc whose ends have come together would otherwise be taken for the whole ellipse.
void CollapseArc(CShapeRecord& arc) {
  const CPoint start = arc.arc_start;
  if (start == arc.arc_end) {
    arc.box = {start.x, start.y, start.x, start.y};
    return;
  }
  arc.SetPolyline(std::array{start, arc.arc_end}, arc.closed);
  if (arc.pie) AppendPointMerged(arc.points, arc.box.Center());
  if (arc.closed) AppendPointMerged(arc.points, start);
  arc.pie = false;
}

// `matrix` neither rotates nor skews.
void TransformArc(CShapeRecord& arc, const CAffineMatrix& matrix) {
  const bool whole_ellipse = arc.arc_start == arc.arc_end;
  arc.arc_start = matrix.TransformPoint(arc.arc_start);
  arc.arc_end = matrix.TransformPoint(arc.arc_end);

  const CPoint top_left = matrix.TransformPoint(arc.box.TopLeft());
  const CPoint bottom_right = matrix.TransformPoint(arc.box.BottomRight());
  const bool mirrored = (bottom_right.x < top_left.x) != (bottom_right.y < top_left.y);
  if (mirrored) arc.clockwise = !arc.clockwise;

  matrix.TransformRect(arc.box);
  ProjectArcEnds(arc.arc_start, arc.arc_end, arc.box);
  const CPoint gap = arc.arc_end - arc.arc_start;
  if (!whole_ellipse && CRect{-1, -1, 1, 1}.Contains(gap)) CollapseArc(arc);
}

}  // namespace

void ShapeTransform(CShapeRecord& record, const CAffineMatrix& matrix) {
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

void CShapeRecord::ApplyTransform(const CTransform& transform, bool first) {
  ShapeTransform(*this, transform.matrix);
  if (transform.Warps()) transform.envelopes.ApplyToShape(*this, kEngineIdentityMatrix, first);
}

}  // namespace tvn

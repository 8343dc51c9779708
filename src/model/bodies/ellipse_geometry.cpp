/*
 * Draws, converts and stores an ellipse or a part of it, with the subtype deciding which. A full
 * ellipse is drawn from its rectangle alone, and the other subtypes also use the start and end
 * points. SetRecord makes the same choice for a shape record, from which ToPolyGeometry takes its
 * Bezier outline.
 */
#include "model/bodies/ellipse_geometry.h"

#include "geometry/rects.h"
#include "model/bodies/poly_geometry.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

constexpr uint32_t kFieldTag = 112;

// The half width is rounded down by integer division: left 10 and width 11 give x = 15.
CPoint MiddleOfTopEdge(const CRect& rect) {
  return {SaturatingAdd(rect.left, rect.Width() / 2), rect.top};
}

}  // namespace

CEllipseGeometry::CEllipseGeometry(const CRect& rect)
    : CEllipseGeometry(rect, MiddleOfTopEdge(rect), MiddleOfTopEdge(rect), EllipseSubtype::Full) {}

bool CEllipseGeometry::Draw(CRenderContext& context, PaintFlags) const {
  if (IsFull()) return context.DrawEllipse(rect_);
  const ScopedDrawFlags line_ends(context, IsClosed() ? DrawFlags{} : DrawFlag::LineEnds);
  return context.DrawArc(rect_, start_, end_, IsClosed(), IsClockwise(), IsPie());
}

void CEllipseGeometry::SetRecord(CShapeRecord& record) const {
  if (IsFull()) return record.SetEllipse(rect_);
  record.SetArc(rect_, start_, end_, IsClosed(), IsClockwise(), IsPie());
}

CRefPtr<CPolyGeometry> CEllipseGeometry::ToPolyGeometry() const {
  CShapeRecord record;
  SetRecord(record);
  PointArray chain;
  record.AppendBezierOutline(chain);
  auto poly = MakeRef<CPolyGeometry>(kBezierControl, chain, IsClosed());
  // In a full ellipse the anchors stand at indexes 0, 3, 6 and so on, and become smooth. Only the
  // node kind bits are replaced, so a closing mark on the last point survives.
  for (size_t i = 0; IsFull() && i < chain.size(); i += kCubicDegree) {
    poly->SetPointFlags(i, (poly->GetPointFlags(i) & ~kNodeKindMask) | kSmoothAnchor);
  }
  return poly;
}

// A pie has three nodes but only two control points, so the two counts are not interchangeable.
int32_t CEllipseGeometry::GetNodeCount() const { return IsFull() ? 1 : IsPie() ? 3 : 2; }

std::vector<CPoint> CEllipseGeometry::AllControlPoints() const {
  return IsFull() ? std::vector{start_} : std::vector{start_, end_};
}

void CEllipseGeometry::Offset(CPoint vector) {
  rect_ = MovedRect(rect_, vector);
  start_ = start_ + vector;
  end_ = end_ + vector;
}

void CEllipseGeometry::Transform(const CTransform& transform) {
  transform.matrix.TransformRect(rect_);
  start_ = transform.matrix.TransformPoint(start_);
  end_ = transform.matrix.TransformPoint(end_);
}

bool CEllipseGeometry::ReadRiff(CDocArchive& in) {
  // The order of the fields is the stored layout and must match WriteRiff.
  return ReadRecord(in, {kEllipseGeometryTag, kFieldTag}, subtype_, start_, end_, rect_);
}

bool CEllipseGeometry::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, {kEllipseGeometryTag, kFieldTag}, subtype_, start_, end_, rect_);
}

bool CEllipseGeometry::ReadStream(CDocArchive& in, uint32_t remaining) {
  // The subtype takes one byte here, though its type is 16 bits wide.
  return remaining > 0 && in.ReadAs<uint8_t>(subtype_) && in.Read(start_, end_, rect_);
}

}  // namespace tvn

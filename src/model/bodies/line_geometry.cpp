/*
 * Implements a straight line as two points that are drawn, moved and stored together.
 * AllControlPoints supplies both ends, in order, to the shape record, the polygon conversion and
 * GetControlPoints, so these agree on the line's direction.
 */
#include "model/bodies/line_geometry.h"

#include "model/bodies/poly_geometry.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

constexpr uint32_t kFieldTag = 113;
constexpr int32_t kEndCount = 2;

}  // namespace

bool CLineGeometry::Draw(CRenderContext& context, PaintFlags) const {
  // A line is never closed, so the flag is set without a condition, unlike in the ellipse.
  const ScopedDrawFlags line_ends(context, DrawFlag::LineEnds);
  return context.DrawLine(start_, end_);
}

void CLineGeometry::SetRecord(CShapeRecord& record) const {
  record.SetPolyline(AllControlPoints(), /*is_closed=*/false);
}

CRefPtr<CPolyGeometry> CLineGeometry::ToPolyGeometry() const {
  return MakeRef<CPolyGeometry>(kPlainPoint, AllControlPoints(), /*close=*/false);
}

int32_t CLineGeometry::GetNodeCount() const { return kEndCount; }

std::vector<CPoint> CLineGeometry::AllControlPoints() const { return {start_, end_}; }

std::vector<CPoint> CLineGeometry::GetControlPoints(int32_t maximum) const {
  // A maximum of 1 gives an empty list, not the start alone; 2 or more gives both ends.
  return maximum < kEndCount ? std::vector<CPoint>() : AllControlPoints();
}

void CLineGeometry::Offset(CPoint vector) {
  start_ = start_ + vector;
  end_ = end_ + vector;
}

void CLineGeometry::Transform(const CTransform& transform) {
  start_ = transform.matrix.TransformPoint(start_);
  end_ = transform.matrix.TransformPoint(end_);
}

bool CLineGeometry::ReadRiff(CDocArchive& in) {
  // Start comes before end here, in WriteRiff and in ReadStream; swapping them in one place would
  // reverse stored lines.
  return ReadRecord(in, {kLineGeometryTag, kFieldTag}, start_, end_);
}

bool CLineGeometry::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, {kLineGeometryTag, kFieldTag}, start_, end_);
}

bool CLineGeometry::ReadStream(CDocArchive& in, uint32_t remaining) {
  return remaining > 0 && in.Read(start_, end_);
}

}  // namespace tvn

/*
 * Draws, converts, transforms and stores a rectangle that one radius may round. A radius of 0
 * selects the square form in drawing, in conversion to a poly and in the node count. The single
 * control point lies one radius in from the top left on both axes, and a transform carries it
 * along to find the new radius.
 */
#include "model/bodies/rect_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "geometry/curves/bezier_chain.h"
#include "geometry/rects.h"
#include "model/bodies/poly_geometry.h"
#include "render/render_context.h"

namespace tvn {
namespace {

// Reader and writer share this tag and the order radius, rectangle; stored records depend on both.
constexpr uint32_t kFieldTag = 117;

}  // namespace

bool CRectGeometry::Draw(CRenderContext& context, PaintFlags) const {
  return radius_ == 0 ? context.DrawRectangle(rect_)
                      : context.DrawRoundRect(rect_, {radius_, radius_});
}

void CRectGeometry::SetRecord(CShapeRecord& record) const {
  record.SetRoundRect(rect_, {radius_, radius_});
}

CRefPtr<CPolyGeometry> CRectGeometry::ToPolyGeometry() const {
  if (radius_ == 0) {
    const auto [left, top, right, bottom] = rect_;
    // The first corner is repeated, so the outline already ends where it began and `close` adds no
    // further point.
    const CPoint corners[] = {
        {left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
    return MakeRef<CPolyGeometry>(kPlainPoint, corners, /*close=*/true);
  }
  PointArray chain;
  RoundRectBezierPoints(chain, rect_, {radius_, radius_});
  return MakeRef<CPolyGeometry>(kBezierControl, chain, /*close=*/true);
}

// A rounded corner has two nodes, one at each end of its arc, hence 8 instead of 4.
int32_t CRectGeometry::GetNodeCount() const { return radius_ == 0 ? 4 : 8; }

std::vector<CPoint> CRectGeometry::AllControlPoints() const { return {CornerPoint()}; }

void CRectGeometry::Offset(CPoint vector) { rect_ = MovedRect(rect_, vector); }

void CRectGeometry::Transform(const CTransform& transform) {
  const CAffineMatrix& matrix = transform.matrix;
  // Must come before TransformRect, because CornerPoint is worked out from the old rectangle.
  const CPoint corner = matrix.TransformPoint(CornerPoint());
  matrix.TransformRect(rect_);
  // A mirror takes the corner over to the opposite edge.
  const int64_t edge_x = matrix.a + matrix.c < 0 ? rect_.right : rect_.left;
  const int64_t edge_y = matrix.b + matrix.d < 0 ? rect_.bottom : rect_.top;
  // The smaller distance wins, as one radius serves both axes. A radius of 10 at the origin under
  // a doubling of x alone moves the corner point to (20, 10), and the radius stays 10. The 64-bit
  // edges keep the subtraction from overflowing.
  radius_ = Saturate(std::min(std::abs(corner.x - edge_x), std::abs(corner.y - edge_y)));
}

bool CRectGeometry::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, {kRectGeometryTag, kFieldTag}, radius_, rect_);
}

bool CRectGeometry::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, {kRectGeometryTag, kFieldTag}, radius_, rect_);
}

bool CRectGeometry::ReadStream(CDocArchive& in, uint32_t remaining) {
  return remaining > 0 && in.Read(radius_, rect_);
}

}  // namespace tvn

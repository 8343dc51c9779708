/*
 * Draws, converts and stores a regular polygon or star that is given by a centre, one corner, a
 * corner count and a percentage. Drawing and the shape record make the same choice between star
 * and polygon, and the poly form is taken from the record's points. Size and rotation are not
 * stored; they follow from the two points.
 */
#include "model/bodies/regular_polygon_geometry.h"

#include "geometry/distance.h"
#include "model/bodies/poly_geometry.h"
#include "render/render_context.h"

namespace tvn {
namespace {

constexpr uint32_t kFieldTag = 114;
constexpr uint8_t kStreamEdgeMidpoint = 1;
constexpr int32_t kWholePercent = 100;

}  // namespace

// With an outer radius of 200 and 40 percent this is 80.
int32_t CRegularPolygonGeometry::InnerRadius() const {
  return MulDivTrunc(GetDistance(center_, corner_), star_percent_, kWholePercent);
}

bool CRegularPolygonGeometry::Draw(CRenderContext& context, PaintFlags) const {
  return IsStar() ? context.DrawStar(center_, corner_, corners_, InnerRadius())
                  : context.DrawRegularPolygon(center_, corner_, corners_, edge_midpoint_ != 0);
}

void CRegularPolygonGeometry::SetRecord(CShapeRecord& record) const {
  if (IsStar()) return record.SetStar(center_, corner_, corners_, InnerRadius());
  record.SetRegularPolygon(center_, corner_, corners_, edge_midpoint_ != 0);
}

CRefPtr<CPolyGeometry> CRegularPolygonGeometry::ToPolyGeometry() const {
  CShapeRecord record;
  SetRecord(record);
  // Needs a record that holds points, which are then all plain; `close` supplies the closing point
  // if the last differs from the first.
  return MakeRef<CPolyGeometry>(kPlainPoint, record.points, /*close=*/true);
}

// A star has an inner point for each outer one, so 5 corners make 10 nodes.
int32_t CRegularPolygonGeometry::GetNodeCount() const { return IsStar() ? 2 * corners_ : corners_; }

std::vector<CPoint> CRegularPolygonGeometry::AllControlPoints() const {
  if (!IsStar()) return {corner_};
  const auto scale = [&](int32_t length) {
    return RoundToInt(static_cast<double>(length) * star_percent_ / kWholePercent);
  };
  const CPoint radius = corner_ - center_;
  // The second point lies on the line from the centre to the corner. With the centre at (100,
  // 100), the corner at (100, 0) and 40 percent it is (100, 60).
  return {corner_, center_ + CPoint{scale(radius.x), scale(radius.y)}};
}

void CRegularPolygonGeometry::Offset(CPoint vector) {
  center_ = center_ + vector;
  corner_ = corner_ + vector;
}

// The percentage is a ratio and needs no change. Under unequal scaling the figure stays regular
// and takes its size and angle from the moved corner.
void CRegularPolygonGeometry::Transform(const CTransform& transform) {
  center_ = transform.matrix.TransformPoint(center_);
  corner_ = transform.matrix.TransformPoint(corner_);
}

bool CRegularPolygonGeometry::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, {kRegularPolygonGeometryTag, kFieldTag}, edge_midpoint_, star_percent_,
                    corners_, center_, corner_);
}

bool CRegularPolygonGeometry::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, {kRegularPolygonGeometryTag, kFieldTag}, edge_midpoint_, star_percent_,
                     corners_, center_, corner_);
}

bool CRegularPolygonGeometry::ReadStream(CDocArchive& in, uint32_t remaining) {
  uint8_t flags;
  if (remaining == 0 || !in.Read(flags, star_percent_, corners_, center_, corner_)) return false;
  // The stream has a byte of flags where the RIFF field has a 16-bit number. Only the lowest bit
  // is kept: 3 gives 1, and 2 gives 0.
  edge_midpoint_ = flags & kStreamEdgeMidpoint;
  return true;
}

}  // namespace tvn

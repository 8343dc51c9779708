#pragma once

#include "model/bodies/simple_geometry.h"

namespace tvn {

inline constexpr uint32_t kRegularPolygonGeometryTag = 0x80000076;

// A regular polygon or, when the percentage is not 0, a star whose inner radius is that part of
// its outer one. With `edge_midpoint`, a polygon's `corner` is the middle of an edge.
class CRegularPolygonGeometry final : public CSimpleGeometry {
 public:
  explicit CRegularPolygonGeometry(CPoint center = {}, CPoint corner = {},
                                   uint16_t star_percent = 0, uint16_t corners = 0,
                                   bool edge_midpoint = false)
      : CSimpleGeometry(GeometryKind::RegularPolygon),
        edge_midpoint_(edge_midpoint),
        star_percent_(star_percent),
        corners_(corners),
        center_(center),
        corner_(corner) {}

  CPoint center() const { return center_; }
  CPoint corner() const { return corner_; }

  CRefPtr<CShapeGeometry> Copy() const override { return MakeRef<CRegularPolygonGeometry>(*this); }
  bool Draw(CRenderContext& context, PaintFlags flags) const override;
  CRefPtr<CPolyGeometry> ToPolyGeometry() const override;
  int32_t GetNodeCount() const override;
  void Offset(CPoint vector) override;
  void Transform(const CTransform& transform) override;

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in, uint32_t remaining) override;

 private:
  void SetRecord(CShapeRecord& record) const override;
  std::vector<CPoint> AllControlPoints() const override;
  bool IsStar() const { return star_percent_ != 0; }
  int32_t InnerRadius() const;

  int16_t edge_midpoint_;  // As stored: anything but 0 is yes.
  uint16_t star_percent_;
  uint16_t corners_;
  CPoint center_;
  CPoint corner_;
};

}  // namespace tvn

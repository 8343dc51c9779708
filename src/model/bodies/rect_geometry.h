/*
 * Holds a rectangle and one corner radius, from which the outline, the control point and the
 * stored record are all derived.
 */
#pragma once

#include "model/bodies/simple_geometry.h"

namespace tvn {

// Names this kind's group in a RIFF record; stored records are recognised by it, so the value has
// to stay.
inline constexpr uint32_t kRectGeometryTag = 0x8000007c;

// A rectangle, whose corners are square when the radius is 0.
class CRectGeometry final : public CSimpleGeometry {
 public:
  // The defaults give an object that a reader can then fill in.
  explicit CRectGeometry(const CRect& rect = {}, int32_t radius = 0)
      : CSimpleGeometry(GeometryKind::Rectangle), radius_(radius), rect_(rect) {}

  const CRect& rect() const { return rect_; }
  int32_t radius() const { return radius_; }

  CRefPtr<CShapeGeometry> Copy() const override { return MakeRef<CRectGeometry>(*this); }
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
  // The centre of the top left arc: with the top left at (100, 200) and a radius of 15 it is (115,
  // 215). At radius 0 it is the corner itself.
  CPoint CornerPoint() const { return rect_.TopLeft() + CPoint{radius_, radius_}; }

  // Serves both axes, so the arcs are circular.
  int32_t radius_;
  CRect rect_;
};

}  // namespace tvn

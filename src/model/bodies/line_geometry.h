/*
 * Declares the geometry with just two points, whose base class works through SetRecord and
 * AllControlPoints, the two private overrides.
 */
#pragma once

#include "model/bodies/simple_geometry.h"

namespace tvn {

inline constexpr uint32_t kLineGeometryTag = 0x80000074;

class CLineGeometry final : public CSimpleGeometry {
 public:
  // Both ends have defaults so that the factory can make the line first and let ReadRiff or
  // ReadStream fill it.
  explicit CLineGeometry(CPoint start = {}, CPoint end = {})
      : CSimpleGeometry(GeometryKind::Line), start_(start), end_(end) {}

  CPoint GetStart() const { return start_; }
  CPoint GetEnd() const { return end_; }

  bool IsClosed() const override { return false; }
  // Lets a caller that holds only the base class reach both ends without a cast.
  const CLineGeometry* AsLine() const override { return this; }
  // Both, or none.
  std::vector<CPoint> GetControlPoints(int32_t maximum) const override;
  CRefPtr<CShapeGeometry> Copy() const override { return MakeRef<CLineGeometry>(*this); }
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

  // Nothing keeps the ends apart or in order, so a line of no length is possible.
  CPoint start_;
  CPoint end_;
};

}  // namespace tvn

#pragma once

#include "model/bodies/simple_geometry.h"

namespace tvn {

inline constexpr uint32_t kEllipseGeometryTag = 0x80000072;

// Files may hold other numbers, which are drawn as Arc.
enum class EllipseSubtype : int16_t { Full = 0, ClockwiseArc = 1, Arc = 2, Chord = 3, Pie = 4 };

// The ellipse in a rectangle, or its part between the directions of two points.
class CEllipseGeometry final : public CSimpleGeometry {
 public:
  // Both points lie in the middle of the top edge.
  explicit CEllipseGeometry(const CRect& rect = {});
  CEllipseGeometry(const CRect& rect, CPoint start, CPoint end, EllipseSubtype subtype)
      : CSimpleGeometry(GeometryKind::Ellipse),
        subtype_(subtype),
        start_(start),
        end_(end),
        rect_(rect) {}

  EllipseSubtype subtype() const { return subtype_; }
  CPoint start() const { return start_; }
  CPoint end() const { return end_; }
  const CRect& rect() const { return rect_; }

  bool IsClosed() const override {
    return IsFull() || IsPie() || subtype_ == EllipseSubtype::Chord;
  }
  CRefPtr<CShapeGeometry> Copy() const override { return MakeRef<CEllipseGeometry>(*this); }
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
  bool IsFull() const { return subtype_ == EllipseSubtype::Full; }
  bool IsPie() const { return subtype_ == EllipseSubtype::Pie; }
  bool IsClockwise() const { return subtype_ == EllipseSubtype::ClockwiseArc; }

  EllipseSubtype subtype_;
  CPoint start_;
  CPoint end_;
  CRect rect_;
};

}  // namespace tvn

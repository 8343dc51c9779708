#pragma once

#include "model/bodies/shape_geometry.h"

namespace tvn {

inline constexpr uint32_t kPolyGeometryTag = 0x8000007a;

// The byte that goes with each point of a poly. Its two low bits are one of the first four values.
inline constexpr uint8_t kPlainPoint = 0;
inline constexpr uint8_t kBezierAnchor = 1;
inline constexpr uint8_t kSmoothAnchor = 2;
inline constexpr uint8_t kSplinePoint = 3;
inline constexpr uint8_t kNodeKindMask = 3;
inline constexpr uint8_t kBezierControl = 0x10;
inline constexpr uint8_t kSmoothControl = 0x20;
inline constexpr uint8_t kClosingPoint = 0x80;  // On the last point of a closed figure.

// A list of points whose flags mix lines, cubics, smooth curves and splines in one outline.
class CPolyGeometry final : public CShapeGeometry {
 public:
  CPolyGeometry() : CShapeGeometry(GeometryKind::Poly) {}
  // The pattern kBezierControl makes a chain of cubics and kSmoothControl a smooth curve; any other
  // is every point's flag. Three or more points are closed when they end where they began, and
  // else, with `close`, by one more point.
  CPolyGeometry(uint8_t flag_pattern, PointSpan points, bool close);

  PointSpan points() const { return points_; }
  std::span<const uint8_t> point_flags() const { return flags_; }
  // An index names a point; that of an insertion may also be the number of points.
  uint8_t GetPointFlags(size_t index) const { return flags_[index]; }
  void SetPointFlags(size_t index, uint8_t flags) { flags_[index] = flags; }
  void SetPoint(size_t index, CPoint point) { points_[index] = point; }
  void InsertPoints(size_t index, uint8_t flags, PointSpan points);

  bool IsClosed() const override;
  CRefPtr<CShapeGeometry> Copy() const override { return ToPolyGeometry(); }
  bool Draw(CRenderContext& context, PaintFlags flags) const override;
  // One record; false for fewer than two points.
  bool BuildShapeRecords(CShapeList& shapes, bool to_bezier, int32_t flatness) const override;
  CRefPtr<CPolyGeometry> ToPolyGeometry() const override { return MakeRef<CPolyGeometry>(*this); }
  int32_t GetNodeCount() const override;
  int32_t GetControlPointCount() const override;
  std::vector<CPoint> GetControlPoints(int32_t maximum) const override;
  void Offset(CPoint vector) override;
  void Transform(const CTransform& transform) override;

  bool ReadRiff(CDocArchive& in) override;
  // Fails for more than 65,535 points.
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in, uint32_t remaining) override;

 private:
  bool EndsWithClosingPoint() const { return !flags_.empty() && (flags_.back() & kClosingPoint); }

  PointArray points_;
  std::vector<uint8_t> flags_;  // One for each point.
};

}  // namespace tvn

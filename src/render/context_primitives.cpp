// Single shapes, inverted shapes and metafiles.
#include "base/hot_code.h"
#include "geometry/distance.h"
#include "geometry/rects.h"
#include "geometry/regular_polygon.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

// The rectangle in a metafile's own units.
CRect MetafileSource(const CRect& rect, uint32_t resolution) {
  const auto scale = [resolution](int32_t length) {
    return Saturate(int64_t{length} * resolution / kDrawingUnitsPerInch);
  };
  const CPoint origin{scale(rect.left), scale(rect.top)};
  const CPoint corner = origin + CPoint{scale(rect.Width()), scale(rect.Height())};
  return {origin.x, origin.y, corner.x, corner.y};
}

// The rectangle's box on the device, with its edges swapped where the mapping mirrors it.
CRect MetafileDestination(const CRenderContext& context, const CRect& rect) {
  CRect box = context.ObjectToDeviceRect(rect);
  const CRect extent = context.ObjectToDeviceRectLinear(rect);
  box.right = SaturatingAdd(box.left, extent.Width());
  box.bottom = SaturatingAdd(box.top, extent.Height());

  const CAffineMatrix& matrix = context.object_to_device();
  if (int angle = 0; matrix.ClassifyRotation2(angle) == RotationClass::Mirror) {
    if (matrix.a < 0) std::swap(box.left, box.right);
    if (matrix.d < 0) std::swap(box.top, box.bottom);
  }
  return box;
}

// Whatever is drawn inverts the device's pixels.
class ScopedInversion {
 public:
  ScopedInversion(CRenderContext& context, const CPenAttr& pen)
      : raster_op_(context, R2_NOT), pen_(context, pen), fill_(context, EngineBlackWindingFill()) {}

 private:
  ScopedRasterOp raster_op_;
  ScopedPen pen_;
  ScopedFill fill_;
};

}  // namespace

// The spare list is taken out while it is in use, since drawing may nest.
template <class Build>
bool CRenderContext::DrawRecord(const Build& build) {
  CShapeList shapes = std::move(spare_shapes_);
  shapes.Clear();
  build(shapes.Add());
  const bool ok = DrawShape(shapes);
  spare_shapes_ = std::move(shapes);
  return ok;
}

bool CRenderContext::DrawRectangle(const CRect& rect) {
  return DrawRecord([&](CShapeRecord& shape) { shape.InitRect(ShapeKind::Rectangle, rect); });
}

bool CRenderContext::DrawRoundRect(const CRect& rect, CSize corner) {
  return DrawRecord([&](CShapeRecord& shape) { shape.InitRoundRect(rect, corner); });
}

bool CRenderContext::DrawEllipse(const CRect& rect) {
  return DrawRecord([&](CShapeRecord& shape) { shape.InitRect(ShapeKind::Ellipse, rect); });
}

bool CRenderContext::DrawCircle(CPoint center, int32_t radius) {
  return DrawEllipse(InflatedRect({center.x, center.y, center.x, center.y}, radius, radius));
}

bool CRenderContext::DrawCircleOnDiameter(CPoint a, CPoint b) {
  return DrawCircle(CRect{a.x, a.y, b.x, b.y}.Center(), GetDistance(a, b) / 2);
}

bool CRenderContext::DrawArc(const CRect& rect, CPoint start, CPoint end, bool closed,
                             bool clockwise, bool pie) {
  return DrawRecord(
      [&](CShapeRecord& shape) { shape.InitArc(rect, start, end, closed, clockwise, pie); });
}

bool CRenderContext::DrawLine(CPoint a, CPoint b) { return DrawPolyline(std::array{a, b}, false); }

TVN_HOT bool CRenderContext::DrawPolyline(std::span<const CPoint> points, bool closed) {
  return DrawRecord(
      [&](CShapeRecord& shape) { shape.InitPoints(ShapeKind::Polyline, points, closed); });
}

bool CRenderContext::DrawBezier(std::span<const CPoint> points, bool closed, int degree) {
  return DrawRecord(
      [&](CShapeRecord& shape) { shape.InitPoints(ShapeKind::Bezier, points, closed, degree); });
}

bool CRenderContext::DrawSmoothCurve(std::span<const CPoint> points, bool closed, CurveMode mode) {
  return DrawRecord([&](CShapeRecord& shape) {
    shape.InitPoints(ShapeKind::SmoothCurve, points, closed, kCubicDegree, mode);
  });
}

bool CRenderContext::DrawBSpline(std::span<const CPoint> points, bool closed, CurveMode mode) {
  return DrawRecord(
      [&](CShapeRecord& shape) { shape.InitCurve(ShapeKind::BSpline, points, closed, mode); });
}

// The corners of a regular polygon or a star are worked out before the shape is drawn, and so
// paid for first; without the allowance for it, the shape is not made. Like a shape that could not
// be paid for, a shape of the drawing itself has not failed, while one that an attribute draws has.
bool CRenderContext::PayForCorners(uint32_t corners, bool star) {
  return PayForWork(CountCornerPoints(corners, star) * WorkMeter::kStepsPerPoint);
}

bool CRenderContext::DrawRegularPolygon(CPoint center, CPoint vertex, uint32_t sides,
                                        bool edge_midpoint) {
  if (!PayForCorners(sides, false)) return !in_metered_shape_;
  return DrawRecord(
      [&](CShapeRecord& shape) { shape.SetRegularPolygon(center, vertex, sides, edge_midpoint); });
}

bool CRenderContext::DrawStar(CPoint center, CPoint vertex, uint32_t tips, int32_t inner_radius) {
  if (!PayForCorners(tips, true)) return !in_metered_shape_;
  return DrawRecord(
      [&](CShapeRecord& shape) { shape.SetStar(center, vertex, tips, inner_radius); });
}

bool CRenderContext::InvertPolyline(std::span<const CPoint> points, bool closed) {
  const ScopedInversion inversion(*this, EngineBlackPen());
  return DrawPolyline(points, closed);
}

bool CRenderContext::InvertRect(const CRect& rect) {
  const ScopedInversion inversion(*this, EngineInvisiblePen());
  return DrawRectangle(rect);
}

bool CRenderContext::PlayMetafile(HMETAFILE metafile, const CRect& rect, uint32_t resolution) {
  if (HasFlag(DrawFlag::CollectBounds)) AccumulateBounds(rect);
  if (!IsOutputOn() || !caps().Has(DeviceCap::MetafilePlayback)) return true;
  std::optional<CRect> source;
  if (resolution != 0) source = MetafileSource(rect, resolution);
  // Playing walks every record of the picture, whether or not it is drawn.
  const uint64_t words = ::GetMetaFileBitsEx(metafile, 0, nullptr) / sizeof(uint16_t);
  return Metered(0, [&] {
    if (!PayForWork(WorkMeter::kStepsPerShape + words * WorkMeter::kStepsPerPoint)) return false;
    device_->state().render_context = this;
    device_->state().work_meter = &work_meter_;
    device_->PlayMetafile(metafile, IsObjectSpace() ? MetafileDestination(*this, rect) : rect,
                          source);
    return true;
  });
}

}  // namespace tvn

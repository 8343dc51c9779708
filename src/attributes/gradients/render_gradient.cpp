#include "attributes/gradients/render_gradient.h"

#include <algorithm>

#include "attributes/gradients/gradient_painters.h"
#include "geometry/angles.h"
#include "geometry/rects.h"
#include "render/devices/visible_box.h"
#include "render/engine_settings.h"
#include "render/offscreen_context.h"

namespace tvn {
namespace {

constexpr int32_t kDefaultBandWidth = 4;

// A metafile has a high resolution, and every band makes it longer.
uint8_t GetMetafileBandWidth(uint8_t requested) {
  struct Grade {
    uint8_t most_requested;
    uint8_t width;
  };
  constexpr Grade kFine{4, 30};
  constexpr Grade kMedium{16, 65};
  constexpr uint8_t kCoarseWidth = 100;
  const EngineSettings& settings = GetEngineSettings();
  if (!settings.wmf_gradient_res_defaulted) return Saturate<uint8_t>(settings.wmf_gradient_res);
  if (requested <= kFine.most_requested) return kFine.width;
  return requested <= kMedium.most_requested ? kMedium.width : kCoarseWidth;
}

int32_t ChooseBandWidth(const GradientDescriptor& gradient, const CRenderContext& context) {
  const DeviceCaps& caps = context.caps();
  uint8_t width = context.gradient_bands();
  if (caps.Has(DeviceCap::SpanOutlines) && !caps.Has(DeviceCap::OverpaintedBands)) {
    width = GetMetafileBandWidth(width);
  }
  if (width == 0) width = gradient.band_count;
  return width == 0 ? kDefaultBandWidth : width;
}

// How far the mapping to the device turns the gradient.
int GetMappingAngle(const GradientDescriptor& gradient, const CAffineMatrix& matrix) {
  int angle = 0;
  const RotationClass kind = matrix.ClassifyRotation2(angle);
  // The classification takes a half turn for a mirror.
  const bool half_turn = kind == RotationClass::Mirror && matrix.a <= 0 && matrix.d <= 0;
  return half_turn && gradient.kind == GradientKind::Linear ? kHalfTurn : angle;
}

// Where the software clip would be slower than the painters' own means, only the device is asked.
Flags<PathFlag> GetClipFlags(GradientKind kind, const DeviceCaps& caps) {
  const bool has_own_means = kind == GradientKind::Radial ? !caps.IsPlotter() : caps.IsDisplay();
  const bool device_only = has_own_means && !GetEngineSettings().force_xis_clipping;
  return device_only ? kAreaPath | PathFlag::NoClip : kAreaPath;
}

bool PaintBands(const GradientJob& job, BandCanvas& canvas, BandMode mode) {
  return job.gradient.kind == GradientKind::Linear ? PaintLinearGradient(job, canvas, mode)
                                                   : PaintRectangularGradient(job, canvas, mode);
}

// Paints the bands twice in exclusive-or, and blackens the area in between: outside it the two
// passes cancel out, and inside it the second one remains.
bool PaintMasked(const GradientJob& job, CShapeList shapes, CRenderContext& target,
                 CRenderContext& owner) {
  const auto invert_bands = [&](BandMode mode) {
    const ScopedRasterOp exclusive_or(target, R2_XORPEN);
    BandCanvas canvas(target, owner);
    return PaintBands(job, canvas, mode);
  };
  const auto blacken_area = [&] {
    const ScopedRasterOp copy(target, R2_COPYPEN);
    const ScopedAttributes black(target,
                                 job.winding ? EngineBlackWindingFill() : EngineBlackFill());
    return target.DrawShape(shapes);
  };
  return invert_bands(BandMode::Polygons) && blacken_area() &&
         invert_bands(BandMode::RepeatedPolygons);
}

// The passes would flicker on the device, so they run on a copy of it where one can be had.
bool PaintMaskedOffscreen(const GradientJob& job, const CShapeList& shapes,
                          CRenderContext& context) {
  const CRect& area = job.area;
  // A blit leaves out the right and bottom edges.
  const CRect copied{area.left, area.top, area.right + 1, area.bottom + 1};
  COffscreenRenderContext offscreen(context, copied.Width(), copied.Height());
  if (!offscreen.IsReady()) return PaintMasked(job, shapes, context, context);

  CAffineMatrix shift;
  MatrixTranslate(shift, PointToVector(CPoint{} - area.TopLeft()));
  offscreen.SetViewMatrix(shift);
  // The copy's work is the drawing's own, paid from what the drawing has left.
  WorkMeter& meter = context.work_meter();
  offscreen.work_meter() = WorkMeter(meter.remaining());
  COutputDevice& copy = *offscreen.device();
  const bool painted =
      copy.BitBlt({0, 0, copied.Width(), copied.Height()}, SRCCOPY, context.device(),
                  area.TopLeft()) &&
      offscreen.DrawAsOneShape([&] { return PaintMasked(job, shapes, offscreen, context); });
  meter.Charge(offscreen.work_meter().spent() + offscreen.work_meter().overspent());
  return painted && context.BlitContext(copied, SRCCOPY, &offscreen, area.TopLeft());
}

bool CanMask(const CRenderContext& context) {
  const CAffineMatrix& top = context.transforms().Top().matrix;
  return !context.IsWarping() && top.a > 0 && top.d > 0;
}

bool PaintJob(const GradientJob& job, const CShapeList& shapes, CRenderContext& context) {
  const GradientKind kind = job.gradient.kind;
  if (kind == GradientKind::Linear && job.angle % kQuarterTurn == 0 &&
      !context.caps().Has(DeviceCap::ClipToPath)) {
    BandCanvas canvas(context);
    return PaintLinearGradient(job, canvas, BandMode::Spans);
  }
  const ScopedClip clip(context, shapes, GetClipFlags(kind, context.caps()));
  if (kind != GradientKind::Radial && !clip && CanMask(context)) {
    return PaintMaskedOffscreen(job, shapes, context);
  }
  BandCanvas canvas(context);
  if (kind == GradientKind::Radial) {
    return PaintRadialGradient(job, canvas, static_cast<bool>(clip));
  }
  return PaintBands(job, canvas, clip ? BandMode::Polygons : BandMode::Spans);
}

}  // namespace

bool RenderGradientFill(const GradientDescriptor& gradient, CRenderContext& context,
                        const CShapeList& shapes) {
  if (gradient.kind > GradientKind::Rectangular) return true;
  GradientJob job{.gradient = gradient, .polygons = {}, .winding = context.GetFill().IsWinding()};
  shapes.ToPolygonList(job.polygons);
  job.bounds = BoundsOfPolygons(job.polygons);
  if (!IntersectRects(job.area, job.bounds, GetVisibleBox(context))) return true;
  for (const PointArray& polygon : job.polygons) {
    const uint64_t steps = polygon.size() + CountCrossings(polygon, job.area);
    if (!context.work_meter().Pay(steps * WorkMeter::kStepsPerPoint)) return false;
  }
  job.angle =
      AddAnglesTenths(gradient.angle, GetMappingAngle(gradient, context.object_to_device()));
  const CSize aspect = context.caps().aspect;
  job.aspect = {std::max(1, aspect.cx), std::max(1, aspect.cy)};
  job.band_width = ChooseBandWidth(gradient, context);

  const ScopedDeviceSpace device_space(context);
  return PaintJob(job, shapes, context);
}

}  // namespace tvn

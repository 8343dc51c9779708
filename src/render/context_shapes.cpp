// Drawing a shape list: the order of its parts, and who paints each of them.
#include <algorithm>

#include "base/hot_code.h"
#include "geometry/distance.h"
#include "geometry/rects.h"
#include "render/context_guards.h"
#include "render/devices/clip_device.h"
#include "render/shape_draw_job.h"

namespace tvn {
namespace {

// A nib smaller than this both ways, in pixels, is drawn as a hairline.
constexpr int32_t kSmallestWideNib = 2;

bool StartsWithPolyline(const CShapeList& shapes) {
  return !shapes.empty() && shapes[0].kind == ShapeKind::Polyline;
}

// Stops at the target.
void MoveToward(CPoint& point, CPoint target, int32_t distance) {
  const int32_t length = GetDistance(point, target);
  // Coinciding points give no direction, and the length is divided by below.
  if (length <= 0) return;
  // From (0, 0) toward (30, 40) the length is 50: a distance of 10 moves the point to (6, 8),
  // while 80 is cut to 50 and lands on the target.
  const double step = std::min(distance, length);
  const CPoint delta = target - point;
  point = point + CPoint{TruncToInt(delta.x * step / length), TruncToInt(delta.y * step / length)};
}

// Works on its own copy of the list, and changes only a first shape that is an open polyline.
CShapeList ShortenPolylineEnds(CShapeList shapes, LineInsets insets) {
  if (!StartsWithPolyline(shapes) || shapes[0].closed) return shapes;
  PointArray& points = shapes[0].points;
  if (points.size() >= 2) {
    MoveToward(points.front(), points[1], insets.start);
    MoveToward(points.back(), points[points.size() - 2], insets.end);
  }
  return shapes;
}

// Only patterns read the reference box, and the bounds of a curve are dear.
bool MayPaintPattern(const CFillAttr& fill, const CPenAttr& pen) {
  return pen.IsWide() || (fill.IsVisible() && fill.type() != FillType::Solid);
}

}  // namespace

TVN_HOT bool CRenderContext::DrawShape(CShapeList& shapes) {
  uint64_t points = 0;
  for (const CShapeRecord& shape : shapes) points += shape.points.size();
  return Metered(points, [&] { return DrawUnmetered(shapes); });
}

TVN_HOT bool CRenderContext::DrawUnmetered(CShapeList& shapes) {
  // While a path is open, shapes are only recorded; painting and bounds wait for EndPath.
  if (path_) return AddShapesToPath(shapes);

  // Attributes draw through this method again, and the depth tells their nested calls from the
  // outermost one, which alone clears the bounds below.
  const ScopedValue depth(shape_depth_, shape_depth_ + 1);
  // Taken now, since drawing moves the shapes to the device.
  std::optional<LineEndJob> ends;
  if (HasFlag(DrawFlag::LineEnds) && GetLineEnds().IsVisible()) {
    ends = {shapes.GetEndTangents(), pull_back_lines_ && StartsWithPolyline(shapes)};
  }
  if (!HasFlag(DrawFlag::CollectBounds)) return OutputShapes(shapes, ends);

  if (shape_depth_ == 1) accumulated_bounds_ = kEmptyRect;
  // Collecting the bounds maps the shapes to the page: they are copied only when they are to be
  // drawn afterwards.
  if (!IsOutputOn()) {
    CollectShapeBounds(shapes, ends);
    return true;
  }
  CShapeList copy = shapes;
  CollectShapeBounds(copy, ends);
  // With the flag left on, DrawJob would measure again instead of painting.
  const ScopedDrawFlags collected(*this, {}, DrawFlag::CollectBounds);
  const ScopedValue bounds(accumulated_bounds_);  // Text in a tile would start them afresh.
  return OutputShapes(shapes, ends);
}

TVN_HOT bool CRenderContext::OutputShapes(CShapeList& shapes,
                                          const std::optional<LineEndJob>& ends) {
  if (!IsOutputOn()) return true;
  const bool wants_box = IsObjectSpace() && MayPaintPattern(GetFill(), GetPen());
  // Something is pushed even when no box is wanted, so that the PopBounds below always has its
  // match.
  PushBounds(wants_box ? shapes.Bounds() : kEmptyRect);
  const ScopeExit pop_bounds([this] { PopBounds(); });

  // The tangents in ends were taken from the full line, so shortening the line here does not move
  // its ends.
  if (!ends || !pull_back_lines_) return PaintShapes(shapes, ends);
  const std::optional<LineInsets> insets =
      ends->shortened ? GetLineEnds().GetLineInsets(*this, ends->ends, GetPen()) : LineInsets{};
  CShapeList shortened = ShortenPolylineEnds(shapes, insets.value_or(LineInsets{}));
  // When the insets cannot be had, the line is still painted at full length, but the call reports
  // failure.
  return PaintShapes(shortened, ends) && insets;
}

TVN_HOT bool CRenderContext::PaintShapes(CShapeList& shapes,
                                         const std::optional<LineEndJob>& ends) {
  // Normally the order is shadow, fill, outline, line ends. Reversed, the line ends come first and
  // the outline goes before the fill.
  const bool reversed = HasFlag(DrawFlag::Reversed);
  bool ok = !reversed || DrawLineEnds(ends);
  // The &= does not short-circuit, so one failed part does not keep the others from being drawn.
  // The shadow must precede DrawJob, which maps the shapes in place.
  ok &= DrawShadow(shapes);
  ok &= DrawJob(shapes, reversed);
  ok &= reversed || DrawLineEnds(ends);
  return ok;
}

// The attributes add what they would paint by drawing it, nested in this call.
void CRenderContext::CollectShapeBounds(CShapeList& shapes, const std::optional<LineEndJob>& ends) {
  const ScopedPageSpace page_space(*this);
  DrawShadow(shapes);
  DrawJob(shapes, false);
  DrawLineEnds(ends);
}

TVN_HOT bool CRenderContext::DrawShadow(const CShapeList& shapes) {
  const CShadowAttr& shadow = GetShadow();
  if (!shadow.IsVisible()) return true;
  // The shadow is taken off the context while it renders, or the shapes it draws would cast
  // shadows in turn without end.
  const ScopedShadow casts_none(*this, nullptr);
  return shadow.Render(*this, shapes);
}

bool CRenderContext::DrawLineEnds(const std::optional<LineEndJob>& ends) {
  return !ends || GetLineEnds().Render(*this, ends->ends, GetPen(), ends->shortened);
}

TVN_HOT bool CRenderContext::DrawJob(CShapeList& shapes, bool outline_first) {
  ShapeDrawJob job;
  PrepareDrawJob(job, &shapes);
  if (HasFlag(DrawFlag::CollectBounds)) {
    // A wide pen reaches beyond the points of the shape, so it adds its bounds by drawing;
    // otherwise the box of the shapes is enough.
    if (job.pen->IsWide()) return job.pen->Render(*this, shapes);
    shapes.GetBounds(accumulated_bounds_);
    return true;
  }
  // The device paints fill and outline in one call here, so outline_first has no effect. A clip
  // device needs the separate steps below.
  if (job.realized.Both() && !clip_device_) return DrawJobOnDevice(shapes, *job.fill, *job.pen);
  return job.Paint(
      outline_first, [&] { return FillJob(job); }, [&] { return StrokeJob(job); });
}

// The job points at the context's attributes or at pens it holds itself, so it must outlive the
// drawing. Shapes are null when a path is drawn, which maps its own points.
TVN_HOT void CRenderContext::PrepareDrawJob(ShapeDrawJob& job, CShapeList* shapes) {
  job.shapes = shapes;
  job.fill = &GetFill();
  job.pen = &GetPen();
  const bool asks_device = device_ && !(shapes && HasFlag(DrawFlag::CollectBounds));
  if (asks_device) job.realized = device_->RealizeAttributes(job.fill, job.pen, false);
  if (!IsObjectSpace()) return;

  // ConvertWidePen comes before asks_device in the test so that the pen is converted even when
  // only measuring. A changed pen that the device had not taken is offered to it again.
  if (job.pen->IsWide() && ConvertWidePen(job) && asks_device && !job.realized.pen) {
    job.realized = device_->RealizeAttributes(job.fill, job.pen, false);
  }
  if (shapes) TransformShapes(*shapes);
}

// Gives the job the pen as it is on the device; false when that is the pen it has.
bool CRenderContext::ConvertWidePen(ShapeDrawJob& job) const {
  const CPenAttr& pen = *job.pen;
  const CSize nib = pen.GetNib();
  // The nib is mapped as a box without translation. A pen that scales with the object follows the
  // pushed transforms too, others only the page's matrix.
  CRect box{0, 0, nib.cx, nib.cy};
  (pen.ScalesWithObject() ? object_to_device() : page_to_device_).Linear().TransformRect(box);
  box = NormalizedRect(box);
  const CSize device_nib{box.Width(), box.Height()};

  // Both sides must be small: a nib of 1 by 1 becomes a hairline, while 1 by 5 stays wide.
  if (device_nib.cx < kSmallestWideNib && device_nib.cy < kSmallestWideNib) {
    job.pen = &job.hairline.emplace(pen.GetDashStyle(), pen.GetForeColor());
    return true;
  }
  if (device_nib == nib) return false;
  // The context's own pen stays as it is; the job owns the resized clone.
  job.scaled_pen = pen.Clone();
  job.scaled_pen->SetNib(device_nib);
  job.pen = job.scaled_pen.get();
  return true;
}

// The device state keeps bare pointers, so fill and pen must live until the drawing that follows
// is done.
void CRenderContext::PrepareDevice(const CFillAttr& fill, const CPenAttr& pen) {
  DeviceState& state = device_->state();
  state.fill = &fill;
  state.pen = &pen;
  state.raster_op = raster_op_;
  // Read from the context's fill, since the fill passed in may be the invisible one used for
  // stroking.
  state.fill_mode = GetFill().fill_mode();
  state.render_context = this;
  state.work_meter = &work_meter_;
}

bool CRenderContext::FillJob(const ShapeDrawJob& job) {
  const CFillAttr& fill = *job.fill;
  if (!fill.IsVisible() || !job.shapes->IsClosed()) return true;
  // Under a clip device only solid fills go straight to it; other kinds render themselves below.
  if (job.realized.fill || (clip_device_ && fill.type() == FillType::Solid)) {
    return DrawJobOnDevice(*job.shapes, fill, EngineInvisiblePen());
  }
  PrepareDevice(fill, EngineInvisiblePen());
  return fill.Render(*this, *job.shapes);
}

bool CRenderContext::StrokeJob(const ShapeDrawJob& job) {
  const CPenAttr& pen = *job.pen;
  if (!pen.IsVisible()) return true;
  if (job.realized.pen || (clip_device_ && pen.type() == PenType::Color)) {
    return DrawJobOnDevice(*job.shapes, EngineInvisibleFill(), pen);
  }
  PrepareDevice(EngineInvisibleFill(), pen);
  return pen.Render(*this, *job.shapes);
}

TVN_HOT bool CRenderContext::DrawJobOnDevice(const CShapeList& shapes, const CFillAttr& fill,
                                             const CPenAttr& pen) {
  if (!IsOutputOn()) return true;
  PrepareDevice(fill, pen);
  if (clip_device_) return DrawJobClipped(shapes, fill, pen);
  // Refusals are compared before and after the call to learn whether work was turned down on the
  // way. An allowance used up completely also counts as failure.
  const uint64_t refusals = work_meter_.refusals();
  device_->FillPolygons(shapes);
  return work_meter_.refusals() == refusals && work_meter_.remaining() > 0;
}

bool CRenderContext::DrawJobClipped(const CShapeList& shapes, const CFillAttr& fill,
                                    const CPenAttr& pen) {
  if (shapes.empty()) return true;
  if (!work_meter_.Pay(StepsOfFlattening({shapes.begin(), shapes.end()}))) return false;
  PolygonList polygons;
  shapes.ToPolygonList(polygons);
  uint64_t points = 0;
  for (const PointArray& polygon : polygons) points += polygon.size();
  // The number of points is known only after flattening, so they are paid for separately. A
  // refusal at either payment draws nothing.
  if (!work_meter_.Pay(points * WorkMeter::kStepsPerPoint)) return false;
  if (shapes.IsClosed()) {
    return clip_device_->DrawPolygons(polygons, pen, fill, caps().Has(DeviceCap::SpanOutlines));
  }
  // Open shapes have no area, so the fill is left out. The empty test guards front(), and nothing
  // to draw counts as success.
  return polygons.empty() || clip_device_->DrawPolyline(polygons.front(), pen);
}

}  // namespace tvn

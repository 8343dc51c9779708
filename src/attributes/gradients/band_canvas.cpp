#include "attributes/gradients/band_canvas.h"

#include <algorithm>

#include "geometry/angles.h"
#include "geometry/rects.h"
#include "geometry/span_sink.h"

namespace tvn {
namespace {

constexpr uint32_t kShapesPerPoll = 8;
// Rings are not limited in number, but the table shown to the hook is.
constexpr int64_t kLongestAnnouncedTable = 1 << 16;

// A device spends time on every row of a polygon, visible or not. But cutting one moves its edges
// by a fraction of a pixel, so it is done only this far from the visible area.
constexpr int32_t kUncutReach = 1024;

// The part of a polygon in which `side` times the coordinate `u` is at most `side` times `limit`.
PointArray CutAtLine(PointSpan points, int32_t CPoint::*u, int32_t CPoint::*v, int32_t limit,
                     int64_t side) {
  const auto kept = [&](CPoint point) { return side * (point.*u) <= side * limit; };
  PointArray part;
  for (size_t i = 0; i < points.size(); ++i) {
    CPoint from = points[i];
    CPoint to = points[(i + 1) % points.size()];
    if (kept(from)) part.push_back(from);
    if (kept(from) == kept(to)) continue;
    // Neighbouring bands run along their common edge in opposite ways, and must cut it alike.
    if (kept(to)) std::swap(from, to);
    const double share = (double(limit) - from.*u) / (double(to.*u) - from.*u);
    CPoint& crossing = part.emplace_back();
    crossing.*u = limit;
    crossing.*v = RoundToInt(from.*v + share * (double(to.*v) - from.*v));
  }
  return part;
}

PointArray CutPolygon(PointSpan points, const CRect& window) {
  PointArray part = CutAtLine(points, &CPoint::x, &CPoint::y, window.left, -1);
  part = CutAtLine(part, &CPoint::x, &CPoint::y, window.right, 1);
  part = CutAtLine(part, &CPoint::y, &CPoint::x, window.top, -1);
  return CutAtLine(part, &CPoint::y, &CPoint::x, window.bottom, 1);
}

int32_t PlaceBetween(int32_t low, int32_t high, int64_t percent) {
  return Saturate(low + ((int64_t{high} - low) * percent + 50) / 100);
}

}  // namespace

void GradientJob::Rotate(std::span<CPoint> points, CPoint center, int by) const {
  RotatePoints(points, center, by, aspect.cy, aspect.cx);
}

CRect GradientJob::GetTurnedBox() const {
  if (angle % kHalfTurn == 0) return bounds;
  CRect box = kEmptyRect;
  for (PointArray points : polygons) {
    Rotate(points, bounds.Center(), kFullTurn - angle);
    GetPointsBounds(box, points);
  }
  return box;
}

CPoint GradientJob::GetTurnedCenter(const CRect& turned_box) const {
  return {PlaceBetween(turned_box.left, turned_box.right, gradient.center_x_percent),
          PlaceBetween(turned_box.top, turned_box.bottom, gradient.center_y_percent)};
}

int32_t GradientJob::GetTurningError() const {
  constexpr int32_t kPixelsPerError = kTrigOne / 4;
  if (angle % kQuarterTurn == 0) return 0;
  return std::max(bounds.Width(), bounds.Height()) / kPixelsPerError;
}

bool GradientJob::ForEachSpanRect(const std::function<bool(const CRect&)>& output) const {
  const auto cut = [&](CRect rect) { return !IntersectRects(rect, rect, area) || output(rect); };
  return ScanPolygonListToSpans(polygons, cut, winding, /*exclusive=*/true,
                                {area.top, area.bottom});
}

BandCanvas::BandCanvas(CRenderContext& target, CRenderContext& owner)
    : target_(target), owner_(owner), attributes_(target, fill_) {}

bool BandCanvas::Overpaints() const {
  return target_.caps().Has(DeviceCap::OverpaintedBands) && target_.raster_op() != R2_XORPEN;
}

void BandCanvas::AnnounceColors(const GradientDescriptor& gradient, int64_t count) const {
  if (const CRenderContext::ColorTableHook hook = owner_.GetColorTableHook()) {
    const auto length = static_cast<uint32_t>(std::min(count, kLongestAnnouncedTable));
    hook(owner_, BuildGradientColors(gradient, length));
  }
}

bool BandCanvas::FillPolygon(PointSpan points, const CRect& area, const ColorRecord& color) {
  const CRect window = InflatedRect(area, kUncutReach, kUncutReach);
  PointArray cut;
  if (!std::ranges::all_of(points, [&](CPoint point) { return window.Contains(point); })) {
    cut = CutPolygon(points, window);
    points = cut;
  }
  fill_.SetForeColor(color);
  return target_.DrawPolyline(points, /*closed=*/true) && CountPiece(kShapesPerPoll);
}

bool BandCanvas::FillEllipse(const CRect& box, const ColorRecord& color) {
  fill_.SetForeColor(color);
  return target_.DrawEllipse(box) && CountPiece(kShapesPerPoll);
}

void BandCanvas::FillRect(const CRect& rect, const ColorRecord& color) {
  fill_.SetForeColor(color);
  if (target_.clip_device()) {
    // As a shape, a rectangle stops short of its right and bottom edges.
    target_.DrawRectangle(
        {rect.left, rect.top, SaturatingAdd(rect.right, 1), SaturatingAdd(rect.bottom, 1)});
    return;
  }
  COutputDevice& device = *target_.device();
  const ScopedValue state(device.state());
  device.state().fill = &fill_;
  device.state().pen = &EngineInvisiblePen();
  device.state().raster_op = R2_COPYPEN;
  device.FillRect(rect);
}

bool BandCanvas::CountPiece(uint32_t interval) {
  constexpr uint64_t kStepsPerPiece = 4;
  if (!target_.work_meter().Pay(kStepsPerPiece)) return false;
  if (++pieces_ < interval) return true;
  pieces_ = 0;
  return owner_.CheckContinue();
}

}  // namespace tvn

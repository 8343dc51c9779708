/*
 * Cuts polygons, lines and images down to the region of the clip engine it derives from, and sends
 * what is left to one output device. Each drawing call first passes the device's visible box to
 * the engine, then sets up the fill and pen in the device's state or the image in image_, and only
 * then runs one of the engine's Clip functions. The Output overrides receive bare geometry and
 * rely on that state, so the order must be kept.
 */
#include "render/devices/clip_device.h"

#include "base/scope_guard.h"
#include "geometry/rects.h"
#include "geometry/shape_list.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/fill_attr.h"
#include "render/devices/output_device.h"
#include "render/devices/visible_box.h"
#include "render/engine_defaults.h"
#include "render/engine_settings.h"

namespace tvn {
namespace {

ClipTarget TargetOf(const DeviceCaps& caps) {
  if (caps.IsPlotter()) return ClipTarget::Plotter;
  return caps.IsDisplay() ? ClipTarget::Display : ClipTarget::Other;
}

// The source pixels, at least one, that a stretch maps onto a piece of its destination.
LineInterval SourceOfPiece(LineInterval piece, LineInterval destination, LineInterval source) {
  // Both ends belong to an interval, hence the 1. Starting from a double keeps the sum from
  // overflowing when the ends are far apart.
  const auto size = [](LineInterval pixels) { return 1.0 + pixels.last - pixels.first; };
  const auto scaled = [&](double length) {
    return TruncToInt(length * size(source) / size(destination));
  };
  // With source 0 to 4 stretched over destination 0 to 9, the piece 4 to 7 starts at 4 * 5 / 10 =
  // 2 and is 4 * 5 / 10 = 2 pixels long, so it takes source pixels 2 to 3.
  const int32_t first =
      SaturatingAdd(source.first, scaled(static_cast<double>(piece.first) - destination.first));
  const int32_t count = scaled(size(piece));
  // In the same stretch the piece 3 to 3 gives a count of 0.5, cut to 0, and still gets its first
  // source pixel, 1.
  return {first, count == 0 ? first : Saturate(int64_t{first} + count - 1)};
}

LineInterval Columns(const CRect& rect) { return {rect.left, rect.right}; }
LineInterval Rows(const CRect& rect) { return {rect.top, rect.bottom}; }

}  // namespace

CClipDevice::CClipDevice(COutputDevice& device)
    : CClipEngine(TargetOf(device.caps()), GetEngineSettings().allow_vertical_scans),
      device_(device) {}

bool CClipDevice::DrawPolygons(const PolygonList& polygons, const CPenAttr& pen,
                               const CFillAttr& fill, bool outlines_wanted) {
  LimitToDevice();
  SetFill(EngineBlackFill());
  // The invisible pen keeps the pieces of the area from being outlined along their cuts; the
  // caller's pen is in place only while the outline is clipped.
  SetPen(EngineInvisiblePen());
  const ClipResult area =
      fill.IsVisible() ? FillArea(polygons, fill, outlines_wanted) : ClipResult::NothingDrawn;
  ClipResult outline = ClipResult::NothingDrawn;
  // An invisible fill counts as NothingDrawn and still lets the outline through; only a failed
  // area suppresses it.
  if (area != ClipResult::Failed && pen.IsVisible()) {
    const ScopedValue with_pen(device_.state().pen, &pen);
    outline = ClipOutline(polygons);
  }
  return FinishPolygons(polygons, area, outline);
}

ClipResult CClipDevice::FillArea(const PolygonList& polygons, const CFillAttr& fill,
                                 bool outlines_wanted) {
  const ClipOutputKind output = AreaOutputKind(fill.type() == FillType::Solid, outlines_wanted);
  if (output == ClipOutputKind::Lines) {
    const CColorPen pen(kSolidLineStyle, fill.GetForeColor());
    // Declared after the local pen and so destroyed before it, this takes the pen's address out of
    // the device state in time.
    const ScopedValue with_pen(device_.state().pen, &pen);
    return ClipArea(polygons, fill.IsWinding(), output);
  }
  SetFill(fill);
  return ClipArea(polygons, fill.IsWinding(), output);
}

bool CClipDevice::DrawPolyline(PointSpan points, const CPenAttr& pen) {
  LimitToDevice();
  SetFill(EngineBlackFill());
  SetPen(EngineInvisiblePen());
  const ScopedValue with_pen(device_.state().pen, &pen);
  return ClipPolyline(points, /*hairline=*/pen.type() == PenType::Color);
}

bool CClipDevice::DrawImage(const CRect& destination, uint32_t rop, const CImageHolder& image,
                            const CRect& source, bool stretch) {
  return DrawHeldImage({&image, nullptr, destination, source, rop}, stretch);
}

bool CClipDevice::DrawImage(const CRect& destination, uint32_t rop, COutputDevice* source_device,
                            const CRect& source, bool stretch) {
  return DrawHeldImage({nullptr, source_device, destination, source, rop}, stretch);
}

bool CClipDevice::DrawHeldImage(const HeldImage& image, bool stretch) {
  LimitToDevice();
  // The image overrides read image_ while ClipImage runs. Its old value then returns, so no
  // pointer to the caller's image is left behind.
  const ScopedValue held(image_, image);
  return ClipImage(image.destination, stretch);
}

bool CClipDevice::OutputPolygon(PointSpan points, bool closed) {
  device_.DrawPolygon(points, closed);
  return true;
}

bool CClipDevice::OutputImage(const CRect& piece, CPoint offset) {
  const CRect destination = WithExclusiveEnds(piece);
  const CPoint source = image_.source.TopLeft() + offset;
  return image_.holder ? device_.DrawDib(destination, image_.rop, *image_.holder, source)
                       : device_.BitBlt(destination, image_.rop, image_.device, source);
}

bool CClipDevice::OutputStretchedImage(const CRect& piece) {
  // The two axes are scaled independently, so a stretch may have a different ratio in each.
  const auto [left, right] =
      SourceOfPiece(Columns(piece), Columns(image_.destination), Columns(image_.source));
  const auto [top, bottom] =
      SourceOfPiece(Rows(piece), Rows(image_.destination), Rows(image_.source));
  const CRect source{left, top, right, bottom};
  // StretchDib gets both rectangles with their edges included, while StretchBlt gets exclusive
  // ends.
  if (image_.holder) return device_.StretchDib(piece, image_.rop, *image_.holder, source);
  return device_.StretchBlt(WithExclusiveEnds(piece), image_.rop, image_.device,
                            WithExclusiveEnds(source));
}

// PATCOPY paints with the brush alone and needs no source.
bool CClipDevice::OutputRun(const CRect& piece) { return device_.PatBlt(piece, PATCOPY); }

bool CClipDevice::OutputRectangle(const CRect& rect) {
  CSingleShapeList shapes;
  shapes.record().InitRect(ShapeKind::Rectangle, rect);
  device_.FillPolygons(shapes);
  return true;
}

// Only the address is stored, so the attribute must live for as long as the device may use it.
void CClipDevice::SetFill(const CFillAttr& fill) { device_.state().fill = &fill; }
void CClipDevice::SetPen(const CPenAttr& pen) { device_.state().pen = &pen; }
void CClipDevice::LimitToDevice() { SetVisibleBox(VisibleBoxOf(device_)); }

}  // namespace tvn

// Printer paths, and clipping by escape or by region.
#include <array>

#include "geometry/path.h"
#include "geometry/rects.h"
#include "render/attributes/pen_attr.h"
#include "render/devices/gdi_device.h"
#include "render/devices/gdi_points.h"
#include "render/engine_defaults.h"
#include "render/engine_settings.h"

namespace tvn {
namespace {

// The low word of CLIP_TO_PATH's input; the high one is the fill mode.
constexpr int32_t kClipSave = 0;
constexpr int32_t kClipRestore = 1;
constexpr int32_t kClipInclusive = 2;

// END_PATH's input, which is the same 40 bytes for both pointer widths.
using PathInfo = std::array<uint32_t, 10>;

PathInfo DescribePath(HDC dc, uint32_t rendering) {
  LOGPEN pen{};
  LOGBRUSH brush{};
  ::GetObjectA(::GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
  ::GetObjectA(::GetCurrentObject(dc, OBJ_BRUSH), sizeof brush, &brush);
  const uint32_t fill_mode = static_cast<uint8_t>(::GetPolyFillMode(dc));
  const uint32_t background_mode = static_cast<uint8_t>(::GetBkMode(dc));
  return {rendering,
          fill_mode | background_mode << 8,
          pen.lopnStyle,
          static_cast<uint32_t>(pen.lopnWidth.x),
          static_cast<uint32_t>(pen.lopnWidth.y),
          pen.lopnColor,
          brush.lbStyle,
          brush.lbColor,
          static_cast<uint32_t>(brush.lbHatch),
          ::GetBkColor(dc)};
}

// A region costs by its rows, so an outline that has to be cut anyway is cut close to what shows.
CRect GetRegionWindow(COutputDevice& device, PointSpan outline) {
  constexpr int32_t kMargin = 16;
  const CRect bounds = BoundsOfPoints(outline);
  if (kGdiWindow.Contains(bounds.TopLeft()) && kGdiWindow.Contains(bounds.BottomRight())) {
    return kGdiWindow;
  }
  CRect window;
  IntersectRects(window, kGdiWindow, InflatedRect(device.GetClipBox(), kMargin, kMargin));
  return window.IsValid() ? window : kGdiWindow;
}

}  // namespace

void CGdiDevice::FillPath(const CPath& path) {
  if (!caps().Has(DeviceCap::PrinterPaths)) return COutputDevice::FillPath(path);
  const bool closed = path.flags().Has(PathFlag::CloseFirstGroup);
  SendPath(path, closed ? PathRendering::Fill : PathRendering::Outline);
}

void CGdiDevice::SendPath(const CPath& path, PathRendering rendering) {
  PrepareDC(state().fill, state().pen);
  const PathInfo info = DescribePath(dc_, static_cast<uint32_t>(rendering));
  // GDI passes no lines to the driver under the null pen. The path is painted as described above.
  if (!state().pen || !state().pen->IsVisible()) {
    gdi_->SelectPen({});
    pen_draws_ = true;
  }

  const auto begin = [&] { driver_->Escape(dc_, DriverEscape::BeginPath, {}, {}); };
  const auto end = [&] {
    driver_->Escape(dc_, DriverEscape::EndPath, std::as_bytes(std::span(info)), {});
  };
  CPath placed = path;
  placed.ApplyTransforms();
  begin();
  for (const CPath::PathGroup& group : placed.groups()) {
    if (group.empty()) continue;
    begin();
    for (const CPath::PathElement& element : group) DrawRecord(element.record);
    end();
  }
  end();
}

bool CGdiDevice::SetClipPath(const CPath& path) {
  if (caps().Has(DeviceCap::ClipToPath)) return ClipByEscape(path);
  if (GetEngineSettings().force_xis_clipping || caps().IsRasterPrinter() || caps().IsMetafile()) {
    return false;
  }
  return ClipByRegion(path);
}

bool CGdiDevice::ClipByEscape(const CPath& path) {
  const auto send = [this](int32_t command) {
    return driver_->EscapeWithNumber(dc_, DriverEscape::ClipToPath, command) > 0;
  };
  PrepareDC();  // Selecting a region later would undo the printer's clip.
  send(kClipSave);
  state().pen = &EngineBlackPen();
  state().fill = &EngineInvisibleFill();
  SendPath(path, PathRendering::None);
  if (send(PolyFillMode() << 16 | kClipInclusive)) return true;
  send(kClipRestore);  // No one resets a clip that was declined.
  return false;
}

bool CGdiDevice::ClipByRegion(const CPath& path) {
  CShapeList shapes;
  path.ToShapeList(shapes, false, true);
  gdi_points_.clear();
  if (shapes.size() != 1) return false;
  const PointArray& outline = shapes[0].points;
  if (ClipToGdiWindow(gdi_points_, outline, true, GetRegionWindow(*this, outline)) <= 2 ||
      !PayForFilling(gdi_points_))
    return false;
  UniqueRegion region(
      ::CreatePolygonRgn(AsGdiPoints(gdi_points_), Saturate(gdi_points_.size()), PolyFillMode()));
  if (!region) return false;
  if (own_clip_region() &&
      ::CombineRgn(region.get(), region.get(), own_clip_region(), RGN_AND) == ERROR) {
    return false;
  }
  return PushClip(std::move(region));
}

bool CGdiDevice::PushClip(UniqueRegion own) {
  UniqueRegion in_force;
  if (const HRGN host = gdi_->host_clip()) {
    in_force.reset(::CreateRectRgn(0, 0, 0, 0));
    if (!in_force || ::CombineRgn(in_force.get(), own.get(), host, RGN_AND) == ERROR) return false;
  }
  clips_.push_back({std::move(own), std::move(in_force)});
  return true;
}

bool CGdiDevice::ResetClip() {
  if (caps().Has(DeviceCap::ClipToPath)) {
    driver_->EscapeWithNumber(dc_, DriverEscape::ClipToPath, kClipRestore);
    return true;
  }
  if (!clips_.empty()) {
    gdi_->ForgetClip();
    clips_.pop_back();
  }
  gdi_->SelectClipRgn(clip_region());
  return true;
}

// The host's region bounds only what GDI paints: what the library works out from the clip box is
// that of a draw without it, so that within the region the picture is the same.
CRect CGdiDevice::GetClipBox() {
  const HRGN own = own_clip_region();
  return !own && unclipped_box_ ? *unclipped_box_ : ClipBoxUnder(own);
}

CRect CGdiDevice::ClipBoxUnder(HRGN region) {
  if (caps().IsMetafile()) return kOpenRect;
  RECT box;
  int kind = ERROR;
  if (::GetObjectType(dc_) != OBJ_ENHMETADC) {
    // A region may be far larger than the surface, whose edges only the device context knows.
    if (region) gdi_->SelectClipRgn(region);
    kind = ::GetClipBox(dc_, &box);
  } else if (region) {
    // An enhanced metafile reports its reference device's edges, but records beyond them too.
    kind = ::GetRgnBox(region, &box);
  }
  return kind == ERROR ? kOpenRect : CRect{box.left, box.top, box.right, box.bottom};
}

}  // namespace tvn

// Binding, brushes and pens, pixels, metafiles and print jobs.
#include "render/devices/gdi_device.h"

#include <algorithm>

#include "base/hot_code.h"
#include "geometry/rects.h"
#include "geometry/work_meter.h"
#include "render/attributes/pen_attr.h"
#include "render/devices/gdi_points.h"
#include "render/devices/halftone.h"
#include "render/devices/metafile_player.h"
#include "render/engine.h"
#include "render/images/image_holder.h"
#include "render/render_context.h"

namespace tvn {
namespace {

constexpr uint32_t kLastGdiDashStyle = PS_DASHDOTDOT;

COLORREF ForeColorOf(const CColoredAttribute& attribute) {
  return ColorRecordToColorRef(attribute.GetForeColor());
}

bool HasBrushFor(const CFillAttr& fill, const DeviceCaps& caps) {
  switch (fill.type()) {
    case FillType::Solid:
    case FillType::Invisible:
      return true;
    case FillType::Hatch:
      return fill.GetCommonHatchStyle() < HatchStyle::Custom &&
             ((fill.PaintsBackground() && caps.IsDisplay()) || caps.IsMetafile());
    case FillType::Image: {
      const CImageHolder* image = fill.GetImage();
      return image && (image->GetDeviceBitmap() || image->GetDib()) && fill.AllowsPatternBrush();
    }
    default:
      return false;
  }
}

bool HasPenFor(const CPenAttr& pen, const DeviceCaps& caps) {
  if (pen.type() != PenType::Color) return !pen.IsVisible();
  return pen.GetDashStyle() <= kLastGdiDashStyle && !caps.IsPlotter();
}

// Whether the two look like one colour without an outline.
bool PaintAsOne(const CFillAttr& fill, const CPenAttr& pen) {
  if (fill.type() != FillType::Solid) return !fill.IsVisible() && !pen.IsVisible();
  return !pen.IsVisible() ||
         (pen.type() == PenType::Color && pen.GetDashStyle() == kSolidLineStyle &&
          pen.GetForeColor() == fill.GetForeColor());
}

// Maps the window of a picture onto its destination.
void MapPicture(HDC dc, const CRect& destination, const CRect& window) {
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetViewportOrgEx(dc, destination.left, destination.top, nullptr);
  ::SetViewportExtEx(dc, destination.Width(), destination.Height(), nullptr);
  ::SetWindowOrgEx(dc, window.left, window.top, nullptr);
  ::SetWindowExtEx(dc, window.Width(), window.Height(), nullptr);
}

// A picture that sets none of these counts on a new device context's, not on what was drawn
// before it. Only stretches keep their colours, where a new device context would merge rows.
void ResetForPicture(HDC dc) {
  constexpr MirroredDcState kFresh;
  ::SetBkMode(dc, kFresh.bk_mode);
  ::SetPolyFillMode(dc, kFresh.poly_fill_mode);
  ::SetROP2(dc, kFresh.rop2);
  ::SetTextCharacterExtra(dc, 0);
  ::SetBkColor(dc, kFresh.bk_color);
  ::SetTextColor(dc, kFresh.text_color);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
  ::SetStretchBltMode(dc, COLORONCOLOR);
  ::SetTextAlign(dc, TA_LEFT | TA_TOP);
  for (const int tool : {BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT}) {
    ::SelectObject(dc, ::GetStockObject(tool));
  }
}

// A recording holds what it is given, and its host holds all of it in memory, however little work
// the drawing takes: a point, for one, is 4 bytes at 2 steps. A drawing's allowance of some
// 1.5 * 10^9 steps lets it record some 190 MB, a hundred times what a sound drawing's take.
uint64_t MostRecordedBytes(const WorkMeter* meter) {
  constexpr uint64_t kMostBytes = uint64_t{1} << 28;
  return meter ? std::min(kMostBytes, meter->capacity() / kAllowedStepsPerRecordedByte)
               : kMostBytes;
}

}  // namespace

bool CGdiDevice::BindDC(HDC dc) {
  UnbindDC();
  if (!dc) return false;
  gdi_ = AcquireGdiContext(dc);
  dc_ = dc;
  SetCaps(gdi_->caps());
  MeasureSurface();
  // Asked now, since selecting a region later could undo a printer's own clip.
  if (gdi_->host_clip() && ::GetObjectType(dc) != OBJ_ENHMETADC) {
    unclipped_box_ = ClipBoxUnder(EngineFullRegion());
  }
  return true;
}

// What GDI will paint, which the host's clip region bounds.
void CGdiDevice::MeasureSurface() {
  surface_ = ClipBoxUnder(nullptr);
  if (surface_ == kOpenRect) surface_ = kEmptyRect;
  device_ = surface_;
  if (surface_.IsValid()) {
    const CSize size = SelectedBitmapSize(dc_).value_or(caps().size_pixels);
    UnionRects(device_, surface_, {0, 0, size.cx - 1, size.cy - 1});
  }
}

void CGdiDevice::UnbindDC() {
  if (!gdi_) return;
  if (!clips_.empty()) gdi_->ForgetClip();
  clips_.clear();
  unclipped_box_.reset();
  EndImageBands(image_state_);
  gdi_.reset();
  dc_ = nullptr;
}

CRefPtr<CRefObject> CGdiDevice::Clone() const {
  auto clone = MakeRef<CGdiDevice>(dc_);
  clone->SetCaps(caps());
  clone->driver_ = driver_;
  if (own_clip_region()) {
    UniqueRegion copy(::CreateRectRgn(0, 0, 0, 0));
    ::CombineRgn(copy.get(), own_clip_region(), nullptr, RGN_COPY);
    clone->PushClip(std::move(copy));
  }
  return clone;
}

TVN_HOT RealizedAttributes CGdiDevice::RealizeAttributes(const CFillAttr* fill, const CPenAttr* pen,
                                                         bool together) {
  if (!together) return {fill && HasBrushFor(*fill, caps()), pen && HasPenFor(*pen, caps())};
  const bool both = fill && pen && PaintAsOne(*fill, *pen);
  return {both, both};
}

void CGdiDevice::RealizePalette() {
  if (EnginePalette()) ::SelectPalette(dc_, EnginePalette(), FALSE);
  ::RealizePalette(dc_);
}

TVN_HOT void CGdiDevice::PrepareDC() {
  gdi_->SelectClipRgn(clip_region());
  gdi_->SetROP2(state().raster_op);
}

TVN_HOT void CGdiDevice::PrepareDC(const CFillAttr* fill, const CPenAttr* pen) {
  PrepareDC();
  SelectFill(fill);
  SelectPen(pen);
}

TVN_HOT void CGdiDevice::SelectFill(const CFillAttr* fill) {
  const FillType type = fill ? fill->type() : FillType::Invisible;
  if (type != FillType::Invisible) gdi_->SetPolyFillMode(PolyFillMode());
  brush_fills_ = true;
  if (type == FillType::Solid) {
    SelectSolidBrush(ForeColorOf(*fill));
  } else if (type == FillType::Hatch) {
    const HatchStyle style = std::min(fill->GetCommonHatchStyle(), HatchStyle::DiagonalCross);
    gdi_->SetBkColor(ColorRecordToColorRef(fill->GetBackColor()));
    gdi_->SetBkMode(OPAQUE);
    gdi_->SelectBrush({ForeColorOf(*fill), BS_HATCHED, static_cast<uintptr_t>(style)});
  } else if (type == FillType::Image && fill->GetImage()) {
    SelectImageBrush(*fill->GetImage());
  } else {
    gdi_->SelectBrush({.style = BS_NULL});
    brush_fills_ = false;
  }
}

TVN_HOT void CGdiDevice::SelectSolidBrush(COLORREF color) {
  if (caps().IsDisplay()) {
    gdi_->SelectSolidBrush(color);
  } else {
    gdi_->SelectBrush({color});
  }
}

void CGdiDevice::SelectImageBrush(const CImageHolder& image) {
  bool selected = false;
  if (const CDeviceBitmap* bitmap = image.GetDeviceBitmap()) {
    SetMonochromeColors(*bitmap);
    selected = gdi_->SelectBrush(GdiBrushKey::ForBitmap(bitmap->handle()));
  } else if (const CDibImage* dib = image.GetDib(); dib && !dib->pixels().empty()) {
    const auto colors = dib->palette();
    if (colors.size() == 2 && colors[0] == colors[1]) {
      return SelectSolidBrush(ColorRecordToColorRef(colors[0]));
    }
    selected = gdi_->SelectBrush(GdiBrushKey::ForPackedDib(dib->ToPackedDib()));
  }
  if (!selected) {
    gdi_->SelectBrush({.style = BS_NULL});
    brush_fills_ = false;
  }
}

void CGdiDevice::SetMonochromeColors(const CDeviceBitmap& bitmap) {
  if (!bitmap.IsMonochrome()) return;
  gdi_->SetTextColor(ColorRecordToColorRef(bitmap.fore_color));
  gdi_->SetBkColor(ColorRecordToColorRef(bitmap.back_color));
}

TVN_HOT void CGdiDevice::SelectPen(const CPenAttr* pen) {
  GdiPenKey key;
  pen_draws_ = pen && pen->IsVisible();
  if (!pen_draws_) {
    key.style = PS_NULL;
  } else if (pen->type() == PenType::Color) {
    // The software clip sends pens of any style, and GDI takes the next one for its null pen.
    if (pen->GetDashStyle() <= kLastGdiDashStyle) key.style = pen->GetDashStyle();
    key.color = ForeColorOf(*pen);
    if (key.style == PS_SOLID && caps().IsDisplay()) return gdi_->SelectSolidPen(key.color);
    if (key.style != PS_SOLID) gdi_->SetBkMode(TRANSPARENT);
  }
  gdi_->SelectPen(key);
}

TVN_HOT bool CGdiDevice::PayForCall(const CRect& box, uint64_t steps) {
  WorkMeter* const meter = state().work_meter;
  if (!meter) return true;
  CRect painted;
  IntersectRects(painted, box, surface_);
  return meter->Pay(WorkMeter::kStepsPerDeviceCall + steps +
                    CountPixels(painted) / WorkMeter::kPixelsPerStep);
}

TVN_HOT bool CGdiDevice::PayForRecord(uint64_t bytes) {
  if (!caps().IsMetafile() || !gdi_) return true;
  WorkMeter* const meter = state().work_meter;
  if (gdi_->Record(bytes, MostRecordedBytes(meter))) return true;
  // The recording is as large as it may grow: nothing more is added to it.
  if (meter) {
    meter->SetRemaining(0);
    (void)meter->Pay(1);
  }
  return false;
}

TVN_HOT bool CGdiDevice::PayForFigure(const CRect& box, uint64_t filling, uint64_t outline) {
  if (brush_fills_ && PayForCall(box, filling + (pen_draws_ ? outline : 0))) return true;
  if (!pen_draws_ || !PayForCall(kEmptyRect, outline)) return false;
  if (brush_fills_) SelectFill(nullptr);
  return true;
}

// GDI steps along every row of a polygon's edges, seen or not, and sorts the edges on the rows of
// the device (see EdgeRows); a region, which no device bounds, on all of its rows.
bool CGdiDevice::PayForFilling(PointSpan polygon) {
  return PayForCall(BoundsOfPoints(polygon), StepsOfFilling(polygon, {}, kOpenRect));
}

uint64_t CGdiDevice::StepsOfFilling(PointSpan points, std::span<const INT> sizes) const {
  return StepsOfFilling(points, sizes, device_);
}

uint64_t CGdiDevice::FillingSteps(size_t points, uint64_t crossings, double sorting) {
  constexpr double kMostSteps = 0x1p62;
  return points * WorkMeter::kStepsPerPoint + crossings / kCrossingsPerStep +
         static_cast<uint64_t>(std::min(sorting, kMostSteps));
}

uint64_t CGdiDevice::StepsOfFilling(PointSpan points, std::span<const INT> sizes,
                                    const CRect& device) const {
  uint64_t steps = points.size() * WorkMeter::kStepsPerPoint;
  if (!surface_.IsValid() || points.empty()) return steps;
  const INT whole[] = {Saturate(points.size())};
  if (sizes.empty()) sizes = whole;
  // The edges of each polygon, the last one closing it.
  const auto for_each_edge = [&](const auto& visit) {
    PointSpan rest = points;
    for (const INT size : sizes) {
      const PointSpan polygon = rest.first(std::min<size_t>(std::max(size, 0), rest.size()));
      rest = rest.subspan(polygon.size());
      for (size_t i = 0; i < polygon.size(); ++i) {
        visit(polygon[i == 0 ? polygon.size() - 1 : i - 1], polygon[i]);
      }
    }
  };
  uint64_t crossings = 0;
  // GDI leaves out the edges that end above the device or begin below it, and sorts the others
  // from the highest row of any of them to their lowest, within the device.
  int64_t top = device.bottom + int64_t{1};
  int64_t bottom = device.top - int64_t{1};
  FallAndRise fall_and_rise;
  for_each_edge([&](CPoint start, CPoint end) {
    const int64_t from = start.y, to = end.y;
    crossings += static_cast<uint64_t>(std::abs(to - from));
    if (std::max(from, to) >= device.top && std::min(from, to) <= device.bottom) {
      top = std::min({top, from, to});
      bottom = std::max({bottom, from, to});
    }
    fall_and_rise.Add(from, to);
  });
  // Most shapes need no table.
  std::optional<double> sorting;
  if (sizes.size() == 1) sorting = fall_and_rise.SortingSteps(device.top, device.bottom);
  if (!sorting) {
    sorting = edge_rows_.SortingStepsOfEdges(top, std::min<int64_t>(bottom, device.bottom),
                                             [&](const auto& add) {
                                               for_each_edge([&](CPoint start, CPoint end) {
                                                 if (std::max(start.y, end.y) >= device.top)
                                                   add(start.y, end.y);
                                               });
                                             });
  }
  return FillingSteps(points.size(), crossings, *sorting);
}

TVN_HOT CGdiDevice::FigureSteps CGdiDevice::StepsOfPolygon(PointSpan points) const {
  if (points.empty()) return {0, 0, kEmptyRect};
  // One walk along the edges finds what most polygons need: their box, the pixels of an outline
  // that lies within the surface, the rows that the edges cross, and whether they fall once and
  // rise once within the device.
  CRect box{points[0].x, points[0].y, points[0].x, points[0].y};
  uint64_t pixels = 0, crossings = 0, sloped = 0;
  CPoint last = points.back();
  for (const CPoint point : points) {
    const uint64_t across = static_cast<uint64_t>(std::abs(int64_t{point.x} - last.x));
    const uint64_t down = static_cast<uint64_t>(std::abs(int64_t{point.y} - last.y));
    pixels += std::max(across, down);
    crossings += down;
    sloped += down != 0;
    box.left = std::min(box.left, point.x);
    box.right = std::max(box.right, point.x);
    box.top = std::min(box.top, point.y);
    box.bottom = std::max(box.bottom, point.y);
    last = point;
  }
  const bool inside = surface_.left <= box.left && box.right <= surface_.right &&
                      surface_.top <= box.top && box.bottom <= surface_.bottom;
  if (!inside) pixels = CountLinePixels(points, /*closed=*/true, surface_);
  const uint64_t outline = points.size() * WorkMeter::kStepsPerPoint +
                           (points.size() < 2 ? 0 : pixels) / WorkMeter::kLinePixelsPerStep;
  // As StepsOfFilling finds them.
  const std::optional<double> sorting =
      surface_.IsValid() ? FallAndRise::SortingSteps(box.top, box.bottom, crossings, sloped,
                                                     device_.top, device_.bottom)
                         : std::nullopt;
  if (!sorting) return {StepsOfFilling(points, {}, device_), outline, box};
  return {FillingSteps(points.size(), crossings, *sorting), outline, box};
}

uint64_t CGdiDevice::StepsOfOutline(PointSpan points, bool closed) const {
  return points.size() * WorkMeter::kStepsPerPoint +
         CountLinePixels(points, closed, surface_) / WorkMeter::kLinePixelsPerStep;
}

bool CGdiDevice::PayForFlattening(std::span<const CShapeRecord> shapes) {
  return Pay(state().work_meter, StepsOfFlattening(shapes));
}

void CGdiDevice::FillRect(const CRect& rect) {
  if (state().fill) PatBlt(rect, PATCOPY);
}

bool CGdiDevice::PatBlt(const CRect& rect, uint32_t rop) {
  PrepareDC();
  SelectFill(state().fill);
  if (!PayForCall(rect) || !PayForRecord(BytesOfRecord(6))) return false;
  const CSize size = InclusiveSize(rect);
  return ::PatBlt(dc_, rect.left, rect.top, size.cx, size.cy, rop);
}

ColorRecord CGdiDevice::GetPixel(CPoint point) {
  const COLORREF color = ::GetPixel(dc_, point.x, point.y);
  return ColorRecord::Rgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

void CGdiDevice::SetPixel(CPoint point, const ColorRecord& color) {
  PrepareDC();
  if (!PayForCall(kEmptyRect) || !PayForRecord(BytesOfRecord(6))) return;
  const COLORREF wanted = ColorRecordToColorRef(color);
  if (!gdi_->palette()) {
    SelectSolidBrush(wanted);
  } else if (Screen16Colours()) {
    gdi_->SelectBrush({wanted});
  } else {
    gdi_->SelectBrush({PALETTEINDEX(HalftoneIndex(wanted, point.x, point.y))});
  }
  ::PatBlt(dc_, point.x, point.y, 1, 1, PATCOPY);
}

UniqueBitmap CGdiDevice::CreateCompatibleBitmap(const CRenderContext& like, CSize size) {
  return UniqueBitmap(like.dc() ? ::CreateCompatibleBitmap(like.dc(), size.cx, size.cy) : nullptr);
}

void CGdiDevice::PlayMetafile(HMETAFILE metafile, const CRect& destination,
                              const std::optional<CRect>& source) {
  gdi_->SelectClipRgn(clip_region());
  // A recording copies the picture's records, after those that save the state and place it.
  constexpr uint64_t kPlacingRecords = 8;
  if (caps().IsMetafile() && !PayForRecord(::GetMetaFileBitsEx(metafile, 0, nullptr) +
                                           kPlacingRecords * BytesOfRecord(4))) {
    return;
  }
  const ScopedSaveDc saved(dc_);
  // Without it, the picture's mapping, objects and colours would stay behind it, where the
  // companion context does not know them.
  if (!saved) return;
  // The picture's own clip regions stay within the clip in force, until the restore.
  if (!caps().IsMetafile()) ::SetMetaRgn(dc_);
  MapPicture(dc_, destination, source.value_or(destination));
  ResetForPicture(dc_);
  if (state().work_meter && surface_.IsValid()) {
    PlayAffordableRecords(dc_, metafile, surface_, device_, *state().work_meter);
  } else {
    ::PlayMetaFile(dc_, metafile);
  }
}

bool CGdiDevice::StartDoc(const char* name, const char* output) {
  const DOCINFOA document{sizeof document, name, output, nullptr, 0};
  return ::StartDocA(dc_, &document) >= 0;
}

bool CGdiDevice::StartPage() {
  const bool started = ::StartPage(dc_) > 0;
  gdi_->ResetState();  // The driver resets the device context.
  return started;
}

}  // namespace tvn

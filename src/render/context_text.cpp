// The render context's text: in the device's own fonts where that looks the same, else as curves.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "geometry/angles.h"
#include "geometry/rects.h"
#include "render/context_guards.h"
#include "render/engine_settings.h"
#include "render/fonts/glyph_outline.h"
#include "render/fonts/text_lines.h"
#include "render/render_context.h"

namespace tvn {
namespace {

// A format with this pitch and family is exempt from the printer's rules for text as curves.
constexpr uint32_t kExemptFromPrinterRules = 4;

// Black, white, and the primary and secondary colours, which a printer needs no halftone for.
bool IsPureColor(const ColorRecord& color) {
  const RgbColor rgb = ColorRecordToRgb(color);
  const auto pure = [](uint8_t level) { return level == 0 || level == kChannelMax; };
  return !color.IsPaletteRelative() && pure(rgb.red) && pure(rgb.green) && pure(rgb.blue);
}

// GDI makes a whole bitmap of each character, however little of it shows.
bool IsTooLargeForDisplay(const DeviceCaps& caps, CSize pixels) {
  constexpr int64_t kLargestFont = 4096;
  return caps.IsDisplay() &&
         std::max(std::abs(int64_t{pixels.cx}), std::abs(int64_t{pixels.cy})) > kLargestFont;
}

// A face's natural width is at most about its height.
CSize LargestCharacter(const CFontSpec& format) {
  return {format.width != 0 ? format.width : format.height, format.height};
}

// The side of the square that holds any character of the device font, in pixels.
uint64_t GlyphSide(const CFontSpec& device_format) {
  const CSize cell = LargestCharacter(device_format);
  return static_cast<uint64_t>(std::max(std::abs(int64_t{cell.cx}), std::abs(int64_t{cell.cy})));
}

// GDI's work on a character grows with the rows that it covers, and where it paints one that it
// has rasterised, with the pixels of the bitmap that it blends onto the surface, which are at most
// those of the surface: some 0.55 ns a pixel for a glyph 600 pixels square.
uint64_t StepsOfPlacingGlyph(const CRenderContext& context, bool painted) {
  constexpr uint64_t kPaintedPixelsPerStep = 16;
  const uint64_t side = GlyphSide(context.base_format());
  const CSize surface = context.caps().size_pixels;
  const uint64_t rows = std::min(side, static_cast<uint64_t>(std::max<int64_t>(surface.cy, 0)));
  const uint64_t columns = std::min(side, static_cast<uint64_t>(std::max<int64_t>(surface.cx, 0)));
  return rows + (painted ? rows * columns / kPaintedPixelsPerStep : 0);
}

// The first time that a font draws a character, GDI rasterises the character's whole glyph,
// however little of it the surface or the clip shows, and keeps the bitmap for as long as it
// keeps the font: a glyph of 4,000 pixels takes some 10 ms and 5 MB. A pixel of the glyph's
// square costs a step, which bounds both the time and what GDI keeps.
constexpr uint64_t kGlyphPixelsPerStep = 1;

uint64_t StepsOfRasterising(const CFontSpec& device_format) {
  const uint64_t side = std::min<uint64_t>(GlyphSide(device_format), uint64_t{1} << 20);
  return side * side / kGlyphPixelsPerStep;
}

// What tells one device font from another.
std::string FontKey(const CFontSpec& format) {
  std::string key(reinterpret_cast<const char*>(&format.width), sizeof format.width);
  key.append(reinterpret_cast<const char*>(&format.height), sizeof format.height);
  key.append(reinterpret_cast<const char*>(&format.weight), sizeof format.weight);
  key.append(reinterpret_cast<const char*>(&format.escapement), sizeof format.escapement);
  const auto style = format.style.bits();
  key.append(reinterpret_cast<const char*>(&style), sizeof style);
  key.push_back(static_cast<char>(format.charset));
  key.append(format.Face());
  return key;
}

bool CrossesPageEdge(const CRect& rect, const DeviceCaps& caps) {
  const CRect page{0, 0, caps.size_pixels.cx, caps.size_pixels.cy};
  return RectsOverlap(rect, page) &&
         !(page.Contains(rect.TopLeft()) && page.Contains(rect.BottomRight()));
}

CLinearMatrix BaselineRotation(const CFontSpec& format) {
  CLinearMatrix rotation;
  if (format.escapement != 0) rotation.Rotate(TenthsToRadians(format.Angle()));
  return rotation;
}

// The page bounds of a cell of text, which is turned about its top left corner.
CRect CellBounds(const CRenderContext& context, CPoint device_corner, CSize size) {
  std::array<CPoint, 4> corners{{{0, 0}, {size.cx, 0}, {size.cx, size.cy}, {0, size.cy}}};
  BaselineRotation(context.base_format()).TransformPoints(corners);
  context.page_to_device().InverseTransformPoints({&device_corner, 1});
  for (CPoint& corner : corners) corner = corner + device_corner;
  return BoundsOfPoints(corners);
}

// Mapping the running sums keeps rounding errors from adding up.
std::vector<int32_t> MapAdvances(std::span<const int32_t> advances, const CLinearMatrix& matrix) {
  std::vector<int32_t> mapped;
  mapped.reserve(advances.size());
  int32_t sum = 0;
  int32_t mapped_sum = 0;
  for (const int32_t advance : advances) {
    sum = SaturatingAdd(sum, advance);
    const int32_t previous = std::exchange(mapped_sum, matrix.TransformPoint({sum, 0}).x);
    mapped.push_back(SaturatingSub(mapped_sum, previous));
  }
  return mapped;
}

// Takes the contours' points rather than copying them.
void AppendContours(CShapeList& shapes, PolygonList&& contours) {
  bool first = true;
  for (PointArray& contour : contours) {
    if (contour.empty()) continue;
    CShapeRecord& record = shapes.Add();
    record.InitPoints(ShapeKind::Bezier, {}, true);
    record.points = std::move(contour);
    record.user_word = std::exchange(first, false);
  }
}

// A character that cannot be traced is blank.
Glyph GlyphAt(CRenderContext& context, const GlyphRequest& request, CPoint position) {
  Glyph glyph = GetGlyphOutlinePolygons(context, request).value_or(Glyph());
  OffsetPolygonList(glyph.contours, position);
  return glyph;
}

// Hands `visit` the glyph of each character, placed at the pen, and then moves the pen along the
// baseline by the character's advance. Stops when `visit` answers false.
template <class Visit>
bool ForEachGlyph(CRenderContext& context, CPoint pen, SpacedText line, GlyphRequest request,
                  const CLinearMatrix& baseline, const Visit& visit) {
  while (!line.empty()) {
    const SpacedText character = line.TakeCharacter();
    request.code = character.Code();
    Glyph glyph = GlyphAt(context, request, pen);
    const int32_t advance = character.WidthOr(glyph.advance.cx);
    if (!visit(pen, std::move(glyph))) return false;
    pen = pen + baseline.TransformPoint({advance, 0});
  }
  return true;
}

}  // namespace

bool CRenderContext::DrawString(CPoint position, std::string_view text,
                                std::span<const int32_t> advances, const CFillAttr* background,
                                uint32_t tag) {
  accumulated_bounds_ = kEmptyRect;
  MatchFaceToDirection(char_format_, char_format_.IsVertical());
  if (!device_ || !flags_.Has(DrawFlag::Output | DrawFlag::CollectBounds) || text.empty()) {
    return true;
  }
  const SpacedText lines(text, advances, IsComplexScriptCharset(char_format_.charset));
  int angle = 0;
  const RotationClass mapping = object_to_device().ClassifyRotation(angle);
  if (mapping != RotationClass::Rotation || !IsObjectSpace()) angle = 0;
  const bool as_curves =
      mapping > RotationClass::Rotation || !CanUseDeviceText() ||
      IsTooLargeForDisplay(caps(), ToDeviceFontSize(LargestCharacter(char_format_), angle)) ||
      PrinterNeedsCurves(position, lines);
  const FontRealization realization = RealizeFont(as_curves, angle);
  if (realization == FontRealization::Nothing) return true;

  const bool outlined = as_curves || realization == FontRealization::Outlines;
  // The string is one shape of the drawing; its glyphs are parts of it. After a line that the
  // allowance could not pay for, the lines below it are left out too.
  const uint64_t refusals = work_meter_.refusals();
  return DrawAsOneShape([&] {
    return ForEachTextLine(position, lines, [&](CPoint start, const SpacedText& line) {
      if (work_meter_.refusals() != refusals) return false;
      return outlined ? DrawTextAsOutlines(start, line, tag)
                      : DrawDeviceText(start, line, angle, background);
    });
  });
}

bool CRenderContext::CanUseDeviceText() {
  return !IsRecordingPath() && !clip_device() && !IsWarping() && !GetShadow().IsVisible() &&
         device_->RealizeAttributes(&GetFill(), &GetPen(), true).Both();
}

// Printers drop characters that cross the page's edge, and halftone coloured ones badly.
bool CRenderContext::PrinterNeedsCurves(CPoint position, const SpacedText& text) {
  if (!caps().IsRasterPrinter() || !HasFlag(DrawFlag::Output) || HasFlag(DrawFlag::CollectBounds) ||
      char_format_.pitch_and_family == kExemptFromPrinterRules) {
    return false;
  }
  const EngineSettings& settings = GetEngineSettings();
  if (settings.pcl_border_text_as_curves) {
    const ScopedAccumulatedBounds saved_bounds(*this);
    const ScopedMeasuring measuring(*this);
    DrawString(position, text.bytes(), text.advances());
    CRect bounds = accumulated_bounds_;
    page_to_device_.TransformRect(bounds);
    if (CrossesPageEdge(bounds, caps())) return true;
  }
  return settings.print_color_text_as_curves && GetFill().type() == FillType::Solid &&
         !IsPureColor(GetFill().GetForeColor());
}

// Visits every line, even after one has failed.
bool CRenderContext::ForEachTextLine(CPoint position, SpacedText text,
                                     const std::function<bool(CPoint, const SpacedText&)>& visit) {
  bool succeeded = visit(position, text.TakeLine());
  DeviceTextMetrics metrics;
  if (!text.empty()) QueryFontMetrics(metrics, false);
  while (!text.empty()) {
    position = position + CPoint{0, SaturatingAdd(metrics.height, metrics.external_leading)};
    succeeded &= visit(position, text.TakeLine());
  }
  return succeeded;
}

bool CRenderContext::DrawTextAsOutlines(CPoint position, SpacedText line, uint32_t tag) {
  CRect bounds = accumulated_bounds_;  // Drawing a shape starts them afresh.
  const ScopeExit keep_bounds([&] { accumulated_bounds_ = bounds; });
  // The characters follow a turned baseline, as device text does, wherever they are turned.
  const CLinearMatrix baseline = tag == 0 ? BaselineRotation(char_format_) : CLinearMatrix();
  const GlyphRequest request{.tag = tag, .vertical = char_format_.IsVertical()};
  CShapeList shapes;
  return ForEachGlyph(*this, position, line, request, baseline, [&](CPoint pen, Glyph glyph) {
    // Tracing a glyph is paid for by the character, and scaling, placing and measuring its
    // curves by their points; its shapes pay for drawing themselves.
    uint64_t points = 0;
    for (const PointArray& contour : glyph.contours) points += contour.size();
    if (!PayForWork(WorkMeter::kStepsPerCharacter + points * WorkMeter::kStepsPerPoint)) {
      return false;
    }
    shapes.Clear();
    AppendContours(shapes, std::move(glyph.contours));
    if (!shapes.empty()) {
      const bool drawn = DrawGlyph(shapes);
      UnionRects(bounds, bounds, accumulated_bounds_);
      return drawn;
    }
    if (HasFlag(DrawFlag::CollectBounds)) {
      const CPoint corner = IsObjectSpace() ? ObjectToDevicePoint(pen) : pen;
      UnionRects(bounds, bounds, CellBounds(*this, corner, glyph.advance));
    }
    return true;
  });
}

// A tile fill may draw text of its own, in another font.
bool CRenderContext::DrawGlyph(CShapeList& contours) {
  const ScopedValue char_format(char_format_);
  const ScopedValue realized_format(realized_format_);
  const ScopedValue base_format(base_format_);
  const ScopedValue font_state(font_state_);
  const ScopedValue font_realization(font_realization_);
  return DrawShape(contours);
}

bool CRenderContext::DrawDeviceText(CPoint position, const SpacedText& line, int32_t angle,
                                    const CFillAttr* background) {
  if (line.empty()) return true;
  // A line that the allowance cannot pay for is left out, and so is every line after it. Its
  // characters are looked at for new glyphs only once what remains could pay for their rows.
  // Measuring asks GDI for no bitmaps, and a metafile only records the text.
  const bool painted = HasFlag(DrawFlag::Output) && !caps().IsMetafile();
  const uint64_t rows =
      line.bytes().size() * (WorkMeter::kStepsPerCharacter + StepsOfPlacingGlyph(*this, painted));
  if (rows > work_meter_.remaining()) return PayForWork(rows);
  std::set<uint32_t> new_glyphs;
  std::string font;
  uint64_t steps = rows;
  if (painted) {
    font = FontKey(base_format_);
    const auto found = rasterised_glyphs_.find(font);
    for (SpacedText rest = line; !rest.empty();) {
      const uint32_t code = rest.TakeCharacter().Code();
      if (found == rasterised_glyphs_.end() || !found->second.contains(code)) {
        new_glyphs.insert(code);
      }
    }
    steps += new_glyphs.size() * StepsOfRasterising(base_format_);
  }
  if (!PayForWork(steps)) return false;
  if (!new_glyphs.empty()) rasterised_glyphs_[font].merge(new_glyphs);
  PrepareDevice(GetFill(), GetPen());
  if (!IsObjectSpace()) return EmitTextRun(position, line, background);
  const std::vector<int32_t> advances = MapAdvances(line.advances(), UprightObjectToDevice(angle));
  return EmitTextRun(ObjectToDevicePoint(position), SpacedText(line.bytes(), advances, false),
                     background);
}

bool CRenderContext::EmitTextRun(CPoint device_position, const SpacedText& run,
                                 const CFillAttr* background) {
  COutputDevice& device = DeviceWithFont();
  if (HasFlag(DrawFlag::CollectBounds)) {
    const CSize measured = device.GetTextExtent(run.bytes());
    CPoint extent{run.WidthOr(measured.cx), measured.cy};
    page_to_device_.Linear().InverseTransformPoints({&extent, 1});
    UniteAccumulatedBounds(CellBounds(*this, device_position, {extent.x, extent.y}));
  }
  if (HasFlag(DrawFlag::Output)) {
    device.TextOut(device_position, run.bytes(), run.advances(), background);
  }
  return true;
}

bool CRenderContext::TextToOutlines(CShapeList& outlines, CPoint position, std::string_view text,
                                    std::span<const int32_t> advances, bool bezier_form,
                                    uint32_t tag) {
  if (text.empty() || RealizeFont(true, 0) == FontRealization::Nothing) return true;
  const CLinearMatrix baseline = BaselineRotation(char_format_);
  const SpacedText lines(text, advances, IsComplexScriptCharset(char_format_.charset));
  const GlyphRequest request{.bezier_form = bezier_form, .tag = tag};
  return ForEachTextLine(position, lines, [&](CPoint start, const SpacedText& line) {
    return ForEachGlyph(*this, start, line, request, baseline, [&](CPoint, Glyph glyph) {
      for (PointArray& contour : glyph.contours) ObjectToPagePoints(contour);
      AppendContours(outlines, std::move(glyph.contours));
      return true;
    });
  });
}

}  // namespace tvn

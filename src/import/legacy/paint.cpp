#include "import/legacy/paint.h"

#include <algorithm>
#include <array>
#include <memory>

#include "attributes/gradient_fill.h"
#include "attributes/hatch_fill.h"
#include "attributes/image_fill.h"
#include "attributes/wide_pen.h"
#include "model/paint/line_end_attr.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/engine_defaults.h"

namespace tvn {
namespace {

constexpr int kNibbleBits = 4;
constexpr uint8_t kNibbleMask = 0x0f;

constexpr std::array<MarkerKind, 16> kMarkerKinds = [] {
  using enum MarkerKind;
  return std::array{None,
                    BarbedArrow,
                    Arrow,
                    OpenArrow,
                    BarbedArrowWithBar,
                    ArrowWithBar,
                    OpenArrowWithBar,
                    Bar,
                    HollowSquare,
                    Square,
                    HollowCircle,
                    Circle,
                    HollowTriangle,
                    Triangle,
                    Slash,
                    None};
}();

std::unique_ptr<CFillAttr> MakeGradientFill(const LegacyGradient& stored,
                                            const LegacyRecord& record) {
  GradientDescriptor gradient;
  gradient.kind = std::min(GradientKind{stored.kind}, GradientKind::Rectangular);
  gradient.SetCenterPercents(stored.x_percent, stored.y_percent);
  gradient.angle = stored.angle;
  gradient.start_color = LegacyColor(record.fill_color);
  gradient.end_color = LegacyColor(record.back_color);
  return std::make_unique<CGradientFill>(std::move(gradient));
}

CDibImage MakePatternImage(const LegacyPattern& rows, std::span<const ColorRecord> colors) {
  constexpr int32_t kSide = std::tuple_size_v<LegacyPattern>;
  constexpr size_t kRowSize = DibRowSize(kSide, 1);
  std::array<uint8_t, kSide * kRowSize> pixels{};
  for (int y = 0; y < kSide; ++y) pixels[(kSide - 1 - y) * kRowSize] = rows[y];
  return CDibImage({.width = kSide, .height = kSide, .bit_count = 1}, pixels, colors);
}

std::unique_ptr<CFillAttr> MakePatternFill(const CLegacyFileParser& parser, uint8_t index,
                                           const LegacyRecord& record) {
  const ColorRecord colors[] = {LegacyColor(record.fill_color), LegacyColor(record.back_color)};
  CDibImage image;
  if (!image.MakeHatchPattern(index, colors[0], colors[1])) {
    image = MakePatternImage(parser.pattern(index), colors);
  }
  auto fill = std::make_unique<CImageFill>();
  fill->SetImage(CImageHolder(std::move(image)));
  return fill;
}

std::unique_ptr<CFillAttr> MakeHatchFill(uint8_t index, const LegacyRecord& record) {
  auto fill = std::make_unique<CHatchFill>(
      CHatchFill::ConstructWithStyle(std::min(HatchStyle{index}, HatchStyle::DiagonalCross)));
  fill->SetForeColor(LegacyColor(record.fill_color));
  fill->SetBackColor(LegacyColor(record.back_color));
  return fill;
}

// Null for no fill.
std::unique_ptr<CFillAttr> MakeFill(const CLegacyFileParser& parser, const LegacyRecord& record) {
  const uint8_t index = record.fill & kLegacyFillIndexMask;
  switch (record.fill & kLegacyFillClassMask) {
    case kLegacySolidFill:
      if (index != 0) return MakeGradientFill(parser.gradient(index), record);
      return std::make_unique<CSolidFill>(LegacyColor(record.fill_color));
    case kLegacyPatternFill:
      return MakePatternFill(parser, index, record);
    case kLegacyHatchFill:
      return MakeHatchFill(index, record);
    default:
      return nullptr;
  }
}

}  // namespace

void ApplyLegacyPen(const CLegacyFileParser& parser, LegacyRecord& record, CStyleOwner& symbol) {
  if (record.PenStyle() == kLegacyNoPen) return symbol.SetPen(&EngineInvisiblePen());
  const uint32_t dash_style = std::min<uint32_t>(record.PenStyle(), PS_DASHDOTDOT);
  const ColorRecord color = LegacyColor(record.pen_color);
  if (record.pen_width < 1) {
    const CColorPen hairline(dash_style, color);
    return symbol.SetPen(&hairline);
  }

  if (record.pen_height < 1) record.pen_height = record.pen_width;
  CWidePen pen({parser.Scaled(record.pen_width), parser.Scaled(record.pen_height)},
               std::make_unique<CSolidFill>(color, LegacyFillMode(record)));
  pen.SetDashStyle(dash_style);
  pen.SetJoin(record.Join());
  pen.SetCap(record.Cap());
  pen.SetNibAngle(record.pen_angle);
  symbol.SetPen(&pen);
}

void ApplyLegacyFill(const CLegacyFileParser& parser, const LegacyRecord& record,
                     CStyleOwner& symbol) {
  const std::unique_ptr<CFillAttr> fill = MakeFill(parser, record);
  if (fill) fill->SetFillMode(LegacyFillMode(record));
  symbol.SetFill(fill ? fill.get() : &EngineInvisibleFill());
}

void ApplyLegacyLineEnds(const LegacyRecord& record, CStyleOwner& symbol) {
  if (record.line_ends == 0) return;
  CLineEndAttr ends(kMarkerKinds[record.line_ends >> kNibbleBits],
                    kMarkerKinds[record.line_ends & kNibbleMask]);
  LineMarkers& markers = ends.markers();
  markers.size_factor = kAdditiveMarkerSizing;
  if (markers.end.kind == MarkerKind::Slash) markers.end.mirror = MarkerMirror::Across;
  symbol.SetLineEnds(&ends);
}

}  // namespace tvn

#include "render/fonts/text_metrics.h"

#include "render/fonts/type_manager.h"

namespace tvn {
namespace {

constexpr int kFamilyShift = 4;

constexpr DeviceTextMetrics kSmallestMetrics{.height = 2,
                                             .ascent = 1,
                                             .descent = 1,
                                             .internal_leading = 1,
                                             .external_leading = 1,
                                             .average_width = 1,
                                             .max_width = 1,
                                             .flags = {}};

Flags<MetricsFlag> FlagsOf(const TEXTMETRICA& metrics, const LOGFONTA& font) {
  const BYTE kind = metrics.tmPitchAndFamily;
  Flags<MetricsFlag> flags;
  flags.Set(MetricsFlag::Italic, metrics.tmItalic);
  flags.Set(MetricsFlag::Underline, metrics.tmUnderlined);
  flags.Set(MetricsFlag::StrikeOut, metrics.tmStruckOut);
  flags.Set(MetricsFlag::VariablePitch, kind & TMPF_FIXED_PITCH);
  flags.Set(MetricsFlag::Vector, kind & TMPF_VECTOR);
  flags.Set(MetricsFlag::TrueType, kind & TMPF_TRUETYPE);
  flags.Set(MetricsFlag::DeviceFont, kind & TMPF_DEVICE);
  flags.Set(MetricsFlag::Atm, !(kind & TMPF_TRUETYPE) && IsAtmFont(font));
  return flags;
}

}  // namespace

DeviceTextMetrics ConvertTextMetrics(const TEXTMETRICA& metrics, const LOGFONTA& font) {
  return {.height = metrics.tmHeight,
          .ascent = metrics.tmAscent,
          .descent = metrics.tmDescent,
          .internal_leading = metrics.tmInternalLeading,
          .external_leading = metrics.tmExternalLeading,
          .average_width = metrics.tmAveCharWidth,
          .max_width = metrics.tmMaxCharWidth,
          .weight = metrics.tmWeight,
          .flags = FlagsOf(metrics, font),
          .family = static_cast<uint8_t>(metrics.tmPitchAndFamily >> kFamilyShift),
          .first_char = metrics.tmFirstChar,
          .last_char = metrics.tmLastChar,
          .default_char = metrics.tmDefaultChar,
          .break_char = metrics.tmBreakChar,
          .charset = metrics.tmCharSet,
          .overhang = metrics.tmOverhang,
          .digitized_aspect_x = metrics.tmDigitizedAspectX,
          .digitized_aspect_y = metrics.tmDigitizedAspectY};
}

bool MeasureSelectedFont(HDC dc, const LOGFONTA& font, DeviceTextMetrics& metrics) {
  TEXTMETRICA measured;
  const bool known = ::GetTextMetricsA(dc, &measured);
  metrics = known ? ConvertTextMetrics(measured, font) : kSmallestMetrics;
  return known;
}

CSize MeasureText(HDC dc, std::string_view text) {
  SIZE size;
  if (!::GetTextExtentPointA(dc, text.data(), Saturate(text.size()), &size)) return {1, 1};
  return {size.cx, size.cy};
}

}  // namespace tvn

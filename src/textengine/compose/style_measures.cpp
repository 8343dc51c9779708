/*
 * Gathers what the host knows about a style into context.style, the one set of measures that the
 * composer reads. TeSetCurrentStyle fills it and does nothing when the style is already loaded, so
 * whatever changes the meaning of a style must empty the cached format, as TeForgetRunFormat and
 * TeSetComposeFlow do. The remaining functions keep no state: they ask the host about spacing, tab
 * stops and initials, or map its codes to values.
 */
#include "textengine/compose/style_measures.h"

#include <array>
#include <utility>

#include "textengine/compose/char_metrics.h"

namespace tvn {
namespace {

constexpr int32_t kMinLettersBeforeHyphen = 2;
constexpr int32_t kMinLettersAfterHyphen = 2;
// The shortest word that can give both sides of a hyphen their 2 letters.
constexpr int32_t kMinHyphenatedWord = 4;
// Each tab looks through the stops, so further ones, which only a damaged file has, are ignored.
constexpr int32_t kMaxTabStops = 1024;

constexpr uint16_t WordOf(TeAlignment alignment) { return static_cast<uint16_t>(alignment); }

// Reads the script kind, the format and the horizontal scale, so MeasuresOf must set these before
// the call.
void LoadHyphenation(TeHost& host, TeStyleMeasures& measures) {
  measures.hyphenate = host.HostHasHyphenator(measures.script_kind);
  measures.hyphenate_capitalized = true;
  measures.hyphenate_all_capitals = true;
  measures.min_letters_before_hyphen = kMinLettersBeforeHyphen;
  measures.min_letters_after_hyphen = kMinLettersAfterHyphen;
  measures.min_hyphenated_word = kMinHyphenatedWord;
  measures.hyphen_char = host.HostDoubleByteInput() ? kTeSpace : kTeHyphen;
  measures.hyphen_width = TeRound(host.HostMeasureChar(measures.format, measures.hyphen_char) *
                                  measures.horizontal_scale);
}

TeStyleMeasures MeasuresOf(TeHost& host, TeStyle style) {
  TeStyleMeasures measures;
  measures.format = {host.TeStyleCharFormat(style), style};
  measures.em_size = host.TeStyleFontHeight(style);
  measures.width_scale = kTeUnitsPerEm;
  measures.horizontal_scale = 1;
  // Adding half an em's units rounds to the nearest whole number: an em size of one and a half
  // times kTeUnitsPerEm gives 2.
  measures.vertical_scale = SaturatingAdd(measures.em_size, kTeUnitsPerEm / 2) / kTeUnitsPerEm;
  measures.leading = host.TeStyleLineSpacing(style);
  measures.script_kind = host.HostScriptKind(style);
  measures.kerning = host.HostKerningOn(style);
  measures.alignment = HostMapSpacingCode(host.HostParagraphCode(style)) | host.HostHanging(style);
  LoadHyphenation(host, measures);
  const int32_t tracking = host.TeStyleTracking(style);
  const int32_t preset = HostDivideByMode(measures.em_size, host.HostTrackingPreset(style));
  // Only the middle value gets the preset. With a tracking of 5, an em size of 240 and preset 1,
  // which divides by 12, the three are 5, 25 and 5.
  measures.letter_spacing = {tracking, SaturatingAdd(tracking, preset), tracking};
  measures.indents = host.HostIndents(style);
  const int32_t space = host.TeStyleWordSpace(style);
  measures.space_width = {space, space, space};
  return measures;
}

}  // namespace

TeStatus TeSetCurrentStyle(TextEngineContext& context, TeStyle style) {
  if (style == TeStyle::None) return TE_ERR_BAD_ARG;
  TeStyleMeasures& measures = context.style;
  if (style == measures.format.style) return TE_OK;
  measures = MeasuresOf(context.host, style);
  // The cached advances belong to the style loaded before and would give wrong widths for this
  // one.
  context.advance_cache.fill(kTeUnknownAdvance);
  // The extents are worked out from the context, so the new measures must already be in place
  // there.
  const CRect extents = TeRunExtents(context);
  measures.left_extent = extents.left;
  measures.ascent = extents.top;
  measures.right_extent = extents.right;
  measures.descent = extents.bottom;
  return TE_OK;
}

void TeForgetRunFormat(TextEngineContext& context, TeStyle style) {
  if (context.style.format.style == style) context.style.format = {};
}

void TeSetComposeFlow(TextEngineContext& context, TeFlowCodes codes) {
  context.flow_codes = codes;
  context.host.HostSetLayoutMode(codes);
  // Whatever style is loaded was measured in the former layout mode, so it is dropped without a
  // comparison.
  context.style.format = {};
}

int32_t TeStyleSpaceBefore(TeHost& host, TeStyle style) {
  const int32_t space = host.HostSpaceBefore(style);
  // The host's value replaces the line spacing and is not added to it: with a spacing of 12, a
  // space of 3 gives 3 and a space of 0 gives 12.
  return space != 0 ? space : host.TeStyleLineSpacing(style);
}

int32_t TeStyleParagraphGap(TeHost& host, TeStyle style) {
  const int32_t gap = SaturatingAdd(host.HostSpaceBefore(style), host.TeStyleSpaceAfter(style));
  // The gap is never 0; a sum of 0 becomes 1.
  return gap != 0 ? gap : 1;
}

// Finds the first stop beyond x, or else the last one, so the result may lie at or before x. With
// stops at 100, 200 and 300, an x of 100 gives 200 and an x of 350 gives 300. A style without
// stops gives a default one.
TeTabStop TeStyleTabStop(TeHost& host, TeStyle style, int32_t x) {
  TeTabStop found;
  for (int32_t i = 0; const std::optional<TeTabStop> stop = host.HostTabStop(style, i); ++i) {
    found = *stop;
    if (found.position > x || i == kMaxTabStops - 1) break;
  }
  return found;
}

TeTabStop TeStyleFillLeader(TeHost& host, TeStyle style) {
  return host.HostTabStop(style, 0).value_or(TeTabStop{});
}

std::optional<InitialBox> TeMeasureInitial(TeHost& host, TeStyle style, uint16_t code) {
  const std::optional<TeInitialMetrics> metrics = host.HostInitialMetrics(style, code);
  if (!metrics) return std::nullopt;
  const int64_t spacing = host.TeStyleLineSpacing(style);
  const int64_t cap_height =
      std::max<int64_t>(int64_t{metrics->ascent} - metrics->internal_leading, 0);
  // It stands on the baseline of the last line that it needs.
  const int32_t drop = spacing > 0 ? Saturate((CeilDiv(cap_height, spacing) - 1) * spacing) : 0;
  // With a line spacing of 12, an ascent of 40, an internal leading of 4 and a height of 50, the
  // capital is 36 high and needs 3 lines. It drops by 2 of them, 24, and its depth is 50 - 24 - 4
  // = 22.
  return InitialBox{.drop = drop,
                    .advance = metrics->advance,
                    .depth = Saturate(int64_t{metrics->height} - drop - metrics->internal_leading),
                    .height = metrics->height,
                    .font = metrics->font};
}

uint16_t HostMapSpacingCode(int32_t code) {
  using enum TeAlignment;
  constexpr std::array<uint16_t, 7> kWords{WordOf(Centered),
                                           WordOf(Left),
                                           WordOf(Right),
                                           WordOf(Justified),
                                           WordOf(Right),
                                           WordOf(Left),
                                           WordOf(Justified) | kTeJustifyLastLine};
  // The test for negative codes is needed, since cmp_less compares true values and would let -1
  // through to the table.
  return code >= 0 && std::cmp_less(code, kWords.size()) ? kWords[code] : WordOf(Left);
}

int32_t HostDivideByMode(int32_t em_size, int32_t preset) {
  // From very loose to very tight; 0 is no spacing.
  constexpr std::array kDivisors{0, 12, 18, 0, -18, -12};
  if (preset < 0 || std::cmp_greater_equal(preset, kDivisors.size())) return 0;
  // The sign of the divisor decides between looser and tighter: an em size of 240 gives 20 for
  // preset 1 and -13 for preset 4.
  return MulDivTrunc(em_size, 1, kDivisors[preset]);
}

}  // namespace tvn

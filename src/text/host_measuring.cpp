// The answers to the text engine's questions about the sizes of characters.
#include "render/fonts/charset.h"
#include "text/bullets.h"
#include "text/engine_doc.h"
#include "text/font_metrics_cache.h"
#include "text/format_holder.h"
#include "text/formats/text_effects.h"

namespace tvn {
namespace {

constexpr int32_t kEm = 1000;
// Small letters are taken to be five sevenths as high as capitals.
constexpr int32_t kSmallAscentParts = 5;
constexpr int32_t kAscentParts = 7;
// The engine gives every line this room, whatever its font, in thousandths of its height.
constexpr TeFontBox kHorizontalLineBox{0, 963, 3000, -378};
constexpr TeFontBox kVerticalLineBox{-378, 0, 963, 3000};

const CFontSpec& FormatOf(TeFont font) { return *static_cast<const CFontSpec*>(font); }

// In thousandths of the font's height; 0 for a font without one.
int32_t PartOfHeight(int32_t measure, const DeviceTextMetrics& metrics) {
  // An ascent of 15 in a font 20 high gives 15 * 1000 / 20 = 750.
  return MulDivTrunc(measure, kEm, metrics.height);
}

int32_t DescentOf(const DeviceTextMetrics& metrics) {
  // Negative, since it lies below the baseline: a descent of 4 in a height of 20 gives -200.
  return MulDivTrunc(metrics.descent, -kEm, metrics.height);
}

}  // namespace

int32_t CTextEngineDoc::HostMeasureChar(const TeRunFormat& run, uint16_t code) {
  CTextFormatHolder& holder = *HolderOf(run.style);
  if (TakesNoRoom(code, holder)) return 0;
  // The bullet code counts as a bullet only in a holder with the flag; elsewhere it is measured
  // like any other character.
  if (code == kInlineBullet && holder.flags.Has(HolderFlag::InlineBullet)) {
    return InlineBulletAdvance(holder);
  }
  // A copy, because the height is changed below for this one character.
  CFontSpec format = FormatOf(run.font);
  const TextEffects effects = holder.text_attr.effects;
  const bool small_caps = effects.Has(TextEffect::SmallCaps);
  // With small caps, only small letters shrink, and they are measured as the capitals that stand
  // for them; the others keep the full height. Without small caps, the size of the effects applies
  // to every character.
  if (!small_caps || IsSetSmall(code)) {
    format.height = GetEffectSizeAndShift(format.height, effects).height;
    if (small_caps) code = ToSmallCapsChar(code);
  }
  return GetCachedCharExtent(code, format).cx;
}

TeFontBox CTextEngineDoc::HostGetFontBox(TeFont font, uint16_t code) {
  const DeviceTextMetrics metrics = GetCachedTextMetrics(FormatOf(font));
  const int32_t advance = GetCachedCharExtent(code, FormatOf(font)).cx;
  if (IsVerticalFlow()) {
    // In vertical flow the character is centered on the line. With an advance of 10 and a height
    // of 20 its box reaches from -250 to 250 across, and from the internal leading to the full em
    // along the flow.
    return {PartOfHeight(-(advance / 2), metrics), PartOfHeight(metrics.internal_leading, metrics),
            PartOfHeight(advance / 2, metrics), kEm};
  }
  return {0, PartOfHeight(metrics.ascent, metrics), PartOfHeight(advance, metrics),
          DescentOf(metrics)};
}

TeLineMetrics CTextEngineDoc::HostGetLineMetrics(TeFont font) {
  const DeviceTextMetrics metrics = GetCachedTextMetrics(FormatOf(font));
  const int32_t ascent = PartOfHeight(metrics.ascent, metrics);
  // Capitals get the whole ascent. From an ascent of 770, small letters get 770 * 5 / 7 = 550.
  return {.ascent = ascent,
          .small_ascent = MulDivTrunc(ascent, kSmallAscentParts, kAscentParts),
          .cap_ascent = ascent,
          .descent = DescentOf(metrics),
          .box = IsVerticalFlow() ? kVerticalLineBox : kHorizontalLineBox};
}

bool CTextEngineDoc::HostIsComplexScriptRun(TeStyle style) {
  // A run without a holder counts as not complex.
  const CTextFormatHolder* holder = HolderOf(style);
  return holder && IsComplexScriptFormat(holder->char_format);
}

bool CTextEngineDoc::HostIsDBCSLeadByte(uint8_t byte) { return IsLeadByte(byte); }

}  // namespace tvn

/*
 * Computes the reduced height and the baseline shift of a run's effects, and sorts out which
 * characters small capitals shrink or replace.
 */
#include "text/formats/text_effects.h"

#include "textengine/char_classes.h"

namespace tvn {
namespace {

// In thousandths: sizes of the full height, shifts of the reduced one.
constexpr int32_t kPerMille = 1000;
constexpr int32_t kScriptSize = 583;
constexpr int32_t kSmallCapsSize = 700;
constexpr int32_t kSubscriptShift = 400;
constexpr int32_t kSuperscriptShift = -500;

}  // namespace

EffectSize GetEffectSizeAndShift(int32_t height, TextEffects effects) {
  using enum TextEffect;
  // At height 10000 a script gets 5830, with a shift of 2332 for a subscript or -2915 for a
  // superscript.
  if (effects.Has(Subscript | Superscript)) height = MulDivTrunc(height, kScriptSize, kPerMille);
  // Small capitals inside a script shrink a second time, 5830 to 4081, and lose the shift.
  if (effects.Has(SmallCaps)) return {MulDivTrunc(height, kSmallCapsSize, kPerMille), 0};
  const int32_t shift = effects.Has(Subscript)     ? kSubscriptShift
                        : effects.Has(Superscript) ? kSuperscriptShift
                                                   : 0;
  return {height, MulDivTrunc(height, shift, kPerMille)};
}

bool IsSetSmall(uint16_t code) { return !TeIsDoubleByte(code) && !TeIsCharUpper(code); }

uint8_t ToSmallCapsChar(uint8_t byte) {
  return TeIsCharAlpha(byte) && !TeIsCharUpper(byte) ? TeCharToUpper(byte) : byte;
}

}  // namespace tvn

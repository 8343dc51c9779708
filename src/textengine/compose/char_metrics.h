// Measures of characters in the context's current style.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/context.h"

namespace tvn {

inline constexpr int32_t kTeUnitsPerEm = 1000;
// Scales and ratios that come as whole numbers are in these parts of one.
inline constexpr int32_t kTeFullScale = 10000;

// The engine's usual rounding: it adds a half and truncates, so negative values round upward.
constexpr int32_t TeRound(double value) { return TruncToInt(value + 0.5); }

// With the normal letter spacing, unless the character has no width.
int32_t TeCharAdvance(TextEngineContext& context, uint16_t code);
// The bare advance of a single-byte character, and half of it; 0 for a double-byte one. A code
// that TeCharAdvance has not met yet is measured as the host's character, never as a special code.
int32_t TeCharAdvanceRaw(TextEngineContext& context, uint16_t code);
int32_t TeCharHalfAdvance(TextEngineContext& context, uint16_t code);

int32_t TePairKerning(TextEngineContext& context, uint16_t first, uint16_t second);
int32_t TePairKerningScaled(TextEngineContext& context, uint16_t first, uint16_t second,
                            double factor);

// The box of the font around a character's origin; the top is negative.
CRect TeRunExtents(TextEngineContext& context);

// Whole thousandths of the em only.
int32_t TeEmFraction(int32_t em_size, int32_t thousandths);

// How far the cell at `index` moves the pen on a line with this letter spacing.
int32_t TeCellWidth(TeHost& host, const TeParagraph& paragraph, int32_t index,
                    int32_t letter_spacing);

struct TeEffect {
  int32_t shift = 0;  // of the baseline, in thousandths of the em
  uint16_t horizontal_scale = kTeFullScale;
  uint16_t vertical_scale = kTeFullScale;
};
TeEffect TeEffectMetrics(uint16_t effect_code);

// A paragraph's drop capital.
struct TeInitial {
  int32_t cells = 0;  // the character, and the marker before it if there is one
  uint16_t code = 0;
  TeFont font = nullptr;
  int32_t font_size = 0;
  int32_t drop = 0;  // of its baseline below that of the first line
  CRect box;         // around the start of the first baseline
};
// Nothing when the paragraph's first style has no drop capital.
std::optional<TeInitial> TeObjectBox(TextEngineContext& context, const TeParagraph& paragraph);

}  // namespace tvn

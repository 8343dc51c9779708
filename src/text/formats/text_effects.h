// What subscripts, superscripts and small capitals do to the characters of a run.
#pragma once

#include <cstdint>

#include "text/formats/text_attr_record.h"

namespace tvn {

struct EffectSize {
  int32_t height = 0;
  int32_t shift = 0;  // Of the baseline, downward, in the units of the height.

  friend bool operator==(EffectSize, EffectSize) = default;
};

EffectSize GetEffectSizeAndShift(int32_t height, TextEffects effects);

// Whether a run of small capitals sets the character small: every byte but a capital letter.
bool IsSetSmall(uint16_t code);
// The capital of a letter; any other byte stays.
uint8_t ToSmallCapsChar(uint8_t byte);

}  // namespace tvn

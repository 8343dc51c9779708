// What the engine knows of the style that it measures and composes in at the moment.
#pragma once

#include <cstdint>

#include "textengine/host.h"

namespace tvn {

// A minimum, a normal and a maximum width.
struct TeSpacing {
  int32_t minimum = 0;
  int32_t normal = 0;
  int32_t maximum = 0;
};

// The measures of the current style, in engine units unless noted.
struct TeStyleMeasures {
  TeRunFormat format;  // a null style while none is loaded
  int32_t em_size = 0;
  int32_t width_scale = 0;  // thousandths
  double vertical_scale = 0;
  double horizontal_scale = 0;
  int16_t slant = 0;  // hundredths of a degree
  int32_t leading = 0;
  int32_t baseline_shift = 0;
  TeSpacing letter_spacing;  // the normal one is part of every advance
  TeSpacing space_width;
  uint16_t alignment = 0;
  TeIndents indents;
  int32_t tolerance = 0;
  int32_t script_kind = 0;
  bool kerning = false;

  bool hyphenate = false;
  bool hyphenate_capitalized = false;
  bool hyphenate_all_capitals = false;
  int32_t min_letters_before_hyphen = 0;
  int32_t min_letters_after_hyphen = 0;
  int32_t min_hyphenated_word = 0;
  uint16_t hyphen_char = 0;
  int32_t hyphen_width = 0;

  int32_t left_extent = 0;
  int32_t ascent = 0;  // negative: above the baseline
  int32_t right_extent = 0;
  int32_t descent = 0;
};

}  // namespace tvn

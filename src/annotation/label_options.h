// How an annotation places its label. Files may hold other numbers than the named ones.
#pragma once

#include <cstdint>

namespace tvn {

enum class TextAngleMode : int32_t {
  None = -1,
  Readable = 0,  // Along the measured direction, but never upside down.
  Along = 1,
  Horizontal = 2,
  VerticalOnly = 3,  // Along a vertical direction, else horizontal.
  Fixed = 4,
};

// Along the dimension line. Its ends count in the direction in which the label reads.
enum class LabelPosition : int32_t {
  None = -1,
  Free = 0,
  FirstEnd = 1,
  Centered = 2,
  SecondEnd = 3
};

// Across the dimension line.
enum class LabelAlignment : int32_t { None = -1, Above = 0, OnLine = 1, Below = 2 };

struct LabelOptions {
  TextAngleMode angle_mode = TextAngleMode::None;
  uint16_t angle = 0;  // In tenths of a degree.
  LabelPosition position = LabelPosition::None;
  LabelAlignment alignment = LabelAlignment::None;
  bool shown = true;
};

}  // namespace tvn

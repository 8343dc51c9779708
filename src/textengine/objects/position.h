// Carets and selections.
#pragma once

#include <cstdint>

#include "base/numeric.h"

namespace tvn {

struct TeLine;
struct TeParagraph;
struct TeTextBlock;

struct TeTextPosition {
  TeTextBlock* block = nullptr;
  TeParagraph* paragraph = nullptr;
  TeLine* line = nullptr;  // null while the position is not shown
  int32_t block_index = 0;
  int32_t paragraph_index = 0;
  int32_t line_index = 0;
  int32_t offset = 0;
  int32_t x = 0;       // along the line
  int32_t goal_x = 0;  // kept across moves to other lines
  // An offset at a soft line break is shown at the end of the earlier line.
  bool at_line_end = false;
};

inline constexpr uint32_t kTeSelectionMagic = 0xEEDADAFF;

// While it is dragged, the start is the anchor and may lie after the end.
struct TeSelection {
  uint32_t magic = kTeSelectionMagic;
  TeTextPosition start;
  TeTextPosition end;
};

}  // namespace tvn

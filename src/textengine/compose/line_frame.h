#pragma once

#include <algorithm>
#include <cstdint>

#include "base/numeric.h"
#include "textengine/flow_codes.h"
#include "textengine/objects/block.h"
#include "textengine/style_value.h"

namespace tvn {

// Baselines that are no places.
inline constexpr int32_t kTeNoRoom = kInt32Min;
inline constexpr int32_t kTeBlockTop = kInt32Min + 1;
// The width of a line area that follows its text.
inline constexpr int32_t kTeUnboundedWidth = 0x7fffef8b;

// A baseline moved across the lines; it never becomes one of the values above.
constexpr int32_t TeMoveBaseline(int32_t y, int64_t distance) {
  return std::max(Saturate(y + distance), kTeBlockTop + 1);
}

// Why a line ended.
enum class TeBreakKind : uint8_t {
  TextEnd = 0,
  NextBlock = 1,
  Hyphenation = 2,
  Word = 3,
  Forced = 4,
  Hyphen = 5,
};

// The place and measures of one line while it is composed, in the flow's own coordinates: x runs
// along the line and y across the lines.
struct TeLineFrame {
  int32_t x = 0;  // of the line area; of the text once the line is aligned
  int32_t y = 0;  // the baseline
  int32_t baseline_shift = 0;
  int32_t width_limit = 0;
  uint16_t alignment = 0;
  int32_t width = 0;  // composed
  int32_t left_extent = 0;
  int32_t ascent = 0;  // negative
  int32_t right_extent = 0;
  int32_t descent = 0;
  int32_t leading = 0;
  TeStyle leading_style{};
  TeSizeMode size_mode = TeSizeMode::Fixed;  // the block's; not exchanged for vertical flow
  TeFlowCodes flow_codes;
};

}  // namespace tvn

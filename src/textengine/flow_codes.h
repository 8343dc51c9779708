#pragma once

#include <cstdint>

namespace tvn {

// The direction of the characters in a line (first) and of the lines in a block (second).
struct TeFlowCodes {
  uint16_t first = 3;
  uint16_t second = 1;

  friend constexpr bool operator==(TeFlowCodes, TeFlowCodes) = default;
  // Whether lines are columns.
  constexpr bool IsVertical() const { return second == 3; }
};

inline constexpr TeFlowCodes kTeHorizontalFlow{3, 1};
inline constexpr TeFlowCodes kTeVerticalFlow{2, 3};

}  // namespace tvn

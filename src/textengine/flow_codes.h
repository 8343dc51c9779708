#pragma once

#include <cstdint>

namespace tvn {

// The direction of the characters in a line (first) and of the lines in a block (second), as
// stored. Only the two flows below are accepted.
struct TeFlowCodes {
  static constexpr uint16_t kCharsLeftToRight = 3;
  static constexpr uint16_t kCharsTopToBottom = 2;
  static constexpr uint16_t kLinesTopToBottom = 1;
  static constexpr uint16_t kLinesAsColumns = 3;

  uint16_t first = kCharsLeftToRight;
  uint16_t second = kLinesTopToBottom;

  friend constexpr bool operator==(TeFlowCodes, TeFlowCodes) = default;
  constexpr bool IsVertical() const { return second == kLinesAsColumns; }
};

inline constexpr TeFlowCodes kTeHorizontalFlow{TeFlowCodes::kCharsLeftToRight,
                                               TeFlowCodes::kLinesTopToBottom};
inline constexpr TeFlowCodes kTeVerticalFlow{TeFlowCodes::kCharsTopToBottom,
                                             TeFlowCodes::kLinesAsColumns};

}  // namespace tvn

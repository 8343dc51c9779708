#pragma once

#include <cstdint>

#include "base/numeric.h"

namespace tvn {

// The text engine's rectangle: a corner and a size.
struct TeRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  friend constexpr bool operator==(const TeRect&, const TeRect&) = default;

  static constexpr TeRect FromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return {Saturate(left), Saturate(top), Saturate(right - left), Saturate(bottom - top)};
  }
  constexpr int32_t Right() const { return SaturatingAdd(x, width); }
  constexpr int32_t Bottom() const { return SaturatingAdd(y, height); }
};

}  // namespace tvn

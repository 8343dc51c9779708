#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "geometry/rects.h"

namespace tvn {

// How many pixels a rectangle holds.
constexpr uint64_t CountPixels(const CRect& rect) {
  return rect.IsValid() ? (uint64_t{1} + rect.Width()) * (uint64_t{1} + rect.Height()) : 0;
}

// A rough count of the effort that drawing takes, for attributes that repeat whole drawings and
// must know when to stop. One unit is about one small shape.
struct WorkMeter {
  // While the meter runs: the device pixels that can be painted.
  std::optional<CRect> window;
  uint64_t units = 0;

  void Count(size_t points, CRect pixels) {
    constexpr size_t kPointsPerUnit = 8;
    constexpr uint64_t kLeastPixelsPerUnit = 4096;
    constexpr uint64_t kMostUnitsPerWindow = 128;
    if (!window) return;
    IntersectRects(pixels, pixels, *window);
    const uint64_t pixels_per_unit =
        std::max(kLeastPixelsPerUnit, CountPixels(*window) / kMostUnitsPerWindow);
    units += 1 + points / kPointsPerUnit + CountPixels(pixels) / pixels_per_unit;
  }
};

}  // namespace tvn

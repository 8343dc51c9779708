// Counting the colours of a frame. The bytes of an indexed frame count as greys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "raster/frame.h"

namespace tvn {

// Told how far the work has come. Only CountDistinctColours can be stopped, by answering false.
using ProgressCallback = std::function<bool(uint32_t done, uint32_t total)>;

// A cell holds the colours that agree in the top five bits of each channel; see PackRgb555.
inline constexpr size_t kColorCellCount = 1 << 15;

// The order of lists of exact colours.
constexpr uint32_t ColorValue(RgbColor c) { return c.blue << 16 | c.green << 8 | c.red; }

struct FrameColours {
  std::vector<uint32_t> histogram = std::vector<uint32_t>(kColorCellCount);  // Pixels per cell.
  uint64_t pixels = 0;
  // Every colour of the frame, ascending by ColorValue; empty when they are too many.
  std::vector<RgbColor> exact;
};

// At most `exact_limit` colours are listed as exact ones.
FrameColours CountFrameColours(const Frame& frame, size_t exact_limit,
                               const ProgressCallback& progress = {});

// The number of different pixel values; counting stops at 257. `palette`, when given, receives the
// colours of the first 256.
size_t CountDistinctColours(const Frame& frame, std::vector<RgbColor>* palette = nullptr,
                            const ProgressCallback& progress = {});
size_t CountDistinctColours(std::span<const uint8_t> rgb_row,
                            std::vector<RgbColor>* palette = nullptr);

}  // namespace tvn

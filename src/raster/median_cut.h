// Choosing a palette for a frame by the median cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/frame.h"
#include "raster/frame_colors.h"

namespace tvn {

struct OptimizedPalette {
  std::vector<RgbColor> colors;
  // The palette index of each colour cell, and the one for the other squares of a checkerboard.
  // Both are empty when `colors` are the frame's own, ascending by ColorValue.
  std::vector<uint8_t> index_of_cell;
  std::vector<uint8_t> alternate_index_of_cell;

  bool IsExact() const { return index_of_cell.empty(); }
};

struct MedianCutOptions {
  bool sample = true;       // Without it the colour space is cut evenly, whatever the frame shows.
  bool half_error = false;  // The alternate index makes up for half the error of the first.
  bool exact = false;       // A sampled frame with few enough colours keeps them.
};

// `count` is taken as 1 to 256.
OptimizedPalette BuildOptimizedPalette(const Frame& frame, size_t count, MedianCutOptions options,
                                       const ProgressCallback& progress = {});

}  // namespace tvn

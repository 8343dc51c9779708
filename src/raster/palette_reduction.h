// Mapping rows of pixels onto a palette that was optimised for a frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/error_diffusion.h"
#include "raster/median_cut.h"

namespace tvn {

struct ReductionOptions {
  size_t max_colors = 256;
  bool color_output = false;  // Palette colours in the format of the source, instead of indices.
  bool sample = true;         // See MedianCutOptions.
  bool diffusion = false;     // Error diffusion instead of the checkerboard.
  bool half_error = false;    // For the checkerboard; see MedianCutOptions.
  size_t row_width = 0;       // 0 asks for the palette only.
};

struct PaletteReduction {
  ReductionOptions options;
  OptimizedPalette palette;                    // Without colours while nothing is prepared.
  std::vector<std::array<int32_t, 3>> errors;  // Passed down, and to the right.
  // These run on from one reduction to the next.
  DiffusionGenerator color_generator;
  DiffusionGenerator index_generator;
};

// Answers with the palette. A sampled frame with few enough colours keeps them exactly.
std::vector<RgbColor> PreparePaletteReduction(PaletteReduction& reduction, const Frame& frame,
                                              const ReductionOptions& options,
                                              const ProgressCallback& progress = {});

// Maps `count` pixels, the first of which lies at (x, y). Does nothing unless prepared for rows.
void MapRowToPalette(PaletteReduction& reduction, uint32_t x, uint32_t y, size_t count,
                     const uint8_t* source, uint8_t* destination, PixelKind kind);

void EndPaletteReduction(PaletteReduction& reduction);

}  // namespace tvn

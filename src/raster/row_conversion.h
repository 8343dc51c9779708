// The functions that turn a row of grey, RGB or CMYK pixels into a row of a bitmap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/win32.h"
#include "raster/error_diffusion.h"

namespace tvn {

struct PaletteReduction;

inline constexpr size_t kDither16Side = 16;
// Thresholds 0 to 255, row by row.
using Dither16Matrix = std::array<uint8_t, kDither16Side * kDither16Side>;

// What the row functions keep between rows.
struct DitherState {
  Dither16Matrix matrix16{};
  DiffusionGenerator generator;
  PaletteReduction* optimized_palette = nullptr;  // Not owned; prepared for index output.
};

// Puts the built-in matrix back. The generator runs on.
void ResetDitherMatrices(DitherState& state);
void SetDither16Matrix(DitherState& state, const Dither16Matrix& matrix);

struct RowJob {
  const uint8_t* source = nullptr;
  size_t count = 0;  // Pixels.
  uint8_t* destination = nullptr;
  // The position of the first pixel in the dither pattern.
  uint32_t x = 0;
  uint32_t y = 0;
  // For diffusion: the errors that the row above passed down, one per pixel and channel.
  std::span<int32_t> errors = {};
  HDC dc = nullptr;  // The device that will show the row, if there is one.
};

using RowFunction = void(const RowJob& job, DitherState& state);

// 24 bits: blue, green, red.
RowFunction GreyToBgr24, RgbToBgr24, CmykToBgr24;
// 8 bits: indices into the cube palette.
RowFunction GreyToCube8, RgbToCube8, CmykToCube8;
// 8 bits: indices into the state's optimised palette.
RowFunction RgbToOptimizedPalette, CmykToOptimizedPalette;

// The rest give 4-bit indices into the VGA palette. The first pixel of a byte is its high nibble;
// a low nibble that is left over is 0.
RowFunction GreyToVga4, RgbToVga4, CmykToVga4;
// Black and the bright colours, by error diffusion.
RowFunction RgbDiffuse4, CmykDiffuse4;
// Black and white, by error diffusion.
RowFunction GreyDiffuse4, RgbLightDiffuse4, CmykLightDiffuse4;
// Black and white, by a clustered-dot screen.
RowFunction GreyThreshold4, RgbThreshold4, CmykThreshold4;

}  // namespace tvn

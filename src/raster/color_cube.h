// The fixed 236-colour palette of palette devices, and ordered dithering into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "raster/pixel.h"

namespace tvn {

inline constexpr size_t kBayerSide = 8;
// Thresholds 0 to 63, row by row.
// clang-format off
inline constexpr std::array<uint8_t, kBayerSide * kBayerSide> kBayer8 = {
     0, 32,  8, 40,  2, 34, 10, 42,
    48, 16, 56, 24, 50, 18, 58, 26,
    12, 44,  4, 36, 14, 46,  6, 38,
    60, 28, 52, 20, 62, 30, 54, 22,
     3, 35, 11, 43,  1, 33,  9, 41,
    51, 19, 59, 27, 49, 17, 57, 25,
    15, 47,  7, 39, 13, 45,  5, 37,
    63, 31, 55, 23, 61, 29, 53, 21};
// clang-format on

// The palette is a 6 x 6 x 6 cube, red outermost, and then the greys that the cube lacks.
inline constexpr size_t kCubePaletteSize = 236;
inline constexpr std::array<uint8_t, 6> kCubeLevels = {0, 64, 128, 160, 192, 255};
inline constexpr std::array<uint8_t, 26> kGreyLevels = {0,   16,  32,  48,  64,  80,  96,  112, 120,
                                                        128, 136, 144, 152, 160, 168, 176, 184, 192,
                                                        200, 208, 216, 224, 232, 240, 248, 255};
// Where each of the grey levels stands in the palette.
inline constexpr std::array<uint8_t, 26> kGreyIndices = {
    0,   216, 217, 218, 43,  219, 220, 221, 222, 86,  223, 224, 225,
    129, 226, 227, 228, 172, 229, 230, 231, 232, 233, 234, 235, 215};

std::array<RgbColor, kCubePaletteSize> CubePaletteColors();

// The palette entry that a colour shows where the dither matrix holds `threshold` (0 to 63).
uint8_t DitherToCube(RgbColor color, uint8_t threshold);

}  // namespace tvn

/*
 * Builds the fixed palette and dithers colours into it. Tables made at compile time place each
 * channel value between two levels, and the threshold picks one of the two. Pure greys use the
 * finer grey ramp, other colours the cube.
 */
#include "raster/color_cube.h"

namespace tvn {
namespace {

// Where a channel value lies between two levels.
struct LevelInterval {
  uint8_t lower = 0;
  uint8_t fraction = 0;  // In 64ths; a value on a level is at 64 of the interval below it.

  constexpr int Dither(uint8_t threshold) const { return lower + (fraction > threshold); }
};

constexpr std::array<LevelInterval, 256> MakeIntervals(std::span<const uint8_t> levels) {
  std::array<LevelInterval, 256> intervals;
  uint8_t lower = 0;
  for (int value = 0; value <= kChannelMax; ++value) {
    // One step is enough, because neighbouring levels are more than 1 apart.
    if (value > levels[lower + 1]) ++lower;
    const int fraction =
        (value - levels[lower]) * int{kBayer8.size()} / (levels[lower + 1] - levels[lower]);
    // In the cube, 96 lies halfway from 64 to 128 and gets fraction 32, so thresholds 0 to 31
    // raise it. The value 64 gets 64 above level 0 and is always raised to its own level.
    intervals[value] = {lower, static_cast<uint8_t>(fraction)};
  }
  return intervals;
}

constexpr auto kCubeIntervals = MakeIntervals(kCubeLevels);
constexpr auto kGreyIntervals = MakeIntervals(kGreyLevels);

}  // namespace

std::array<RgbColor, kCubePaletteSize> CubePaletteColors() {
  std::array<RgbColor, kCubePaletteSize> colors;
  size_t index = 0;
  for (uint8_t red : kCubeLevels) {
    for (uint8_t green : kCubeLevels) {
      for (uint8_t blue : kCubeLevels) colors[index++] = {red, green, blue};
    }
  }
  for (size_t i = 0; i < kGreyLevels.size(); ++i) {
    // Greys that the cube has are rewritten with the same colour, such as 64 at 36 + 6 + 1 = 43.
    colors[kGreyIndices[i]] = GreyColor(kGreyLevels[i]);
  }
  return colors;
}

uint8_t DitherToCube(RgbColor color, uint8_t threshold) {
  if (color.red == color.green && color.red == color.blue) {
    return kGreyIndices[kGreyIntervals[color.red].Dither(threshold)];
  }
  size_t index = 0;
  for (uint8_t channel : {color.red, color.green, color.blue}) {
    index = index * kCubeLevels.size() + kCubeIntervals[channel].Dither(threshold);
  }
  return static_cast<uint8_t>(index);
}

}  // namespace tvn

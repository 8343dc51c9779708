/*
 * Holds the pixel arithmetic that is not inline in the header: conversion to hue, saturation and
 * lightness, storing a colour in a given format, and searching a palette. These functions keep no
 * state, and the caller must make sure that the row reaches as far as pixel `x`.
 */
#include "raster/pixel.h"

#include "base/numeric.h"

namespace tvn {

HslColor RGBtoHSL(RgbColor color) {
  const int high = std::max({color.red, color.green, color.blue});
  const int low = std::min({color.red, color.green, color.blue});
  const int range = high - low;
  // Grey keeps hue and saturation at 0; going on would divide by a range of zero.
  if (range == 0) return {.lightness = RGBtoL(color)};

  constexpr int kSectors = 6;
  constexpr int kHueSteps = 256;
  // The position on the circle, in which a sector is `range` long.
  int position = 4 * range + color.red - color.green;
  if (high == color.green) position = 2 * range + color.blue - color.red;
  // Red is tested last and so wins ties. Starting from 6 ranges instead of 0 keeps the position
  // positive: {255, 0, 128} gives 1530 - 128 = 1402, and a hue of 1402 * 256 / 1530 = 234.
  if (high == color.red) position = kSectors * range + color.green - color.blue;
  const int circle = kSectors * range;
  // The widest range possible at this lightness. For {200, 100, 100} it is min(300, 210) = 210, so
  // the saturation is 100 * 255 / 210 = 121.
  const int widest_range = std::min(high + low, 2 * kChannelMax - high - low);
  return {static_cast<uint8_t>(position % circle * kHueSteps / circle),
          static_cast<uint8_t>(range * kChannelMax / widest_range), RGBtoL(color)};
}

int32_t fget16(int32_t a, int32_t b) { return MulDivTrunc(a, 1 << 16, b); }

void StorePixel(PixelKind kind, uint8_t* row, size_t x, RgbColor color) {
  uint8_t* p = row + x * BytesPerPixel(kind);
  switch (kind) {
    case PixelKind::Bit: {
      const int mask = 0x80 >> x % 8;
      // Only this pixel's bit changes; the other seven keep their values. A lightness of 128 or
      // more is white.
      row[x / 8] = RGBtoL(color) > kChannelMax / 2 ? row[x / 8] | mask : row[x / 8] & ~mask;
      break;
    }
    case PixelKind::Grey:
      p[0] = RGBtoL(color);
      break;
    case PixelKind::Rgb555:
      p[0] = static_cast<uint8_t>(PackRgb555(color));
      p[1] = static_cast<uint8_t>(PackRgb555(color) >> 8);
      break;
    case PixelKind::Rgb:
      p[0] = color.red;
      p[1] = color.green;
      p[2] = color.blue;
      break;
    case PixelKind::Cmyk:
      p[0] = kChannelMax - color.red;
      p[1] = kChannelMax - color.green;
      p[2] = kChannelMax - color.blue;
      p[3] = 0;
      break;
  }
}

size_t NearestPaletteIndex(RgbColor color, std::span<const RgbColor> palette) {
  size_t nearest = 0;
  int least = kInt32Max;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int red = palette[i].red - color.red;
    const int green = palette[i].green - color.green;
    const int blue = palette[i].blue - color.blue;
    const int distance = red * red + green * green + blue * blue;
    // No distance exceeds 3 * 255 * 255 = 195,075, so the first entry always replaces the starting
    // value.
    if (distance <= least) {
      least = distance;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace tvn

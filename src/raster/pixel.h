// Pixel formats, and the colour arithmetic on single pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tvn {

// The value of each is its number of bytes per pixel.
enum class PixelKind : uint8_t {
  Bit = 0,     // Eight pixels to a byte, the leftmost in bit 7; a set bit is white.
  Grey = 1,    // Also the index of a frame with a colour map.
  Rgb555 = 2,  // Little-endian; red in bits 0-4, green in 5-9, blue in 10-14.
  Rgb = 3,     // Red, green, blue.
  Cmyk = 4,    // Cyan, magenta, yellow, black.
};

constexpr size_t BytesPerPixel(PixelKind kind) { return static_cast<size_t>(kind); }

constexpr uint64_t RowBytes(PixelKind kind, uint64_t width) {
  return kind == PixelKind::Bit ? (width + 7) / 8 : width * BytesPerPixel(kind);
}

struct RgbColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  friend constexpr bool operator==(RgbColor, RgbColor) = default;
};

// Each from 0 to 255; the hue goes once round the circle, starting at red.
struct HslColor {
  uint8_t hue = 0;
  uint8_t saturation = 0;
  uint8_t lightness = 0;
};

inline constexpr int kChannelMax = 255;

constexpr RgbColor GreyColor(uint8_t level) { return {level, level, level}; }

constexpr uint8_t ClampChannel(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, kChannelMax));
}

// The mean of the largest and the smallest channel.
constexpr uint8_t RGBtoL(RgbColor c) {
  return static_cast<uint8_t>(
      (std::max({c.red, c.green, c.blue}) + std::min({c.red, c.green, c.blue})) / 2);
}

HslColor RGBtoHSL(RgbColor color);

// a / b in 16.16 fixed point, clamped; 0 when b is 0.
int32_t fget16(int32_t a, int32_t b);

inline constexpr int kMax5BitLevel = 31;
// Between a channel and its top five bits.
inline constexpr int k5BitLevelShift = 3;

constexpr uint8_t LevelFrom5Bits(int level) {
  return static_cast<uint8_t>(level == kMax5BitLevel ? kChannelMax : level << k5BitLevelShift);
}

// Three 5-bit levels laid out as an Rgb555 pixel.
inline constexpr int kRgb555GreenShift = 5;
inline constexpr int kRgb555BlueShift = 10;
constexpr int Pack5BitLevels(int red, int green, int blue) {
  return blue << kRgb555BlueShift | green << kRgb555GreenShift | red;
}

// The top five bits of each channel, laid out as an Rgb555 pixel.
constexpr uint16_t PackRgb555(RgbColor c) {
  return static_cast<uint16_t>(Pack5BitLevels(c.red >> k5BitLevelShift, c.green >> k5BitLevelShift,
                                              c.blue >> k5BitLevelShift));
}

constexpr RgbColor UnpackRgb555(int packed) {
  return {LevelFrom5Bits(packed & kMax5BitLevel),
          LevelFrom5Bits(packed >> kRgb555GreenShift & kMax5BitLevel),
          LevelFrom5Bits(packed >> kRgb555BlueShift & kMax5BitLevel)};
}

// The light that an ink and the black ink let through.
constexpr uint8_t InkToChannel(int ink, int black) {
  const int light = kChannelMax - ink;
  return static_cast<uint8_t>(light - (light * black >> 8));
}

// The colour of pixel `x` of a row.
constexpr RgbColor LoadPixel(PixelKind kind, const uint8_t* row, size_t x) {
  const uint8_t* p = row + x * BytesPerPixel(kind);
  switch (kind) {
    case PixelKind::Bit:
      return GreyColor(row[x / 8] & 0x80 >> x % 8 ? kChannelMax : 0);
    case PixelKind::Grey:
      return GreyColor(p[0]);
    case PixelKind::Rgb555:
      return UnpackRgb555(p[0] | p[1] << 8);
    case PixelKind::Rgb:
      return {p[0], p[1], p[2]};
    case PixelKind::Cmyk:
      return {InkToChannel(p[0], p[3]), InkToChannel(p[1], p[3]), InkToChannel(p[2], p[3])};
  }
  return {};
}

// Sets pixel `x` of a row. Grey takes the lightness; CMYK uses no black ink.
void StorePixel(PixelKind kind, uint8_t* row, size_t x, RgbColor color);

// The entry at the least squared distance, the later one of two; 0 when there is none.
size_t NearestPaletteIndex(RgbColor color, std::span<const RgbColor> palette);

}  // namespace tvn

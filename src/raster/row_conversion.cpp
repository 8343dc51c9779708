/*
 * Converts runs of pixels to 24-bit BGR, to the colour cube, to an optimised palette or to packed
 * 4-bit VGA indices. The functions at the end choose a pixel kind, and templates shared between
 * the kinds do the work. A RowJob brings the buffers, the position and the errors of the row
 * before; DitherState holds the matrix, the generator and the palette reduction that outlast a
 * row. Ordered dithering depends on position alone, whereas diffusion needs its rows in order.
 */
#include "raster/row_conversion.h"

#include <algorithm>
#include <optional>

#include "raster/color_cube.h"
#include "raster/dib_layout.h"
#include "raster/palette_reduction.h"
#include "raster/pixel.h"

namespace tvn {
namespace {

using enum PixelKind;

// Indices into the VGA palette. Its colours add 1 for red, 2 for green and 4 for blue.
constexpr uint8_t kVgaBlack = 0;
constexpr uint8_t kVgaLightGrey = 7;
constexpr uint8_t kVgaDarkGrey = 8;
constexpr uint8_t kVgaWhite = 15;
constexpr uint8_t kVgaBright = 8;
constexpr int kDarkGreyLevel = 128;
constexpr int kLightGreyLevel = 192;

// clang-format off
constexpr std::array<uint8_t, kBayerSide * kBayerSide> kMonoDither8 = {
    112,  96, 104, 120, 143, 159, 151, 135,
     72,   0,   8,  32, 183, 254, 247, 223,
     80,  16,  24,  40, 175, 239, 231, 215,
     88,  48,  56,  64, 167, 207, 199, 191,
    139, 155, 147, 131, 116, 100, 108, 124,
    179, 254, 243, 219,  76,   0,  12,  36,
    171, 235, 227, 211,  84,  20,  28,  44,
    163, 203, 195, 187,  92,  52,  60,  68};
// clang-format on

// A dispersed-dot matrix. Each bit of the position picks one base-4 digit of the threshold from a
// 2 x 2 pattern, which lies one row lower in the columns that are off its own grid. Thresholds stay
// within 1 to 254, so that black and white come out solid.
constexpr Dither16Matrix MakeDither16() {
  constexpr int kDigits = 4;
  // One pattern for each bit of the position, lowest bit first. The lowest bit gives the highest
  // digit, so direct neighbours differ most.
  constexpr int kPatterns[kDigits][2][2] = {
      {{0, 3}, {2, 1}}, {{0, 3}, {2, 1}}, {{0, 3}, {2, 1}}, {{1, 2}, {3, 0}}};
  Dither16Matrix matrix{};
  for (size_t cell = 0; cell < matrix.size(); ++cell) {
    const size_t x = cell % kDither16Side;
    const size_t y = cell / kDither16Side;
    int rank = 0;
    for (int bit = 0; bit < kDigits; ++bit) {
      // Adding the side less one steps back one row without going below zero when y is 0.
      const size_t row = x % (size_t{1} << bit) == 0 ? y : y + kDither16Side - 1;
      // At x = 0, y = 0 the digits are 0, 0, 0 and 1, so the rank is 1 and the threshold 2.
      rank = rank * 4 + kPatterns[bit][row >> bit & 1][x >> bit & 1];
    }
    matrix[cell] = static_cast<uint8_t>(std::min(rank + 1, kChannelMax - 1));
  }
  return matrix;
}

constexpr Dither16Matrix kDither16 = MakeDither16();

// Repeats a square matrix over the plane: with a side of 8, column 10 and row 3 give 3 * 8 + 2 =
// 26.
constexpr size_t Cell(size_t side, size_t column, size_t row) {
  return row % side * side + column % side;
}

// Calls `index_of` with the colour and the number of each pixel, from left to right.
template <PixelKind kKind, class IndexOf>
void PackNibbles(const RowJob& job, IndexOf index_of) {
  // The order from left to right matters to callers that carry errors from pixel to pixel.
  for (size_t i = 0; i < job.count; ++i) {
    const uint8_t index = index_of(LoadPixel(kKind, job.source, i), i);
    uint8_t& byte = job.destination[i / 2];
    // The left pixel of a pair overwrites the whole byte, so the destination need not be cleared,
    // and an odd count leaves the last low nibble 0. Indices 9 and 15 give 0x90, then 0x9F.
    byte = static_cast<uint8_t>(i % 2 == 0 ? index << 4 : byte | index);
  }
}

template <PixelKind kKind>
void ToBgr24(const RowJob& job) {
  uint8_t* out = job.destination;
  for (size_t i = 0; i < job.count; ++i) {
    const RgbColor color = LoadPixel(kKind, job.source, i);
    *out++ = color.blue;
    *out++ = color.green;
    *out++ = color.red;
  }
}

template <PixelKind kKind>
void ToCube8(const RowJob& job) {
  for (size_t i = 0; i < job.count; ++i) {
    // The threshold follows the position in the image, not in the run, so a row converted in
    // pieces keeps its pattern.
    job.destination[i] =
        DitherToCube(LoadPixel(kKind, job.source, i), kBayer8[Cell(kBayerSide, job.x + i, job.y)]);
  }
}

void ToOptimizedPalette(const RowJob& job, DitherState& state, PixelKind kind) {
  // Without a reduction the destination is left as it was.
  if (!state.optimized_palette) return;
  MapRowToPalette(*state.optimized_palette, job.x, job.y, job.count, job.source, job.destination,
                  kind);
}

// The VGA colour bits of the channels for which `is_on` holds.
template <class IsOn>
uint8_t ChannelBits(RgbColor color, IsOn is_on) {
  // Red and blue on, green off, give 1 + 4 = 5.
  return static_cast<uint8_t>(is_on(color.red) | is_on(color.green) << 1 | is_on(color.blue) << 2);
}

// Bits 5 become 13, the bright form of the same colour. Zero is kept apart because 0 + 8 would be
// dark grey.
constexpr uint8_t BrightOrBlack(uint8_t bits) { return bits == 0 ? kVgaBlack : kVgaBright + bits; }

// Picks between the two VGA greys around `level`, with the distance from the lower one set against
// the threshold. Level 150 lies 22 above dark grey, so a threshold of 20 gives light grey and one
// of 22 dark grey.
uint8_t DitherNearGrey(int level, int threshold) {
  if (level <= kDarkGreyLevel) return (level + 1) / 2 > threshold ? kVgaDarkGrey : kVgaBlack;
  if (level <= kLightGreyLevel) {
    return level - kDarkGreyLevel > threshold ? kVgaLightGrey : kVgaDarkGrey;
  }
  // Full white is tested by itself, as its distance of 255 - 192 = 63 would lose to a threshold of
  // 63.
  return level == kChannelMax || level - kLightGreyLevel > threshold ? kVgaWhite : kVgaLightGrey;
}

uint8_t DitherToVga(RgbColor color, int threshold) {
  constexpr int kNearGreySpread = 5;
  const auto [low, high] = std::minmax({color.red, color.green, color.blue});
  // Red stands for all three channels, which differ by 5 at most.
  if (high - low <= kNearGreySpread) return DitherNearGrey(color.red, threshold);
  // Dark colours use the plain VGA colours and the others the bright ones. The divisors bring both
  // to the same scale: 128 gives 129 / 2 = 64, and 255 gives 256 / 4 = 64.
  if (high <= kDarkGreyLevel) {
    return ChannelBits(color, [=](int value) { return (value + 1) / 2 > threshold; });
  }
  return BrightOrBlack(ChannelBits(color, [=](int value) { return (value + 1) / 4 > threshold; }));
}

// The levels at which a device shows the two VGA greys.
struct GreyRamp {
  int dark = kDarkGreyLevel;
  int light = kLightGreyLevel;

  // The value's band is bounded by the midpoints between neighbouring shades, by default 64, 160
  // and 223. The threshold then moves the limit between the shades within reach of that band.
  uint8_t Dither(int value, int threshold) const {
    constexpr int kFull = 256;
    // The share of a range that the threshold stands for: 64 at threshold 128 gives 32.
    const auto part = [=](int range) { return range * threshold / kFull; };
    const int between = dark + part(light - dark);
    // With the default greys, value 230 is white at threshold 128, where the limit is 192 + 32 =
    // 224, and light grey at 200, where it is 192 + 50 = 242.
    if (value >= (light + kChannelMax) / 2) {
      return light + part(kFull - light) > value ? kVgaLightGrey : kVgaWhite;
    }
    // Three shades are possible here. Value 200 is white at threshold 10, as 192 + 5 is below it,
    // and light grey at 100. Value 170 is dark grey at threshold 200, as 128 + 50 = 178 is not
    // below it.
    if (value >= (dark + light) / 2) {
      if (light + part(kFull - dark) < value) return kVgaWhite;
      return between >= value ? kVgaDarkGrey : kVgaLightGrey;
    }
    // Value 100 is black at threshold 220, as 128 * 220 / 256 = 110 is above it, and dark grey at
    // 150, where the limit is 75.
    if (value >= dark / 2) {
      if (between < value) return kVgaLightGrey;
      return part(dark) > value ? kVgaBlack : kVgaDarkGrey;
    }
    return part(dark) < value ? kVgaDarkGrey : kVgaBlack;
  }
};

// None when the device cannot tell the greys from each other, or from black and white.
std::optional<GreyRamp> GreyRampOf(HDC dc) {
  // Without a device, or on one with a palette, the standard levels 128 and 192 are assumed.
  if (!dc || (::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) return GreyRamp();
  const auto shown = [dc](int level) {
    const COLORREF color = ::GetNearestColor(dc, RGB(level, level, level));
    return (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3;
  };
  const auto is_grey = [](int level) { return level != 0 && level != kChannelMax; };
  const GreyRamp ramp{shown(kDarkGreyLevel), shown(kLightGreyLevel)};
  // The bands need two distinct greys strictly between black and white; GreyToVga4 falls back to
  // black and white otherwise.
  if (ramp.dark == ramp.light || !is_grey(ramp.dark) || !is_grey(ramp.light)) return std::nullopt;
  return ramp;
}

// Diffuses the errors of one row, whose pixels are given from left to right.
template <size_t kChannels>
class RowDiffuser {
 public:
  RowDiffuser(const RowJob& job, DitherState& state)
      : below_(job.errors), generator_(state.generator) {}

  // Bit k of the answer is set when channel k is on.
  uint8_t Next(const std::array<uint8_t, kChannels>& values, size_t x) {
    // One draw per pixel, so all its channels send their errors the same way.
    const bool goes_right = generator_.NextGoesRight();
    uint8_t bits = 0;
    for (size_t k = 0; k < kChannels; ++k) {
      // Channels are interleaved and `x` counts from the start of the run, so the error buffer
      // needs kChannels entries for each pixel.
      int32_t& below = below_[x * kChannels + k];
      int32_t error = carried_[k] + values[k] + below;
      // A carried 20, a value of 100 and 30 from above make 150: the channel goes on, and 150 -
      // 255 = -105 is passed along.
      if (error > kChannelMax / 2) {
        bits |= 1 << k;
        error -= kChannelMax;
      }
      // The whole error goes either right or down, never both. What the last pixel sends right is
      // lost, as each row gets a new diffuser.
      carried_[k] = goes_right ? error : 0;
      below = goes_right ? 0 : error;
    }
    return bits;
  }

 private:
  std::span<int32_t> below_;
  DiffusionGenerator& generator_;
  std::array<int32_t, kChannels> carried_{};
};

// Channels 0, 1 and 2 are red, green and blue, so the diffuser's answer already has the layout of
// the VGA colour bits.
template <PixelKind kKind>
void DiffuseColors(const RowJob& job, DitherState& state) {
  RowDiffuser<3> diffuser(job, state);
  PackNibbles<kKind>(job, [&](RgbColor color, size_t i) {
    return BrightOrBlack(diffuser.Next({color.red, color.green, color.blue}, i));
  });
}

// This uses one error per pixel where DiffuseColors uses three, so errors left by one mean nothing
// to the other.
template <PixelKind kKind>
void DiffuseLightness(const RowJob& job, DitherState& state) {
  RowDiffuser<1> diffuser(job, state);
  PackNibbles<kKind>(job, [&](RgbColor color, size_t i) {
    return diffuser.Next({RGBtoL(color)}, i) ? kVgaWhite : kVgaBlack;
  });
}

template <PixelKind kKind>
void ScreenLightness(const RowJob& job) {
  PackNibbles<kKind>(job, [&](RgbColor color, size_t i) {
    // The comparison is strict, so a lightness of 0 is black at any threshold.
    return RGBtoL(color) > kMonoDither8[Cell(kBayerSide, job.x + i, job.y)] ? kVgaWhite : kVgaBlack;
  });
}

}  // namespace

void ResetDitherMatrices(DitherState& state) { SetDither16Matrix(state, kDither16); }
void SetDither16Matrix(DitherState& state, const Dither16Matrix& matrix) {
  state.matrix16 = matrix;
}

void GreyToBgr24(const RowJob& job, DitherState&) { ToBgr24<Grey>(job); }
void CmykToBgr24(const RowJob& job, DitherState&) { ToBgr24<Cmyk>(job); }
void RgbToBgr24(const RowJob& job, DitherState&) {
  SwapRedAndBlue(job.source, job.destination, job.count);
}

void GreyToCube8(const RowJob& job, DitherState&) { ToCube8<Grey>(job); }
void RgbToCube8(const RowJob& job, DitherState&) { ToCube8<Rgb>(job); }
void CmykToCube8(const RowJob& job, DitherState&) { ToCube8<Cmyk>(job); }

void RgbToOptimizedPalette(const RowJob& job, DitherState& state) {
  ToOptimizedPalette(job, state, Rgb);
}
void CmykToOptimizedPalette(const RowJob& job, DitherState& state) {
  ToOptimizedPalette(job, state, Cmyk);
}

void GreyToVga4(const RowJob& job, DitherState& state) {
  // The device is asked once per row, before the pixels, as the answer holds for all of them.
  const std::optional<GreyRamp> ramp = GreyRampOf(job.dc);
  PackNibbles<Grey>(job, [&](RgbColor grey, size_t i) {
    // The matrix comes from the state, so one set through SetDither16Matrix takes effect here and
    // in CmykToVga4.
    const int threshold = state.matrix16[Cell(kDither16Side, job.x + i, job.y)];
    if (ramp) return ramp->Dither(grey.red, threshold);
    return threshold > grey.red ? kVgaBlack : kVgaWhite;
  });
}

void RgbToVga4(const RowJob& job, DitherState&) {
  PackNibbles<Rgb>(job, [&](RgbColor color, size_t i) {
    // The matrix lies on its side here.
    return DitherToVga(color, kBayer8[Cell(kBayerSide, job.y, job.x + i)]);
  });
}

void CmykToVga4(const RowJob& job, DitherState& state) {
  PackNibbles<Cmyk>(job, [&](RgbColor color, size_t i) {
    const int threshold = state.matrix16[Cell(kDither16Side, job.x + i, job.y)];
    // With the built-in matrix, whose thresholds run from 1 to 254, a channel at 0 stays off and
    // one at 255 stays on everywhere.
    return BrightOrBlack(ChannelBits(color, [=](int value) { return value > threshold; }));
  });
}

// The diffusing functions advance state.generator by one step per pixel, so their output depends
// on what was converted before.
void RgbDiffuse4(const RowJob& job, DitherState& state) { DiffuseColors<Rgb>(job, state); }
void CmykDiffuse4(const RowJob& job, DitherState& state) { DiffuseColors<Cmyk>(job, state); }

void GreyDiffuse4(const RowJob& job, DitherState& state) { DiffuseLightness<Grey>(job, state); }
void RgbLightDiffuse4(const RowJob& job, DitherState& state) { DiffuseLightness<Rgb>(job, state); }
void CmykLightDiffuse4(const RowJob& job, DitherState& state) {
  DiffuseLightness<Cmyk>(job, state);
}

// The state is not used from here on, so these rows can be converted in any order.
void GreyThreshold4(const RowJob& job, DitherState&) { ScreenLightness<Grey>(job); }
void RgbThreshold4(const RowJob& job, DitherState&) { ScreenLightness<Rgb>(job); }
void CmykThreshold4(const RowJob& job, DitherState&) { ScreenLightness<Cmyk>(job); }

}  // namespace tvn

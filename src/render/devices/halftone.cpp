/*
 * Turns a colour into indices of the colour-cube palette by ordered dithering, for one pixel or
 * for a whole brush. Both ways go through DitherColor, which takes its threshold from the Bayer
 * matrix. A colour that the palette holds becomes a solid brush; any other fills a small bitmap of
 * indices for a pattern brush. Deleting such a brush returns its bitmap to a short list, from
 * which the next dithered brush takes one.
 */
#include "render/devices/halftone.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "raster/color_cube.h"
#include "raster/dib_layout.h"
#include "raster/gdi_palette.h"
#include "render/devices/gdi_context.h"

namespace tvn {
namespace {

constexpr size_t kMaxSpareBitmaps = 5;
constexpr uint32_t kPatternBitCount = 8;

using PatternBits = std::array<uint8_t, kBayerSide * kBayerSide>;

// A BITMAPINFO whose colours are the entries of the selected palette, in their order.
struct HalftoneBitmapHeader {
  // DIB_PAL_COLORS reads the colour table as 16-bit palette indices, so counting up from 0 makes a
  // pixel byte n show palette entry n.
  HalftoneBitmapHeader() { std::iota(indices.begin(), indices.end(), 0); }
  const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }

  // Must stay first with the indices right behind it, since get() passes the whole object as a
  // BITMAPINFO.
  BITMAPINFOHEADER header = MakeDibHeader(kBayerSide, kBayerSide, kPatternBitCount);
  std::array<WORD, kMaxPaletteSize> indices;
};

RgbColor ToRgb(COLORREF color) { return {GetRValue(color), GetGValue(color), GetBValue(color)}; }

bool IsGrey(RgbColor color) { return color == GreyColor(color.red); }

// As images are dithered, except that channels of 32 and 96 rise in 31 of 64 pixels, not in 32.
uint8_t DitherColor(RgbColor color, uint8_t threshold) {
  constexpr uint8_t kLastRisingThreshold = 31;
  constexpr std::array<uint8_t, 2> kDarkenedChannels{32, 96};
  const uint8_t index = DitherToCube(color, threshold);
  if (threshold != kLastRisingThreshold || IsGrey(color)) return index;
  size_t excess = 0;
  for (const uint8_t channel : {color.red, color.green, color.blue}) {
    // Gathers one digit per channel, in base of the number of cube levels: with n levels, red 32,
    // green 0 and blue 96 give n * n + 1, which takes red and blue down one level each.
    excess = excess * kCubeLevels.size() + std::ranges::count(kDarkenedChannels, channel);
  }
  return static_cast<uint8_t>(index - excess);
}

bool IsInPalette(RgbColor color) {
  const auto on_cube = [](uint8_t level) { return std::ranges::binary_search(kCubeLevels, level); };
  if (IsGrey(color)) return std::ranges::binary_search(kGreyLevels, color.red);
  return on_cube(color.red) && on_cube(color.green) && on_cube(color.blue);
}

// The bitmap's rows take the dither matrix's columns, read from the bottom.
PatternBits DitherPattern(RgbColor color) {
  PatternBits bits;
  for (size_t row = 0; row < kBayerSide; ++row) {
    for (size_t column = 0; column < kBayerSide; ++column) {
      // With a side of 8, row 2 and column 1 read entry (8 - 1 - 1) * 8 + 2 = 50.
      const uint8_t threshold = kBayer8[(kBayerSide - 1 - column) * kBayerSide + row];
      bits[row * kBayerSide + column] = DitherColor(color, threshold);
    }
  }
  return bits;
}

}  // namespace

UniquePalette CreateColorCubePalette(int32_t entries) {
  // Negative counts must be turned away before they size the vector. Entries past the cube
  // palette's colours stay zero, which is black.
  if (entries < static_cast<int32_t>(kCubePaletteSize) || entries > UINT16_MAX) return nullptr;
  std::vector<PALETTEENTRY> colors(entries);
  std::ranges::transform(CubePaletteColors(), colors.begin(), [](RgbColor color) {
    return PALETTEENTRY{color.red, color.green, color.blue, 0};
  });
  return CreatePaletteOf(colors);
}

uint8_t HalftoneIndex(COLORREF color, int32_t x, int32_t y) {
  // The unsigned cast keeps the pattern unbroken across the origin: x = -1 becomes 4294967295,
  // whose remainder by 8 is 7, where a signed remainder would be -1.
  const size_t row = static_cast<uint32_t>(x) % kBayerSide;
  const size_t column = static_cast<uint32_t>(y) % kBayerSide;
  return DitherColor(ToRgb(color), kBayer8[row * kBayerSide + column]);
}

OwnedBrush HalftoneBrushes::CreateHalftoneBrush(HDC dc, COLORREF color) {
  OwnedBrush result;
  if (IsInPalette(ToRgb(color))) {
    result.brush.reset(::CreateSolidBrush(color | kPaletteRelativeColor));
    return result;
  }
  const PatternBits bits = DitherPattern(ToRgb(color));
  const HalftoneBitmapHeader info;
  if (spare_bitmaps_.empty()) {
    result.bitmap.reset(
        ::CreateDIBitmap(dc, &info.header, CBM_INIT, bits.data(), info.get(), DIB_PAL_COLORS));
  } else {
    // The bitmap leaves the list, so no two brushes share one; its old pixels are overwritten in
    // full.
    result.bitmap = std::move(spare_bitmaps_.back());
    spare_bitmaps_.pop_back();
    ::SetDIBits(dc, result.bitmap.get(), 0, kBayerSide, bits.data(), info.get(), DIB_PAL_COLORS);
  }
  if (result.bitmap) result.brush.reset(::CreatePatternBrush(result.bitmap.get()));
  spare_bitmaps_.reserve(kMaxSpareBitmaps);  // So that deleting a brush never allocates.
  return result;
}

void HalftoneBrushes::DeleteHalftoneBrush(OwnedBrush brush) {
  brush.brush.reset();
  // Solid brushes have no bitmap to keep. When the list is full, the bitmap is freed with the
  // parameter.
  if (brush.bitmap && spare_bitmaps_.size() < kMaxSpareBitmaps) {
    spare_bitmaps_.push_back(std::move(brush.bitmap));
  }
}

}  // namespace tvn

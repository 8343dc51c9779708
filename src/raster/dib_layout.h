// The layout of the platform's device-independent bitmaps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/win32.h"
#include "raster/pixel.h"

namespace tvn {

inline constexpr size_t kMaxPaletteSize = 256;

// No image is made larger, so that every build accepts the same files.
inline constexpr uint64_t kMaxImageBytes = uint64_t{1} << 28;

// The bytes of a row, padded to 32 bits.
constexpr uint64_t DibRowSize(uint32_t width, uint32_t bit_count) {
  return (uint64_t{width} * bit_count + 31) / 32 * 4;
}

constexpr size_t DibPaletteSize(uint32_t bit_count) {
  return bit_count == 1 || bit_count == 4 || bit_count == 8 ? size_t{1} << bit_count : 0;
}

// The bytes of `height` rows; none when the height is negative or the image would be too large.
constexpr std::optional<size_t> ImageBytes(uint64_t row_size, int32_t height) {
  if (height < 0 || row_size > kMaxImageBytes) return std::nullopt;
  const uint64_t bytes = row_size * static_cast<uint64_t>(height);
  if (bytes > kMaxImageBytes) return std::nullopt;
  return static_cast<size_t>(bytes);
}

// Whether `stored` bytes of a file can account for `needed` bytes of pixels. Stored rows may be
// short, but a few bytes must not be able to claim a large image.
constexpr bool IsPlausibleImageSize(uint64_t needed, uint64_t stored) {
  constexpr uint64_t kAllowance = 1024;
  constexpr uint64_t kMaxGrowth = 8;
  return needed <= kAllowance || needed / kMaxGrowth <= stored;
}

constexpr RGBQUAD ToRgbQuad(RgbColor color) { return {color.blue, color.green, color.red, 0}; }
constexpr RgbColor FromRgbQuad(RGBQUAD quad) { return {quad.rgbRed, quad.rgbGreen, quad.rgbBlue}; }

// A BITMAPINFO with room for any colour table.
struct DibInfo {
  BITMAPINFOHEADER header{};
  std::array<RGBQUAD, kMaxPaletteSize> colors{};

  const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// An uncompressed, bottom-up bitmap of one plane.
BITMAPINFOHEADER MakeDibHeader(int32_t width, int32_t height, uint32_t bit_count);

// A packed bitmap: the header, the colours that its bit count asks for, and `pixel_bytes` zeros.
std::vector<uint8_t> PackDib(const DibInfo& info, size_t pixel_bytes);

// The pieces of a packed bitmap: a header, a colour table and the pixels, one behind the other.
struct PackedDib {
  DibInfo info;                     // The colours that the table lacks are black.
  std::array<uint32_t, 3> masks{};  // Red, green and blue of pixels of 16 and 32 bits.
  std::span<const uint8_t> pixels;  // All the rows, or the compressed data.
};

// Accepts the old short header and the longer ones too, and gives a plain BITMAPINFOHEADER. None
// when the bytes are not a whole bitmap.
std::optional<PackedDib> ParsePackedDib(std::span<const uint8_t> bytes);

// Whether the pixels of a bitmap are run-length coded.
constexpr bool IsRunLengthCoded(uint32_t compression, uint32_t bit_count) {
  return (compression == BI_RLE8 && bit_count == 8) || (compression == BI_RLE4 && bit_count == 4);
}

// Whether `stored` bytes of pixel data are enough for a bitmap with this header, and the bitmap is
// of a size that can be handled.
bool DibDataSuffices(const BITMAPINFOHEADER& header, uint64_t stored);

// Reverses the order of the three bytes of each of `count` pixels. The rows must not overlap.
void SwapRedAndBlue(const uint8_t* source, uint8_t* destination, size_t count);

}  // namespace tvn

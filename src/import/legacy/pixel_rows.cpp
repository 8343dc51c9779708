#include "import/legacy/pixel_rows.h"

#include <algorithm>

#include "raster/dib_layout.h"

namespace tvn {
namespace {

constexpr uint32_t kMonochromeBits = 1;
constexpr uint32_t kIndexBits = 8;
constexpr int kBitsPerByte = 8;
constexpr uint32_t kTrueColorBits = 24;
constexpr size_t kPaletteEntrySize = 4;
constexpr uint32_t kMaxPaletteBits = 13;  // The palette of any more does not fit into a record.

uint64_t RowStride(const LegacyPixelRows& rows) {
  return std::max<uint64_t>(rows.planes, 1) * rows.row_bytes;
}

bool HasAllRows(const LegacyPixelRows& rows) {
  return rows.data && rows.data->size() >= RowStride(rows) * rows.height;
}

size_t UsedRowBytes(const LegacyPixelRows& rows) {
  return CeilDiv(int64_t{rows.width} * rows.bits_per_pixel, kBitsPerByte);
}

// Plane k holds bit k of every pixel, the first pixel in the highest bit of a byte.
void MergePlanes(const LegacyPixelRows& rows, const uint8_t* stored, uint8_t* out) {
  for (int plane = 0; plane < rows.planes; ++plane, stored += rows.row_bytes) {
    for (int x = 0; x < rows.width; ++x) {
      const int shift = kBitsPerByte - 1 - x % kBitsPerByte;
      out[x] |= (stored[x / kBitsPerByte] >> shift & 1) << plane;
    }
  }
}

// The layout is one plane of any depth, or several of one bit. None when the rows fall short.
std::optional<CDibImage> MakeImage(const LegacyPixelRows& rows,
                                   std::span<const ColorRecord> palette) {
  const bool planar = rows.planes > 1;
  const uint32_t bit_count = planar ? kIndexBits : rows.bits_per_pixel;
  const uint64_t row_size = DibRowSize(rows.width, bit_count);
  if (!HasAllRows(rows) || rows.row_bytes < UsedRowBytes(rows) ||
      !IsPlausibleImageSize(row_size * rows.height, rows.data->size())) {
    return std::nullopt;
  }

  CDibImage image({.width = rows.width, .height = rows.height, .bit_count = bit_count}, {},
                  palette);
  if (!image.SetPixels()) return std::nullopt;
  uint8_t* out = image.MutablePixels().data();
  for (int y = rows.height - 1; y >= 0; --y, out += row_size) {
    const uint8_t* stored = rows.data->data() + y * RowStride(rows);
    if (planar) {
      MergePlanes(rows, stored, out);
    } else if (bit_count == kTrueColorBits) {
      SwapRedAndBlue(stored, out, rows.width);
    } else {
      std::copy_n(stored, UsedRowBytes(rows), out);
    }
  }
  return image;
}

bool IsIndexedLayout(const LegacyPixelRows& rows) {
  if (rows.planes == 1) return DibPaletteSize(rows.bits_per_pixel) != 0;
  return rows.planes > 1 && rows.planes <= kIndexBits && rows.bits_per_pixel == kMonochromeBits;
}

}  // namespace

bool BuildImagePalette(LegacyBitmap& bitmap, LegacyPixelRows& rows,
                       std::span<const uint8_t> palette) {
  const uint32_t depth = uint32_t{rows.planes} * rows.bits_per_pixel;
  if (depth > kMaxPaletteBits || palette.size() != kPaletteEntrySize << depth) return false;
  if (!HasAllRows(rows)) return false;

  std::vector<ColorRecord> colors;
  for (; !palette.empty(); palette = palette.subspan(kPaletteEntrySize)) {
    colors.push_back(ColorRecord::Rgb(palette[0], palette[1], palette[2]));
  }
  bitmap.image = IsIndexedLayout(rows) ? MakeImage(rows, colors) : std::nullopt;
  rows.data.reset();
  return true;
}

void FinishLegacyImage(LegacyRecord& record, const LegacyPixelRows& rows) {
  LegacyBitmap* bitmap = record.Get<LegacyBitmap>();
  if (!bitmap) return;
  if (!bitmap->image && rows.planes <= 1) {
    if (rows.bits_per_pixel == kMonochromeBits) {
      const ColorRecord colors[] = {LegacyColor(record.pen_color), LegacyColor(record.back_color)};
      bitmap->image = MakeImage(rows, colors);
    } else if (rows.bits_per_pixel == kTrueColorBits && rows.planes == 1) {
      bitmap->image = MakeImage(rows, {});
    }
  }
  if (bitmap->image && bitmap->image->GetBitCount() == kMonochromeBits) {
    bitmap->image->SetTransparent(!record.flags.Has(LegacyFlag::Opaque));
  }
}

}  // namespace tvn

/*
 * Turns a stored bitmap record into a device-independent image whose rows run bottom first.
 * ReadRiff takes the header, the palette and the rows in stream order, so its steps cannot be
 * swapped. The header fields gathered in the record decide the depth, and later how each row is
 * converted: by merging four planes, by swapping red and blue, or by a plain copy. A failed read
 * ends the whole import without an image.
 */
#include "render/images/planar_image.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "archive/doc_archive.h"

namespace tvn {
namespace {

constexpr uint8_t kTransparentFlag = 0x80;  // In the byte of the plane count.
constexpr size_t kNibblePlanes = 4;

// Plane k gives bit k of each 4-bit pixel.
void MergePlanes(std::span<const uint8_t> stored, size_t width, std::span<uint8_t> row) {
  // The cap of a quarter of the stored row keeps the last plane's reads inside it.
  const size_t plane_size = std::min((width + 15) / 8, stored.size() / kNibblePlanes);
  for (size_t x = 0; x < width && x / 8 < plane_size; ++x) {
    int index = 0;
    for (size_t k = 0; k < kNibblePlanes; ++k) {
      // Pixel 10 is bit 5 of byte 1 in each plane, as the leftmost pixel has the highest bit.
      index |= (stored[k * plane_size + x / 8] >> (7 - x % 8) & 1) << k;
    }
    // Two pixels share a byte, the even one in the high half. Both are ORed in, so the row must
    // start zeroed.
    row[x / 2] |= x % 2 == 0 ? index << 4 : index;
  }
}

}  // namespace

std::optional<CDibImage> CPlanarImage::ReadRiff(CDocArchive& in, bool extended) {
  uint32_t data_size;
  if (!in.Read(data_size)) return std::nullopt;
  // An empty record has no header to read, and counts as an empty image, not as damage.
  if (data_size == 0) return CDibImage();

  CPlanarImage record;
  uint8_t planes_and_flag;
  uint32_t unused;
  if (!in.Read(record.width_, record.height_, planes_and_flag, record.bits_per_plane_,
               record.row_size_) ||
      (extended && !in.Read(unused))) {
    return std::nullopt;
  }
  // A byte of 0x84 means four planes and a transparent image.
  record.planes_ = planes_and_flag & ~kTransparentFlag;
  if (record.BitCount() == 0) return std::nullopt;

  CDibImage image(
      {.width = record.width_, .height = record.height_, .bit_count = record.BitCount()});
  if (!record.ReadPlanarPalette(in, image) || !record.ReadPlanarRows(in, image)) {
    return std::nullopt;
  }
  image.SetTransparent((planes_and_flag & kTransparentFlag) != 0);
  return image;
}

uint32_t CPlanarImage::BitCount() const {
  // A single plane holds whole pixels, so its bits are the depth; otherwise each plane adds one
  // bit, and four planes make depth 4.
  if (planes_ == 1) {
    return DibPaletteSize(bits_per_plane_) != 0 || bits_per_plane_ == 24 ? bits_per_plane_ : 0;
  }
  return bits_per_plane_ == 1 && DibPaletteSize(planes_) != 0 ? planes_ : 0;
}

bool CPlanarImage::ReadPlanarPalette(CDocArchive& in, CDibImage& image) const {
  std::vector<RGBQUAD> colors(image.GetPaletteSize());
  for (RGBQUAD& color : colors) {
    if (!in.Read(color.rgbRed, color.rgbGreen, color.rgbBlue, color.rgbReserved)) return false;
  }
  // The pixel bits are copied unchanged, so the first stored colour becomes that of the 1 bits.
  if (image.GetBitCount() == 1) std::swap(colors[0], colors[1]);
  image.SetPaletteFromRgbQuads(colors);
  return true;
}

// The rows are stored top first. The pixels are allocated only once they have all arrived.
bool CPlanarImage::ReadPlanarRows(CDocArchive& in, CDibImage& image) const {
  const auto needed = ImageBytes(DibRowSize(width_, BitCount()), height_);
  const auto size = ImageBytes(row_size_, height_);
  std::vector<uint8_t> stored;
  // These checks precede the read because the sizes come from the record itself.
  if (width_ < 0 || !needed || !size || !IsPlausibleImageSize(*needed, *size) ||
      !in.ReadArray(stored, *size)) {
    return false;
  }
  if (!image.SetPixels()) return true;  // An image without area.
  const size_t stride = image.GetRowSize();
  const std::span<uint8_t> pixels = image.MutablePixels();
  for (int32_t y = 0; y < height_; ++y) {
    // With a height of 10, stored row 0 lands in image row 9.
    ConvertRow(std::span(stored).subspan(y * row_size_, row_size_),
               pixels.subspan((height_ - 1 - y) * stride, stride));
  }
  return true;
}

// What a short stored row lacks stays zero.
void CPlanarImage::ConvertRow(std::span<const uint8_t> stored, std::span<uint8_t> row) const {
  if (planes_ == kNibblePlanes) {
    MergePlanes(stored, width_, row);
  } else if (bits_per_plane_ == 24) {
    // A stored row of 10 bytes yields at most 3 whole pixels.
    SwapRedAndBlue(stored.data(), row.data(), std::min<size_t>(width_, stored.size() / 3));
  } else {
    // The two row sizes may differ in padding, so the shorter one limits the copy.
    std::copy_n(stored.begin(), std::min(stored.size(), row.size()), row.begin());
  }
}

}  // namespace tvn

#include "render/images/dib_image.h"

#include <algorithm>
#include <utility>

#include "geometry/rects.h"

namespace tvn {
namespace {

BITMAPINFOHEADER HeaderOf(const DibFields& fields) {
  BITMAPINFOHEADER header = MakeDibHeader(fields.width, fields.height, fields.bit_count);
  // An image has no place for channel masks, so the usual ones apply.
  header.biCompression = fields.compression == BI_BITFIELDS ? BI_RGB : fields.compression;
  header.biSizeImage = fields.image_size;
  header.biXPelsPerMeter = fields.x_resolution;
  header.biYPelsPerMeter = fields.y_resolution;
  // Readers find the pixels of a packed bitmap by this count, and the table is always whole.
  header.biClrUsed = fields.colors_used == 0 ? 0 : DibPaletteSize(fields.bit_count);
  header.biClrImportant = fields.colors_important;
  return header;
}

// Gives the bits `first` to `last` of a row, counted from the top of its first byte, the values
// that they have in `pattern`.
void FillBits(std::span<uint8_t> row, size_t first, size_t last, uint8_t pattern) {
  for (size_t i = first / 8; i <= last / 8; ++i) {
    int mask = 0xff;
    if (i == first / 8) mask &= 0xff >> first % 8;
    if (i == last / 8) mask &= 0xff << (7 - last % 8);
    row[i] = static_cast<uint8_t>((row[i] & ~mask) | (pattern & mask));
  }
}

// A byte full of the pixels that stand for a colour in an image of 1, 4 or 8 bits.
uint8_t FillByte(const CDibImage& image, RgbColor color) {
  if (image.GetBitCount() == 1) {
    // The channels' percentages of the lightness. Only a lightness below 1 gives black.
    constexpr int kRedWeight = 30, kGreenWeight = 59, kBlueWeight = 11, kWhole = 100;
    const int lightness =
        (kRedWeight * color.red + kGreenWeight * color.green + kBlueWeight * color.blue) / kWhole;
    return lightness == 0 ? 0x00 : 0xff;
  }
  std::vector<RgbColor> palette(image.palette().size());
  std::ranges::transform(image.palette(), palette.begin(), ColorRecordToRgb);
  const size_t index = NearestPaletteIndex(color, palette);
  return static_cast<uint8_t>(image.GetBitCount() == 4 ? index << 4 | index : index);
}

}  // namespace

CDibImage::CDibImage(const DibFields& fields, std::span<const uint8_t> pixels,
                     std::span<const ColorRecord> palette)
    : fields_(fields) {
  SetPalette(palette);
  if (!pixels.empty()) SetPixels(pixels);
}

std::optional<CDibImage> CDibImage::FromPackedDib(std::span<const uint8_t> bytes) {
  const std::optional<PackedDib> dib = ParsePackedDib(bytes);
  if (!dib) return std::nullopt;
  const BITMAPINFOHEADER& header = dib->info.header;
  if (header.biHeight < 0 || header.biCompression == BI_BITFIELDS) return std::nullopt;
  const bool states_size = header.biSizeImage != 0 || header.biCompression != BI_RGB;
  CDibImage image({.width = header.biWidth,
                   .height = header.biHeight,
                   .bit_count = header.biBitCount,
                   .compression = header.biCompression,
                   .image_size = states_size ? static_cast<uint32_t>(dib->pixels.size()) : 0,
                   .x_resolution = header.biXPelsPerMeter,
                   .y_resolution = header.biYPelsPerMeter,
                   .colors_used = header.biClrUsed,
                   .colors_important = header.biClrImportant},
                  dib->pixels);
  image.SetPaletteFromRgbQuads(dib->info.colors);
  return image;
}

void CDibImage::Reset(const DibFields& fields, std::span<const uint8_t> pixels,
                      std::span<const ColorRecord> palette) {
  *this = CDibImage(fields, pixels, palette);
}

void CDibImage::FreeData() {
  palette_ = std::vector<ColorRecord>();
  pixels_.reset();
}

std::optional<size_t> CDibImage::CheckedPixelBytes() const {
  const uint64_t rows =
      ImageBytes(DibRowSize(fields_.width, fields_.bit_count), fields_.height).value_or(0);
  const uint64_t bytes = fields_.image_size != 0 ? fields_.image_size : rows;
  if (!DibDataSuffices(HeaderOf(fields_), bytes)) return std::nullopt;
  return static_cast<size_t>(bytes);
}

size_t CDibImage::GetRowSize() const {
  return CheckedPixelBytes() ? static_cast<size_t>(DibRowSize(fields_.width, fields_.bit_count))
                             : 0;
}

size_t CDibImage::GetPixelBytes() const { return CheckedPixelBytes().value_or(0); }

std::span<const uint8_t> CDibImage::pixels() const {
  return pixels_ ? std::span<const uint8_t>(*pixels_) : std::span<const uint8_t>();
}

std::span<uint8_t> CDibImage::MutablePixels() {
  if (!pixels_) return {};
  if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<uint8_t>>(*pixels_);
  return *pixels_;
}

bool CDibImage::SetPixels(std::span<const uint8_t> bytes) {
  const size_t size = GetPixelBytes();
  if (size == 0) return false;
  if (bytes.empty() && pixels_) return true;
  auto pixels = std::make_shared<std::vector<uint8_t>>(size);
  std::ranges::copy(bytes.first(std::min(bytes.size(), size)), pixels->begin());
  pixels_ = std::move(pixels);
  return true;
}

bool CDibImage::SetPalette(std::span<const ColorRecord> colors) {
  if (colors.empty() || GetPaletteSize() == 0) return false;
  std::vector<ColorRecord> palette(colors.begin(), colors.end());
  palette.resize(GetPaletteSize());
  palette_ = std::move(palette);
  return true;
}

bool CDibImage::SetPaletteFromRgbQuads(std::span<const RGBQUAD> colors) {
  std::vector<ColorRecord> records;
  for (RGBQUAD quad : colors.first(std::min(colors.size(), GetPaletteSize()))) {
    records.push_back(ColorRecord::Rgb(FromRgbQuad(quad)));
  }
  return SetPalette(records);
}

bool CDibImage::SetPaletteEntries(std::span<const ColorRecord> colors, size_t first) {
  if (first >= palette_.size()) return false;
  std::copy_n(colors.begin(), std::min(colors.size(), palette_.size() - first), &palette_[first]);
  return true;
}

void CDibImage::FillRect(const CRect& rect, const ColorRecord& color) {
  const size_t bits = fields_.bit_count;
  if (!pixels_ || fields_.compression != BI_RGB || (GetPaletteSize() == 0 && bits != 24)) return;
  CRect area;
  if (!IntersectRects(area, rect, {0, 0, fields_.width - 1, fields_.height - 1})) return;

  const RgbColor rgb = ColorRecordToRgb(color);
  const uint8_t pattern = FillByte(*this, rgb);
  const size_t row_size = GetRowSize();
  const std::span<uint8_t> pixels = MutablePixels();
  for (int32_t y = area.top; y <= area.bottom; ++y) {
    const std::span<uint8_t> row = pixels.subspan((fields_.height - 1 - y) * row_size, row_size);
    if (bits != 24) {
      FillBits(row, area.left * bits, area.right * bits + bits - 1, pattern);
      continue;
    }
    for (uint8_t* pixel = &row[area.left * 3]; pixel <= &row[area.right * 3];) {
      *pixel++ = rgb.blue;
      *pixel++ = rgb.green;
      *pixel++ = rgb.red;
    }
  }
}

bool CDibImage::IsEqual(const CDibImage& other) const {
  return fields_ == other.fields_ && transparent_ == other.transparent_ &&
         palette_ == other.palette_ &&
         (pixels_ == other.pixels_ || std::ranges::equal(pixels(), other.pixels()));
}

DibInfo CDibImage::MakeBitmapInfo() const {
  DibInfo info{.header = HeaderOf(fields_)};
  std::ranges::transform(palette_, info.colors.begin(), ToRgbQuad, ColorRecordToRgb);
  return info;
}

std::vector<uint8_t> CDibImage::ToPackedDib(bool header_only) const {
  if (!CheckedPixelBytes()) return {};
  std::vector<uint8_t> packed = PackDib(MakeBitmapInfo(), header_only ? 0 : GetPixelBytes());
  if (!header_only) std::ranges::copy_backward(pixels(), packed.end());
  return packed;
}

UniqueGlobal CDibImage::ToGlobalDib(bool header_only) const {
  const std::vector<uint8_t> packed = ToPackedDib(header_only);
  return packed.empty() ? nullptr : CopyToGlobal(packed);
}

}  // namespace tvn

// The stored forms of CDibImage.
#include <memory>

#include "archive/doc_archive.h"
#include "render/images/dib_image.h"

namespace tvn {
namespace {

// Four 16-bit fields and five 32-bit ones, as WriteRiff puts them out: 4 * 2 + 5 * 4 = 28.
constexpr uint32_t kRiffFieldsSize = 28;

}  // namespace

// Counts what WriteRiff puts out, so an absent palette counts as black entries and absent pixels
// at their full size. With no palette entries and 64 pixel bytes the result is 92.
uint32_t CDibImage::GetRiffSize() const {
  uint32_t size = kRiffFieldsSize + GetPixelBytes();
  for (size_t i = 0; i < GetPaletteSize(); ++i) {
    size += GetColorRecordRiffSize(palette_.empty() ? EngineColorBlack : palette_[i]);
  }
  return size;
}

// Clear comes first because ReadData leaves the pixels untouched when there are none to read. The
// fields are filled in place, so a failed read can leave some of them set.
bool CDibImage::ReadRiff(CDocArchive& in) {
  Clear();
  DibFields& f = fields_;
  return in.Read(f.width, f.height) && in.ReadAs<uint16_t>(f.bit_count) &&
         in.ReadAs<uint16_t>(f.compression) &&
         in.Read(f.image_size, f.x_resolution, f.y_resolution) &&
         in.ReadAs<uint16_t>(f.colors_used) && in.ReadAs<uint16_t>(f.colors_important) &&
         ReadData(in, ReadColorRecordRiff);
}

bool CDibImage::ReadStream(CDocArchive& in) {
  Clear();
  DibFields& f = fields_;
  // Read only to move past it; the value is not used.
  uint32_t record_length;
  return in.ReadLength(record_length) && in.ReadAs<uint8_t>(f.bit_count) &&
         in.ReadAs<uint8_t>(f.compression) && in.ReadLength(f.colors_used) &&
         in.ReadLength(f.colors_important) &&
         in.Read(f.image_size, f.x_resolution, f.y_resolution, f.width, f.height) &&
         ReadData(in, ReadColorRecordStream);
}

// The fields must be set before this call, since they decide how many colours and bytes follow.
bool CDibImage::ReadData(CDocArchive& in, ColorReader read_color) {
  const std::optional<size_t> size = CheckedPixelBytes();
  if (!size) return false;
  palette_.resize(GetPaletteSize());
  for (ColorRecord& color : palette_) {
    if (!read_color(color, in)) return false;
  }
  if (*size == 0) return true;
  // Attached only after a full read, so the image never holds part of its pixels.
  auto pixels = std::make_shared<std::vector<uint8_t>>();
  if (!in.ReadArray(*pixels, *size)) return false;
  pixels_ = std::move(pixels);
  return true;
}

bool CDibImage::WriteRiff(CDocArchive& out) const {
  const DibFields& f = fields_;
  if (!CheckedPixelBytes() ||
      !out.Write(f.width, f.height, static_cast<uint16_t>(f.bit_count),
                 static_cast<uint16_t>(f.compression), f.image_size, f.x_resolution, f.y_resolution,
                 static_cast<uint16_t>(f.colors_used), static_cast<uint16_t>(f.colors_important))) {
    return false;
  }
  // The form has no way to leave the palette or the pixels out.
  for (size_t i = 0; i < GetPaletteSize(); ++i) {
    if (!WriteColorRecordRiff(palette_.empty() ? EngineColorBlack : palette_[i], out)) return false;
  }
  if (pixels_) return out.WriteBytes(*pixels_);
  // Zeros keep the length equal to what GetRiffSize counts.
  return GetPixelBytes() == 0 || out.WriteBytes(std::vector<uint8_t>(GetPixelBytes()));
}

}  // namespace tvn

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/handles.h"
#include "base/rect.h"
#include "raster/dib_layout.h"
#include "render/color_record.h"

namespace tvn {

class CDocArchive;

// The fields of a bitmap information header.
struct DibFields {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t bit_count = 0;
  uint32_t compression = 0;
  uint32_t image_size = 0;   // Bytes of pixel data; 0 means that of all the rows.
  int32_t x_resolution = 0;  // Pixels per metre.
  int32_t y_resolution = 0;
  uint32_t colors_used = 0;  // Kept and stored; the palette's length follows the bit count.
  uint32_t colors_important = 0;

  friend bool operator==(const DibFields&, const DibFields&) = default;
};

// A device-independent image: bottom-up rows padded to 32 bits, and a palette of colour records.
// Copies share their pixels until one of them changes.
//
// The palette is absent or complete, and so are the pixels: whoever finds them may index them by
// the fields, unless the pixels are run-length coded.
class CDibImage {
 public:
  CDibImage() = default;
  // An empty span leaves the pixels or the palette absent; a short one is completed with zeros.
  explicit CDibImage(const DibFields& fields, std::span<const uint8_t> pixels = {},
                     std::span<const ColorRecord> palette = {});
  // None unless the bytes are a whole, bottom-up packed bitmap without channel masks.
  static std::optional<CDibImage> FromPackedDib(std::span<const uint8_t> bytes);

  void Reset(const DibFields& fields, std::span<const uint8_t> pixels = {},
             std::span<const ColorRecord> palette = {});
  // Drops the palette and the pixels.
  void FreeData();
  void Clear() { *this = CDibImage(); }

  const DibFields& fields() const { return fields_; }
  int32_t GetWidth() const { return fields_.width; }
  int32_t GetHeight() const { return fields_.height; }
  uint32_t GetBitCount() const { return fields_.bit_count; }
  size_t GetPaletteSize() const { return DibPaletteSize(fields_.bit_count); }
  // Both are 0 when the fields describe no possible image.
  size_t GetRowSize() const;
  size_t GetPixelBytes() const;

  // Pixels of index 1 of a one-bit image leave the device as it is.
  bool IsTransparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }

  std::span<const ColorRecord> palette() const { return palette_; }
  std::span<const uint8_t> pixels() const;
  // Valid until the image is copied or given other pixels.
  std::span<uint8_t> MutablePixels();

  // Makes the pixel buffer: `bytes`, then zeros. Without bytes, pixels that exist stay. False when
  // the image has no size.
  bool SetPixels(std::span<const uint8_t> bytes = {});
  // Entries that are not given are black. False, and no change, without colours or palette size.
  bool SetPalette(std::span<const ColorRecord> colors);
  bool SetPaletteFromRgbQuads(std::span<const RGBQUAD> colors);
  // Overwrites entries up to the palette's end. False when there is no entry `first`.
  bool SetPaletteEntries(std::span<const ColorRecord> colors, size_t first);

  // Becomes one of the built-in 8 x 8 patterns; clear bits show `first`, set bits `second`. False,
  // and no change, for a number that is not below kHatchPatternCount.
  static constexpr uint32_t kHatchPatternCount = 32;
  bool MakeHatchPattern(uint32_t pattern, const ColorRecord& first, const ColorRecord& second);

  // Row 0 is the top one. Only uncompressed images of 1, 4, 8 and 24 bits are filled.
  void FillRect(const CRect& rect, const ColorRecord& color);

  bool IsEqual(const CDibImage& other) const;

  // The header and the whole colour table, as GDI takes them beside pixels().
  DibInfo MakeBitmapInfo() const;
  // Empty when the fields describe no possible image.
  std::vector<uint8_t> ToPackedDib(bool header_only = false) const;
  // The same in movable global memory; null when memory is short.
  UniqueGlobal ToGlobalDib(bool header_only = false) const;

  uint32_t GetRiffSize() const;
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in);

 private:
  using ColorReader = bool (*)(ColorRecord&, CDocArchive&);
  bool ReadData(CDocArchive& in, ColorReader read_color);
  // None when the fields describe no possible image.
  std::optional<size_t> CheckedPixelBytes() const;

  DibFields fields_;
  std::vector<ColorRecord> palette_;
  std::shared_ptr<std::vector<uint8_t>> pixels_;
  bool transparent_ = false;
};

}  // namespace tvn

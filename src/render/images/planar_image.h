#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "render/images/dib_image.h"

namespace tvn {

class CDocArchive;

// The bitmap record of older drawings. It is only read, into a device-independent image.
class CPlanarImage {
 public:
  // An `extended` record has one more word after its row size. None when the record is damaged or
  // of an unknown depth.
  static std::optional<CDibImage> ReadRiff(CDocArchive& in, bool extended);

 private:
  CPlanarImage() = default;

  // 0 for a combination of planes and bits that is not understood.
  uint32_t BitCount() const;
  bool ReadPlanarPalette(CDocArchive& in, CDibImage& image) const;
  bool ReadPlanarRows(CDocArchive& in, CDibImage& image) const;
  void ConvertRow(std::span<const uint8_t> stored, std::span<uint8_t> row) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  uint8_t planes_ = 0;
  uint8_t bits_per_plane_ = 0;
  uint32_t row_size_ = 0;  // As stored, all planes together.
};

}  // namespace tvn

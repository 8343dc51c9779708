// The images of the older format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "import/legacy/record.h"

namespace tvn {

// From the top row down. Each row holds `row_bytes` for each of its planes in turn.
struct LegacyPixelRows {
  uint16_t bits_per_pixel = 0;
  uint16_t row_bytes = 0;
  uint16_t planes = 0;
  uint16_t height = 0;
  uint16_t width = 0;
  std::optional<std::vector<uint8_t>> data;
};

// Makes the image from the rows, whose data it releases, and a palette of {red, green, blue, 0}
// entries. False when the palette or the data does not fit; a layout that no image can have only
// leaves the bitmap without one.
bool BuildImagePalette(LegacyBitmap& bitmap, LegacyPixelRows& rows,
                       std::span<const uint8_t> palette);

// Gives a Bitmap or Image record that still lacks its image one from rows that need no palette,
// and settles whether the image is transparent. Leaves other records alone.
void FinishLegacyImage(LegacyRecord& record, const LegacyPixelRows& rows);

}  // namespace tvn

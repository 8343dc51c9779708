// The six metafile records that copy a bitmap.
#pragma once

#include <optional>
#include <vector>

#include "base/handles.h"
#include "import/metafile/metafile_records.h"
#include "render/images/dib_image.h"

namespace tvn {

// A bitmap in the format of the device that recorded it. All its rows are there.
struct StoredBitmap {
  UniqueBitmap Create() const;

  CSize size;
  uint8_t planes = 0;
  uint8_t bits_per_pixel = 0;
  std::span<const uint8_t> rows;
};

// A blit with neither kind of bitmap only applies its raster operation.
struct MetafileBlit {
  uint32_t rop = SRCCOPY;
  CPoint source;
  CSize source_size;
  CPoint destination;
  CSize destination_size;
  std::optional<StoredBitmap> bitmap;
  std::span<const uint8_t> dib;  // Packed. That of a META_SETDIBTODEV may hold only some rows.
};

// Nothing for another kind of record, and for one that lacks pixels that it promises.
std::optional<MetafileBlit> ParseBlit(const MetafileRecord& record);
// Of a META_CREATEPATTERNBRUSH.
std::optional<StoredBitmap> PatternBitmapOf(const MetafileRecord& record);
// Of a META_DIBCREATEPATTERNBRUSH.
bool HoldsPatternDib(const MetafileRecord& record);

// A bitmap that is not selected anywhere, as a packed DIB of 1 or 24 bits; empty on failure.
std::vector<uint8_t> PackedDibOf(HBITMAP bitmap);

// What a blit of a device bitmap leaves on white; that of a one-bit bitmap is transparent where it
// is white. More pixels than the bitmap has would only repeat them.
std::optional<CDibImage> RenderBitmapBlit(const MetafileBlit& blit);

}  // namespace tvn

// Showing any colour on a palette display, by dithering into the colour-cube palette.
#pragma once

#include <cstdint>
#include <vector>

#include "base/handles.h"
#include "base/win32.h"

namespace tvn {

// A palette of that many entries, black behind the cube and its greys; null if those do not fit.
UniquePalette CreateColorCubePalette(int32_t entries);

// The entry of that palette that a pixel shows for the colour.
uint8_t HalftoneIndex(COLORREF color, int32_t x, int32_t y);

// A brush with the bitmap, if any, that it was made from.
struct OwnedBrush {
  UniqueBitmap bitmap;
  UniqueBrush brush;
};

// Makes the dithered brushes of one device context, reusing the bitmaps of those that it deleted.
class HalftoneBrushes {
 public:
  // Solid where the palette has the colour. The colour-cube palette must be selected into `dc`.
  // The brush is null on failure.
  OwnedBrush CreateHalftoneBrush(HDC dc, COLORREF color);
  void DeleteHalftoneBrush(OwnedBrush brush);

  size_t spare_bitmap_count() const { return spare_bitmaps_.size(); }

 private:
  std::vector<UniqueBitmap> spare_bitmaps_;
};

}  // namespace tvn

/*
 * Turns value keys into GDI pens and brushes. A bitmap is copied into its key by content, so the
 * brush can later be built from the key alone, without the bitmap's handle. Halftone brushes are
 * both made and released through a separate pool.
 */
#include "render/devices/gdi_object_cache.h"

#include "raster/dib_layout.h"

namespace tvn {
namespace {

// The pattern of a BS_PATTERN key is the bitmap's description, and then its bits.
struct BitmapFormat {
  int32_t width;
  int32_t height;
  uint32_t planes;
  uint32_t bits_per_pixel;
};

OwnedBrush CreateBitmapBrush(const std::vector<uint8_t>& pattern) {
  OwnedBrush result;
  BitmapFormat format;
  // A key whose bitmap could not be read has an empty pattern, and so gets a null brush.
  if (pattern.size() <= sizeof format) return result;
  std::memcpy(&format, pattern.data(), sizeof format);
  result.bitmap.reset(::CreateBitmap(format.width, format.height, format.planes,
                                     format.bits_per_pixel, pattern.data() + sizeof format));
  if (result.bitmap) result.brush.reset(::CreatePatternBrush(result.bitmap.get()));
  return result;
}

// GDI ignores the hatch value of a solid brush, which leaves it free to mark halftones here.
bool IsHalftone(const GdiBrushKey& key) { return key.style == BS_SOLID && key.extra != 0; }

}  // namespace

GdiBrushKey GdiBrushKey::ForBitmap(HBITMAP bitmap) {
  GdiBrushKey key{.style = BS_PATTERN};
  BITMAP info;
  if (!::GetObjectA(bitmap, sizeof info, &info)) return key;
  // Rows are padded to 16 bits, as CreateBitmap expects them: an 8x8 monochrome bitmap has 2 bytes
  // a row, 16 in all, and a 32-byte pattern.
  const auto size = ImageBytes(uint64_t{info.bmPlanes} * info.bmWidthBytes, info.bmHeight);
  if (!size) return key;
  const BitmapFormat format{info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel};
  key.pattern.resize(sizeof format + *size);
  std::memcpy(key.pattern.data(), &format, sizeof format);
  ::GetBitmapBits(bitmap, static_cast<LONG>(*size), key.pattern.data() + sizeof format);
  return key;
}

UniquePen PenKind::Create(HDC, const Key& key) {
  // Width zero gives a line one pixel wide under any mapping.
  const LOGPEN pen{key.style, {0, 0}, key.color};
  return UniquePen(::CreatePenIndirect(&pen));
}

OwnedBrush BrushKind::Create(HDC dc, const Key& key) {
  if (IsHalftone(key)) return halftones.CreateHalftoneBrush(dc, key.color);
  if (key.style == BS_PATTERN) return CreateBitmapBrush(key.pattern);
  if (key.style == BS_DIBPATTERN) {
    return {nullptr, UniqueBrush(::CreateDIBPatternBrushPt(key.pattern.data(), DIB_RGB_COLORS))};
  }
  const LOGBRUSH brush{key.style, key.color, key.extra};
  return {nullptr, UniqueBrush(::CreateBrushIndirect(&brush))};
}

// Other brushes are freed when the by-value parameter is destroyed.
void BrushKind::Delete(const Key& key, OwnedBrush brush) {
  if (IsHalftone(key)) halftones.DeleteHalftoneBrush(std::move(brush));
}

}  // namespace tvn

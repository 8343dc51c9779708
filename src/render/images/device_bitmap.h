#pragma once

#include <cstdint>
#include <vector>

#include "base/handles.h"
#include "base/rect.h"
#include "render/color_record.h"

namespace tvn {

// A GDI bitmap, with the colours in which it is drawn when it is monochrome.
class CDeviceBitmap {
 public:
  CDeviceBitmap() = default;
  // Takes the bitmap over.
  explicit CDeviceBitmap(UniqueBitmap bitmap);
  // Refers to a bitmap that stays the caller's.
  explicit CDeviceBitmap(HBITMAP bitmap);
  // A copy owns a bitmap of its own.
  CDeviceBitmap(const CDeviceBitmap& other);
  CDeviceBitmap(CDeviceBitmap&& other) noexcept;
  CDeviceBitmap& operator=(CDeviceBitmap other) noexcept;

  HBITMAP handle() const { return handle_; }
  int32_t GetWidth() const { return format_.width; }
  int32_t GetHeight() const { return format_.height; }
  bool IsMonochrome() const { return format_.planes == 1 && format_.bits_per_pixel == 1; }

  bool IsEqual(const CDeviceBitmap& other) const;
  // As in GDI, the right and bottom edges are left out.
  void FillRect(const CRect& rect, const ColorRecord& color);

  ColorRecord fore_color;  // Of clear bits.
  ColorRecord back_color;  // Of set bits.
  uint8_t flags = 0;       // Only copied and compared.

 private:
  struct Format {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t planes = 0;
    uint32_t bits_per_pixel = 0;
    uint32_t row_size = 0;

    friend bool operator==(const Format&, const Format&) = default;
  };

  void Swap(CDeviceBitmap& other) noexcept;
  std::vector<uint8_t> ReadBits() const;

  Format format_;
  HBITMAP handle_ = nullptr;
  UniqueBitmap owned_;  // Null, or the same as `handle_`.
};

}  // namespace tvn

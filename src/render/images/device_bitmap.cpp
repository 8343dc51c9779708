#include "render/images/device_bitmap.h"

#include <utility>

namespace tvn {

CDeviceBitmap::CDeviceBitmap(UniqueBitmap bitmap) : CDeviceBitmap(bitmap.get()) {
  if (handle_) owned_ = std::move(bitmap);
}

CDeviceBitmap::CDeviceBitmap(HBITMAP bitmap) {
  BITMAP info;
  if (!::GetObjectA(bitmap, sizeof info, &info)) return;
  format_ = {info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel,
             static_cast<uint32_t>(info.bmWidthBytes)};
  handle_ = bitmap;
}

CDeviceBitmap::CDeviceBitmap(const CDeviceBitmap& other)
    : fore_color(other.fore_color),
      back_color(other.back_color),
      flags(other.flags),
      format_(other.format_) {
  if (!other.handle_) return;
  owned_.reset(::CreateBitmap(format_.width, format_.height, format_.planes, format_.bits_per_pixel,
                              other.ReadBits().data()));
  handle_ = owned_.get();
}

CDeviceBitmap::CDeviceBitmap(CDeviceBitmap&& other) noexcept { Swap(other); }

CDeviceBitmap& CDeviceBitmap::operator=(CDeviceBitmap other) noexcept {
  Swap(other);
  return *this;
}

void CDeviceBitmap::Swap(CDeviceBitmap& other) noexcept {
  std::swap(fore_color, other.fore_color);
  std::swap(back_color, other.back_color);
  std::swap(flags, other.flags);
  std::swap(format_, other.format_);
  std::swap(handle_, other.handle_);
  std::swap(owned_, other.owned_);
}

std::vector<uint8_t> CDeviceBitmap::ReadBits() const {
  if (!handle_) return {};
  std::vector<uint8_t> bits(size_t{format_.planes} * format_.height * format_.row_size);
  ::GetBitmapBits(handle_, Saturate(bits.size()), bits.data());
  return bits;
}

bool CDeviceBitmap::IsEqual(const CDeviceBitmap& other) const {
  return format_ == other.format_ && flags == other.flags && fore_color == other.fore_color &&
         back_color == other.back_color &&
         (handle_ == other.handle_ || ReadBits() == other.ReadBits());
}

void CDeviceBitmap::FillRect(const CRect& rect, const ColorRecord& color) {
  if (!handle_) return;
  const UniqueDc dc(::CreateCompatibleDC(nullptr));
  const UniqueBrush brush(::CreateSolidBrush(ColorRecordToColorRef(color)));
  const ScopedSelect selected(dc.get(), handle_);
  const RECT area{rect.left, rect.top, rect.right, rect.bottom};
  if (selected && brush) ::FillRect(dc.get(), &area, brush.get());
}

}  // namespace tvn

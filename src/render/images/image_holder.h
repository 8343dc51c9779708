#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "base/rect.h"
#include "render/color_record.h"
#include "render/images/device_bitmap.h"
#include "render/images/dib_image.h"
#include "render/images/frame_image.h"

namespace tvn {

class CDocArchive;

// Files hold these numbers.
enum class ImageKind : uint16_t {
  None = 0,
  DeviceBitmap = 1,
  Dib = 2,
  Frame = 3,
  // In files only: a holder turns them into one of the others as it reads them.
  Planar = 4,
  ExtendedPlanar = 5,
};

// An image of any kind, or none. It is a value; copies are cheap, except those of device bitmaps.
class CImageHolder {
 public:
  CImageHolder() = default;
  explicit CImageHolder(CDeviceBitmap image) : image_(std::move(image)) {}
  explicit CImageHolder(CDibImage image) : image_(std::move(image)) {}
  explicit CImageHolder(CFrameImage image) : image_(std::move(image)) {}

  void InitDib(CDibImage image) { image_ = std::move(image); }
  void InitFrame(CFrameImage image) { image_ = std::move(image); }
  void Assign(const CImageHolder& other) { *this = other; }
  void Clear() { image_ = std::monostate(); }

  ImageKind GetKind() const { return static_cast<ImageKind>(image_.index()); }
  // Each is null unless the image is of its kind.
  const CDeviceBitmap* GetDeviceBitmap() const { return std::get_if<CDeviceBitmap>(&image_); }
  const CDibImage* GetDib() const { return std::get_if<CDibImage>(&image_); }
  CDibImage* GetDib() { return std::get_if<CDibImage>(&image_); }
  const CFrameImage* GetFrame() const { return std::get_if<CFrameImage>(&image_); }

  int32_t GetWidth() const;
  int32_t GetHeight() const;
  // Whether the image has one bit per pixel.
  bool IsMonochrome() const;
  bool IsEqual(const CImageHolder& other) const;

  // Fills the pixels of the image that lie in the rectangle; row 0 is the top one.
  void FillRect(const CRect& rect, const ColorRecord& color);
  // None for a device bitmap.
  std::optional<CDibImage> ToDib() const;

  uint32_t GetRiffSize() const;
  // A failed read leaves the holder empty.
  bool ReadRiff(CDocArchive& in);
  bool ReadStream(CDocArchive& in);
  // Holders cannot be saved: writes nothing and fails.
  bool WriteRiff(CDocArchive&) const { return false; }

 private:
  // In the order of ImageKind.
  std::variant<std::monostate, CDeviceBitmap, CDibImage, CFrameImage> image_;
};

}  // namespace tvn

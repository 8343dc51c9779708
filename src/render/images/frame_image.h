#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/rect.h"
#include "raster/frame.h"
#include "render/color_record.h"
#include "render/images/dib_image.h"

namespace tvn {

class CDocArchive;

// An image held as a frame, or an empty one. Copies share the frame until one of them changes.
class CFrameImage {
 public:
  CFrameImage() = default;
  // These give an empty image when no such frame can be made. An indexed frame gets the fixed map.
  CFrameImage(FRMDATATYPE type, int32_t width, int32_t height, int32_t resolution);
  explicit CFrameImage(const CDibImage& image);

  void Attach(std::unique_ptr<Frame> frame) { frame_ = std::move(frame); }
  void CloseFrame() { frame_.reset(); }

  // Null for an empty image, whose measures are all 0.
  const Frame* frame() const { return frame_.get(); }
  int32_t GetWidth() const { return frame_ ? FrameXSize(*frame_) : 0; }
  int32_t GetHeight() const { return frame_ ? FrameYSize(*frame_) : 0; }
  // Pixels per inch.
  int32_t GetResolution() const { return frame_ ? FrameResolution(*frame_) : 0; }
  uint32_t GetBitsPerPixel() const;

  bool IsEqual(const CFrameImage& other) const;
  void FillRect(const CRect& rect, const ColorRecord& color);
  // The whole image, or the pixels of it that lie in `source`; none when there are none.
  std::optional<CDibImage> ToDib(const std::optional<CRect>& source = {}) const;

  uint32_t GetRiffSize() const;
  bool ReadRiff(CDocArchive& in);
  // Frames cannot be saved: writes nothing and fails.
  bool WriteRiff(CDocArchive&) const { return false; }
  bool ReadStream(CDocArchive& in);

 private:
  std::shared_ptr<Frame> frame_;
};

}  // namespace tvn

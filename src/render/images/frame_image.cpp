/*
 * Makes, compares, fills and converts images whose pixels live in a shared frame. Conversion in
 * both directions passes through a packed bitmap in memory. A fill first copies a frame that other
 * images hold too, so the change stays with one image.
 */
#include "render/images/frame_image.h"

#include <algorithm>

#include "geometry/rects.h"
#include "raster/frame_dib.h"

namespace tvn {

CFrameImage::CFrameImage(FRMDATATYPE type, int32_t width, int32_t height, int32_t resolution)
    : frame_(FrameOpen(type, width, height, resolution)) {
  if (frame_ && type == FRMDATATYPE::Indexed) {
    FrameSetColorMap(*frame_, FrameCreateFixedColorMap());
  }
}

CFrameImage::CFrameImage(const CDibImage& image) : frame_(DIBToFrame(image.ToPackedDib())) {}

// Three bytes per pixel give 24; a byte count of 0 is raised to 1 bit.
uint32_t CFrameImage::GetBitsPerPixel() const {
  return frame_ ? std::max<uint32_t>(BytesPerPixel(FrameDepth(*frame_)) * 8, 1) : 0;
}

bool CFrameImage::IsEqual(const CFrameImage& other) const {
  return frame_ == other.frame_ || (frame_ && other.frame_ && *frame_ == *other.frame_);
}

void CFrameImage::FillRect(const CRect& rect, const ColorRecord& color) {
  CRect area;
  if (!IntersectRects(area, rect, {0, 0, GetWidth() - 1, GetHeight() - 1})) return;
  if (frame_.use_count() > 1) frame_ = std::make_shared<Frame>(*frame_);
  const RgbColor rgb = ColorRecordToRgb(color);
  for (int32_t y = area.top; y <= area.bottom; ++y) {
    // Both edges are inclusive here: left 2 and right 5 cover four pixels, one more than their
    // difference.
    FrameSetRGB(*frame_, rgb, area.left, y, area.Width() + 1);
  }
}

std::optional<CDibImage> CFrameImage::ToDib(const std::optional<CRect>& source) const {
  return frame_ ? CDibImage::FromPackedDib(FrameToDIB(*frame_, source)) : std::nullopt;
}

}  // namespace tvn

// The image operations of CRenderContext.
#include <algorithm>

#include "render/devices/clip_device.h"
#include "render/images/image_holder.h"
#include "render/render_context.h"

namespace tvn {
namespace {

CRect ClampedToImage(const CRect& rect, const CImageHolder& image) {
  const auto clamp = [](int32_t value, int32_t size) {
    return std::clamp(value, 0, std::max(size, 1) - 1);
  };
  return {clamp(rect.left, image.GetWidth()), clamp(rect.top, image.GetHeight()),
          clamp(rect.right, image.GetWidth()), clamp(rect.bottom, image.GetHeight())};
}

// Notes the bounds, and answers with the device pixels to draw on, if anything is to be drawn.
std::optional<CRect> PlaceImage(CRenderContext& context, const CRect& destination) {
  if (context.HasFlag(DrawFlag::CollectBounds)) context.AccumulateBounds(destination);
  if (!context.HasFlag(DrawFlag::Output) || !context.device() || context.caps().IsPlotter() ||
      !context.caps().Has(DeviceCap::BitBlt)) {
    return std::nullopt;
  }
  return context.IsObjectSpace() ? context.ObjectToDeviceRect(destination) : destination;
}

}  // namespace

bool CRenderContext::DrawImage(const CRect& destination, uint32_t rop, const CImageHolder& image,
                               const std::optional<CRect>& source) {
  const std::optional<CRect> pixels = PlaceImage(*this, destination);
  if (!pixels) return true;
  const CRect part = ClampedToImage(source.value_or(kOpenRect), image);
  device_->state().render_context = this;
  device_->state().raster_op = raster_op_;
  device_->state().work_meter = &work_meter_;
  return Metered(0, [&] {
    return clip_device_ ? clip_device_->DrawImage(*pixels, rop, image, part, /*stretch=*/true)
                        : device_->StretchDib(*pixels, rop, image, part);
  });
}

bool CRenderContext::BlitContext(const CRect& destination, uint32_t rop,
                                 const CRenderContext* source, CPoint source_point) {
  const std::optional<CRect> pixels = PlaceImage(*this, destination);
  if (!pixels) return true;
  COutputDevice* const source_device = source ? source->device() : nullptr;
  const CPoint from = source ? source->ObjectToDevicePoint(source_point) : source_point;
  if (!clip_device_) return device_->BitBlt(*pixels, rop, source_device, from);
  return clip_device_->DrawImage(*pixels, rop, source_device, {from.x, from.y, from.x, from.y},
                                 /*stretch=*/false);
}

}  // namespace tvn

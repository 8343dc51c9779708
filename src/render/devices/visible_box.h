#pragma once

#include <cstdint>

#include "geometry/rects.h"
#include "render/devices/output_device.h"
#include "render/render_context.h"

namespace tvn {

inline constexpr CRect kSixteenBitPlane{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};

// Where work pixel by pixel or line by line can show. A device without a clip box, such as a
// metafile, still has coordinates of only 16 bits.
inline CRect VisibleBoxOf(COutputDevice& device) {
  CRect box;
  IntersectRects(box, kSixteenBitPlane, device.GetClipBox());
  return box;
}

// The same for a context, whose own clip rectangle stands in for a clip box that the device lacks;
// kEmptyRect without a device. It bounds the work of a pattern, whatever a file asks for.
inline CRect GetVisibleBox(const CRenderContext& context) {
  COutputDevice* const device = context.device();
  if (!device) return kEmptyRect;
  const CRect box = device->GetClipBox();
  CRect visible;
  IntersectRects(visible, box == kOpenRect ? context.GetDeviceClipRect() : box, kSixteenBitPlane);
  return visible;
}

}  // namespace tvn

#pragma once

#include <cstdint>
#include <limits>

#include "geometry/rects.h"
#include "render/devices/output_device.h"

namespace tvn {

// Where work pixel by pixel or line by line can show. A device without a clip box, such as a
// metafile, still has coordinates of only 16 bits.
inline CRect VisibleBoxOf(COutputDevice& device) {
  using Limits = std::numeric_limits<int16_t>;
  CRect box{Limits::min(), Limits::min(), Limits::max(), Limits::max()};
  IntersectRects(box, box, device.GetClipBox());
  return box;
}

}  // namespace tvn

// Conversion between frames and packed device-independent bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "raster/dib_layout.h"
#include "raster/frame.h"

namespace tvn {

// The frame, or the pixels of it that lie in `source`, as a packed bitmap of 1, 8 or 24 bits.
// Empty when there are no such pixels.
std::vector<uint8_t> FrameToDIB(const Frame& frame, const std::optional<CRect>& source = {});

// Bitmaps with a palette become indexed frames, all others RGB frames. Null when the bytes are not
// a whole bitmap.
std::unique_ptr<Frame> DIBToFrame(std::span<const uint8_t> packed_bitmap);

}  // namespace tvn

// Frames: raster images whose rows are stored top first and without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "raster/pixel.h"

namespace tvn {

// Files hold these numbers.
enum class FRMDATATYPE : uint32_t {
  LineArt = 0,
  Grey = 1,
  Indexed = 2,  // One byte per pixel, into a colour map.
  Rgb = 3,
  Cmyk = 4,
  Rgb555 = 5,
};

constexpr bool IsKnownFrameType(FRMDATATYPE type) { return type <= FRMDATATYPE::Rgb555; }
PixelKind PixelKindOf(FRMDATATYPE type);
// The bytes of a row of a frame.
uint64_t FrameRowSize(FRMDATATYPE type, uint32_t width);

// At most 256 entries; empty stands for no map.
using FrameColorMap = std::vector<RgbColor>;

// Made by FrameOpen, and used through the functions below.
struct Frame {
  FRMDATATYPE type = FRMDATATYPE::Rgb;
  int32_t width = 0;
  int32_t height = 0;
  int32_t resolution = 0;  // Pixels per inch; 0 when unknown.
  size_t byte_width = 0;
  FrameColorMap color_map;
  std::vector<uint8_t> pixels;

  friend bool operator==(const Frame&, const Frame&) = default;
};

// A frame of zero bytes; null when the type is unknown, or a side is not positive or too large.
std::unique_ptr<Frame> FrameOpen(FRMDATATYPE type, int32_t width, int32_t height,
                                 int32_t resolution);

inline int32_t FrameXSize(const Frame& frame) { return frame.width; }
inline int32_t FrameYSize(const Frame& frame) { return frame.height; }
inline FRMDATATYPE FrameType(const Frame& frame) { return frame.type; }
inline PixelKind FrameDepth(const Frame& frame) { return PixelKindOf(frame.type); }
inline size_t FrameByteWidth(const Frame& frame) { return frame.byte_width; }
inline int32_t FrameResolution(const Frame& frame) { return frame.resolution; }

// The stored bytes of a row; none for a row outside the frame.
std::span<const uint8_t> FramePointerRaw(const Frame& frame, int32_t row);
std::span<uint8_t> FramePointerRaw(Frame& frame, int32_t row);
// The rest of a row, from the byte that holds pixel (x, y); none for a pixel outside the frame.
std::span<const uint8_t> FramePointer(const Frame& frame, int32_t x, int32_t y);

// False when either frame lacks the row, or their rows differ in size.
bool FrameCopyLine(const Frame& source, Frame& destination, int32_t row);

inline const FrameColorMap& FrameGetColorMap(const Frame& frame) { return frame.color_map; }
void FrameSetColorMap(Frame& frame, std::span<const RgbColor> map);
// The colours of the cube palette.
FrameColorMap FrameCreateFixedColorMap();
// The colours of all 256 indices: black beyond the map's end, and a grey ramp without a map.
FrameColorMap CompleteColorMap(std::span<const RgbColor> map);

// Gives `count` pixels from (x, y) on, as far as the frame has them, the nearest colour it can
// hold.
void FrameSetRGB(Frame& frame, RgbColor color, int32_t x, int32_t y, int32_t count);

// The kind of the pixels that FrameSample gives: single bits become bytes of 0 and 255.
PixelKind FrameSampleKind(const Frame& frame);
// Fills `destination` from row y: its pixel i is the frame's pixel x + (i + 0.5) * step, or the
// row's last. False, with nothing written, when (x, y) is outside the frame.
bool FrameSample(const Frame& frame, int32_t x, int32_t y, std::span<uint8_t> destination,
                 double step);

}  // namespace tvn

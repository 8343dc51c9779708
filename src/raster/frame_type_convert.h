#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/frame.h"

namespace tvn {

// The format of a row of pixels.
struct FrameTypeInfo {
  FRMDATATYPE type = FRMDATATYPE::Rgb;
  FrameColorMap color_map;  // Of indexed pixels.
};

FrameTypeInfo FrameSetTypeInfo(FRMDATATYPE type, std::span<const RgbColor> color_map = {});

// Converts rows from one frame type to another. Each pixel gets the nearest colour, undithered.
class CFrameTypeConvert {
 public:
  // Indexed input without a colour map is grey. False for an unknown type, and for indexed output
  // without a map.
  bool Init(FrameTypeInfo input, FrameTypeInfo output);

  // False, with nothing written, without a successful Init or when a row is too short.
  bool ConvertData(std::span<const uint8_t> source, std::span<uint8_t> destination,
                   uint32_t width) const;

 private:
  FrameTypeInfo input_;
  FrameTypeInfo output_;
  bool ready_ = false;
};

}  // namespace tvn

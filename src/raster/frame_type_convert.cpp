/*
 * Converts a row of pixels from one frame type to another by way of one RgbColor per pixel. Init
 * stores both formats and decides whether they can be used; ConvertData leaves the converter
 * unchanged, so one successful Init serves row after row.
 */
#include "raster/frame_type_convert.h"

#include <utility>

namespace tvn {

FrameTypeInfo FrameSetTypeInfo(FRMDATATYPE type, std::span<const RgbColor> color_map) {
  return {type, FrameColorMap(color_map.begin(), color_map.end())};
}

bool CFrameTypeConvert::Init(FrameTypeInfo input, FrameTypeInfo output) {
  input_ = std::move(input);
  output_ = std::move(output);
  // ConvertData uses a source byte as an index without checking it, so the map must have an entry
  // for every byte value.
  if (input_.type == FRMDATATYPE::Indexed) input_.color_map = CompleteColorMap(input_.color_map);
  ready_ = IsKnownFrameType(input_.type) && IsKnownFrameType(output_.type) &&
           (output_.type != FRMDATATYPE::Indexed || !output_.color_map.empty());
  return ready_;
}

bool CFrameTypeConvert::ConvertData(std::span<const uint8_t> source, std::span<uint8_t> destination,
                                    uint32_t width) const {
  // ready_ is tested first, so FrameRowSize is asked only about known types.
  if (!ready_ || source.size() < FrameRowSize(input_.type, width) ||
      destination.size() < FrameRowSize(output_.type, width)) {
    return false;
  }
  const PixelKind from = PixelKindOf(input_.type);
  const PixelKind to = PixelKindOf(output_.type);
  for (uint32_t x = 0; x < width; ++x) {
    const RgbColor color = input_.type == FRMDATATYPE::Indexed ? input_.color_map[source[x]]
                                                               : LoadPixel(from, source.data(), x);
    if (output_.type == FRMDATATYPE::Indexed) {
      destination[x] = static_cast<uint8_t>(NearestPaletteIndex(color, output_.color_map));
    } else {
      StorePixel(to, destination.data(), x, color);
    }
  }
  return true;
}

}  // namespace tvn

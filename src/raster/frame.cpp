/*
 * Creates frames, hands out their rows, and writes and resamples their pixels. FrameOpen sets
 * byte_width and the pixel storage from the type and size, and other functions compute offsets
 * from those fields, so they must change together. Row access goes through FramePointerRaw, whose
 * empty span stands for a row outside the frame. PixelKindOf chooses the pixel layout; indexed
 * frames share that of grey ones, so an index travels as a grey level.
 */
#include "raster/frame.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/numeric.h"
#include "raster/color_cube.h"
#include "raster/dib_layout.h"

namespace tvn {
namespace {

// `last` is the last column of the row.
template <PixelKind kKind>
void SampleRow(const uint8_t* row, int32_t x, int32_t last, std::span<uint8_t> destination,
               double step) {
  constexpr size_t kBytes = std::max<size_t>(BytesPerPixel(kKind), 1);
  const int32_t count = Saturate(destination.size() / kBytes);
  uint8_t* out = destination.data();
  // At step 1, i + 0.5 truncates to i, so the columns are consecutive and one copy does, provided
  // none lies past the last column.
  if (kKind != PixelKind::Bit && step == 1 && count - 1 <= last - x) {
    std::copy_n(row + x * kBytes, count * kBytes, out);
    return;
  }
  for (int32_t i = 0; i < count; ++i, out += kBytes) {
    // Samples at the middle of each step: step 2 reads columns x + 1, x + 3 and so on, step 0.5
    // reads each column twice. The clamp needs x <= last, which FrameSample has checked.
    const int32_t column = x + std::clamp(TruncToInt((i + 0.5) * step), 0, last - x);
    if constexpr (kKind == PixelKind::Bit) {
      *out = LoadPixel(kKind, row, column).red;
    } else {
      std::memcpy(out, row + column * kBytes, kBytes);
    }
  }
}

}  // namespace

PixelKind PixelKindOf(FRMDATATYPE type) {
  switch (type) {
    case FRMDATATYPE::LineArt:
      return PixelKind::Bit;
    case FRMDATATYPE::Rgb555:
      return PixelKind::Rgb555;
    case FRMDATATYPE::Rgb:
      return PixelKind::Rgb;
    case FRMDATATYPE::Cmyk:
      return PixelKind::Cmyk;
    // Grey and indexed frames, but unknown numbers too; FrameOpen rejects those beforehand.
    default:
      return PixelKind::Grey;
  }
}

uint64_t FrameRowSize(FRMDATATYPE type, uint32_t width) {
  return RowBytes(PixelKindOf(type), width);
}

std::unique_ptr<Frame> FrameOpen(FRMDATATYPE type, int32_t width, int32_t height,
                                 int32_t resolution) {
  // Must come first: the width becomes unsigned in the next step, where a negative one would turn
  // huge.
  if (!IsKnownFrameType(type) || width <= 0 || height <= 0) return nullptr;
  const uint64_t row_size = FrameRowSize(type, width);
  const std::optional<size_t> bytes = ImageBytes(row_size, height);
  if (!bytes) return nullptr;
  return std::make_unique<Frame>(Frame{.type = type,
                                       .width = width,
                                       .height = height,
                                       .resolution = resolution,
                                       .byte_width = static_cast<size_t>(row_size),
                                       .pixels = std::vector<uint8_t>(*bytes)});
}

std::span<const uint8_t> FramePointerRaw(const Frame& frame, int32_t row) {
  if (row < 0 || row >= frame.height) return {};
  return std::span(frame.pixels).subspan(row * frame.byte_width, frame.byte_width);
}

std::span<uint8_t> FramePointerRaw(Frame& frame, int32_t row) {
  const std::span<const uint8_t> bytes = FramePointerRaw(std::as_const(frame), row);
  // The cast is allowed because the frame passed to this overload is not const.
  return {const_cast<uint8_t*>(bytes.data()), bytes.size()};
}

std::span<const uint8_t> FramePointer(const Frame& frame, int32_t x, int32_t y) {
  const std::span<const uint8_t> row = FramePointerRaw(frame, y);
  if (row.empty() || x < 0 || x >= frame.width) return {};
  const PixelKind kind = FrameDepth(frame);
  // With single bits the span starts at the byte that holds the pixel: x = 13 gives byte 1, and
  // the caller has to find the bit within it.
  return row.subspan(kind == PixelKind::Bit ? x / 8 : x * BytesPerPixel(kind));
}

bool FrameCopyLine(const Frame& source, Frame& destination, int32_t row) {
  const std::span<const uint8_t> from = FramePointerRaw(source, row);
  const std::span<uint8_t> to = FramePointerRaw(destination, row);
  // Only sizes are compared; types and colour maps are neither matched nor converted.
  if (from.empty() || from.size() != to.size()) return false;
  std::memmove(to.data(), from.data(), from.size());
  return true;
}

void FrameSetColorMap(Frame& frame, std::span<const RgbColor> map) {
  map = map.first(std::min(map.size(), kMaxPaletteSize));
  frame.color_map = FrameColorMap(map.begin(), map.end());
}

FrameColorMap FrameCreateFixedColorMap() {
  const auto colors = CubePaletteColors();
  return {colors.begin(), colors.end()};
}

FrameColorMap CompleteColorMap(std::span<const RgbColor> map) {
  FrameColorMap colors(map.begin(), map.end());
  // Tests the span given, not `colors`, which grows as the loop runs.
  for (int level = 0; map.empty() && level <= kChannelMax; ++level) {
    colors.push_back(GreyColor(static_cast<uint8_t>(level)));
  }
  colors.resize(kMaxPaletteSize);
  return colors;
}

void FrameSetRGB(Frame& frame, RgbColor color, int32_t x, int32_t y, int32_t count) {
  const std::span<uint8_t> row = FramePointerRaw(frame, y);
  if (row.empty()) return;
  if (frame.type == FRMDATATYPE::Indexed && !frame.color_map.empty()) {
    // An index is stored as the grey of its number is.
    color = GreyColor(static_cast<uint8_t>(NearestPaletteIndex(color, frame.color_map)));
  }
  const PixelKind kind = FrameDepth(frame);
  // Taken before x is clamped, so that pixels left of the frame use up their share: x = -3 with
  // count 5 sets pixels 0 and 1.
  const int32_t end = std::min(SaturatingAdd(x, count), frame.width);
  for (x = std::max(x, 0); x < end; ++x) StorePixel(kind, row.data(), x, color);
}

PixelKind FrameSampleKind(const Frame& frame) {
  return FrameDepth(frame) == PixelKind::Bit ? PixelKind::Grey : FrameDepth(frame);
}

bool FrameSample(const Frame& frame, int32_t x, int32_t y, std::span<uint8_t> destination,
                 double step) {
  if (FramePointer(frame, x, y).empty()) return false;
  // In the order of PixelKind.
  constexpr std::array kSamplers = {SampleRow<PixelKind::Bit>, SampleRow<PixelKind::Grey>,
                                    SampleRow<PixelKind::Rgb555>, SampleRow<PixelKind::Rgb>,
                                    SampleRow<PixelKind::Cmyk>};
  kSamplers[static_cast<size_t>(FrameDepth(frame))](FramePointerRaw(frame, y).data(), x,
                                                    frame.width - 1, destination, step);
  return true;
}

}  // namespace tvn

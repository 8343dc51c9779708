/*
 * Counts a frame's colours in two ways. CountFrameColours reads every pixel into a histogram of
 * coarse cells and a sorted list of exact colours, which it gives up when there are too many. Both
 * forms of CountDistinctColours feed rows to a DistinctPixels, which compares pixel values and
 * stops once they exceed what a palette can hold.
 */
#include "raster/frame_colors.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "base/numeric.h"
#include "raster/dib_layout.h"

namespace tvn {
namespace {

// Keeps a set of the pixel values met so far. The palette belongs to the caller and may be null
// when only the count matters.
class DistinctPixels {
 public:
  explicit DistinctPixels(std::vector<RgbColor>* palette) : palette_(palette) {
    if (palette_) palette_->clear();
  }

  size_t count() const { return values_.size(); }
  bool IsFull() const { return count() > kMaxPaletteSize; }

  void AddRow(PixelKind kind, const uint8_t* row, size_t width) {
    for (size_t x = 0; x < width && !IsFull(); ++x) {
      const RgbColor color = LoadPixel(kind, row, x);
      uint32_t value = ColorValue(color);
      // Different inks can give one colour.
      if (kind == PixelKind::Cmyk) std::memcpy(&value, row + x * sizeof value, sizeof value);
      // The 257th value makes the set full before the palette is extended, so it counts but is not
      // listed. The palette keeps the order of first appearance.
      if (values_.insert(value).second && palette_ && !IsFull()) palette_->push_back(color);
    }
  }

 private:
  std::vector<RgbColor>* palette_;
  std::set<uint32_t> values_;
};

void InsertSorted(std::vector<RgbColor>& colors, RgbColor color) {
  const auto place = std::ranges::lower_bound(colors, ColorValue(color), {}, ColorValue);
  if (place == colors.end() || *place != color) colors.insert(place, color);
}

}  // namespace

FrameColours CountFrameColours(const Frame& frame, size_t exact_limit,
                               const ProgressCallback& progress) {
  exact_limit = std::min(exact_limit, kMaxPaletteSize);
  const PixelKind kind = FrameDepth(frame);
  FrameColours colors;
  for (int32_t y = 0; y < frame.height; ++y) {
    if (progress) progress(y, frame.height);
    const uint8_t* row = FramePointerRaw(frame, y).data();
    for (int32_t x = 0; x < frame.width; ++x) {
      const RgbColor color = LoadPixel(kind, row, x);
      uint32_t& count = colors.histogram[PackRgb555(color)];
      if (count < UINT32_MAX) {
        // Both counters move together, so `pixels` stays the sum of the histogram even once a cell
        // is at its maximum.
        ++count;
        ++colors.pixels;
      }
      // The list may grow one past the limit as a mark of overflow: with a limit of 16, a 17th
      // colour stops the insertions and has the list emptied below.
      if (colors.exact.size() <= exact_limit) InsertSorted(colors.exact, color);
    }
  }
  if (colors.exact.size() > exact_limit) colors.exact.clear();
  return colors;
}

size_t CountDistinctColours(const Frame& frame, std::vector<RgbColor>* palette,
                            const ProgressCallback& progress) {
  DistinctPixels pixels(palette);
  for (int32_t y = 0; y < frame.height && !pixels.IsFull(); ++y) {
    if (progress && !progress(y, frame.height)) break;
    pixels.AddRow(FrameDepth(frame), FramePointerRaw(frame, y).data(), frame.width);
  }
  return pixels.count();
}

size_t CountDistinctColours(std::span<const uint8_t> rgb_row, std::vector<RgbColor>* palette) {
  DistinctPixels pixels(palette);
  pixels.AddRow(PixelKind::Rgb, rgb_row.data(), rgb_row.size() / BytesPerPixel(PixelKind::Rgb));
  return pixels.count();
}

}  // namespace tvn

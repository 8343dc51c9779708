/*
 * Cuts the space of 5-bit colours into boxes until there are as many as the palette may have
 * entries, then turns each box into one colour. The boxes start as one that spans the whole space,
 * and a cut splits a box without gap or overlap, so together they keep covering every cell. That
 * is why the finished cell table has an index for any colour, even one that the frame does not
 * contain.
 */
#include "raster/median_cut.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "raster/dib_layout.h"

namespace tvn {
namespace {

using Histogram = std::span<const uint32_t>;
// Five bits each of red, green and blue.
using CellPosition = std::array<int, 3>;

// Both bounds are inclusive, and `count` is the number of pixels whose colours fall inside them.
struct Box {
  uint64_t count = 0;
  CellPosition low{};
  CellPosition high{kMax5BitLevel, kMax5BitLevel, kMax5BitLevel};

  int Side(int axis) const { return high[axis] - low[axis] + 1; }
  int Volume() const { return Side(0) * Side(1) * Side(2); }
  // As a channel.
  uint8_t Center(int axis) const {
    // The sum of the bounds is twice the middle level, so it is scaled up before it is halved,
    // which keeps a half level: bounds 4 and 7 give 11 * 8 / 2 = 44.
    return static_cast<uint8_t>((low[axis] + high[axis]) << k5BitLevelShift >> 1);
  }

  // Calls `visit` with the number and the position of each cell.
  template <class Visit>
  void ForEachCell(Visit visit) const {
    for (int blue = low[2]; blue <= high[2]; ++blue) {
      for (int green = low[1]; green <= high[1]; ++green) {
        for (int red = low[0]; red <= high[0]; ++red) {
          visit(Pack5BitLevels(red, green, blue), CellPosition{red, green, blue});
        }
      }
    }
  }
};

// The fullest box of more than one cell, the larger one of two; null when there is none.
Box* BoxToCut(std::vector<Box>& boxes) {
  const auto weight = [](const Box& box) { return std::pair(box.count, box.Volume()); };
  Box* best = nullptr;
  for (Box& box : boxes) {
    // The strict comparison keeps the earlier box when both count and volume are equal.
    if (box.Volume() > 1 && (!best || weight(box) > weight(*best))) best = &box;
  }
  return best;
}

// The planes of a box, from the low end of an axis, that hold half its pixels; never all planes.
Box LowerHalf(const Box& box, int axis, Histogram histogram) {
  Box lower = box;
  // A box without pixels is halved by volume instead: levels 0 to 31 are cut after 15.
  if (box.count == 0) {
    lower.high[axis] = (box.low[axis] + box.high[axis]) / 2;
    return lower;
  }
  lower.count = 0;
  // The loop ends before the top plane, so the upper part keeps at least one. The side must
  // therefore be longer than one level.
  for (int level = box.low[axis]; level < box.high[axis]; ++level) {
    Box plane = box;
    plane.low[axis] = plane.high[axis] = lower.high[axis] = level;
    plane.ForEachCell([&](int cell, const CellPosition&) { lower.count += histogram[cell]; });
    // With 10 pixels in planes of 2, 4, 1 and 3, the scan stops after the second plane, as 6 is
    // the first sum to reach 5.
    if (lower.count >= box.count / 2) break;
  }
  return lower;
}

// Takes the lower part out of `box`: across its longest side, unless only another side parts its
// pixels.
Box Cut(Box& box, Histogram histogram) {
  std::array<int, 3> axes = {0, 1, 2};
  // Longest side first; equal sides go in the order red, green, blue.
  std::ranges::sort(axes, {}, [&](int axis) { return std::pair(-box.Side(axis), axis); });
  int cut_axis = axes[0];
  Box lower;
  for (int axis : axes) {
    // The sides are sorted, so those after a side of one level have one level too.
    if (box.Side(axis) == 1) break;
    cut_axis = axis;
    lower = LowerHalf(box, axis, histogram);
    // A lower part without pixels sends the loop on to the next side. If no side does better, the
    // last one tried is cut.
    if (lower.count != 0 || box.count == 0) break;
  }
  // `box` keeps the upper part, and the two counts still add up to the old one.
  box.low[cut_axis] = lower.high[cut_axis] + 1;
  box.count -= lower.count;
  return lower;
}

// Sorts by lightness, then saturation, then hue, all taken from the middle of the box and not from
// its mean colour.
uint32_t OrderKey(const Box& box) {
  const HslColor hsl = RGBtoHSL({box.Center(0), box.Center(1), box.Center(2)});
  return hsl.lightness << 16 | hsl.saturation << 8 | hsl.hue;
}

RgbColor MeanColor(const Box& box, Histogram histogram) {
  std::array<uint64_t, 3> sums{};
  box.ForEachCell([&](int cell, const CellPosition& position) {
    for (int axis : {0, 1, 2}) {
      sums[axis] += uint64_t{histogram[cell]} * LevelFrom5Bits(position[axis]);
    }
  });
  // The mean goes back to one of the box's own 5-bit levels. One pixel at level 2 and one at 31
  // count as 16 and 255; their mean of 135 becomes level 16, shown as 128. A box without pixels
  // uses its centre, which also avoids a division by zero.
  const auto channel = [&](int axis) {
    const int mean = box.count == 0 ? box.Center(axis) : static_cast<int>(sums[axis] / box.count);
    return LevelFrom5Bits(std::clamp(mean >> k5BitLevelShift, box.low[axis], box.high[axis]));
  };
  return {channel(0), channel(1), channel(2)};
}

std::vector<uint8_t> HalfErrorIndices(const OptimizedPalette& palette) {
  // A wanted 96 that is shown as 80 gives 96 + 16 / 2 = 104, so the alternate squares lean the
  // other way.
  const auto overshoot = [](int wanted, int shown) {
    return ClampChannel(wanted + (wanted - shown) / 2);
  };
  std::vector<uint8_t> indices(kColorCellCount);
  for (size_t cell = 0; cell < kColorCellCount; ++cell) {
    const RgbColor wanted = UnpackRgb555(static_cast<int>(cell));
    const RgbColor shown = palette.colors[palette.index_of_cell[cell]];
    indices[cell] = palette.index_of_cell[PackRgb555({overshoot(wanted.red, shown.red),
                                                      overshoot(wanted.green, shown.green),
                                                      overshoot(wanted.blue, shown.blue)})];
  }
  return indices;
}

}  // namespace

OptimizedPalette BuildOptimizedPalette(const Frame& frame, size_t count, MedianCutOptions options,
                                       const ProgressCallback& progress) {
  FrameColours colors =
      options.sample ? CountFrameColours(frame, options.exact ? count : 0) : FrameColours();
  // The index tables stay empty here, which is what IsExact looks at.
  if (!colors.exact.empty()) return {.colors = std::move(colors.exact)};

  count = std::clamp<size_t>(count, 1, kMaxPaletteSize);
  std::vector<Box> boxes = {Box{.count = colors.pixels}};
  while (boxes.size() < count) {
    // The cuts count as the first half of the work: for 256 colours the reports run from 1 to at
    // most 255 of 512.
    if (progress) progress(boxes.size(), 2 * count);
    Box* box = BoxToCut(boxes);
    if (!box) break;
    // Cut finishes with `*box` before push_back can move the boxes, after which the pointer may
    // dangle.
    boxes.push_back(Cut(*box, colors.histogram));
  }
  // A box's place becomes its palette index, so the order must be settled before the tables are
  // filled.
  std::ranges::stable_sort(boxes, {}, OrderKey);

  OptimizedPalette palette{.index_of_cell = std::vector<uint8_t>(kColorCellCount)};
  for (const Box& box : boxes) {
    const auto index = static_cast<uint8_t>(palette.colors.size());
    box.ForEachCell([&](int cell, const CellPosition&) { palette.index_of_cell[cell] = index; });
    palette.colors.push_back(MeanColor(box, colors.histogram));
  }
  palette.alternate_index_of_cell =
      options.half_error ? HalfErrorIndices(palette) : palette.index_of_cell;
  return palette;
}

}  // namespace tvn

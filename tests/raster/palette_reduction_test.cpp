/*
 * Paints small frames whose palettes can be worked out by hand and compares them with what colour
 * reduction returns. A PaletteReduction is first prepared from a whole frame, and rows are then
 * mapped through that same object. Other checks call the palette builder or the colour counter
 * directly and look at their colours, cell tables or counts.
 */
#include "raster/palette_reduction.h"

#include <gtest/gtest.h>

namespace tvn {
namespace {

template <class ColorOf>
std::unique_ptr<Frame> Painted(int width, int height, ColorOf color_of) {
  auto frame = FrameOpen(FRMDATATYPE::Rgb, width, height, 0);
  for (int i = 0; i < width * height; ++i) {
    FrameSetRGB(*frame, color_of(i % width, i / width), i % width, i / width, 1);
  }
  return frame;
}

std::unique_ptr<Frame> Sweep() {
  return Painted(64, 64, [](int x, int y) { return RgbColor{uint8_t(x * 4), uint8_t(y * 4), 96}; });
}

TEST(PaletteReduction, FewColoursAreKeptExactly) {
  // Red falls from 41 to 2, while the palette runs from dark to light, so pixel x must map to
  // entry 39 - x.
  const auto frame = Painted(40, 2, [](int x, int) { return RgbColor{uint8_t(41 - x), 3, 1}; });
  PaletteReduction reduction;
  const auto palette = PreparePaletteReduction(reduction, *frame, {.row_width = 40});
  ASSERT_EQ(palette.size(), 40u);
  uint8_t indices[40];
  MapRowToPalette(reduction, 0, 0, 40, frame->pixels.data(), indices, PixelKind::Rgb);
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(indices[x], 39 - x);
    EXPECT_EQ(palette[39 - x], (RgbColor{uint8_t(41 - x), 3, 1}));
  }
  EXPECT_EQ(CountDistinctColours(*frame), 40u);
  EXPECT_EQ(CountDistinctColours(*frame, nullptr, [](uint32_t, uint32_t) { return false; }), 0u);
  std::vector<RgbColor> first;
  // Sweep holds 4096 colours. A count of 257 stands for more than 256, and the list stops at 256
  // entries.
  EXPECT_EQ(CountDistinctColours(Sweep()->pixels, &first), 257u);
  EXPECT_EQ(first.size(), 256u);
}

TEST(PaletteReduction, BoxesTakeTheWeightedMeanAndAreOrderedByLightness) {
  // More pixels of one colour than sixteen bits can count.
  const auto uneven = Painted(400, 300, [](int x, int) { return GreyColor(x < 300 ? 240 : 80); });
  // Means are taken over five-bit levels: 240 is level 30 and 80 is level 10, weighted 90,000 to
  // 30,000, which gives level 25, or 200.
  EXPECT_EQ(BuildOptimizedPalette(*uneven, 0, {}).colors, std::vector{GreyColor(200)});
  EXPECT_EQ(BuildOptimizedPalette(*Sweep(), 1, {}).colors, (std::vector<RgbColor>{{120, 120, 96}}));

  const auto even = Painted(2, 1, [](int x, int) { return GreyColor(x ? 16 : 200); });
  EXPECT_EQ(BuildOptimizedPalette(*even, 2, {}).colors,
            (std::vector{GreyColor(16), GreyColor(200)}));
  // Unsampled, the colour space is halved along red.
  EXPECT_EQ(BuildOptimizedPalette(*even, 2, {.sample = false}).colors,
            (std::vector<RgbColor>{{56, 120, 120}, {184, 120, 120}}));
  EXPECT_EQ(BuildOptimizedPalette(*even, 1000, {}).colors.size(), 256u);
}

TEST(PaletteReduction, DitheringBringsAFlatAreaNearerThanItsPaletteColour) {
  const auto frame = Sweep();
  const auto flat = Painted(32, 1, [](int, int) { return RgbColor{112, 112, 96}; });
  const auto red_error = [&](ReductionOptions options) {
    options.max_colors = 16;
    options.row_width = 32;
    PaletteReduction reduction;
    const auto palette = PreparePaletteReduction(reduction, *frame, options);
    double sum = 0;
    for (int y = 0; y < 32; ++y) {
      uint8_t row[32 * 3];
      MapRowToPalette(reduction, 0, y, 32, flat->pixels.data(), row, PixelKind::Rgb);
      for (int x = 0; x < 32; ++x)
        sum += options.color_output ? row[x * 3] : palette.at(row[x]).red;
    }
    return std::abs(sum / (32 * 32) - 112);
  };
  // Sixteen boxes split red and green into four ranges. Red 112 is level 14, in the range 8 to 15,
  // whose mean 11.5 is cut to 11, or 88, which is 24 too low.
  EXPECT_EQ(red_error({}), 24);
  EXPECT_LT(red_error({.diffusion = true}), 2);
  EXPECT_LT(red_error({.color_output = true, .diffusion = true}), 2);

  const OptimizedPalette palette = BuildOptimizedPalette(*frame, 16, {.half_error = true});
  const int cell = PackRgb555({120, 88, 96});
  // Red 120 lies 32 above its box's mean of 88. Half that error added gives 136, which falls into
  // the next box, with mean 152.
  EXPECT_EQ(palette.colors[palette.index_of_cell[cell]].red, 88);
  EXPECT_EQ(palette.colors[palette.alternate_index_of_cell[cell]].red, 152);
}

}  // namespace
}  // namespace tvn

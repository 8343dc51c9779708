/*
 * Sends flat colours and small patterns through BitmapBands into an off-screen Canvas and reads
 * the pixels back. A ColorMatcher, chosen by device and mode, decides how colours are dithered or
 * corrected, and the bands pass rows through it to GDI. The order of calls is fixed: begin, put
 * one row for each line of the rectangle, then Finish, which sends what is left and reports
 * whether the output is complete.
 */
#include "raster/bitmap_bands.h"

#include <gtest/gtest.h>

#include "raster/palette_reduction.h"
#include "support/bytes.h"
#include "support/canvas.h"

namespace tvn {
namespace {

using test::Bytes;
using test::Canvas;

// Covers the whole canvas with one colour. The rectangle includes its right and bottom edges,
// hence the - 1, and the size of the pixel in bytes selects its kind: 1 for grey, 3 for RGB, 4 for
// CMYK.
void DrawFlat(Canvas& canvas, ColorMatcher& matcher, const Bytes& pixel, BandOptions options = {}) {
  const auto bands = BitmapBands::BeginBitmapBands(canvas.dc(), matcher,
                                                   {0, 0, canvas.width() - 1, canvas.height() - 1},
                                                   PixelKind(pixel.size()), std::move(options));
  // Leaves only this helper, not the test that called it.
  ASSERT_TRUE(bands);
  Bytes row;
  for (int x = 0; x < canvas.width(); ++x) row.Add(pixel);
  for (int y = 0; y < canvas.height(); ++y) bands->PutBitmapBandRow(row);
  EXPECT_TRUE(bands->Finish());
}

double MeanChannel(const Canvas& canvas, int channel) {
  double sum = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    // The shift binds tighter than the mask. A COLORREF keeps red in its lowest byte, so channel 0
    // is red, 1 is green and 2 is blue.
    for (int x = 0; x < canvas.width(); ++x) sum += canvas.At(x, y) >> 8 * channel & 0xff;
  }
  return sum / (canvas.width() * canvas.height());
}

TEST(ColorMatcher, SuitsTheDevice) {
  using enum MatcherKind;
  // The mode alone does not settle the choice. Asking for TrueColor works on the 16-colour device,
  // but the monochrome one still gets an ordered dither.
  const DeviceColors mono{2, 1}, vga{16, 4}, palette{20, 8}, true_color{-1, 32};
  EXPECT_EQ(ChooseMatcherKind(true_color, MatchingMode::Ordered), TrueColor);
  EXPECT_EQ(ChooseMatcherKind(palette, MatchingMode::Ordered), Cube);
  EXPECT_EQ(ChooseMatcherKind(vga, MatchingMode::Ordered), Vga);
  EXPECT_EQ(ChooseMatcherKind(vga, MatchingMode::TrueColor), TrueColor);
  EXPECT_EQ(ChooseMatcherKind(mono, MatchingMode::TrueColor), MonoOrdered);
  EXPECT_EQ(ChooseMatcherKind(mono, MatchingMode::ByDepth), Vga);
  EXPECT_EQ(ChooseMatcherKind(mono, MatchingMode::Diffusion), MonoDiffusion);
  EXPECT_EQ(ChooseMatcherKind(true_color, MatchingMode::Diffusion), ColorDiffusion);
}

TEST(ColorMatcher, GammaActsOnThePalettesOrElseOnThePixels) {
  // Unit gamma must leave each tone as it is, or uncorrected output would change.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(BuildToneTable(kUnitGamma)[i], i);
  EXPECT_EQ(BuildToneTable(-kUnitGamma)[255], 255);

  const auto cube =
      CreateColorMatcher(MatcherKind::Cube, {.correct_palettes = true, .select_palette = true});
  const auto plain = CreateColorMatcher(MatcherKind::TrueColor, {.correct_palettes = true});
  EXPECT_EQ(cube->ramp_palette.entries.size(), 236u);
  // The result tells whether palettes took up the correction. The plain matcher has none and
  // returns false, so its correction acts on the pixels instead.
  EXPECT_TRUE(SetColorCorrection(*cube, 2 * kUnitGamma, kUnitGamma, kUnitGamma));
  EXPECT_FALSE(SetColorCorrection(*plain, 2 * kUnitGamma, kUnitGamma, kUnitGamma));
  for (ColorMatcher* matcher : {cube.get(), plain.get()}) {
    // Both are the same grey, since a CMYK value of 127 without black gives 255 - 127 = 128. Red
    // at gamma 2 becomes 255 * sqrt(128 / 255), or about 181, while the unit gammas leave green
    // and blue at 128.
    for (const Bytes& grey : {Bytes{128, 128, 128}, Bytes{127, 127, 127, 0}}) {
      Canvas canvas(3, 3);
      DrawFlat(canvas, *matcher, grey, {.correct = true});
      EXPECT_EQ(canvas.Count(RGB(181, 128, 128)), 9);
    }
  }
  const HPALETTE ramp = cube->ramp_palette.handle.get();
  PALETTEENTRY entry{128, 128, 0, PC_RESERVED};
  // The ramp belongs to the other matcher, so this one refuses to animate it.
  EXPECT_FALSE(AnimateMatcherPalette(*plain, ramp, {&entry, 1}));
  EXPECT_TRUE(AnimateMatcherPalette(*cube, ramp, {&entry, 1}));
  // Overwrites the entry with what the palette now holds: the red of 128 was corrected to 181 on
  // its way in.
  GetPaletteEntries(ramp, 0, 1, &entry);
  EXPECT_EQ(entry.peRed, 181);
}

TEST(BitmapBands, DitheredFlatsAverageToTheirInput) {
  using enum MatcherKind;
  // Pairs each pixel with the colour expected on average. CMYK counts down from white, so {55,
  // 195, 235, 0} is {200, 60, 20}.
  const std::pair<Bytes, RgbColor> flats[] = {{{0}, {0, 0, 0}},
                                              {{90}, {90, 90, 90}},
                                              {{255}, {255, 255, 255}},
                                              {{200, 60, 20}, {200, 60, 20}},
                                              {{0, 100, 60}, {0, 100, 60}},
                                              {{55, 195, 235, 0}, {200, 60, 20}},
                                              {{0, 0, 0, 0}, {255, 255, 255}}};
  for (MatcherKind kind : {TrueColor, Cube, Vga, ColorDiffusion, MonoDiffusion, MonoOrdered}) {
    const auto matcher = CreateColorMatcher(kind, {.select_palette = true});
    // Taken by value, because the expected colour is replaced below for some matchers.
    for (auto [pixel, color] : flats) {
      SCOPED_TRACE(testing::Message() << int(kind) << testing::PrintToString(pixel));
      // Black and white dots can only average to a grey, so the lightness of the colour is
      // expected in all three channels.
      if (kind == MonoDiffusion || kind == MonoOrdered) color = GreyColor(RGBtoL(color));
      // Starts out blue, so that pixels left unpainted would shift the averages.
      Canvas canvas(32, 32, test::kBlue);
      // Splits 32 rows into bands of 10, 10, 10 and 2, so the dither has to carry on across the
      // seams.
      DrawFlat(canvas, *matcher, pixel, {.row_limit = 10});
      EXPECT_NEAR(MeanChannel(canvas, 0), color.red, 7);
      EXPECT_NEAR(MeanChannel(canvas, 1), color.green, 7);
      EXPECT_NEAR(MeanChannel(canvas, 2), color.blue, 7);
    }
  }
}

TEST(BitmapBands, EveryModePlacesTheRowsAndLeavesNothingBehind) {
  const auto matcher = CreateColorMatcher(MatcherKind::TrueColor, {.allow_row_filter = true});
  // Variants 0 to 2 go through the output modes; variant 3 returns to mode 0 but draws into a
  // bitmap instead of the canvas.
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    Canvas canvas(12, 12);
    const UniqueBitmap bitmap(CreateCompatibleBitmap(canvas.dc(), 12, 12));
    // Counted before the bands exist and compared after their scope has closed, so any GDI object
    // they left behind would show.
    const int objects = test::CountGdiObjects();
    {
      // Rows of 18 bytes, which must be padded to 20.
      const auto bands = BitmapBands::BeginBitmapBands(
          canvas.dc(), *matcher, {2, 3, 7, 9}, PixelKind::Grey,
          {.mode = BandOutputMode(variant % 3),
           .destination = variant == 3 ? bitmap.get() : nullptr,
           .row_limit = 3,
           .filter = [](auto row, auto out) { std::ranges::reverse_copy(row, out.begin()); }});
      // The odd value stands first in the row, and the filter reverses the row, so it must turn up
      // in the last column, x = 7. Seven rows with a limit of 3 also leave a last band of a single
      // row.
      for (int y = 0; y < 7; ++y) bands->PutBitmapBandRow(Bytes().U8(10 * y + 1).Repeat(5, 10 * y));
      EXPECT_TRUE(bands->Finish());
    }
    EXPECT_EQ(test::CountGdiObjects(), objects);
    if (variant == 3) {
      // The canvas must stay blank until the bitmap is copied over, which shows that the output
      // went to the bitmap alone.
      EXPECT_EQ(canvas.InkCount(), 0);
      const UniqueDc dc(CreateCompatibleDC(canvas.dc()));
      const ScopedSelect selected(dc.get(), bitmap.get());
      BitBlt(canvas.dc(), 2, 3, 6, 7, dc.get(), 2, 3, SRCCOPY);
    }
    EXPECT_EQ(canvas.InkBounds(), (CRect{2, 3, 7, 9}));
    for (int y = 0; y < 7; ++y) {
      EXPECT_EQ(canvas.At(2, 3 + y), 0x010101u * (10 * y));
      EXPECT_EQ(canvas.At(7, 3 + y), 0x010101u * (10 * y + 1));
    }
  }
}

// A band that cannot be sent is left out; the output reports that it is incomplete.
TEST(BitmapBands, ABandThatCannotBeSentFailsTheWholeOutput) {
  const auto matcher = CreateColorMatcher(MatcherKind::TrueColor, {});
  for (const bool lost : {false, true}) {
    SCOPED_TRACE(lost);
    const Canvas canvas(4, 6);
    const UniqueBitmap bitmap(CreateCompatibleBitmap(canvas.dc(), 4, 6));
    UniqueDc target(CreateCompatibleDC(canvas.dc()));
    const HGDIOBJ previous = SelectObject(target.get(), bitmap.get());
    const auto bands =
        BitmapBands::BeginBitmapBands(target.get(), *matcher, {0, 0, 3, 5}, PixelKind::Grey,
                                      {.mode = BandOutputMode::NewBitmap, .row_limit = 3});
    ASSERT_TRUE(bands);
    // Six rows make two bands of 3.
    for (int y = 0; y < 6; ++y) bands->PutBitmapBandRow(Bytes().Repeat(4, 200));
    // The second band goes out at the end, when the device context may be gone.
    if (lost) {
      // The bitmap is deselected first, since GDI does not delete a bitmap that is selected into a
      // device context.
      SelectObject(target.get(), previous);
      target.reset();
    }
    EXPECT_EQ(bands->Finish(), !lost);
    if (target) SelectObject(target.get(), previous);
  }
}

TEST(BitmapBands, SizesItsBandsAndRefusesWhatItCannotConvert) {
  Canvas canvas(1, 1);
  const auto cube = CreateColorMatcher(MatcherKind::Cube, {.select_palette = true});
  const auto plain = CreateColorMatcher(MatcherKind::TrueColor, {});
  const auto begin = [&](ColorMatcher& matcher, int width, PixelKind kind = PixelKind::Rgb) {
    // The rectangle is inclusive, so a width of 0 gives a right edge of -1 and nothing to draw.
    return BitmapBands::BeginBitmapBands(canvas.dc(), matcher, {0, 0, width - 1, 0}, kind);
  };
  const HGDIOBJ palette = GetCurrentObject(canvas.dc(), OBJ_PAL);
  EXPECT_EQ(begin(*cube, 100)->rows_per_band(), 654);
  // The bands above were a temporary and are already destroyed, so the palette they selected must
  // have been put back.
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PAL), palette);
  // A row of 10916 pixels takes 32748 bytes and still fits as a band of its own. One more pixel
  // makes 32751, padded to 32752, and is refused.
  EXPECT_EQ(begin(*plain, 10916)->rows_per_band(), 1);
  EXPECT_FALSE(begin(*plain, 10917));
  EXPECT_FALSE(begin(*plain, 0));
  EXPECT_FALSE(begin(*plain, 5, PixelKind::Rgb555));
}

TEST(BitmapBands, MapsThroughAnOptimisedPalette) {
  // The frame's two colours get indices 0 and 1, which the cube palette shows as black and blue.
  const auto frame = FrameOpen(FRMDATATYPE::Rgb, 2, 1, 0);
  FrameSetRGB(*frame, {9, 8, 7}, 0, 0, 1);
  PaletteReduction reduction;
  PreparePaletteReduction(reduction, *frame, {.row_width = 4});
  const auto matcher = CreateColorMatcher(MatcherKind::Cube, {.select_palette = true});
  // The matcher only points to the reduction, which therefore has to outlive the drawing.
  matcher->dither.optimized_palette = &reduction;
  Canvas canvas(4, 2);
  DrawFlat(canvas, *matcher, {9, 8, 7});
  // The drawn colour has index 1 and appears as the cube's blue on all 4 * 2 pixels.
  EXPECT_EQ(canvas.Count(RGB(0, 0, 64)), 8);
}

TEST(BitmapBands, ADitheredFillEqualsTheSameRowsSentOneByOne) {
  const auto matcher = CreateColorMatcher(MatcherKind::Vga, {.select_palette = true});
  Canvas rows(21, 37), fill(21, 37);
  // The dither origin must match that of the fill below, or the two patterns would be shifted
  // against each other.
  DrawFlat(rows, *matcher, {200, 90, 30}, {.dither_origin = {-3, 5}});
  EXPECT_TRUE(
      BitmapBands::FillRectDithered(fill.dc(), *matcher, {0, 0, 20, 36}, {-3, 5}, {200, 90, 30}));
  EXPECT_EQ(fill.Differences(rows), 0);
  // Most of the 21 * 37 = 777 pixels must carry ink; two blank canvases would be equal as well.
  EXPECT_GT(fill.InkCount(), 500);
}

}  // namespace
}  // namespace tvn

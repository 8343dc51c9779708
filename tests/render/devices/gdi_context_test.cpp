/*
 * Checks the cache of GDI objects kept for a device context, and the halftoning that stands in for
 * colours on a palette display. The context tests watch handles, object counts and painted pixels
 * to see what is reused, evicted and put back. The halftone tests compare HalftoneIndex with a
 * second implementation by tables, then follow the same dithering through a device's brushes and
 * pixels. Both rest on kBayer8, the 8 by 8 matrix of thresholds.
 */
#include "render/devices/gdi_context.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "raster/color_cube.h"
#include "render/attributes/solid_fill.h"
#include "render/devices/gdi_device.h"
#include "render/engine.h"
#include "support/canvas.h"

namespace tvn::test {
namespace {

TEST(GdiContext, IsSharedAndLeavesNothingBehind) {
  Canvas canvas(4, 4);
  // Counted after the canvas exists, so that its own objects do not matter below.
  const int objects = CountGdiObjects();
  GdiContextUse first = AcquireGdiContext(canvas.dc());
  GdiContextUse second = AcquireGdiContext(canvas.dc());
  EXPECT_EQ(first.get(), second.get());
  LOGFONTA font{};
  for (COLORREF color = 1; color < 100; ++color) {
    font.lfHeight = color;
    ASSERT_TRUE(first->SelectPen({PS_SOLID, color}) && first->SelectBrush({color}) &&
                first->SelectFont(font));
  }
  // Of the 99 pens, brushes and fonts selected, the caches keep 20, 20 and 10.
  EXPECT_EQ(CountGdiObjects(), objects + 20 + 20 + 10);
  first.reset();
  // The context lives until its last user lets go, and only then gives up its objects.
  EXPECT_EQ(FindGdiContext(canvas.dc()), second.get());
  second.reset();
  EXPECT_EQ(FindGdiContext(canvas.dc()), nullptr);
  EXPECT_EQ(CountGdiObjects(), objects);
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PEN), ::GetStockObject(BLACK_PEN));
}

TEST(GdiContext, EvictsThePenUsedLongestAgo) {
  Canvas canvas(4, 4);
  CGdiContext context(canvas.dc());
  const auto pen = [&](COLORREF color) {
    context.SelectPen({PS_SOLID, color});
    return ::GetCurrentObject(canvas.dc(), OBJ_PEN);
  };
  const HGDIOBJ first = pen(1);
  const HGDIOBJ second = pen(2);
  for (COLORREF color = 3; color <= 20; ++color) pen(color);
  // Twenty pens now fill the cache. Using the first again makes the second the oldest, so the 21st
  // colour evicts that one.
  EXPECT_EQ(pen(1), first);
  pen(21);
  // GetObjectType gives 0 for a handle that has been deleted.
  EXPECT_EQ(::GetObjectType(second), 0u);
  EXPECT_EQ(pen(1), first);

  // The mirror is trusted until it is reset.
  const HGDIOBJ foreign = ::GetStockObject(WHITE_PEN);
  ::SelectObject(canvas.dc(), foreign);
  // The context believes that its pen 1 is still selected, so it selects nothing and the foreign
  // pen stays.
  EXPECT_EQ(pen(1), foreign);
  context.ResetState();
  EXPECT_EQ(pen(1), first);
}

TEST(GdiContext, SolidColoursAlternateWithCachedBrushesAndAreUndone) {
  Canvas canvas(1, 1);
  const COLORREF own_color = ::GetDCBrushColor(canvas.dc());
  {
    CGdiContext context(canvas.dc());
    const auto painted = [&] {
      ::PatBlt(canvas.dc(), 0, 0, 1, 1, PATCOPY);
      return canvas.At(0, 0);
    };
    // The second round matters: the context must notice that the solid colour displaced the blue
    // brush, or it would skip selecting it and paint red.
    for (int round = 0; round < 2; ++round) {
      context.SelectBrush({kBlue});
      EXPECT_EQ(painted(), kBlue);
      context.SelectSolidBrush(kRed);
      EXPECT_EQ(painted(), kRed);
    }
  }
  EXPECT_EQ(::GetDCBrushColor(canvas.dc()), own_color);
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_BRUSH), ::GetStockObject(WHITE_BRUSH));
}

TEST(GdiContext, PatternBrushesFollowTheBitsAndSpareTheBitmap) {
  Canvas canvas(8, 8);
  std::array<uint16_t, 8> rows{};
  const UniqueBitmap bitmap(::CreateBitmap(8, 8, 1, 1, rows.data()));
  CGdiContext context(canvas.dc());
  const auto ink = [&] {
    context.SelectBrush(GdiBrushKey::ForBitmap(bitmap.get()));
    ::PatBlt(canvas.dc(), 0, 0, 8, 8, PATCOPY);
    return canvas.InkCount();
  };
  // Zero bits of a monochrome pattern paint in the text colour, black by default, so all 64 pixels
  // are ink.
  EXPECT_EQ(ink(), 64);
  rows[2] = 0xffff;
  ::SetBitmapBits(bitmap.get(), sizeof rows, rows.data());
  // The handle is the same but one row of 8 is now white. A brush cached by handle alone would
  // still give 64.
  EXPECT_EQ(ink(), 56);
  context.ReleaseObjects();
  EXPECT_EQ(::GetObjectType(bitmap.get()), DWORD{OBJ_BITMAP});
}

TEST(Halftone, IndexesTheCubePalette) {
  // The palette needs 6 * 6 * 6 = 216 cube colours and 20 further greys, so a limit of 235 yields
  // none.
  EXPECT_EQ(CreateColorCubePalette(235), nullptr);
  const UniquePalette palette = CreateColorCubePalette(236);
  const auto shown = [&](COLORREF color, int x, int y) {
    PALETTEENTRY entry{};
    ::GetPaletteEntries(palette.get(), HalftoneIndex(color, x, y), 1, &entry);
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
  };
  for (const COLORREF exact : {kRed, kWhite, RGB(32, 32, 32), RGB(64, 128, 255)}) {
    EXPECT_EQ(shown(exact, 5, -3), exact);
  }
  // The thresholds at these three are 8, 48 and 21.
  EXPECT_EQ(shown(RGB(20, 20, 20), 0, 2), RGB(32, 32, 32));
  // 24 lies halfway between the greys 16 and 32, a fraction of 32 in 64. That is not above 48, so
  // it stays at 16; at the next point it is above 21 and becomes 32.
  EXPECT_EQ(shown(RGB(24, 24, 24), 1, 0), RGB(16, 16, 16));
  EXPECT_EQ(shown(RGB(24, 24, 24), -1, -1), RGB(32, 32, 32));
  int brighter = 0;
  for (int i = 0; i < 64; ++i) {
    const COLORREF color = shown(RGB(32, 96, 255), i % 8, i / 8);
    brighter += color == RGB(64, 128, 255);
    EXPECT_TRUE(color == RGB(64, 128, 255) || color == RGB(0, 64, 255));
  }
  // Red and green both have a fraction of 31, so they step up together at thresholds 0 to 30,
  // which makes 31 pixels and only two colours.
  EXPECT_EQ(brighter, 31);
}

// The palette index by the tables of levels, bases and fractions, written out from their rule.
struct HalftoneTables {
  static constexpr std::array<int, 6> kCube{0, 64, 128, 160, 192, 255};
  static constexpr std::array<int, 26> kGreys{0,   16,  32,  48,  64,  80,  96,  112, 120,
                                              128, 136, 144, 152, 160, 168, 176, 184, 192,
                                              200, 208, 216, 224, 232, 240, 248, 255};
  // Greys that are also cube levels use the cube's entries, multiples of 43; the others use 216 to
  // 235.
  static constexpr std::array<int, 26> kGreyIndices{0,   216, 217, 218, 43,  219, 220, 221, 222,
                                                    86,  223, 224, 225, 129, 226, 227, 228, 172,
                                                    229, 230, 231, 232, 233, 234, 235, 215};
  static constexpr std::array<int, 8> kFirstDitherRow{0, 32, 8, 40, 2, 34, 10, 42};

  // {base, fraction} of a channel value among `levels`.
  template <size_t kCount>
  static std::pair<int, int> Place(const std::array<int, kCount>& levels, int v) {
    // Zero lies in none of the intervals below, which exclude their lower end. A value equal to a
    // level gets the fraction 64 of the interval under it, above every threshold, and so is shown
    // exactly.
    if (v == 0) return {0, 0};
    int k = 0;
    while (!(levels[k] < v && v <= levels[k + 1])) ++k;
    return {k, 64 * (v - levels[k]) / (levels[k + 1] - levels[k])};
  }

  static int Index(int r, int g, int b, int threshold) {
    // Equal channels take the finer scale of 26 greys instead of the cube's 6 levels.
    if (r == g && g == b) {
      const auto [base, fraction] = Place(kGreys, r);
      return kGreyIndices[base + (fraction > threshold)];
    }
    const auto level = [&](int v) {
      auto [base, fraction] = Place(kCube, v);
      if (v == 32 || v == 96) fraction = 31;  // So the stored table has it.
      return base + (fraction > threshold);
    };
    // For example, (64, 128, 255) has the levels 1, 2 and 5, so its index is (1 * 6 + 2) * 6 + 5 =
    // 53.
    return (level(r) * 6 + level(g)) * 6 + level(b);
  }
};

TEST(Halftone, IndexesFollowTheTablesAtEveryThreshold) {
  // Where the dither matrix has each of its 64 thresholds.
  std::array<CPoint, 64> at{};
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      at[kBayer8[x * 8 + y]] = {x - 16, y + 8};  // Negative and beyond 8 alike.
    }
  }
  // The points are found through kBayer8 itself, so a wrong matrix could go unnoticed without this
  // check against fixed numbers.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(kBayer8[i], HalftoneTables::kFirstDitherRow[i]);
  for (int threshold = 0; threshold < 64; ++threshold) {
    const CPoint point = at[threshold];
    for (int v = 0; v < 256; ++v) {
      for (const int other : {0, 40, 96, 255}) {
        // A grey, then v in the red, blue and green channel in turn, beside a fixed value in
        // another.
        for (const auto& [r, g, b] : {std::tuple{v, v, v}, std::tuple{v, other, 0},
                                      std::tuple{other, 0, v}, std::tuple{0, v, other}}) {
          ASSERT_EQ(HalftoneIndex(RGB(r, g, b), point.x, point.y),
                    HalftoneTables::Index(r, g, b, threshold))
              << r << ' ' << g << ' ' << b << " at " << threshold;
        }
      }
    }
  }
}

TEST(Halftone, APaletteDisplayGetsDitheredBrushesAndPixels) {
  const UniquePalette palette = CreateColorCubePalette(236);
  const ScopedValue display(GetEngineScreen().palette, palette.get());
  Canvas canvas(8, 8);
  const HGDIOBJ own_palette = ::GetCurrentObject(canvas.dc(), OBJ_PAL);
  {
    CGdiDevice device(canvas.dc());
    const auto paint = [&](const ColorRecord& color) {
      const CSolidFill fill(color);
      device.state().fill = &fill;
      device.FillRect({0, 0, 7, 7});
    };
    // Enough colours that bitmaps are used again.
    for (uint8_t red = 1; red < 30; ++red) paint(ColorRecord::Rgb(red, 0, 0));
    paint(ColorRecord::Rgb(100, 100, 100));
    // 100 is a quarter of the way from 96 to 112, a fraction of 16, so the 16 thresholds below it
    // give the lighter grey.
    EXPECT_EQ(canvas.Count(RGB(96, 96, 96)), 48);
    EXPECT_EQ(canvas.Count(RGB(112, 112, 112)), 16);
    // The brush's bitmap is stored bottom row first, each row a column of the dither matrix.
    for (int x = 0; x < 8; ++x) {
      for (int y = 0; y < 8; ++y) {
        const bool lighter = kBayer8[(7 - x) * 8 + (7 - y)] < 16;
        EXPECT_EQ(canvas.At(x, y), lighter ? RGB(112, 112, 112) : RGB(96, 96, 96)) << x << y;
      }
    }
    paint(ColorRecord::Rgb(64, 128, 255));
    EXPECT_EQ(canvas.Count(RGB(64, 128, 255)), 64);
    for (int i = 0; i < 64; ++i) device.SetPixel({i % 8, i / 8}, ColorRecord::Rgb(16, 0, 0));
    // Single pixels are dithered by their own position: 16 of 64 is again a quarter, here between
    // black and the red level 64.
    EXPECT_EQ(canvas.Count(RGB(64, 0, 0)), 16);
    EXPECT_EQ(canvas.Count(kBlack), 48);
  }
  // The device has put back the palette that it found.
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PAL), own_palette);

  HalftoneBrushes brushes;
  std::vector<OwnedBrush> made;
  // All six brushes exist at once, so none can reuse another's bitmap; of the six given back, five
  // are kept.
  for (int i = 1; i <= 6; ++i) made.push_back(brushes.CreateHalftoneBrush(canvas.dc(), i));
  for (OwnedBrush& brush : made) brushes.DeleteHalftoneBrush(std::move(brush));
  EXPECT_EQ(brushes.spare_bitmap_count(), 5u);
}

}  // namespace
}  // namespace tvn::test

// A drawing that a host repaints a patch at a time, as it repaints a window, shows what it shows
// when drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "api/host.h"
#include "support/host_view.h"

namespace tvn::test {
namespace {

// Fitted into 800 by 600: 40 / 9 pixels a millimetre, so that a nib of 10 mm is 44 pixels wide on
// the device, and the dashes that the device lays out are a little shorter than the page's.
constexpr CRect kPage{0, 0, Mm(180), Mm(135)};
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

int Pixels(double millimetres) {
  return static_cast<int>(std::lround(millimetres * Mm(1) * kCanvasWidth / kPage.right));
}

struct DashedLine {
  const char* name;
  std::vector<CPoint> points;
  WidePen pen;
};

const DashedLine kDashedLines[] = {
    // Style 7 is two bits on and two off: flat dashes and gaps of two nibs. The page holds four
    // whole periods; the device's shorter ones leave room for a fifth dash at the end.
    {"straight",
     {{Mm(10), Mm(60)}, {Mm(170), Mm(60)}},
     {.fill = SolidFill{kBlack}, .nib = {Mm(10), Mm(10)}, .cap = WidePen::kFlat, .dash = 7}},
    // Each corner turns a little more than a miter allows, and the device cuts a dash a pixel or
    // two before one of them.
    {"sharp corners",
     {{Mm(107), Mm(85)}, {Mm(46), Mm(74)}, {Mm(126), Mm(74)}, {Mm(106), Mm(20)}},
     {.fill = SolidFill{kBlack},
      .nib = {Mm(2.3), Mm(2.3)},
      .join = WidePen::kMiter,
      .cap = WidePen::kFlat,
      .dash = 8}},
};

Drawing DrawingOf(const DashedLine& line) {
  return OnePage({Shape(OpenPath(line.points)).Stroked(line.pen),
                  Box(kPage).Stroked(NoPen{}).Filled(NoFill{})});
}

// The columns of each run of ink along a row, each from its first to one past its last.
std::vector<std::pair<int, int>> InkRuns(const Canvas& canvas, int y) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < canvas.width(); ++x) {
    if (canvas.At(x, y) == kWhite) continue;
    if (runs.empty() || runs.back().second != x) runs.emplace_back(x, x);
    runs.back().second = x + 1;
  }
  return runs;
}

TEST(Repaint, DashedWidePensShowTheSameDashesInEveryGridOfPatches) {
  for (const DashedLine& line : kDashedLines) {
    SCOPED_TRACE(line.name);
    const OpenDrawing drawing(DrawingOf(line));
    Canvas whole(kCanvasWidth, kCanvasHeight);
    ASSERT_TRUE(DrawView(drawing, whole));
    EXPECT_GT(whole.InkCount(), 0);
    // The uneven grids cut the page at fractions of pixels, and at many places along the line.
    for (const int grid : {4, 6, 7, 11, 16}) {
      Canvas patched(kCanvasWidth, kCanvasHeight);
      EXPECT_TRUE(DrawViewInPatches(drawing, patched, {}, grid, grid));
      EXPECT_EQ(patched.Differences(whole), 0) << grid << " by " << grid;
    }
  }
}

// The dashes are walked on the device, with a nib of the device's pixels.
TEST(Repaint, AStraightDashedWidePenEndsInTheDashThatTheDeviceLaysOut) {
  const OpenDrawing drawing(DrawingOf(kDashedLines[0]));
  Canvas whole(kCanvasWidth, kCanvasHeight);
  ASSERT_TRUE(DrawView(drawing, whole));

  const int begin = Pixels(10), end = Pixels(170), nib = Pixels(10), middle = Pixels(60);
  const int dash = 2 * nib;  // two bits, each as long as the nib is wide
  std::vector<std::pair<int, int>> expected;
  for (int x = begin; x < end; x += 2 * dash) expected.emplace_back(x, std::min(x + dash, end));
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(expected.back().second - expected.back().first, 8);
  EXPECT_EQ(InkRuns(whole, middle), expected);
  EXPECT_EQ(whole.InkBounds(), (CRect{begin, middle - nib / 2, end - 1, middle + nib / 2 - 1}));
}

// A miter beside a short first segment, with square caps.
TEST(Repaint, AMitredWideLineIsTheSameInEveryGridOfPatches) {
  const DashedLine line{"mitred",
                        {{Mm(86), Mm(63)}, {Mm(87), Mm(66)}, {Mm(59), Mm(34)}, {Mm(56), Mm(72)}},
                        {.fill = SolidFill{kBlack},
                         .nib = {Mm(10.3), Mm(10.3)},
                         .join = WidePen::kMiter,
                         .cap = WidePen::kSquare}};
  const OpenDrawing drawing(DrawingOf(line));
  Canvas whole(kCanvasWidth, kCanvasHeight);
  ASSERT_TRUE(DrawView(drawing, whole));
  EXPECT_GT(whole.InkCount(), 0);
  for (const int grid : {4, 7, 11, 16}) {
    Canvas patched(kCanvasWidth, kCanvasHeight);
    EXPECT_TRUE(DrawViewInPatches(drawing, patched, {}, grid, grid));
    EXPECT_EQ(patched.Differences(whole), 0) << grid << " by " << grid;
  }
}

// Only what decides whether a patch may leave the line out reaches beyond the page's dashes: its
// measured rectangle holds the four dashes that the page lays out, not the device's fifth.
TEST(Repaint, ADashedWidePenIsMeasuredByThePagesDashes) {
  const DashedLine& line = kDashedLines[0];
  const OpenDrawing drawing(
      OnePage({Shape(OpenPath(line.points)).Stroked(line.pen).Named("line")}));
  RECT rect;
  ASSERT_TRUE(GetSymbolRectLogical(drawing, drawing.Find("line"), &rect));
  const CRect expected{Mm(10), Mm(55), Mm(150), Mm(65)};
  EXPECT_NEAR(rect.left, expected.left, 1);
  EXPECT_NEAR(rect.top, expected.top, 1);
  EXPECT_NEAR(rect.right, expected.right, 1);
  EXPECT_NEAR(rect.bottom, expected.bottom, 1);
}

}  // namespace
}  // namespace tvn::test

/*
 * Checks where CTileFill puts its tiles, how it colours them, and how much work it spends. The
 * TileDrawing tests fill an area on a recording device and read back the first point of each
 * wedge, so that one list of corners shows position, painting order, flips and turns together. The
 * TilePixels tests draw on canvases, and several compare pixels: a whole picture with its
 * quarters, or a drawing under an allowance with an unlimited one. In nearly all of them the fill
 * reaches the context as a scoped attribute, and DrawRectangle then lays out the tiles.
 */
#include <gtest/gtest.h>

#include <random>

#include "geometry/distance.h"
#include "model/paint/tile_fill.h"
#include "motifs.h"
#include "render/context_guards.h"
#include "support/canvas.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

using enum TileLayout;
using Points = std::vector<CPoint>;

// The wedge lies at (1000, 2000) and not at the origin, so corners near 0 show that a tile's own
// position does not count. Recolouring and the background are off, which leaves the wedge in its
// own red with nothing behind it.
CTileFill WedgeFill(const TileArrangement& arrangement, CSize size = {100, 50}) {
  CTileFill fill;
  fill.SetTileSymbol(WedgeMotif({1000, 2000, 1000 + size.cx, 2000 + size.cy}).GetPtr());
  fill.SetRecolorMode({});
  fill.SetOpaqueBackground(false);
  fill.arrangement() = arrangement;
  return fill;
}

// The guard holds the fill just for this call, so calls on one context do not affect each other.
// The result is false when the drawing was stopped.
bool Fill(CRenderContext& context, const CFillAttr& fill, const CRect& area) {
  const ScopedAttributes attributes(context, fill);
  return context.DrawRectangle(area);
}

class TileDrawing : public testing::Test {
 protected:
  TileDrawing() { device_.accepts_clips = true; }

  // The square corner of each wedge, in painting order.
  Points Corners(const CFillAttr& fill, const CRect& area = {0, 0, 190, 90}) {
    // The default area of 190 by 90 is a little less than two tiles each way, so plain rows need
    // two by two tiles to cover it.
    device_.calls.clear();
    EXPECT_TRUE(Fill(context_, fill, area));
    return DrawnCorners();
  }
  Points Corners(const TileArrangement& arrangement) { return Corners(WedgeFill(arrangement)); }
  Points DrawnCorners() const {
    Points corners;
    for (const DeviceCall& call : device_.CallsOf(DeviceOp::FillPolygons)) {
      // Boxes are left out, as the background is one. The first point of a wedge is its square
      // corner, which changes sides when the tile is flipped, while the bounds would stay the
      // same.
      if (!call.shapes[0].IsBoxKind()) corners.push_back(call.shapes[0].points[0]);
    }
    return corners;
  }

  CRenderContext context_;
  RecordingDevice& device_ = RecordingDevice::AttachTo(context_);
};

// A single tile of 100 by 50 is centred: (190 - 100) / 2 = 45 and (90 - 50) / 2 = 20. Its offsets
// are percentages of the area, so 50 and -10 add 95 and -9. In rows and columns they go by the
// tile, as gaps and shifts do: a gap of 20 puts the next tile at 120, a shift of 50 starts the
// second row at -50, and an offset of 130 counts as 30.
TEST_F(TileDrawing, CellsFollowTheArrangement) {
  using enum TileMirrorPattern;
  constexpr auto kAcross = TileFlip::Horizontal;
  // A flipped tile has its corner on the far side of its cell, so in the second row of the
  // checkerboard the flipped tile and the plain one beside it both give (100, 50). Turned by 900,
  // a tile has its corner at the bottom left, and in rows the tiles then follow each other at 50.
  // A cell without width or height paints nothing, and the fill still succeeds.
  const std::pair<TileArrangement, Points> cases[] = {
      {{}, {{45, 20}}},
      {{.offset_x = 50, .offset_y = -10}, {{140, 11}}},
      {{.scale_x = 200, .angle = 900}, {{70, 145}}},
      {{.mirror_pattern = Checkerboard, .flip = TileFlip::Vertical}, {{45, 70}}},
      {{.layout = Rows}, {{0, 0}, {100, 0}, {0, 50}, {100, 50}}},
      {{.layout = TileLayout{7}}, {{0, 0}, {100, 0}, {0, 50}, {100, 50}}},
      {{.layout = Columns}, {{0, 0}, {0, 50}, {100, 0}, {100, 50}}},
      {{.layout = Rows, .scale_y = 200, .gap_x = 20}, {{0, 0}, {120, 0}}},
      {{.layout = Rows, .shift = 50}, {{0, 0}, {100, 0}, {-50, 50}, {50, 50}, {150, 50}}},
      {{.layout = Columns, .shift = 40}, {{0, 0}, {0, 50}, {100, -30}, {100, 20}, {100, 70}}},
      {{.layout = Rows, .scale_y = 200, .offset_x = 30}, {{-70, 0}, {30, 0}, {130, 0}}},
      {{.layout = Rows, .scale_y = 200, .offset_x = -30}, {{-30, 0}, {70, 0}, {170, 0}}},
      // Beyond 100, no strip stays bare.
      {{.layout = Rows, .scale_y = 200, .offset_x = 130}, {{-70, 0}, {30, 0}, {130, 0}}},
      {{.layout = Rows, .shift = 130}, {{0, 0}, {100, 0}, {-70, 50}, {30, 50}, {130, 50}}},
      {{.layout = Rows, .mirror_pattern = All, .flip = kAcross},
       {{100, 0}, {200, 0}, {100, 50}, {200, 50}}},
      {{.layout = Rows, .mirror_pattern = Checkerboard, .flip = kAcross},
       {{0, 0}, {200, 0}, {100, 50}, {100, 50}}},
      {{.layout = Columns, .mirror_pattern = EveryOtherLine, .flip = kAcross},
       {{0, 0}, {0, 50}, {200, 0}, {200, 50}}},
      {{.layout = Rows, .angle = 900}, {{0, 100}, {50, 100}, {100, 100}, {150, 100}}},
      {{.layout = Rows, .angle = 900, .rotation = TileRotation{2}},
       {{-25, 25}, {25, 25}, {75, 25}, {125, 25}}},
      {{.layout = Rows, .angle = 900, .rotation = TileRotation::WholeGrid},
       {{0, 90}, {50, 90}, {100, 90}, {150, 90}}},
      {{.layout = Rows, .scale_x = 0}, {}},
      {{.layout = Columns, .gap_y = -100}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Corners(c.first), c.second) << "case " << &c - cases;
}

TEST_F(TileDrawing, TilesScaleWithTheObjectOnlyWhenTheyFollowIt) {
  const ScopedTransform doubled(context_, CAffineMatrix(2, 0, 0, 2, 0, 0));
  // When it follows the object, the finished layout is doubled: 2 x 45 and 2 x 20. Otherwise the
  // tile stays 100 by 50 and is centred in the doubled area: (380 - 100) / 2 = 140 and (180 - 50)
  // / 2 = 65.
  EXPECT_EQ(Corners({.follows_object = true}), (Points{{90, 40}}));
  EXPECT_EQ(Corners({.follows_object = false}), (Points{{140, 65}}));
  // The object's transform must be in place again after both kinds of fill.
  EXPECT_EQ(context_.transforms().size(), 1u);
}

TEST_F(TileDrawing, TilesGoThroughAWarpWhichMayBringAnyOfThemIntoView) {
  CTransform moving;
  // The envelope moves its box of 256 by 128 to the right by 5000, where the view is. Cells judged
  // by their places before the warp, near 0, would be dropped as out of view.
  moving.envelopes.Add({.control_points = {{5000, 0}, {5256, 0}, {5000, 128}, {5256, 128}},
                        .across = 1,
                        .down = 1,
                        .width = 256,
                        .height = 128});
  const ScopedTransform warp(context_, moving);
  device_.clip_box = {5000, 0, 5300, 100};
  const Points moved{{5000, 0}, {5100, 0}, {5000, 50}, {5100, 50}};
  EXPECT_EQ(Corners({.layout = Rows}), moved);
  EXPECT_EQ(Corners({.follows_object = false, .layout = Rows}), moved);
}

TEST_F(TileDrawing, RecolouringStaysWithItsFillAndLeavesTheSymbolAlone) {
  const auto color = [&](const CFillAttr& fill) {
    Corners(fill);
    return device_.CallsOf(DeviceOp::FillPolygons).back().fill->GetForeColor();
  };
  // The copies start out with the same tile symbol. The colours are read only after all three
  // fills are set up, so a recolouring that reached the shared symbol would show in plain.
  const CTileFill plain = WedgeFill({});
  CTileFill blue = plain;
  blue.SetRecolorMode(TileRecolor::Fill);
  blue.SetForeColor(EngineColorBlue);
  CTileFill green = blue;
  green.SetTileColor(EngineColorGreen);
  EXPECT_EQ(color(blue), EngineColorBlue);
  EXPECT_EQ(color(green), EngineColorGreen);
  EXPECT_EQ(color(plain), EngineColorRed);
  // Switching the mode off does not bring the red back: the tile of this fill keeps the colour it
  // was given.
  blue.SetRecolorMode({});
  EXPECT_EQ(color(blue), EngineColorBlue);
}

TEST_F(TileDrawing, AFillWithNothingToRepeatPaintsItsBackground) {
  CTileFill fill;
  fill.arrangement().layout = Rows;
  fill.SetBackColor(EngineColorBlue);
  // A missing tile and an empty group are treated alike: clip, background, reset, and no wedge.
  for (const auto& tile : {CRefPtr<CGroupSymbol>(), MakeRef<CGroupSymbol>()}) {
    fill.SetTileSymbol(tile.GetPtr());
    Corners(fill);
    using enum DeviceOp;
    ASSERT_EQ(device_.Ops(), (std::vector{SetClipPath, FillPolygons, ResetClip}));
    EXPECT_EQ(device_.calls[1].fill->GetForeColor(), EngineColorBlue);
  }
  // A tile without size gets cells of 352 and stands in their middle, at 176 and 176 + 352 = 528.
  // The next column would begin at 704 and the next row at 352, both outside the area.
  EXPECT_EQ(Corners(WedgeFill({.layout = Rows}, {0, 0}), {0, 0, 600, 200}),
            (Points{{176, 176}, {528, 176}}));
}

TEST_F(TileDrawing, StoppingEndsTheLayoutAndRestoresTheContext) {
  // This hook says stop, and yet all four tiles are drawn, because the fill does not go by it.
  // What ends the layout is the context's own hook, set below.
  const ScopedService hook(DrawStatusHook, [] { return false; });
  EXPECT_EQ(Corners({.layout = Rows}).size(), 4u);

  const ScopedContinueHook stop(context_, [](CRenderContext&) { return false; });
  device_.calls.clear();
  EXPECT_FALSE(
      Fill(context_, WedgeFill({.follows_object = false, .layout = Rows}), {0, 0, 500, 500}));
  // One tile is painted before the stop takes effect. Ending early must still leave the clip, the
  // transforms and the object space as they were.
  EXPECT_EQ(DrawnCorners().size(), 1u);
  EXPECT_EQ(context_.clip_depth(), 0u);
  EXPECT_TRUE(context_.transforms().empty() && context_.IsObjectSpace());
  EXPECT_TRUE(GetService(DrawStatusHook));
}

TEST_F(TileDrawing, OnlyTheCellsInViewAreVisited) {
  // With 1000 pixels to a unit, the view shows less than one unit, from (450, 320) on. That lies
  // in the cell that starts at (400, 300), which is drawn at 400000 - 450000 and 300000 - 320000.
  // None of the area's other cells may be drawn.
  device_.clip_box = {0, 0, 799, 599};
  context_.SetViewMatrix({1000, 0, 0, 1000, -450'000, -320'000});
  EXPECT_EQ(Corners(WedgeFill({.layout = Rows}), {0, 0, 800, 600}), (Points{{-50'000, -20'000}}));
}

TEST_F(TileDrawing, AThinAreaKeepsTheSizeOfTheTilesOfATurnedGrid) {
  const TileArrangement turned{.layout = Rows, .angle = 450, .rotation = TileRotation::WholeGrid};
  const Points corners = Corners(WedgeFill(turned, {4, 4}), {0, 0, 200, 2});
  // Two corners are needed for the comparison. Neighbours lie 4 apart, and the limit of 5 leaves a
  // unit for rounding.
  ASSERT_GT(corners.size(), 1u);
  EXPECT_LE(GetDistance(corners[0], corners[1]), 5);
}

TEST_F(TileDrawing, ASwatchShowsOneTileOrTwoByTwo) {
  const auto swatch = [&](TileLayout layout, CSize tile) {
    device_.calls.clear();
    EXPECT_TRUE(WedgeFill({.layout = layout}, tile)
                    .DrawSwatch(context_, {0, 0, 40, 40}, &EngineInvisiblePen()));
    // Whatever view the swatch is drawn through has to be gone again afterwards.
    EXPECT_TRUE(context_.view_matrix().IsIdentity());
    return device_.CallsOf(DeviceOp::FillPolygons).at(0).shapes.Bounds();
  };
  // A single tile of 2 to 1 becomes 40 by 20, centred in the height. In rows the first of two by
  // two gets half the width, 20 by 10. A tile ten times as wide as high takes the full width even
  // in rows, 40 by 4.
  EXPECT_EQ(swatch(Single, {1000, 500}), (CRect{0, 10, 40, 30}));
  EXPECT_EQ(swatch(Rows, {1000, 500}), (CRect{0, 0, 20, 10}));
  EXPECT_EQ(swatch(Rows, {1000, 100}), (CRect{0, 0, 40, 4}));
}

TEST(TilePixels, FourQuartersMakeTheWholePicture) {
  // The fixed seed gives the same sequence on each run, and values in braces are evaluated from
  // left to right, so a failing round number leads back to the same arrangement.
  std::mt19937 random(1);
  const auto pick = [&](int low, int high) {
    // Where low is negative, the sum is unsigned and wraps round. The cast to 16 bits brings it
    // back into the range.
    return static_cast<int16_t>(low + random() % (high - low + 1));
  };
  for (int round = 0; round < 30; ++round) {
    const CTileFill fill = WedgeFill(
        {true, TileLayout{pick(0, 1)}, static_cast<uint16_t>(pick(50, 200)), 100, pick(-50, 30),
         pick(-50, 30), pick(-150, 250), pick(-150, 250), pick(-150, 250), pick(0, 3599),
         TileRotation{pick(0, 2)}, TileMirrorPattern{pick(0, 3)}, TileFlip::Horizontal},
        {333, 170});
    const auto draw = [&](Canvas& canvas, const CRect& part) {
      const auto context = CRenderContext::CreateForDC(canvas.dc());
      // The clip is set before the shrinking transform, so the part is given in pixels, while the
      // area from 100 to 1900 comes out as 5 to 95.
      const ScopedClip clip(*context, part);
      const ScopedTransform shrunk(*context, CAffineMatrix(0.05, 0, 0, 0.05, 0, 0));
      EXPECT_TRUE(Fill(*context, fill, {100, 100, 1900, 1900}));
    };
    Canvas whole(100, 100), parts(100, 100);
    draw(whole, {0, 0, 100, 100});
    // The quarters are four separate drawings on one canvas. Tiles placed by the clip and not by
    // the area would fail to meet at the seams.
    for (const int x : {0, 50}) {
      for (const int y : {0, 50}) draw(parts, {x, y, x + 50, y + 50});
    }
    // Two blank pictures would agree as well, so there has to be some ink.
    EXPECT_GT(whole.InkCount(), 100) << round;
    EXPECT_TRUE(whole.InkBounds().left >= 5 && whole.InkBounds().bottom <= 95) << round;
    EXPECT_EQ(whole.Differences(parts), 0) << round;
  }
}

TEST(TilePixels, TinyTilesAreEnlargedAndStillCoverTheArea) {
  Canvas canvas(40, 40);
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  // The area comes out 40 pixels wide, but holds 20 million tiles in each direction, every one far
  // smaller than a pixel.
  context->SetViewMatrix({1e-6, 0, 0, 1e-6, 0, 0});
  EXPECT_TRUE(Fill(*context, WedgeFill({.layout = Rows}, {2, 2}), {0, 0, 40'000'000, 40'000'000}));
  EXPECT_GT(canvas.InkBounds().Width(), 35);
  EXPECT_GT(canvas.InkBounds().Height(), 35);
  // About as many tiles as pixels are left, where drawing them all would spend the allowance.
  EXPECT_LT(context->work_meter().spent(), context->work_meter().capacity() / 100);
}

// Fifty squares in each cell of 8 pixels, over a view of 800 by 600: GDI draws such a shape in
// well under a second, and ten of them in a few, so the allowance leaves every tile as it is.
TEST(TilePixels, ElaborateTilesOverAWholeViewAreDrawnAsWithoutAnAllowance) {
  CSymbolList squares;
  for (int i = 0; i < 50; ++i) {
    squares.AddTail(FilledPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, CSolidFill(EngineColorRed)));
  }
  // Each shape moves its squares by a pixel across and every fourth shape by one down, so that no
  // two shapes put their squares in the same places.
  const auto fill_with_offset = [&](int16_t shape) {
    CTileFill fill = WedgeFill({.layout = Rows,
                                .gap_x = 100,
                                .gap_y = 100,
                                .offset_x = 25 * shape,
                                .offset_y = 25 * (shape / 4)});
    // The squares replace the wedge. Their 4 by 4 box and gaps of 100 percent make the cell of 8,
    // and an offset of 25 percent is one unit.
    fill.SetTileSymbol(MakeRef<CGroupSymbol>(squares).GetPtr());
    return fill;
  };
  for (const int shapes : {1, 10}) {
    Canvas metered(800, 600), unlimited(800, 600);
    for (Canvas* canvas : {&metered, &unlimited}) {
      // One context serves all the shapes of a round, so they draw on the same allowance. A
      // default WorkMeter lifts the limit.
      const auto context = CRenderContext::CreateForDC(canvas->dc());
      if (canvas == &unlimited) context->work_meter() = WorkMeter();
      for (int16_t shape = 0; shape < shapes; ++shape) {
        EXPECT_TRUE(Fill(*context, fill_with_offset(shape), {0, 0, 800, 600}));
      }
    }
    // The squares cover 16 of the 64 pixels in a cell, about 120000 in all, so a picture that is
    // mostly bare cannot pass.
    EXPECT_GT(metered.InkCount(), 800 * 600 / 5) << shapes;
    EXPECT_EQ(metered.Differences(unlimited), 0) << shapes;
  }
}

// A tile is drawn at its size while what remains of the allowance pays for all of its cells in
// view, nearly all of it: nothing is held back for what comes after.
TEST(TilePixels, ATileIsDrawnAtItsSizeWhileTheAllowancePaysForItsCellsInView) {
  CSymbolList squares;
  for (int i = 0; i < 50; ++i) {
    squares.AddTail(FilledPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, CSolidFill(EngineColorRed)));
  }
  CTileFill fill = WedgeFill({.layout = Rows, .gap_x = 100, .gap_y = 100});
  fill.SetTileSymbol(MakeRef<CGroupSymbol>(squares).GetPtr());
  // Its 101 x 76 cells, of 50 squares each, at about three shapes' work a square.
  constexpr uint64_t kEstimate = 101 * 76 * 50 * 3 * WorkMeter::kStepsPerShape;
  Canvas metered(800, 600), unlimited(800, 600);
  for (Canvas* canvas : {&metered, &unlimited}) {
    const auto context = CRenderContext::CreateForDC(canvas->dc());
    // A tenth above the estimate is enough, with little to spare. Multiplying before dividing
    // keeps the integer result from being cut early.
    context->work_meter() = canvas == &unlimited ? WorkMeter() : WorkMeter(kEstimate * 11 / 10);
    EXPECT_TRUE(Fill(*context, fill, {0, 0, 800, 600}));
  }
  EXPECT_GT(metered.InkCount(), 800 * 600 / 5);
  EXPECT_EQ(metered.Differences(unlimited), 0);
}

TEST(TilePixels, ElaborateTilesOfAFewPixelsAreDrawnAsWithoutAnAllowance) {
  CSymbolList wedges;
  // Ten wedges lie on top of one another in each cell of 4 by 4, about 30 x 43 cells in all. The
  // polygon is taken out of its group, so the tile holds the shapes directly.
  for (int i = 0; i < 10; ++i) wedges.AddTail(WedgeMotif({0, 0, 4, 4})->children().front());
  CTileFill fill = WedgeFill({.layout = Rows});
  fill.SetTileSymbol(MakeRef<CGroupSymbol>(wedges).GetPtr());
  Canvas metered(120, 170), unlimited(120, 170);
  for (Canvas* canvas : {&metered, &unlimited}) {
    const auto context = CRenderContext::CreateForDC(canvas->dc());
    if (canvas == &unlimited) context->work_meter() = WorkMeter();
    EXPECT_TRUE(Fill(*context, fill, {0, 0, 120, 170}));
  }
  EXPECT_GT(metered.InkCount(), 1000);
  EXPECT_EQ(metered.Differences(unlimited), 0);
}

TEST(TilePixels, TilesOfTilesShareOneAllowance) {
  // A gap of -90 percent leaves a step of 2 between tiles of 20, so an area of 20 by 20 takes at
  // least 10 x 10 tiles. With two squares in each, that is 200 copies or more for each level.
  CTileFill fill = WedgeFill({.layout = Rows, .gap_x = -90, .gap_y = -90}, {20, 20});
  for (int level = 0; level < 30; ++level) {
    const auto square = FilledPolygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, fill);
    fill.SetTileSymbol(MakeRef<CGroupSymbol>(CSymbolList{square, square}).GetPtr());
  }
  // Each level would multiply the copies of the one below; with an allowance of its own, each
  // would also multiply what is spent beyond the drawing's allowance.
  constexpr uint64_t kAllowance = 3'000'000;
  Canvas canvas(20, 20);
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  context->work_meter() = WorkMeter(kAllowance);
  EXPECT_TRUE(Fill(*context, fill, {0, 0, 20, 20}));
  // The margin is what a single shape with four points brings in. It does not grow with the 30
  // levels.
  EXPECT_LE(context->work_meter().spent(),
            kAllowance + WorkMeter::kIncomePerShape + 4 * WorkMeter::kIncomePerPoint);
  EXPECT_EQ(context->clip_depth(), 0u);
}

}  // namespace
}  // namespace tvn::test

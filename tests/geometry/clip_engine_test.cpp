/*
 * Runs the clip engine through a subclass that records every piece it puts out, then holds the
 * record against expected pieces or a pixel-by-pixel model. A test pushes or combines regions,
 * clips an area, outline, line or image, and reads the recorded arrays. These arrays grow over the
 * life of an engine, so one comparison at the end can cover several calls and their order. Random
 * tests use fixed seeds, so a failing round can be repeated from its printed number.
 */
#include "geometry/clip/clip_engine.h"

#include <gtest/gtest.h>

#include "geometry/rects.h"
#include "pixel_model.h"

namespace tvn {
namespace {

using namespace test;
using Rects = std::vector<CRect>;

// Stands in for an output device. The engine calls the private overrides, which store their
// arguments and answer with `accepts`, so a test can make output fail by clearing that flag.
class Engine : public CClipEngine {
 public:
  explicit Engine(ClipTarget target = ClipTarget::Display, bool vertical_scans = false)
      : CClipEngine(target, vertical_scans) {}

  // The right and bottom edges belong to the region: clipping a larger image to {0, 0, 20, 20}
  // gives the piece {0, 0, 20, 20}, whose edges are all included.
  void ClipTo(const CRect& rect) { PushClip({CornersOf(rect)}, false); }

  // Polylines count with both their ends; they must run straight or diagonally.
  PixelCounts Pixels() const {
    PixelCounts pixels;
    for (const CRect& piece : pieces) pixels.Add(piece);
    for (const PointArray& line : lines) {
      // The first point is counted here because the stepping below counts a pixel only after
      // moving to it. The loop's first target is this same point and adds nothing, so {0, 0} to
      // {3, 3} counts four pixels, and an inner corner counts once.
      CPoint at = line.front();
      pixels.Add({at.x, at.y, at.x, at.y});
      for (const CPoint to : line) {
        while (at != to) {
          // Each step moves at most one pixel on both axes. A line of another slope would be
          // walked diagonally first and straight after, which are not the pixels of the real line.
          at = at + CPoint{std::clamp(to.x - at.x, -1, 1), std::clamp(to.y - at.y, -1, 1)};
          pixels.Add({at.x, at.y, at.x, at.y});
        }
      }
    }
    return pixels;
  }

  Rects pieces;  // all four edges included
  PointArray offsets;
  PolygonList lines;
  PolygonList outlines;
  bool accepts = true;

 private:
  // Closed outlines are kept apart because Pixels() counts only pieces and open lines.
  bool OutputPolygon(PointSpan points, bool closed) override {
    (closed ? outlines : lines).emplace_back(points.begin(), points.end());
    return accepts;
  }
  bool OutputImage(const CRect& piece, CPoint offset) override {
    offsets.push_back(offset);
    return OutputRun(piece);
  }
  bool OutputStretchedImage(const CRect& piece) override { return OutputRun(piece); }
  bool OutputRectangle(const CRect& rect) override {
    // Rectangles arrive with right and bottom edges excluded, while `pieces` includes them: {0, 0,
    // 4, 7} is stored as {0, 0, 3, 6}.
    return OutputRun({rect.left, rect.top, rect.right - 1, rect.bottom - 1});
  }
  bool OutputRun(const CRect& piece) override {
    pieces.push_back(piece);
    return accepts;
  }
};

TEST(ClipEngine, EveryPixelInObjectAndRegionIsOutputOnce) {
  constexpr int kSize = 24;
  constexpr ClipOutputKind kKinds[] = {ClipOutputKind::Rectangles, ClipOutputKind::Runs,
                                       ClipOutputKind::Lines};
  std::mt19937 random(1);
  // Sixty is the least common multiple of 5, 3 and 4, so each operator meets each output kind once
  // under each setting of the two low bits. Round 7, for instance, takes the exclusive or, as
  // runs, by columns.
  for (int round = 0; round < 60; ++round) {
    const PolygonList a = RandomPolygons(random, kSize);
    const PolygonList b = RandomPolygons(random, kSize);
    const PolygonList object = RandomPolygons(random, kSize);
    const bool winding = random() & 1;
    const int op = round % 5;

    Engine engine(ClipTarget::Other);
    // The two operands take opposite fill rules, so each round combines a winding region with an
    // alternating one.
    const auto first = engine.AddPolygons(a, winding);
    engine.SetRoot(
        engine.CombineNodes(first, engine.AddPolygons(b, !winding), ClipOperator(op + 1)));
    CClipArea area(object, winding);
    const ClipResult result =
        engine.Run(area, {kKinds[round % 3], round & 1 ? ScanAxis::Columns : ScanAxis::Rows,
                          (round & 4) != 0, (round & 2) != 0});

    PixelCounts expected;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool in_a = IsCovered(a, winding, x, y);
        const bool in_b = IsCovered(b, !winding, x, y);
        // The order must match the operators numbered from 1: and, or, exclusive or, first without
        // second, first alone.
        const bool in_region[] = {in_a && in_b, in_a || in_b, in_a != in_b, in_a && !in_b, in_a};
        if (in_region[op] && IsCovered(object, winding, x, y)) expected.Add({x, y, x, y});
      }
    }
    // Counts are compared, not mere coverage, so a pixel put out twice fails just as a missing one
    // does.
    ASSERT_EQ(engine.Pixels(), expected) << round;
    EXPECT_EQ(result, expected.size() > 0 ? ClipResult::Drawn : ClipResult::NothingDrawn);
    // Probing the same area after the run must agree with what was drawn.
    EXPECT_EQ(engine.Probe(area), expected.size() > 0);
  }
}

TEST(ClipEngine, NestedClipsIntersectAndPopsFreeThem) {
  Engine engine;
  engine.ClipTo({0, 0, 20, 20});
  // The many pushes and pops would pile up nodes if a pop left any behind; afterwards only the
  // outer clip's node may remain.
  for (int i = 0; i < 20000; ++i) {
    engine.ClipTo({10, 10, 30, 30});
    if (i == 0) engine.ClipImage({-5, -5, 50, 50}, false);
    engine.PopClip();
  }
  EXPECT_EQ(engine.node_count(), 1u);
  // A clip without polygons hides everything, so the next image adds no piece. The two pops then
  // bring back the outer clip and at last the unclipped image.
  engine.PushClip({}, false);
  engine.ClipImage({-5, -5, 50, 50}, false);
  for (int depth = 2; depth > 0; --depth) {
    engine.PopClip();
    engine.ClipImage({-5, -5, 50, 50}, false);
  }
  EXPECT_EQ(engine.pieces, (Rects{{10, 10, 20, 20}, {0, 0, 20, 20}, {-5, -5, 50, 50}}));
  // An offset is the distance from the image's corner to the piece's corner: 10 - (-5) = 15 under
  // both clips, 5 under the outer one, 0 without a clip.
  EXPECT_EQ(engine.offsets, (PointArray{{15, 15}, {5, 5}, {0, 0}}));
}

TEST(ClipEngine, LargeObjectsAreWholeAndCostOnlyWhatIsVisible) {
  PointArray tall;
  for (int y = 0; y < 6000; ++y) tall.push_back({0, y});
  // The shape has 6002 corners but must come out as one rectangle.
  tall.insert(tall.end(), {{3, 5999}, {3, 0}});
  Engine engine;
  engine.ClipArea({tall}, false, ClipOutputKind::Rectangles);
  EXPECT_EQ(engine.pieces, (Rects{{0, 0, 3, 5999}}));

  Engine zoomed;
  // The triangle spans the whole coordinate range and covers the points with y >= x. In the
  // visible box that leaves x = 0 in row 0 and x = 0 to 1 in row 1.
  zoomed.PushClip({{{kInt32Min, kInt32Min}, {kInt32Max, kInt32Max}, {kInt32Min, kInt32Max}}}, true);
  zoomed.SetVisibleBox({0, 0, 9, 1});
  zoomed.ClipArea({CornersOf(kOpenRect)}, false, ClipOutputKind::Rectangles);
  EXPECT_EQ(zoomed.pieces, (Rects{{0, 0, 0, 0}, {0, 1, 1, 1}}));
  zoomed.ClipPolyline(PointArray{{kInt32Min, 1}, {kInt32Max, 1}}, true);
  // On this target a cut line ends one pixel past the last visible one, so the pixels 0 and 1 give
  // an end at x = 2.
  EXPECT_EQ(zoomed.lines, (PolygonList{{{0, 1}, {2, 1}}}));
}

TEST(ClipEngine, AreasCanGoOutAsOutlines) {
  for (const bool vertical : {false, true}) {
    Engine engine(ClipTarget::Display, vertical);
    engine.ClipTo({0, 0, 9, 19});
    ASSERT_EQ(engine.AreaOutputKind(true, true), ClipOutputKind::SpanOutlines);
    engine.ClipArea({CornersOf({5, 5, 15, 50})}, false, ClipOutputKind::SpanOutlines);
    // The visible pixels are 5 to 9 across and 5 to 19 down. An outline runs along their outer
    // edges, so its far sides lie at 10 and 20.
    const PointArray by_rows{{5, 5}, {5, 20}, {10, 20}, {10, 5}};
    EXPECT_EQ(engine.outlines, PolygonList{vertical ? CornersOf({5, 5, 10, 20}) : by_rows});
  }
  EXPECT_EQ(Engine(ClipTarget::Other).AreaOutputKind(true, true), ClipOutputKind::Rectangles);
  EXPECT_EQ(Engine(ClipTarget::Plotter).AreaOutputKind(true, true), ClipOutputKind::Lines);
  EXPECT_EQ(Engine(ClipTarget::Plotter).AreaOutputKind(false, true), ClipOutputKind::Rectangles);
}

TEST(ClipEngine, OutlinesAreChainedAsTheTargetNeeds) {
  const PolygonList outline{{{2, 2}, {30, 2}, {30, 8}, {5, 9}, {5, 7}}};
  const auto clip = [&](ClipTarget target) {
    Engine engine(target);
    engine.ClipTo({0, 0, 12, 12});
    EXPECT_EQ(engine.ClipOutline(outline), ClipResult::Drawn);
    return engine.lines;
  };
  // The display gets connected edges as one chain, each chain ending a step past its last pixel:
  // 13 after 12, and {1, 1} after {2, 2}. The other target gets every edge by itself with its true
  // last pixel.
  EXPECT_EQ(clip(ClipTarget::Display),
            (PolygonList{{{2, 2}, {13, 2}}, {{12, 9}, {5, 9}, {5, 7}, {2, 2}, {1, 1}}}));
  EXPECT_EQ(
      clip(ClipTarget::Other),
      (PolygonList{{{2, 2}, {12, 2}}, {{12, 9}, {5, 9}}, {{5, 9}, {5, 7}}, {{5, 7}, {2, 2}}}));

  Engine plotter(ClipTarget::Plotter);
  plotter.ClipTo({0, 0, 30, 30});
  plotter.ClipPolyline(PointArray{{0, 0}, {90, 30}}, true);
  // The plotter's line is cut on its exact slope: at x = 30 it has risen 30 * 30 / 90 = 10.
  EXPECT_EQ(plotter.lines, (PolygonList{{{0, 0}, {30, 10}}}));
}

TEST(ClipEngine, CutLinesKeepExactlyTheirPixelsInsideTheRegion) {
  // Under the alternating fill rule the inner box is a hole in the diamond, so a line may be cut
  // into several parts.
  const PolygonList region{{{20, 0}, {40, 20}, {20, 40}, {0, 20}}, CornersOf({15, 15, 25, 25})};
  std::mt19937 random(2);
  for (int round = 0; round < 50; ++round) {
    const int32_t a = random() % 40, b = random() % 40;
    PointArray line{InScanAxes(CPoint{-5, a}, ScanAxis(round & 1)),
                    InScanAxes(CPoint{45, b}, ScanAxis(round & 1))};
    if (round & 2) std::ranges::reverse(line);
    Engine engine(ClipTarget::Other);
    engine.PushClip(region, false);
    engine.ClipPolyline(line, true);

    const PixelCounts pixels = engine.Pixels();
    for (int along = -5; along <= 45; ++along) {
      // The line advances 50 along and at most 39 across, so it has one pixel at each step along.
      // That pixel is one of the two nearest the exact position: with a = 0 and b = 25, step 0
      // lies at 2.5 and allows 2 or 3.
      const double across = a + (b - a) * (along + 5) / 50.0;
      int drawn = 0;
      int inside = 0;
      for (const int near : {int(std::floor(across)), int(std::floor(across)) + 1}) {
        const auto [x, y] = InScanAxes(CPoint{along, near}, ScanAxis(round & 1));
        ASSERT_LE(pixels.At(x, y), IsCovered(region, false, x, y)) << round;
        drawn += pixels.At(x, y);
        inside += IsCovered(region, false, x, y);
      }
      // If both candidates are inside, one must be drawn. If only one is, the line may have taken
      // the other, so nothing drawn is allowed too.
      ASSERT_TRUE(inside == 2 ? drawn == 1 : drawn <= 1) << round << " at " << along;
    }
  }
}

TEST(ClipEngine, ModesDecideProbingAndKeeping) {
  Engine engine(ClipTarget::Other);
  engine.ClipTo({0, 0, 9, 9});
  EXPECT_EQ(engine.SetMode(ClipMode::FillsAreas | ClipMode::Immediate).bits(), 33u);
  EXPECT_EQ(engine.GetMode().bits(), 19u);
  engine.ClipImage({1, 1, 2, 2}, false);
  EXPECT_EQ(engine.kept_objects(), Rects{});

  const PointArray outside{{20, 20}, {30, 20}};
  engine.SetMode(ClipMode::SkipOutside);
  EXPECT_TRUE(engine.ClipImage({3, 3, 4, 4}, false));
  EXPECT_EQ(engine.kept_objects(), (Rects{{3, 3, 4, 4}}));
  EXPECT_FALSE(engine.not_drawn());
  // Skipping a line outside the clip counts as success; only not_drawn() tells that nothing came
  // out.
  EXPECT_TRUE(engine.ClipPolyline(outside, true));
  EXPECT_TRUE(engine.not_drawn());
  EXPECT_EQ(engine.lines, PolygonList{});

  // In this mode objects outside the clip go out whole and uncut, and not_drawn() is cleared
  // again.
  engine.SetMode(ClipMode::PassOutside);
  engine.ClipPolyline(outside, true);
  engine.ClipImage({20, 20, 25, 25}, false);
  EXPECT_FALSE(engine.not_drawn());
  EXPECT_EQ(engine.lines, PolygonList{outside});
  EXPECT_EQ(engine.pieces.back(), (CRect{20, 20, 25, 25}));
  // The unstretched image just before left an offset, so the list is emptied to show that the
  // stretched one adds none.
  engine.offsets.clear();
  engine.ClipImage({30, 30, 35, 35}, /*stretched=*/true);
  EXPECT_EQ(engine.pieces.back(), (CRect{30, 30, 35, 35}));
  EXPECT_TRUE(engine.offsets.empty());  // which only unstretched pieces have
}

TEST(ClipEngine, AFailedOutputIsReported) {
  Engine engine;
  engine.accepts = false;
  EXPECT_FALSE(engine.ClipImage({0, 0, 5, 5}, true));
  EXPECT_TRUE(engine.failed());
  // `accepts` is still false, so this success shows that a line of a single point reaches no
  // output that could fail, and that failed() speaks of the latest call only.
  EXPECT_TRUE(engine.ClipPolyline(PointArray{{1, 1}}, true));
  EXPECT_FALSE(engine.failed());
}

}  // namespace
}  // namespace tvn

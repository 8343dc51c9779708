/*
 * Checks the polygon scanner, the sink that gathers its spans into rectangles, the outliner that
 * turns them back into polygons, and polyline simplification. Polygons go through small helpers
 * that return spans or rectangles as plain lists, which are compared with literal results, with a
 * point-in-polygon test or with a slow model of the scan. Where rectangles may be cut up
 * differently, they are painted into pixel counts first, so that coverage is compared and not the
 * way it is divided. The random tests use fixed seeds and name the failing round.
 */
#include "geometry/polygon_scanner.h"

#include <gtest/gtest.h>

#include <random>

#include "geometry/simplify_polyline.h"
#include "geometry/span_outliner.h"
#include "geometry/span_sink.h"
#include "pixel_model.h"
#include "scan_model.h"

namespace tvn {
namespace {

using namespace test;
using Rects = std::vector<CRect>;

// Each span as a rectangle of one row.
Rects Spans(const PolygonList& polygons, bool winding, bool exclusive, RowRange rows = {}) {
  // EmitSpan is the scanner's callback for each finished span; returning true lets the scan go on.
  struct Recorder : CPolygonScanner {
    using CPolygonScanner::CPolygonScanner;
    bool EmitSpan(int32_t left, int32_t right, int32_t row) override {
      spans.push_back({left, row, right, row});
      return true;
    }
    Rects spans;
  } recorder(winding, exclusive);
  EXPECT_TRUE(recorder.Scan(polygons, rows));
  return recorder.spans;
}

// Goes through the span sink, so spans that repeat from row to row come back as one taller
// rectangle. The comma in keep makes the callback return true after storing.
Rects Rectangles(const PolygonList& polygons, bool winding, bool exclusive, RowRange rows = {}) {
  Rects rects;
  const auto keep = [&](const CRect& rect) { return rects.push_back(rect), true; };
  EXPECT_TRUE(ScanPolygonListToSpans(polygons, keep, winding, exclusive, rows));
  return rects;
}

// Overlapping rectangles raise the count above one, so two equal results agree on double painting
// as well as on coverage.
PixelCounts Paint(const Rects& rects) {
  PixelCounts pixels;
  for (const CRect& rect : rects) pixels.Add(rect);
  return pixels;
}

// Teeth start six columns apart with corners three apart. Even with the extra column of the
// non-exclusive mode, tooth 0 ends at column 4 and tooth 1 starts at 6, so neighbours do not
// merge.
PolygonList Comb(int teeth, int height) {
  PolygonList polygons;
  for (int i = 0; i < teeth; ++i) polygons.push_back(CornersOf({6 * i, 0, 6 * i + 3, height}));
  return polygons;
}

TEST(PolygonScanner, RectangleIsOneColumnWiderUnlessExclusive) {
  PointArray corners = CornersOf({0, 0, 10, 5});
  for (int start = 0; start < 8; ++start) {
    EXPECT_EQ(Rectangles({corners}, false, false), (Rects{{0, 0, 11, 5}}));
    EXPECT_EQ(Rectangles({corners}, false, true), (Rects{{0, 0, 10, 4}}));
    std::rotate(corners.begin(), corners.begin() + 1, corners.end());
    // Four rotations bring the corners back to their first order; reversing them then lets the
    // other four passes try each starting corner in the opposite direction.
    if (start == 3) std::ranges::reverse(corners);
  }
}

TEST(PolygonScanner, DegeneratePolygons) {
  // The points turn back on themselves along row 7, so the span must reach from the least x to the
  // greatest, 1 to 9, and not just from the first point to the last. The exclusive mode drops it.
  const PolygonList flat{{{3, 7}, {9, 7}, {1, 7}}};
  EXPECT_EQ(Spans(flat, false, false), (Rects{{1, 7, 9, 7}}));
  EXPECT_EQ(Spans(flat, false, true), Rects{});
  EXPECT_EQ(Spans({}, false, false), Rects{});
  EXPECT_EQ(Spans(PolygonList(1), true, true), Rects{});
}

TEST(PolygonScanner, OnlySpansThatOverlapAreJoined) {
  const PointArray first = CornersOf({0, 0, 4, 1});
  // The first rectangle covers columns 0 to 5. One starting at 5 shares a column and is joined;
  // one starting at 6 merely touches and must stay separate.
  EXPECT_EQ(Rectangles({first, CornersOf({5, 0, 8, 1})}, false, false), (Rects{{0, 0, 9, 1}}));
  EXPECT_EQ(Rectangles({first, CornersOf({6, 0, 8, 1})}, false, false),
            (Rects{{0, 0, 5, 1}, {6, 0, 9, 1}}));
}

TEST(PolygonScanner, ShallowEdgesCoverTheirRunWhenExclusive) {
  // The last argument is the negation of the exclusive flag. Both edges move 5.5 columns per row
  // and cross row 1 at x = 5.5; with false the range widens to 4..7 along the edge's run, with
  // true it stays at two columns.
  EXPECT_EQ(SegmentSpanOnRow({0, 2}, {11, 0}, 1, false), (ColumnRange{4, 7}));
  EXPECT_EQ(SegmentSpanOnRow({0, 0}, {11, 2}, 0, false), (ColumnRange{0, 3}));
  EXPECT_EQ(SegmentSpanOnRow({0, 2}, {11, 0}, 1, true), (ColumnRange{6, 7}));
  EXPECT_EQ(SegmentSpanOnRow({0, 0}, {11, 2}, 1, true), (ColumnRange{5, 6}));
}

TEST(PolygonScanner, AgreesWithPointInPolygonAwayFromEdges) {
  constexpr int kSize = 40;
  std::mt19937 random(1);
  for (int round = 0; round < 40; ++round) {
    const PolygonList polygons = RandomPolygons(random, kSize);
    // The two low bits of the round take the tests through the four pairings of rule and mode.
    const bool winding = round & 1;
    const bool exclusive = round & 2;
    const PixelCounts pixels = Paint(Spans(polygons, winding, exclusive));
    ASSERT_EQ(Paint(Rectangles(polygons, winding, exclusive)), pixels);
    // The margin of three reaches beyond the polygons' bounds, where paint that spilled outside
    // would be found.
    for (int y = -3; y < kSize + 3; ++y) {
      for (int x = -3; x < kSize + 3; ++x) {
        // Within two pixels of an edge, rounding and the chosen mode decide, so the exact
        // geometric test has no say there. Elsewhere the count must be exactly 1 or 0, which also
        // catches double painting.
        if (DistanceToEdges(polygons, x, y) <= 2) continue;
        ASSERT_EQ(pixels.At(x, y), IsInterior(polygons, winding, x, y))
            << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

// Edge pixels too: small random polygons, several to a list, under both rules and both modes.
TEST(PolygonScanner, EveryPixelMatchesAChainByChainWalk) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 4000; ++trial) {
    // Odd trials crowd the vertices into 0..12, so that shared rows, shared columns and crossings
    // at the same place are frequent.
    std::uniform_int_distribution<int32_t> coordinate(0, trial % 2 ? 12 : 40);
    std::uniform_int_distribution<int> vertices(1, 8), count(1, 3);
    PolygonList polygons(count(random));
    for (PointArray& polygon : polygons) {
      // Counts start at one, so lone points and two-point lines that fold back are tried too.
      for (int i = vertices(random); i > 0; --i) {
        const int32_t x = coordinate(random);
        polygon.push_back({x, coordinate(random)});
      }
    }
    for (const bool winding : {false, true}) {
      for (const bool exclusive : {false, true}) {
        ASSERT_EQ(Spans(polygons, winding, exclusive), ModelScanSpans(polygons, winding, exclusive))
            << "trial " << trial << ", winding " << winding << ", exclusive " << exclusive;
      }
    }
  }
}

TEST(PolygonScanner, RowRangeGivesTheSameSpansAsAWholeScan) {
  std::mt19937 random(2);
  for (int round = 0; round < 200; ++round) {
    const PolygonList polygons = RandomPolygons(random, 20);
    // Ranges start at rows 0 to 18 and hold one to seven rows. With coordinates up to 19, some run
    // past the polygon's last row.
    const RowRange rows{round % 19, round % 19 + round % 7};
    Rects expected = Spans(polygons, round & 1, round & 2);
    std::erase_if(expected,
                  [&](const CRect& r) { return r.top < rows.first || r.top > rows.last; });
    ASSERT_EQ(Spans(polygons, round & 1, round & 2, rows), expected) << round;
  }
}

TEST(PolygonScanner, EndsAtTheLimitsOfThePlane) {
  const PolygonList plane{CornersOf(kOpenRect)};
  // An ordinary rectangle comes out one column wider than its right corner, but that column would
  // be kInt32Max + 1, so the span must stop at kInt32Max.
  EXPECT_EQ(Rectangles(plane, false, false, {kInt32Max - 2, kInt32Max}),
            (Rects{{kInt32Min, kInt32Max - 2, kInt32Max, kInt32Max}}));
  // The slanted side is the line x = y, so row 5 is crossed at column 5 and the span ends one
  // further, at 6. The side's extent is 2^32 - 1, which does not fit in 32 bits.
  const PolygonList half{{{kInt32Min, kInt32Min}, {kInt32Max, kInt32Max}, {kInt32Min, kInt32Max}}};
  EXPECT_EQ(Spans(half, false, false, {5, 5}), (Rects{{kInt32Min, 5, 6, 5}}));
}

TEST(SpanSink, MoreColumnsThanItHoldsAreStillCoveredOnce) {
  const PolygonList comb = Comb(25, 4);
  // Compares paint because a crowded sink may cut the teeth into more rectangles than needed. The
  // ten teeth below must come out whole, one rectangle each.
  EXPECT_EQ(Paint(Rectangles(comb, false, true)), Paint(Spans(comb, false, true)));
  EXPECT_EQ(Rectangles(Comb(10, 4), false, true).size(), 10u);
}

TEST(SpanSink, ARefusalStopsTheScan) {
  int calls = 0;
  // The count never falls below zero, so this refuses each call while counting it. The generic
  // parameter lets one callback take rectangles and outlines.
  const auto refuse = [&](const auto&) { return ++calls < 0; };
  for (const int teeth : {2, 80}) {
    EXPECT_FALSE(ScanPolygonListToSpans(Comb(teeth, 4), refuse, false, false));
    EXPECT_FALSE(ScanPolygonListToOutlines(Comb(teeth, 4), refuse, false, false));
  }
  // Two combs times two kinds of scan make four; a higher count would mean that a scan called
  // again after being refused.
  EXPECT_EQ(calls, 4);
}

// Copies the points of each finished outline into a list of its own.
struct OutlineRecorder : CSpanOutliner {
  using CSpanOutliner::CSpanOutliner;
  bool OutputPolygon(PointSpan points) override {
    outlines.emplace_back(points.begin(), points.end());
    return true;
  }
  PolygonList outlines;
};

TEST(SpanOutliner, OutlinesRunAlongPixelBoundaries) {
  OutlineRecorder by_rows;
  // The second argument is the position along the scan axis, here the row and below the column.
  // Pixels 0..9 by 0..4 have their far boundaries at 10 and 5; the axis decides which way round
  // the outline runs.
  by_rows.AddRect({0, 0, 9, 4}, 4);
  by_rows.FlushAll();
  EXPECT_EQ(by_rows.outlines, (PolygonList{{{0, 0}, {0, 5}, {10, 5}, {10, 0}}}));

  OutlineRecorder by_columns(ScanAxis::Columns);
  for (int x = 0; x <= 9; ++x) by_columns.AddRect({x, 0, x, 4}, x);
  by_columns.FlushAll();
  EXPECT_EQ(by_columns.outlines, (PolygonList{{{0, 0}, {10, 0}, {10, 5}, {0, 5}}}));
}

TEST(SpanOutliner, KeepsToItsLimits) {
  OutlineRecorder crowded;
  // Sixty-four rectangles stay open side by side. One more pushes an outline out before any flush:
  // the leftmost, though it was added last.
  for (int i = 1; i <= 64; ++i) crowded.AddRect({20 * i, 0, 20 * i + 5, 4}, 4);
  crowded.AddRect({0, 0, 9, 4}, 4);
  EXPECT_EQ(crowded.outlines, (PolygonList{{{0, 0}, {0, 5}, {10, 5}, {10, 0}}}));
  // Row 9 does not touch row 4, so the outlines held until now can grow no further and begin to
  // come out.
  crowded.AddRect({0, 9, 9, 9}, 9);
  EXPECT_EQ(crowded.outlines.back(), (PointArray{{20, 0}, {20, 5}, {26, 5}, {26, 0}}));

  OutlineRecorder tall;
  // One outline grows through 1025 rows at most here, so 1100 rows split into rows 0 to 1024 and
  // the remaining 75, meeting at y = 1025 without a gap.
  for (int y = 0; y < 1100; ++y) tall.AddRect({0, y, 9, y}, y);
  tall.FlushAll();
  EXPECT_EQ(tall.outlines, (PolygonList{{{0, 0}, {0, 1025}, {10, 1025}, {10, 0}},
                                        {{0, 1025}, {0, 1100}, {10, 1100}, {10, 1025}}}));
}

TEST(SpanOutliner, RefilledOutlinesMatchTheSpans) {
  // The arms are two separate spans until row 20, where they must merge into the single outline
  // demanded below. The ring has a hole, and the 70 teeth exceed the 64 that fit side by side
  // above.
  const PolygonList u_shape{
      {{0, 0}, {8, 0}, {8, 20}, {20, 20}, {20, 0}, {28, 0}, {28, 28}, {0, 28}}};
  const PolygonList ring{{{20, 0}, {40, 20}, {20, 40}, {0, 20}}, CornersOf({14, 14, 26, 26})};
  std::vector<PolygonList> areas{u_shape, ring, Comb(70, 3)};
  std::mt19937 random(3);
  for (int i = 0; i < 10; ++i) areas.push_back(RandomPolygons(random, 40));

  for (const PolygonList& area : areas) {
    OutlineRecorder recorder;
    const auto keep = [&](PointSpan points) { return recorder.OutputPolygon(points); };
    ASSERT_TRUE(ScanPolygonListToOutlines(area, keep, false, true));
    if (area == u_shape) {
      EXPECT_EQ(recorder.outlines.size(), 1u);
    }
    const PixelCounts pixels = Paint(Spans(area, false, true));
    const CRect box = BoundsOfPolygons(area);
    for (int y = box.top - 1; y <= box.bottom + 1; ++y) {
      for (int x = box.left - 1; x <= box.right + 1; ++x) {
        // The outline runs along pixel boundaries, so pixels are tested at their centres, half a
        // unit in. A mismatch is allowed only within one unit of the outline.
        if (pixels.At(x, y) == IsInterior(recorder.outlines, false, x + 0.5, y + 0.5)) continue;
        ASSERT_LE(DistanceToEdges(recorder.outlines, x + 0.5, y + 0.5), 1) << x << "," << y;
      }
    }
  }
}

TEST(SimplifyPolyline, KeepsEndsAndCorners) {
  const struct {
    PointArray points;
    bool step;
    PointArray expected;
  } cases[] = {
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 5}}, false, {{0, 0}, {3, 0}, {3, 5}}},
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 5}}, true, {{0, 0}, {3, 0}, {3, 5}}},
      {{{0, 0}, {9, 0}, {4, 0}}, false, {{0, 0}, {9, 0}, {4, 0}}},
      {{{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {6, 2}}, true, {{0, 0}, {6, 2}}},
      {{{1, 5}, {6, 8}, {7, 2}, {5, 5}}, true, {{1, 5}, {6, 8}, {7, 2}, {5, 5}}},
      {{{2, 2}, {2, 2}}, true, {{2, 2}, {2, 2}}},
      {{{2, 2}, {2, 2}, {2, 2}}, true, {{2, 2}}},
      {CornersOf(kOpenRect), true, CornersOf(kOpenRect)},
  };
  // The binding copies each case, since the points are simplified in place.
  for (auto [points, step, expected] : cases) {
    SimplifyPolyline(points, step, 1);
    EXPECT_EQ(points, expected);
  }
}

}  // namespace
}  // namespace tvn

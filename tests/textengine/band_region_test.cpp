#include "textengine/band_region.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tvn {
namespace {

constexpr int32_t kBand = 4;
constexpr int32_t kExtent = 80;  // random regions lie well within this distance of (0, 0)

BandRegion Rectangle(const TeRect& rect) {
  BandRegion region(kBand);
  EXPECT_TRUE(region.SetRect(rect));
  return region;
}

BandRegion RandomRegion(std::mt19937& random) {
  const auto below = [&](uint32_t limit) { return int32_t(random() % limit); };
  BandRegion region(kBand);
  for (int i = 0; i < 6; ++i) {
    region.Union(Rectangle({below(60) - 40, below(60) - 40, 1 + below(25), 1 + below(25)}));
  }
  region.Offset(below(9), below(9));
  return region;
}

// Whether `holds` is true of the top of every band, at every x.
bool Everywhere(const std::function<bool(CPoint)>& holds) {
  for (int32_t y = -kExtent; y < kExtent; y += kBand) {
    for (int32_t x = -kExtent; x < kExtent; ++x) {
      if (!holds({x, y})) return false;
    }
  }
  return true;
}

bool Covers(const BandRegion& region, const TeRect& rect) {
  for (int32_t y = rect.y; y < rect.Bottom(); ++y) {
    for (int32_t x = rect.x; x < rect.Right(); ++x) {
      if (!region.ContainsPoint({x, y})) return false;
    }
  }
  return true;
}

TEST(BandRegion, ARectangleTakesEveryBandItMeets) {
  BandRegion region = Rectangle({1, -5, 7, 10});
  EXPECT_EQ(region.data().span_box, (TeRect{1, -8, 7, 16}));
  EXPECT_EQ(region.SpanCount(), 4);
  EXPECT_EQ(region.Bottom(), 5);
  EXPECT_FALSE(region.SetRect({0, 8, 5, 0}));
  // A rectangle of no width keeps its bands, which hold no point; one of negative width has none.
  ASSERT_TRUE(region.SetRect({3, 0, 0, 8}));
  EXPECT_EQ(region.SpanCount(), 2);
  EXPECT_FALSE(region.IsEmpty());
  EXPECT_FALSE(region.ContainsPoint({3, 1}));
  EXPECT_EQ(region.data().span_box, (TeRect{3, 0, 0, 8}));
  ASSERT_TRUE(region.SetRect({3, 0, -2, 8}));
  EXPECT_TRUE(region.IsEmpty());
  region = Rectangle({1, -5, 7, 10});
  EXPECT_FALSE(region.SetRect({0, 0, 5, kBand * 32768}));
  EXPECT_FALSE(region.Union(BandRegion(kBand + 1)));

  ASSERT_TRUE(region.Union(Rectangle({8, -5, 2, 10})));
  EXPECT_EQ(region, Rectangle({1, -5, 9, 10}));
  EXPECT_EQ(region.Bottom(), 5);
  region.Offset(3, 1);
  region.Offset(0, -2);
  EXPECT_EQ(region, Rectangle({4, -9, 9, 10}));
}

// The slots are stored, spare ones too, so their number is part of the stored form.
TEST(BandRegion, SpanSlotsGrowByWholeSteps) {
  const struct {
    int32_t bands;
    int32_t slots;
  } rectangles[] = {{3, 64}, {64, 64}, {65, 128}, {128, 192}, {32767, 32767}};
  for (const auto& [bands, slots] : rectangles) {
    EXPECT_EQ(Rectangle({0, 0, 5, bands * kBand}).data().capacity, slots) << bands;
  }
  BandRegion twice = Rectangle({0, 0, 5, 64 * kBand});
  ASSERT_TRUE(twice.SetRect({0, 0, 5, 65 * kBand}));
  EXPECT_EQ(twice.data().capacity, 128);
  ASSERT_TRUE(twice.SetRect({0, 0, 5, 3 * kBand}));
  EXPECT_EQ(twice.data().capacity, 128);

  // A set operation's result has as many slots as it took to add its spans one by one.
  BandRegion joined = Rectangle({0, 0, 5, 64 * kBand});
  ASSERT_TRUE(joined.Union(Rectangle({0, 64 * kBand, 7, 64 * kBand})));
  EXPECT_EQ(joined.SpanCount(), 128);
  EXPECT_EQ(joined.data().capacity, 128);
}

TEST(BandRegion, SetOperationsHoldPointByPoint) {
  std::mt19937 random(2);
  const std::pair<bool (BandRegion::*)(const BandRegion&), bool (*)(bool, bool)> operations[] = {
      {&BandRegion::Intersect, [](bool a, bool b) { return a && b; }},
      {&BandRegion::Union, [](bool a, bool b) { return a || b; }},
      {&BandRegion::Subtract, [](bool a, bool b) { return a && !b; }},
      {&BandRegion::Xor, [](bool a, bool b) { return a != b; }}};
  for (int round = 0; round < 20; ++round) {
    const BandRegion a = RandomRegion(random);
    const BandRegion b = RandomRegion(random);
    const auto& operation = operations[round % 4];
    BandRegion result = a;
    ASSERT_TRUE((result.*operation.first)(b));
    EXPECT_TRUE(Everywhere([&](CPoint p) {
      return result.ContainsPoint(p) == operation.second(a.ContainsPoint(p), b.ContainsPoint(p));
    })) << round;
  }
}

TEST(BandRegion, InsetLooksAlongBothAxes) {
  std::mt19937 random(3);
  for (const CPoint by : {CPoint{3, 8}, CPoint{-3, -20}, CPoint{0, 4}}) {
    const BandRegion region = RandomRegion(random);
    BandRegion result = region;
    ASSERT_TRUE(result.Inset(by.x, by.y, false));
    const bool shrinking = by.y > 0;
    EXPECT_TRUE(Everywhere([&](CPoint p) {
      bool unanimous = true;
      for (int32_t d = -abs(by.x); d <= abs(by.x); ++d) {
        unanimous &= region.ContainsPoint({p.x + d, p.y}) == shrinking;
      }
      for (int32_t d = -abs(by.y); d <= abs(by.y); d += kBand) {
        unanimous &= region.ContainsPoint({p.x, p.y + d}) == shrinking;
      }
      return result.ContainsPoint(p) == (unanimous == shrinking);
    })) << by.y;
  }

  BandRegion mixed = Rectangle({0, 0, 40, 40});
  ASSERT_TRUE(mixed.Inset(-5, 8, false));
  EXPECT_EQ(mixed, Rectangle({-5, 8, 50, 24}));

  BandRegion rounded = Rectangle({0, 0, 40, 40});
  ASSERT_TRUE(rounded.Inset(-16, -16, true));
  EXPECT_TRUE(rounded.ContainsPoint({-8, -8}));
  EXPECT_FALSE(rounded.ContainsPoint({-9, -8}));
  EXPECT_EQ(rounded.data().bounds, (TeRect{-16, -16, 72, 72}));

  // Each round of a stepped shrink fits the bounds to what the round before left: the bottom
  // inside the last band (26 after moving in by 12) is not taken up again in the second round.
  BandRegion shrunk = Rectangle({0, 0, 40, 38});
  ASSERT_TRUE(shrunk.Inset(12, 12, true));
  EXPECT_EQ(shrunk.data().span_box, (TeRect{12, 12, 16, 16}));
  EXPECT_EQ(shrunk.data().bounds, (TeRect{12, 12, 16, 16}));

  // The bottom that the vertical shrink's intersections leave (32) is not put back to the one
  // moved in from the rectangle's (36).
  BandRegion square = Rectangle({0, 0, 40, 40});
  ASSERT_TRUE(square.Inset(4, 4, true));
  EXPECT_EQ(square.data().span_box, (TeRect{4, 4, 32, 32}));
  EXPECT_EQ(square.data().bounds, (TeRect{4, 4, 32, 28}));
}

TEST(BandRegion, ALineSlotIsTheFirstPlaceWithRoom) {
  std::mt19937 random(4);
  for (int32_t round = 0; round < 40; ++round) {
    const BandRegion region = RandomRegion(random);
    const int32_t width = 5 + round % 17, height = 1 + round % 13, step = kBand + round % 3;
    std::optional<TeRect> expected;
    for (int32_t y = -kExtent; y < kExtent && !expected; y += step) {
      for (int32_t x = -kExtent; x < kExtent && !expected; ++x) {
        for (TeRect slot{x, y, width, height}; Covers(region, slot); ++slot.width) expected = slot;
      }
    }
    const int32_t signed_step = round % 2 ? step : -step;
    EXPECT_EQ(region.FindLineSlot(width, height, -kExtent, kInt32Min, signed_step), expected)
        << round;
  }
}

// Lines many bands tall that fail again and again on the way down, from narrow regions with
// notches, so that the search goes on past its first few tries.
TEST(BandRegion, ATallLineSlotIsTheFirstPlaceWithRoom) {
  std::mt19937 random(5);
  const auto below = [&](uint32_t limit) { return int32_t(random() % limit); };
  for (int32_t round = 0; round < 60; ++round) {
    BandRegion region = Rectangle({-20, -70, 30, 140});
    for (int i = 0; i < 8; ++i) {
      region.Subtract(Rectangle({below(40) - 25, below(140) - 70, 1 + below(12), 1 + below(9)}));
    }
    const int32_t width = 2 + below(12), height = kBand + 1 + below(50), step = 1 + below(9);
    std::optional<TeRect> expected;
    for (int32_t y = -kExtent; y < kExtent && !expected; y += step) {
      for (int32_t x = -kExtent; x < kExtent && !expected; ++x) {
        for (TeRect slot{x, y, width, height}; Covers(region, slot); ++slot.width) expected = slot;
      }
    }
    EXPECT_EQ(region.FindLineSlot(width, height, -kExtent, kInt32Min, step), expected) << round;
  }
}

// A slanted strip where a line of the strip's height fits nowhere: each place costs the search
// only what the window gains and loses on the way down.
TEST(BandRegion, ASlantedStripIsSweptOnce) {
  BandRegionData data;
  data.band_height = kBand;
  constexpr int32_t kBands = 30000;
  data.capacity = kBands;
  data.span_box = data.bounds = {0, 0, kBands + 20000, kBands * kBand};
  for (int32_t band = 0; band < kBands; ++band) {
    data.spans.push_back({band, band + 20000, band * kBand});
  }
  const std::optional<BandRegion> strip = BandRegion::FromData(data);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->FindLineSlot(1, kBand * 20001, 0, kInt32Min, 1), std::nullopt);
  EXPECT_EQ(strip->FindLineSlot(1, kBand * 20000, 0, kInt32Min, 1),
            (TeRect{19999, 0, 1, kBand * 20000}));
  EXPECT_EQ(strip->FindLineSlot(2, kBand * 19999, 1, kInt32Min, 1),
            (TeRect{19999, kBand, 2, kBand * 19999}));
}

TEST(BandRegion, PolygonsAreScannedAtBandTops) {
  using enum BandVertexKind;
  BandRegion region(kBand);
  const BandVertex diamond[] = {{0, 0, First}, {8, 8}, {0, 16}, {-8, 8}, {0, 0, Last}};
  ASSERT_TRUE(region.FromPolygon(diamond));
  // The lower left edge begins at y = 9, and keeps the x of its top in its first band.
  EXPECT_EQ(region.data().spans,
            (std::vector<BandSpan>{{-4, 4, 4}, {-8, 8, 8}, {-8, 4, 12}, {-1, 0, 16}}));
  EXPECT_EQ(region.data().bounds, (TeRect{-8, 0, 16, 16}));

  const BandVertex frame[] = {{0, 0, First}, {30, 0}, {30, 9}, {0, 9}, {0, 0, ContourBreak},
                              {9, 3, First}, {20, 3}, {20, 5}, {9, 5}, {9, 3, Last}};
  ASSERT_TRUE(region.FromPolygon(frame));
  EXPECT_EQ(region.data().spans,
            (std::vector<BandSpan>{{0, 30, 0}, {0, 9, 4}, {20, 30, 4}, {0, 30, 8}}));
  ASSERT_TRUE(region.FromPolygonInFlow(frame, true, 30));
  EXPECT_EQ(region.data().bounds, (TeRect{0, 0, 9, 30}));

  const BandVertex open[] = {{0, 0, First}, {8, 8, Last}};
  EXPECT_FALSE(region.FromPolygon(open));

  BandRegion page;
  const BandVertex triangle[] = {{0, 0, First}, {210600, 210600}, {0, 210600}, {0, 0, Last}};
  ASSERT_TRUE(page.FromPolygon(triangle));
  EXPECT_EQ(page.data().spans.back(), (BandSpan{0, 210600, 210600}));
}

// Teeth as tall as `bands` bands; with `folded`, the outline goes back along itself, so that every
// pair of crossings meets at one x and no span is kept.
std::vector<BandVertex> Saw(int teeth, int32_t bands, bool folded) {
  std::vector<BandVertex> saw;
  for (int i = 0; i <= teeth; ++i) saw.push_back({100 * i, i % 2 ? bands * kBand : 0});
  if (folded) {
    for (int i = teeth - 1; i >= 0; --i) saw.push_back(saw[i]);
  }
  saw.front().kind = BandVertexKind::First;
  saw.push_back({0, 0, BandVertexKind::Last});
  return saw;
}

// The span limit holds for what the scan visits: an outline folded onto itself, which keeps no
// span, is refused once its crossings pass it, rather than scanned to its end; its price stops
// there too. A saw of real teeth below the limit is scanned whole.
TEST(BandRegion, TheSpanLimitCountsEverySpanScanned) {
  BandRegion region(kBand);
  const std::vector<BandVertex> folded = Saw(40, 1000, true);
  EXPECT_FALSE(region.FromPolygon(folded));
  EXPECT_LE(BandRegion::CountScanCrossings(folded, kBand),
            2 * (uint64_t{BandRegion::kMaxSpans} + 1) + 2 * folded.size());

  const std::vector<BandVertex> open = Saw(40, 800, false);
  ASSERT_TRUE(region.FromPolygon(open));
  EXPECT_GT(region.SpanCount(), 19 * 800);
  EXPECT_GE(BandRegion::CountScanCrossings(open, kBand), uint64_t{40} * 800);
}

TEST(BandRegion, CurvesAreFlattenedInFixedPoint) {
  using enum BandVertexKind;
  constexpr int32_t kOne = 1 << 16;
  const BandVertex bulge[] = {{0, 0, First},
                              {400 * kOne, 0, Control},
                              {400 * kOne, 200 * kOne, Control},
                              {0, 200 * kOne},
                              {0, 0, Last}};
  BandRegion region(10 * kOne);
  ASSERT_TRUE(region.FromPolygon(bulge));
  EXPECT_EQ(region.data().bounds, (TeRect{0, 0, 300 * kOne, 200 * kOne}));
  EXPECT_TRUE(region.ContainsPoint({299 * kOne, 100 * kOne}));
}

TEST(BandRegion, StoredDataIsChecked) {
  BandRegionData data;
  data.spans = {{5, 9, 1053}, {3, 3, 0}, {0, 4, 0}};
  // Put in order, and an empty span is kept as stored.
  EXPECT_EQ(BandRegion::FromData(data)->data().spans,
            (std::vector<BandSpan>{{0, 4, 0}, {3, 3, 0}, {5, 9, 1053}}));
  data.capacity = 2;
  EXPECT_FALSE(BandRegion::FromData(data));
  data.capacity = 3;
  data.band_height = 0;
  EXPECT_FALSE(BandRegion::FromData(data));
}

}  // namespace
}  // namespace tvn

/*
 * Holds the integer curve builders against curves sampled in double precision, and against points
 * worked out by hand. Most tests build a chain or a flattened polyline into a fresh array, then
 * measure how far the samples stray from it. Tolerances are in coordinate units and leave room for
 * integer rounding. Chains of cubics share their joints, so n cubics take 3n + 1 points, a count
 * many checks rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "curve_model.h"
#include "geometry/angles.h"
#include "geometry/curves/arcs.h"
#include "geometry/curves/bezier_chain.h"
#include "geometry/curves/cubic.h"
#include "geometry/curves/curve_fit.h"
#include "geometry/curves/flatten.h"
#include "geometry/curves/spline.h"
#include "geometry/distance.h"
#include "geometry/rects.h"
#include "geometry/shape_record.h"

namespace tvn::test {
namespace {

// Builders append to the array given first, so this hands them an empty one and returns what they
// added. Default arguments are lost when a function is passed as a value, so every call must spell
// out all arguments. A lambda that takes only the array works too.
template <class Builder, class... Arguments>
PointArray Built(Builder build, const Arguments&... arguments) {
  PointArray out;
  build(out, arguments...);
  return out;
}

// `count` must not exceed the size of `points`.
PointArray First(const PointArray& points, int count) {
  return {points.begin(), points.begin() + count};
}

PointArray Flat(const PointArray& points, int degree, Flattening flattening = {}) {
  return Built(AppendBezierPoints, points, degree, flattening);
}

CShapeRecord BoxRecord(ShapeKind kind, const CRect& box) {
  CShapeRecord record;
  record.InitRect(kind, box);
  return record;
}

TEST(BezierChains, BoxesRunCounterClockwise) {
  // Left and right are given swapped and must be put in order. The left side then runs downwards
  // first, with its handles at the thirds, 10 and 20.
  EXPECT_EQ(First(Built(RectangleBezierPoints, CRect{10, 0, 0, 30}), 4),
            (PointArray{{0, 0}, {0, 10}, {0, 20}, {0, 30}}));
  EXPECT_EQ(
      First(Built(EllipseBezierPoints, CRect{0, 0, 200, 100}), 7),
      (PointArray{{0, 50}, {0, 78}, {45, 100}, {100, 100}, {155, 100}, {200, 78}, {200, 50}}));
  // The corner size is brought into range first: the width 200 is cut to the box's 100 and the
  // height -20 counts as 20, so corners measure 50 by 10. Top and bottom edges then have no length
  // and get no cubic, which leaves seven knots.
  const PointArray pill = Built(RoundRectBezierPoints, CRect{0, 0, 100, 50}, CSize{200, -20});
  PointArray knots;
  for (size_t i = 0; i < pill.size(); i += 3) knots.push_back(pill[i]);
  EXPECT_EQ(knots,
            (PointArray{{50, 0}, {0, 10}, {0, 40}, {50, 50}, {100, 40}, {100, 10}, {50, 0}}));
}

TEST(BezierChains, SmoothCurvesJoinAndChooseTheirEnds) {
  const PointArray corner{{0, 0}, {60, 0}, {60, 60}};
  PointArray chain{{5, 5}};
  SmoothCurveToBeziers(chain, corner);
  // A chain that already ends elsewhere is joined by a straight cubic, here from {5, 5} to {0, 0}.
  // The handles then lie at the thirds of each edge, and the inner knot is the midpoint between
  // its neighbours: {40, 0} and {60, 20} give {50, 10}.
  EXPECT_EQ(chain, (PointArray{{5, 5},
                               {5, 5},
                               {0, 0},
                               {0, 0},
                               {20, 0},
                               {40, 0},
                               {50, 10},
                               {60, 20},
                               {60, 40},
                               {60, 60}}));
  EXPECT_EQ(Built(SmoothCurveToBeziersEnds, corner, CurveMode::ReachStart),
            (PointArray{{0, 0}, {20, 0}, {40, 0}, {50, 10}}));
  EXPECT_EQ(Built(SmoothCurveToBeziersEnds, corner, CurveMode::ReachEnd),
            (PointArray{{50, 10}, {60, 20}, {60, 40}, {60, 60}}));
  // With neither end reached, only the inner knot is left, a chain without any cubic.
  EXPECT_EQ(Built(SmoothCurveToBeziersEnds, corner, CurveMode::ReachNeitherEnd),
            (PointArray{{50, 10}}));
}

TEST(Flatten, EveryDegreeStaysOnItsCurveAtAnyDistance) {
  std::mt19937 random(2);
  for (int degree = 1; degree <= kMaxBezierDegree; ++degree) {
    // The last offset lies close to the lower end of the 32-bit range, where careless sums of
    // coordinates would overflow.
    for (const int32_t offset : {0, 1'000'000, -2'000'000'000}) {
      SCOPED_TRACE(testing::Message() << "degree " << degree << " at " << offset);
      // Two full curves and a remainder of degree / 2 points, which forms a curve of lower degree.
      // Degree 5 gives 13 points, of which the last three make a parabola.
      PointArray points(2 * degree + 1 + degree / 2);
      for (CPoint& p : points) {
        p = {offset + static_cast<int32_t>(random() % 5000),
             offset + static_cast<int32_t>(random() % 5000)};
      }
      const Samples curve = SampleBeziers(points, degree);
      const PointArray flat = Flat(points, degree);
      EXPECT_LT(Deviation(curve, ToSamples(flat)), 8);
      EXPECT_EQ(flat.back(), points.back());

      CShapeRecord record;
      record.SetBezier(points, false, degree);
      CRect bounds = kEmptyRect;
      record.GetBounds(bounds);
      const CRect flat_bounds = BoundsOfPoints(flat);
      EXPECT_LT(GetDistance(bounds.TopLeft(), flat_bounds.TopLeft()), 10);
      EXPECT_LT(GetDistance(bounds.BottomRight(), flat_bounds.BottomRight()), 10);
      record.ToBezier();
      ASSERT_TRUE(record.IsCubicChain());
      // Up to degree 3 a curve can be rewritten as cubics exactly but for rounding. Higher degrees
      // can only be approximated, hence the wider limit.
      EXPECT_LT(Deviation(curve, SampleBeziers(record.points, 3, 40)), degree > 3 ? 150 : 8);
    }
  }
}

TEST(Flatten, FarCubicsKeepTheirInflectionsAndLinesStayShort) {
  const PointArray wave{{40000, 0}, {41000, 3000}, {42000, -3000}, {43000, 0}};
  EXPECT_LT(Deviation(SampleBeziers(wave), ToSamples(Flat(wave, 3))), 5);
  EXPECT_EQ(Flat({{0, 0}, {10, 20}, {20, 40}, {30, 60}}, 3), (PointArray{{0, 0}, {30, 60}}));
  // The ends differ by 160000 + i and 7918 * i, which never both divide by three, so handles at
  // the thirds must be rounded off the line. That small bend may not split the line into many
  // pieces.
  for (int i = 1; i < 50; ++i) {
    const PointArray line =
        Built(StraightBezierSegment, CPoint{40000, i}, CPoint{200000 + i, 7919 * i});
    EXPECT_LE(Flat(line, 11).size(), 4u) << i;
  }
  EXPECT_EQ(Flat(PointArray(4), 3).size(), 3u);
  EXPECT_TRUE(Flat({}, 3).empty());
}

TEST(Flatten, PiecesMergedOnALineCountTowardsTheDenseLimit) {
  // Each cubic halves into 32,768 pieces; 140 of them pass the limit.
  PointArray chain = AcrossThePlaneAndBack(70);
  const size_t on_the_line = Flat(chain, 3).size();
  // The 140 cubics make 4,587,520 pieces, yet fewer points than the chain's 421 come out. The
  // limit must therefore count pieces rather than points.
  EXPECT_LT(on_the_line, chain.size());
  chain.insert(chain.end(), {{kInt32Max, kInt32Min}, {kInt32Max, kInt32Max}, {24, kInt32Max}});
  // The added cubic also spans the whole plane but swings far off the line, so its pieces cannot
  // merge. Only the limit, already passed, keeps it this short.
  EXPECT_LE(Flat(chain, 3).size() - on_the_line, 40u);
}

TEST(Flatten, StandsPiecesAwayFromTheDetailAsChords) {
  const PointArray wave{{0, 0}, {3000, -2000}, {-1000, 3000}, {2000, 1000}};
  const PointArray far_wave{{0, 0}, {300000, -200000}, {-100000, 300000}, {200000, 100000}};
  for (const PointArray& curve : {wave, far_wave}) {
    const PointArray full = Flat(curve, 3);
    // The detail box is far from the curve, so no part of it needs more than a chord. `plain`
    // works the other way round: what lies within it becomes a chord.
    EXPECT_EQ(Flat(curve, 3, {.detail = {-900'000, 0, -800'000, 10}}),
              (PointArray{curve.front(), curve.back()}));
    EXPECT_EQ(Flat(curve, 3, {.plain = kOpenRect}), (PointArray{curve.front(), curve.back()}));
    // The part around a point stays exact, and the rest is cut short.
    const CRect around = BoundsOfPoints(PointSpan(full).subspan(full.size() / 2, 6));
    const PointArray near = Flat(curve, 3, {.detail = around});
    const auto inside = [&](const PointArray& points) {
      PointArray kept;
      std::copy_if(points.begin(), points.end(), std::back_inserter(kept),
                   [&](CPoint p) { return around.Contains(p); });
      return kept;
    };
    EXPECT_LT(near.size(), full.size() / 4);
    EXPECT_EQ(inside(near), inside(full));
    // Without this the comparison above could pass on two empty lists.
    EXPECT_GE(inside(full).size(), 6u);
  }
}

// Flattening is paid for before it is done: the estimate must fall short of no curve by much, nor
// charge an ordinary one many times over.
TEST(Flatten, TheEstimateFollowsTheFlatteningAtEveryScale) {
  std::mt19937 random(3);
  for (const int32_t scale : {100, 10'000, 1'000'000, 100'000'000}) {
    SCOPED_TRACE(scale);
    uint64_t estimated = 0;
    uint64_t flattened = 0;
    for (int i = 0; i < 100; ++i) {
      PointArray cubic(4);
      for (CPoint& p : cubic) {
        // Coordinates run from -scale to scale - 1. Even at the largest scale, 2 * scale still
        // fits in 32 bits.
        p = {static_cast<int32_t>(random() % (2 * scale)) - scale,
             static_cast<int32_t>(random() % (2 * scale)) - scale};
      }
      const uint64_t estimate = EstimateBezierPoints(cubic, 3);
      const size_t count = Flat(cubic, 3).size();
      // A single curve may be underestimated by about half: an estimate of 10 allows 22 points.
      EXPECT_GE(2 * estimate + 2, count);
      estimated += estimate;
      flattened += count;
    }
    // The sums are held tighter than single curves: for 1000 flattened points the estimates must
    // add up to more than 900 and less than 1400.
    EXPECT_GT(10 * estimated, 9 * flattened);
    EXPECT_LT(10 * estimated, 14 * flattened);
  }
  // Controls on the ends of a straight segment ask for no halving, however far apart they are.
  const PointArray line{{0, 0}, {0, 0}, {90'000'000, 1}, {90'000'000, 1}};
  EXPECT_EQ(EstimateBezierPoints(line, 3), 2u);

  CShapeRecord pie, rounded, small_rounded, spline, smooth, high;
  pie.InitArc({-5'000'000, -3'000'000, 5'000'000, 3'000'000}, {1, 1}, {-1, 1}, true, false, true);
  rounded.InitRoundRect({0, 0, 90'000, 40'000}, {20'000, 10'000});
  small_rounded.InitRoundRect({0, 0, 30, 20}, {8, 6});
  const PointArray far{{-9'000'000, 0},        {-4'000'000, -6'000'000}, {3'000'000, -1'000'000},
                       {8'000'000, 5'000'000}, {-2'000'000, 7'000'000},  {0, 0}};
  spline.InitCurve(ShapeKind::BSpline, far, true, CurveMode::ReachBothEnds);
  smooth.InitCurve(ShapeKind::SmoothCurve, far, true, CurveMode::ReachBothEnds);
  high.SetBezier(far, false, 5);
  for (const CShapeRecord& record :
       {BoxRecord(ShapeKind::Ellipse, {0, 0, 100, 60}),
        BoxRecord(ShapeKind::Ellipse, {-9'000'000, -9'000'000, 9'000'000, 9'000'000}),
        BoxRecord(ShapeKind::Rectangle, {0, 0, 100, 60}), pie, rounded, small_rounded, spline,
        smooth, high}) {
    SCOPED_TRACE(static_cast<int>(record.kind));
    const size_t count = Built([&](PointArray& out) { record.AppendFlattened(out); }).size();
    const uint64_t estimate = record.EstimateFlattenedPoints();
    // For whole shapes the estimate may be off by a factor of two either way.
    EXPECT_GE(2 * estimate, count);
    EXPECT_LE(estimate, 2 * count);
  }
}

TEST(Flatten, SteppingGoesByTheSizeOfTheControlPolygon) {
  EXPECT_EQ(Built(FlattenBezier, Cubic{}, true).size(), 4u);
  const PointArray line = Built(FlattenBezier, Cubic{{{0, 0}, {110, 0}, {220, 0}, {330, 0}}}, true);
  // The control polygon is 330 long and is walked in 33 steps of 10. at() throws if there are
  // fewer points, so a short result fails as well.
  for (int i = 0; i <= 33; ++i) EXPECT_EQ(line.at(i), (CPoint{10 * i, 0}));
  EXPECT_EQ(BezierPointAt(512, {0, 0}, {1, -1}, {2, -2}, {3, -3}), (CPoint{0, 0}));
}

TEST(Arcs, FollowTheEllipseEvenWithEndsNextToAnAxis) {
  constexpr int32_t kRadius = 10000;
  PointArray ends;
  for (int angle = 0; angle < kFullTurn; angle += kQuarterTurn) {
    // Five ends near each axis, turned through four quarters, make 20 ends and 400 arcs. A point
    // one unit beside an axis is the hard case, since its arc may hold a sliver of a quadrant.
    for (const CPoint end :
         {CPoint{kRadius, 1}, {kRadius, 0}, {kRadius, -1}, {9000, -4359}, {500, -9987}}) {
      ends.push_back(RotatePoint(end, {}, angle));
    }
  }
  // y grows downwards, so it is negated to make angles grow counterclockwise, the way these arcs
  // run.
  const auto direction = [](CPoint p) { return std::atan2(-p.y, p.x); };
  for (const CPoint start : ends) {
    for (const CPoint end : ends) {
      SCOPED_TRACE(testing::Message() << start.x << "," << start.y << " " << end.x << "," << end.y);
      EllipticalArc arc{{-kRadius, -kRadius, kRadius, kRadius}, start, end};
      PointArray chain = Built(ArcOutline, arc);
      ASSERT_EQ(chain.size() % 3, 1u);
      EXPECT_LT(GetDistance(chain.front(), start), 12);
      EXPECT_LT(GetDistance(chain.back(), end), 12);
      double length = 0;
      DoublePoint previous = PointToVector(chain.front());
      for (const DoublePoint p : SampleBeziers(chain, 3, 8)) {
        ASSERT_NEAR(std::hypot(p.x, p.y), kRadius, 150);
        length += std::hypot(p.x - previous.x, p.y - previous.y);
        previous = p;
      }
      const double sweep = direction(end) - direction(start);
      // A sweep of zero or less means the arc goes on around. Equal ends give the full
      // circumference, about 62,832.
      EXPECT_NEAR(length, kRadius * (sweep > 0 ? sweep : sweep + 2 * std::numbers::pi), 300);

      // The clockwise arc with swapped ends must have the very same points in reverse, not merely
      // similar ones.
      arc = {.box = arc.box, .start = end, .end = start, .clockwise = true};
      ReversePoints(chain);
      EXPECT_EQ(Built(ArcOutline, arc), chain);
    }
  }
}

// Each part of an arc that is not a whole quarter gets handles that take it through the ellipse
// point halfway along it. The expected points were worked out by hand from that construction.
TEST(Arcs, PartsOfQuadrantsPassTheMiddleOfTheirArc) {
  constexpr CRect kBox{-10000, -6000, 10000, 6000};
  const struct {
    // Start and end only give directions from the centre of the box. {3000, -9000} lies outside
    // it, and its arc ends on the ellipse at {1959, -5884}, about three times as far up as across.
    CPoint start;
    CPoint end;
    PointArray chain;
  } cases[] = {
      {{10000, 0}, {3000, -9000}, {{10000, 0}, {10000, -2874}, {6656, -5321}, {1959, -5884}}},
      {{-4000, -9000}, {-10000, 0}, {{-2571, -5798}, {-6973, -5095}, {-10000, -2733}, {-10000, 0}}},
      {{9000, -1000}, {1000, -9000}, {{9832, -1094}, {8995, -3805}, {5248, -5804}, {663, -5987}}},
  };
  for (const auto& [start, end, chain] : cases) {
    EXPECT_EQ(Built(ArcOutline, EllipticalArc{kBox, start, end}), chain);
  }
}

TEST(Arcs, EndsInOneDirectionMakeTheWholeEllipse) {
  constexpr CRect kBox{-1000, -500, 1000, 500};
  for (const CPoint end : {CPoint{1000, 0}, {0, -500}, {-1000, 0}, {0, 500}, {600, -300}}) {
    const PointArray whole = Built(ArcOutline, EllipticalArc{kBox, end, end});
    // Thirteen points are four cubics, one for each quarter. An end inside a quarter may split it
    // and add more.
    ASSERT_GE(whole.size(), 13u);
    // Doubling or halving leaves the direction exact, as all these coordinates are even or zero,
    // so the distance of an end from the centre must not matter.
    for (const CPoint further : {CPoint{end.x * 2, end.y * 2}, CPoint{end.x / 2, end.y / 2}}) {
      EXPECT_EQ(Built(ArcOutline, EllipticalArc{kBox, end, further}), whole);
      EXPECT_EQ(Built(ArcOutline, EllipticalArc{kBox, further, end}), whole);
    }
  }
}

TEST(Arcs, APieAppendedToAChainClosesOnItself) {
  const EllipticalArc pie{{0, 0, 200, 100}, {100, 0}, {200, 50}, true, true, /*clockwise=*/true};
  PointArray chain{{1, 1}};
  ArcOutline(chain, pie);
  // Three cubics follow the point already there: one to the centre {100, 50}, one to the start
  // {100, 0}, and a clockwise quarter to {200, 50}.
  ASSERT_EQ(chain.size(), 10u);
  EXPECT_EQ((PointArray{chain[3], chain[6], chain[9]}),
            (PointArray{{100, 50}, {100, 0}, {200, 50}}));
}

TEST(Splines, PassTheirPointsInBothFormsAndStayInBounds) {
  // The parabola reaches its middle point at 512, as the next check shows. At 256 the middle point
  // weighs 3/4 and the last -1/8: x is 75 - 50 = 25 and y is -75.
  EXPECT_EQ(SpanParabola({0, 0}, {100, -100}, {400, 0}, 256), (CPoint{25, -75}));
  // Here the middle point must come back exactly, although weighting a coordinate this large
  // overflows 32 bits.
  EXPECT_EQ(SpanParabola({}, {-100, kInt32Max}, {}, 512), (CPoint{-100, kInt32Max}));

  PointArray points{{-9000, 0}, {-4000, -6000}, {3000, -1000}, {8000, 5000}, {-2000, 7000}};
  // The second pass sees the list closed by a copy of its first point. The step runs after that
  // pass too and appends another copy, so the code below takes only the first five points.
  for (int closed = 0; closed < 2; ++closed, points.push_back(points.front())) {
    const PointArray flat = Built(AppendBSplinePoints, points, false, CurveMode::ReachBothEnds);
    const PointArray chain = Built(BSplineToBeziers, points, false);
    ASSERT_EQ(chain.size(), 3 * points.size() - 2);
    // Zero is asked for because the flattened spline must go through the given points exactly.
    EXPECT_EQ(Deviation(ToSamples(points), ToSamples(flat)), 0);
    EXPECT_LT(Deviation(SampleBeziers(chain), ToSamples(flat)), 15);
    const CRect bounds = InflatedRect(BSplineBounds(points), 2, 2);
    EXPECT_TRUE(std::ranges::all_of(flat, [&](CPoint p) { return bounds.Contains(p); }));
    if (closed) {
      // On a closed list the curve must arrive at the joint in nearly the direction it leaves,
      // within 15 tenths of a degree.
      EXPECT_NEAR(DirectionTenths(chain[0], chain[1]), DirectionTenths(chain.end()[-2], chain[0]),
                  15);
    }
  }
  PointArray joined{{1, 1}};
  BSplineToBeziers(joined, First(points, 5), /*close=*/true);
  EXPECT_EQ(joined.back(), points.front());
  for (const CurveMode mode :
       {CurveMode::ReachStart, CurveMode::ReachEnd, CurveMode::ReachNeitherEnd}) {
    const PointArray flat = Built(AppendBSplinePoints, First(points, 5), true, mode);
    // An end that is not reached is left out together with its span: ReachStart covers points 0 to
    // 3, ReachEnd 1 to 4, and ReachNeitherEnd 1 to 3.
    EXPECT_EQ(flat.front(), points[mode == CurveMode::ReachStart ? 0 : 1]);
    EXPECT_EQ(flat.back(), points[mode == CurveMode::ReachEnd ? 4 : 3]);
  }
}

TEST(CurveFit, SplitsUntilCloseAndKeepsALoopSmooth) {
  PointArray flower;
  for (int angle = 0; angle <= kFullTurn; angle += 20) {
    // The radius swings five times per turn between 42000 and 58000. It is greatest at angle 0, so
    // the outline leaves its first point straight up, which is the 900 tenths checked below.
    flower.push_back(PolarPoint({}, angle, 50000 + PolarX(5 * angle, 8000)));
  }
  const PointArray chain = FitCurveToPoints(flower, 10, 200);
  EXPECT_LT(chain.size(), flower.size());
  EXPECT_EQ(chain.front(), flower.front());
  EXPECT_EQ(chain.back(), flower.back());
  EXPECT_LT(Deviation(ToSamples(flower), SampleBeziers(chain)), 250);
  EXPECT_EQ(DirectionTenths(chain[0], chain[1]), 900);
  EXPECT_EQ(DirectionTenths(chain.end()[-2], chain[0]), 900);
}

TEST(CurveFit, KeepsCornersAndLonePoints) {
  const PointArray triangle{{0, 0}, {30, 0}, {30, 30}, {0, 0}};
  for (const int level : {0, 10}) {
    EXPECT_EQ(FitCurveToPoints(triangle, level, 1), Built(PolylineAsBeziers, triangle));
    // A lone point, or two equal ones, still gives a full cubic with all four points equal.
    EXPECT_EQ(FitCurveToPoints(PointArray(1, {4, 5}), level, 1), PointArray(4, {4, 5}));
    EXPECT_EQ(FitCurveToPoints(PointArray(2, {4, 5}), level, 1), PointArray(4, {4, 5}));
    EXPECT_TRUE(FitCurveToPoints({}, level, 1).empty());
  }
  // A slight turn is a corner only between edges of very different lengths.
  EXPECT_EQ(FitCurveToPoints(PointArray{{0, 0}, {100, 0}, {490, 9}}, 10, 1).size(), 4u);
  EXPECT_EQ(FitCurveToPoints(PointArray{{0, 0}, {100, 0}, {500, 9}}, 10, 1).size(), 7u);
  // Without corners, an open list still leaves and arrives along its own edges.
  const PointArray hook =
      FitCurveToPoints(PointArray{{0, 0}, {900, 0}, {900, 900}}, kMaxSmoothingLevel, 1);
  EXPECT_EQ(DirectionTenths(hook[0], hook[1]), 0);
  EXPECT_EQ(DirectionTenths(hook[2], hook[3]), 2700);
}

}  // namespace
}  // namespace tvn::test

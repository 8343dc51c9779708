/*
 * Tests the integer geometry: rectangles with inclusive edges, angles in tenths of a degree,
 * rotation, roots and line intersection. Expected values come from the floating-point library or
 * are worked out by hand. Many cases sit at the limits of 32 bits, where results have to clamp and
 * not wrap.
 */
#include "geometry/angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/distance.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

TEST(Rects, EmptyIsNeutralAndSharedEdgesOverlap) {
  CRect rect = kEmptyRect;
  EXPECT_FALSE(UnionRects(rect, rect, kEmptyRect));
  EXPECT_TRUE(UnionRects(rect, rect, {0, 0, 10, 10}));
  // Edges belong to the rectangle, so two that touch at a corner share the point {10, 10, 10, 10}.
  // Starting at x = 11 leaves nothing.
  EXPECT_TRUE(IntersectRects(rect, rect, {10, 10, 20, 20}));
  EXPECT_EQ(rect, (CRect{10, 10, 10, 10}));
  EXPECT_FALSE(IntersectRects(rect, rect, {11, 0, 20, 10}));
  EXPECT_EQ(rect, kEmptyRect);
  EXPECT_FALSE(RectsOverlap(kEmptyRect, kOpenRect));
  EXPECT_EQ(AlignPointInRect({0, 0, 100, 51}, 0x21), (CPoint{100, 25}));
}

TEST(Angles, SineAndCosineFollowTheCircleOnADownwardPlane) {
  for (int angle = -3700; angle <= 7300; angle += 7) {
    ASSERT_NEAR(CosTenths(angle), kTrigOne * std::cos(TenthsToRadians(angle)), 2) << angle;
    // The sign is turned because y grows downward.
    ASSERT_NEAR(SinTenths(angle), -kTrigOne * std::sin(TenthsToRadians(angle)), 2) << angle;
  }
  EXPECT_EQ(SineTableLookup(475), 12080);
  // A full turn stays in a quadrant of its own and is not reduced to 0.
  EXPECT_EQ(ReduceAngleTenths(3600).quadrant, 4);
  EXPECT_EQ(AddAnglesTenths(-100, 0), 3500);
  // -1.5 rounds to -1, and a result beyond 32 bits is clamped.
  EXPECT_EQ(MulDivRound(-3, 1, 2), -1);
  EXPECT_EQ(MulDivRound(kInt32Max, 3, 2), kInt32Max);
}

TEST(Angles, VectorsHaveWeightedDirections) {
  // The direction is weighted by width and height: {4, -2} in a 2 by 1 frame is the diagonal, 450.
  // A vector just below the axis rounds up to 3600, not 0.
  const struct {
    int dx, dy, width, height, angle;
  } cases[] = {{1, -1, 1, 1, 450}, {-5, 0, 1, 1, 1800},     {0, 1, 1, 1, 2700},
               {0, 0, 1, 1, 0},    {5, 5, 1, 0, 1800},      {5, 5, 0, 1, 2700},
               {4, -2, 2, 1, 450}, {100000, 1, 1, 1, 3600}, {-3, 3, 1, 1, 2250}};
  for (const auto& c : cases) EXPECT_EQ(VectorAngleTenths(c.dx, c.dy, c.width, c.height), c.angle);
}

TEST(Angles, RotationIsExactForHugeFactorsAndClamps) {
  EXPECT_EQ(RotatePoint({100, 0}, {}, 900), (CPoint{0, -100}));
  // The offset {200, 0} is scaled by 100/200 to {100, 0}, turned to {0, -100} and added to the
  // centre {10, 20}.
  EXPECT_EQ(RotatePoint({210, 20}, {10, 20}, 900, 100, 200), (CPoint{10, -80}));
  const CPoint far{1'500'000'000, -700'000'001};
  for (const int angle : {1, 333, 1801, 3000}) {
    const double cosine = CosTenths(angle) / 16384.0;
    const double sine = SinTenths(angle) / 16384.0;
    const CPoint exact{RoundToInt(far.x * cosine - far.y * sine),
                       RoundToInt(far.x * sine + far.y * cosine)};
    // Equal factors cancel to 1, so even the largest must not cost any precision.
    EXPECT_EQ(RotatePoint(far, {}, angle, kInt32Max, kInt32Max), exact);
    EXPECT_EQ(RotatePoint(far, {}, angle, kInt32Min, kInt32Min), exact);
  }
  EXPECT_EQ(RotatePoint({kInt32Max, 0}, {}, 900, kInt32Max, 1), (CPoint{0, kInt32Min}));
}

TEST(Distance, RootsRoundAndDoNotWrap) {
  EXPECT_EQ(IntHypot(0, 0, 3, 4), 5);
  EXPECT_EQ(IntHypot(0, 0, 1, 1), 1);
  EXPECT_EQ(IntHypot(0, 0, 2, 2), 3);
  EXPECT_EQ(IntHypot(-900'000'000, 0, 300'000'000, 1'600'000'000), 2'000'000'000);
  EXPECT_EQ(IntHypot(kInt32Min, 0, kInt32Max, 0), kInt32Max);
  // The result has 32 fraction bits, so this is 1.41421... times 2^32. FixedSqrt below gives 16
  // fraction bits.
  EXPECT_EQ(Isqrt64(2), 0x16a09e667u);
  EXPECT_EQ(Isqrt64(0xfffffffe00000001), 0xffffffff00000000);
  EXPECT_EQ(FixedSqrt(2), 0x16a09u);
}

TEST(Distance, LinesOfEveryKindIntersect) {
  // All four lines pass through (7, 3): one vertical, one horizontal and two sloping. A line
  // paired with itself has no single crossing point.
  const CPoint lines[][2] = {
      {{7, 0}, {7, 1}}, {{0, 3}, {1, 3}}, {{4, 0}, {5, 1}}, {{9, -1}, {8, 1}}};
  for (const auto& a : lines) {
    for (const auto& b : lines) {
      const auto expected = &a == &b ? std::nullopt : std::optional(CPoint{7, 3});
      EXPECT_EQ(IntersectLines(a[0], a[1], b[0], b[1]), expected);
    }
  }
}

}  // namespace
}  // namespace tvn

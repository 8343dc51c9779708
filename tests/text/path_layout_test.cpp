#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/bodies/ellipse_geometry.h"
#include "model/bodies/poly_geometry.h"
#include "text/frame_layout.h"

namespace tvn::test {
namespace {

constexpr uint32_t kRotated = 0x10;

CPathTextLayout PreparedPath(PointSpan points, uint32_t placement) {
  CShapeRecord path;
  path.SetPolyline(points, false);
  CPathTextLayout layout(path, placement);
  layout.Prepare();
  return layout;
}

std::vector<CAffineMatrix> Place(CPathTextLayout layout, const std::vector<int32_t>& advances) {
  layout.SetAdvances(advances);
  return layout.Layout();
}

TEST(PathTextLayout, PlacementsOnAStraightLine) {
  const std::vector<double> expected[] = {
      {0, 100, 300}, {600, 700, 900}, {300, 400, 600}, {0, 450, 900}};
  for (uint32_t placement = 0; placement < 4; ++placement) {
    const auto placed =
        Place(PreparedPath(PointArray{{0, 7}, {1000, 7}}, placement), {100, 200, 100});
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(placed[i].tx, expected[placement][i], 2) << placement;
      EXPECT_EQ(placed[i].ty, 7);
    }
  }
}

// Text held at a point of the path starts there, or ends there when it runs backward, also when the
// point is a corner of the path. Held at a point off the path, it is held at the path's point
// nearest to it: before the start at the start, beyond the end at the end, and beside the last
// segment where it passes closest.
TEST(PathTextLayout, TextHeldAtAPointOfThePathIsPlacedFromThere) {
  const struct {
    CPoint reference;
    uint32_t placement;
    CPoint origin;
  } cases[] = {{{1000, 250}, 0, {1000, 250}},   {{0, 0}, 0, {0, 0}},
               {{1000, 0}, 1, {900, 0}},        {{1000, 1100}, 1, {1000, 900}},
               {{1000, 1100}, 0, {1000, 1000}}, {{-300, 0}, 0, {0, 0}},
               {{-300, 0}, 1, {-100, 0}},       {{1500, 900}, 1, {1000, 800}}};
  for (const auto& [reference, placement, origin] : cases) {
    CPathTextLayout anchored = PreparedPath(PointArray{{0, 0}, {1000, 0}, {1000, 1000}}, placement);
    anchored.FindNearestSegment(reference);
    EXPECT_EQ(Place(anchored, {100})[0].TransformPoint({}), origin) << reference.x << placement;
  }
}

// The middle of the first V lies 500 along its longer arm, not at that arm's middle. That of the
// mirror-symmetric V, of the arc of four equal chords, of the arc of eight chords of irrational
// lengths and of the flattened half-ellipse is a corner, where the half before the middle starts
// without a step, also where rounding puts the middle a little beyond the corner. The text is
// centred there whichever way the path is followed.
TEST(PathTextLayout, CentredTextIsCentredOnThePathsMiddle) {
  const auto reversed = [](const PointArray& path) {
    return PointArray(path.rbegin(), path.rend());
  };
  const PointArray v{{0, 0}, {600, 800}, {1800, -800}};
  const PointArray symmetric{{0, 0}, {600, 800}, {1200, 0}};
  const PointArray arc{{0, 0}, {800, 600}, {1400, 1400}, {2000, 600}, {2800, 0}};
  // Points of the half-ellipse centred on (7637, -4525), of half-axes 7637 and 3307, an eighth of a
  // half turn apart.
  const PointArray chords{{0, -4525},     {581, -3259},   {2237, -2187},
                          {4714, -1470},  {7637, -1218},  {10560, -1470},
                          {13037, -2187}, {14693, -3259}, {15274, -4525}};
  CShapeRecord half_ellipse;
  half_ellipse.SetArc({0, 0, 4000, 2000}, {0, 1000}, {4000, 1000}, 0, false, 0);
  half_ellipse.ToPolygon();
  const PointArray flattened = half_ellipse.points;
  const struct {
    PointArray path;
    CPoint origins[3];
  } cases[] = {{v, {{780, 560}, {840, 480}, {960, 320}}},
               {reversed(v), {{1020, 240}, {960, 320}, {840, 480}}},
               {symmetric, {{480, 640}, {540, 720}, {722, 638}}},
               {reversed(symmetric), {{720, 640}, {660, 720}, {478, 638}}},
               {arc, {{1280, 1240}, {1340, 1320}, {1522, 1238}}},
               {reversed(arc), {{1520, 1240}, {1460, 1320}, {1278, 1238}}},
               {chords, {{7438, -1235}, {7537, -1227}, {7737, -1227}}},
               {reversed(chords), {{7836, -1235}, {7737, -1227}, {7537, -1227}}},
               {flattened, {{1801, 1995}, {1900, 1999}, {2100, 1999}}},
               {reversed(flattened), {{2199, 1995}, {2100, 1999}, {1900, 1999}}}};
  for (size_t c = 0; c < std::size(cases); ++c) {
    const auto placed = Place(PreparedPath(cases[c].path, kRotated | 2), {100, 200, 100});
    ASSERT_EQ(placed.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const CPoint origin = placed[i].TransformPoint({});
      EXPECT_NEAR(origin.x, cases[c].origins[i].x, 2) << c << " " << i;
      EXPECT_NEAR(origin.y, cases[c].origins[i].y, 2) << c << " " << i;
    }
  }
}

TEST(PathTextLayout, Orientations) {
  const CLinearMatrix expected[] = {{}, {0.6, 0.8, -0.8, 0.6}, {1, 0.8, 0, 1}, {1, 0, -0.8, 1}};
  for (uint32_t orientation = 0; orientation < 4; ++orientation) {
    CPathTextLayout layout = PreparedPath(PointArray{{0, 0}, {3072, 4096}}, orientation << 4);
    layout.SetBaselineOffset(100);
    const CAffineMatrix placed = Place(layout, {2560})[0];
    EXPECT_EQ(placed.Linear(), expected[orientation]);
    EXPECT_EQ(placed.TransformPoint({}), (CPoint{-80, 60}));
  }
}

TEST(PathTextLayout, ThousandsOfCharactersFollowACircleOneAdvanceApart) {
  constexpr int32_t kRadius = 400000;
  CShapeRecord circle;
  circle.SetEllipse({-kRadius, -kRadius, kRadius, kRadius});
  for (uint32_t placement = 0; placement < 3; ++placement) {
    CPathTextLayout layout(circle, kRotated | placement);
    ASSERT_TRUE(layout.Prepare());
    const auto placed = Place(layout, std::vector(2000, 1000));
    ASSERT_EQ(placed.size(), 2000u);
    for (size_t i = 1; i < placed.size(); ++i) {
      const CPoint origin = placed[i].TransformPoint({});
      ASSERT_NEAR(PointDistance(origin, {}), kRadius, kRadius / 500);
      ASSERT_NEAR(PointDistance(origin, placed[i - 1].TransformPoint({1000, 0})), 0, 10) << i;
    }
  }
}

TEST(PathTextLayout, DegeneratePathsGiveFinitePlacements) {
  EXPECT_TRUE(Place(PreparedPath({}, 0), {100}).empty());
  const PointArray paths[] = {{{5, 5}},
                              {{0, 0}, {0, 0}, {9, 9}, {9, 9}},
                              {{kInt32Max, kInt32Min}, {kInt32Max, kInt32Max}, {kInt32Min, 0}}};
  for (const PointArray& path : paths) {
    for (uint32_t placement = 0; placement < 4; ++placement) {
      CPathTextLayout layout = PreparedPath(path, kRotated | placement);
      layout.FindNearestSegment({kInt32Min, 3});
      EXPECT_TRUE(Place(layout, {}).empty());
      for (const CAffineMatrix& m : Place(layout, {0, -5, kInt32Max, kInt32Max, 1})) {
        EXPECT_TRUE(std::isfinite(m.a + m.b + m.tx + m.ty));
      }
    }
  }
}

TEST(PathGeometry, AClosedPathIsTurnedAndOpenedForItsPlacement) {
  const PointArray ring{{0, 0}, {10, -2}, {20, 0}, {22, 10}, {20, 20}, {10, 22}, {0, 20}, {-2, 10}};
  const CPolyGeometry shape(kPlainPoint, ring, true);
  struct Case {
    PathParameters given;
    int first, second;
  };
  const Case cases[] = {
      {{0, 0, 0, 1, 2}, 2, 3}, {{0, 0, 0, 0, 2}, 3, 2},         {{1, 0, 0, 1, 2}, 3, 4},
      {{1, 0, 0, 0, 2}, 2, 1}, {{2, 0, 0, 1, 2}, 6, 7},         {{2, 0, 0, 0, 2}, 6, 5},
      {{3, 0, 0, 0, 2}, 0, 1}, {{1, 0, 0, 1, kInt32Max}, 0, 1}, {{0, 0, 0, 0, kInt32Min}, 0, 7}};
  for (const auto& [given, first, second] : cases) {
    FrameLayout layout;
    layout.path_placement = given.placement;
    layout.path_flip = given.flip;
    layout.path_start_index = given.start_index;
    CShapeRecord polyline;
    ASSERT_TRUE(layout.BuildPathPolyline(polyline, shape));
    ASSERT_EQ(polyline.points.size(), 9u);
    EXPECT_EQ(polyline.points[0], ring[first]) << given.placement << given.flip;
    EXPECT_EQ(polyline.points[1], ring[second]) << given.placement << given.flip;
    EXPECT_EQ(polyline.points.back(), polyline.points.front());
  }
}

TEST(PathGeometry, CurvesAreFlattenedAfterTheTransformThatEnlargesThem) {
  constexpr double kScale = 100;
  constexpr int32_t kRadius = 100;
  constexpr int32_t kControl = 55;  // Where cubics come nearest to a quarter of a circle.
  const CEllipseGeometry circle({-kRadius, -kRadius, kRadius, kRadius});
  const CPolyGeometry quarter(
      kBezierControl,
      PointArray{{kRadius, 0}, {kRadius, kControl}, {kControl, kRadius}, {0, kRadius}}, false);
  for (const CShapeGeometry* shape : std::array<const CShapeGeometry*, 2>{&circle, &quarter}) {
    FrameLayout layout;
    layout.transform = CTransform(CAffineMatrix{kScale, 0, 0, kScale, 0, 0});
    CShapeRecord polyline;
    ASSERT_TRUE(layout.BuildPathPolyline(polyline, *shape));
    const PointArray& points = polyline.points;
    ASSERT_GT(points.size(), 2u);
    // How far each chord's middle lies inside the arc between its ends.
    for (size_t i = 1; i < points.size(); ++i) {
      const CPoint middle{(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
      const double ends = (PointDistance(points[i - 1], {}) + PointDistance(points[i], {})) / 2;
      ASSERT_NEAR(PointDistance(middle, {}), ends, 5) << i;
    }
  }
}

TEST(PathGeometry, TheOldestFilesCombinedOffsetIsDecodedOnceAndKept) {
  const CPolyGeometry line(kPlainPoint, PointArray{{0, 0}, {9000, 0}}, false);
  for (const auto& [offset, start] : {std::pair{150, 50}, {-30, 30}}) {
    FrameLayout layout;
    layout.path_direction = PathDirection::OldOffset;
    layout.path_offset = offset;
    CShapeRecord polyline;
    ASSERT_TRUE(layout.BuildPathPolyline(polyline, line));
    EXPECT_EQ(polyline.points.front(), CPoint{});
    EXPECT_EQ(layout.path_start, start);
    EXPECT_EQ(layout.path_offset, offset);
    EXPECT_EQ(layout.anchor_mode, kPathAnchorToBeDerived);
    int32_t side = 0, encoded = 0;
    layout.EncodeOldPathPlacement(side, encoded);
    EXPECT_EQ(std::pair(side, encoded), std::pair(kPathSideByOffset, offset));
  }
  FrameLayout given;
  given.path_direction = PathDirection::AsGiven;
  CShapeRecord polyline;
  ASSERT_TRUE(given.BuildPathPolyline(polyline, line));
  EXPECT_EQ(polyline.points.front(), CPoint{});
}

}  // namespace
}  // namespace tvn::test

/*
 * Exercises single shapes, lists of shapes and paths: transforming, flattening, conversion to
 * cubic chains, bounds, end directions, hit testing and scanning to outlines. Small builders make
 * each record, and most cases share one box, so the expected numbers can be worked out from its
 * sides and its centre at (1000, 500). Where no literal result is practical, a curve is compared
 * with its own flattened copy. The path tests feed shapes into nested groups and read back the
 * figures, with transforms applied.
 */
#include <gtest/gtest.h>

#include <random>

#include "curve_model.h"
#include "geometry/angles.h"
#include "geometry/distance.h"
#include "geometry/path.h"
#include "geometry/shape_list.h"
#include "geometry/transform.h"

namespace tvn {
namespace {

constexpr CRect kBox{0, 0, 2000, 1000};

CShapeRecord Points(ShapeKind kind, const PointArray& points, bool closed = false) {
  CShapeRecord record;
  record.InitPoints(kind, points, closed);
  return record;
}

CShapeRecord Box(ShapeKind kind) {
  CShapeRecord record;
  record.InitRect(kind, kBox);
  // The size spans the whole corner ellipse: the rounded outline starts at x = 100, half of 200.
  record.corner = {200, 100};
  return record;
}

// The start and end give directions from the centre of the box and need not lie on the ellipse;
// {9000, 500} means straight to the right, at {2000, 500}.
CShapeRecord ArcShape(CPoint start, CPoint end, bool clockwise = false, bool pie = false) {
  CShapeRecord record;
  record.InitArc(kBox, start, end, pie, clockwise, pie);
  return record;
}

// Takes the record by value because the transform works in place, so callers can reuse their
// shape.
CShapeRecord Transformed(CShapeRecord record, const CAffineMatrix& matrix) {
  ShapeTransform(record, matrix);
  return record;
}

TEST(Shapes, BoxesKeepTheirKindUnlessTurned) {
  // Maps (x, y) to (-y, x). A quarter turn no longer keeps a plain box, so the rectangle becomes a
  // closed polyline and the ellipse a chain of cubics.
  const CAffineMatrix turn(0, 1, -1, 0, 0, 0);
  EXPECT_EQ(Transformed(Box(ShapeKind::Rectangle), turn).points,
            (PointArray{{0, 0}, {-1000, 0}, {-1000, 2000}, {0, 2000}, {0, 0}}));
  EXPECT_TRUE(Transformed(Box(ShapeKind::Ellipse), turn).IsCubicChain());
  const CShapeRecord rounded = Transformed(Box(ShapeKind::RoundRect), {-2, 0, 0, 1, 5, 5});
  // x becomes -2x + 5, taking 0..2000 to 5..-3995; the sides are put back in order, and the corner
  // width doubles without becoming negative.
  EXPECT_EQ(rounded.box, (CRect{-3995, 5, 5, 1005}));
  EXPECT_EQ(rounded.corner, (CSize{400, 100}));
  // The corner height of 100 shrinks to 0.1 and rounds to zero, which leaves nothing to round off.
  EXPECT_EQ(Transformed(rounded, {1, 0, 0, 0.001, 0, 0}).kind, ShapeKind::Rectangle);
}

TEST(Shapes, ArcsMirrorAndCollapse) {
  // Runs from the right side to the top of the ellipse, counter-clockwise on screen. Mirroring one
  // axis reverses that direction; mirroring both is a half turn and keeps it.
  const CShapeRecord quarter = ArcShape({9000, 500}, {1000, 0});
  const CShapeRecord mirrored = Transformed(quarter, {-1, 0, 0, 1, 0, 0});
  EXPECT_TRUE(mirrored.clockwise);
  EXPECT_EQ(mirrored.arc_start, (CPoint{-2000, 500}));
  EXPECT_EQ(CSingleShapeList(mirrored).Bounds(), (CRect{-2000, 0, -1000, 500}));
  EXPECT_FALSE(Transformed(quarter, {-1, 0, 0, -1, 0, 0}).clockwise);

  const CAffineMatrix shrink(0.02, 0, 0, 0.02, 0, 0);
  // Both ends round to (40, 10). Equal ends would mean a whole ellipse, so the tiny arc must
  // collapse to that point instead of growing into one.
  EXPECT_EQ(Transformed(ArcShape({2000, 500}, {2000, 499}), shrink).box, (CRect{40, 10, 40, 10}));
  // Here the two directions agree before the transform, even where the points differ: (500, -250)
  // and (1000, -500) from the centre lie on one ray. These are whole ellipses and must keep their
  // full box.
  for (const auto& [start, end] : {std::pair<CPoint, CPoint>{{2000, 500}, {2000, 500}},
                                   {{3000, 500}, {2500, 500}},
                                   {{1500, 250}, {2000, 0}}}) {
    EXPECT_EQ(Transformed(ArcShape(start, end), shrink).box, (CRect{0, 0, 40, 20}));
  }
  EXPECT_EQ(Transformed(ArcShape({2000, 500}, {2000, 450}, false, /*pie=*/true), shrink).points,
            (PointArray{{40, 10}, {40, 9}, {20, 10}, {40, 10}}));
  // The centre is the corner plus half the size, not the midpoint of edges whose sum is odd.
  const CShapeRecord far = Transformed(ArcShape({2000, 500}, {2000, 450}, false, /*pie=*/true),
                                       {0.0205, 0, 0, 0.0205, -50, -30});
  EXPECT_EQ(far.box, (CRect{-50, -30, -9, -10}));
  ASSERT_EQ(far.points.size(), 4u);
  // The width is 41, so the centre is -50 + 41 / 2 = -30; the midpoint (-50 - 9) / 2 would
  // truncate to -29.
  EXPECT_EQ(far.points[2], (CPoint{-30, -20}));
}

TEST(Shapes, EndsPointOutward) {
  using enum ShapeKind;
  // Angles are tenths of a degree, counter-clockwise on screen, and point away from the shape: a
  // line running right starts at 1800. Closed or empty shapes have no ends. In the second Bezier
  // the first control equals the start, so the direction comes from the next distinct point.
  const std::pair<CShapeRecord, ShapeEnds> cases[] = {
      {Points(Polyline, {{0, 0}, {100, 0}}), {1800, 0, {0, 0}, {100, 0}}},
      {Points(Polyline, {{0, 0}, {100, 0}}, true), {}},
      {Points(Bezier, {}), {}},
      {Points(Bezier, {{0, 0}, {0, 0}, {0, 9}, {9, 9}}), {900, 0, {0, 0}, {9, 9}}},
      {Points(BSpline, {{0, 0}, {400, -400}, {800, 0}}), {2403, 2997, {0, 0}, {800, 0}}},
      {ArcShape({2000, 500}, {0, 500}), {2781, 2619, {2000, 500}, {0, 500}}},
      {ArcShape({2000, 500}, {0, 500}, true), {819, 981, {2000, 500}, {0, 500}}},
  };
  for (const auto& [record, expected] : cases) {
    const ShapeEnds ends = CSingleShapeList(record).GetEndTangents();
    EXPECT_NEAR(ends.start_angle, expected.start_angle, 1);
    EXPECT_NEAR(ends.end_angle, expected.end_angle, 1);
    EXPECT_EQ((PointArray{ends.start, ends.end}), (PointArray{expected.start, expected.end}));
  }
}

TEST(Shapes, StraightCubicsGetControlsThatCanBend) {
  CShapeRecord line = Points(ShapeKind::Bezier, {{0, 0}, {0, 0}, {30, 30}, {30, 30}});
  line.ToBezier();
  // Controls lying on the ends are moved to the thirds of the line, 30 / 3 = 10 apart.
  EXPECT_EQ(line.points, (PointArray{{0, 0}, {10, 10}, {20, 20}, {30, 30}}));
}

TEST(Shapes, OddBezierChainsAreBoundedAndRaisedAsTheyFlatten) {
  for (const int degree : {0, 3, 11}) {
    CSingleShapeList shapes;
    CShapeRecord& chain = shapes.record();
    // Six points make one cubic and leave {30,0}, {60,60}, {90,0}, a quadratic whose peak is 60 /
    // 2 = 30, the expected bottom. Raised to a cubic, its controls lie two thirds of the way to
    // the middle point: 30 + 20 = 50 and 90 - 20 = 70, at height 40.
    chain.SetBezier(PointArray{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {60, 60}, {90, 0}}, false,
                    degree);
    EXPECT_EQ(shapes.Bounds(), (CRect{0, 0, 90, 30})) << degree;
    chain.ToBezier();
    ASSERT_TRUE(chain.IsCubicChain()) << degree;
    EXPECT_EQ(CubicAt(chain.points, 3), (Cubic{{{30, 0}, {50, 40}, {70, 40}, {90, 0}}})) << degree;
  }
}

TEST(Shapes, RegularPolygonsAndStarsClose) {
  CShapeRecord shape;
  // {100, 0} is the middle of a side here, so the corners land at 100 in both directions. The
  // first point is repeated at the end.
  shape.SetRegularPolygon({}, {100, 0}, 4, /*edge_midpoint=*/true);
  EXPECT_EQ(shape.points,
            (PointArray{{100, -100}, {-100, -100}, {-100, 100}, {100, 100}, {100, -100}}));
  shape.SetStar({}, {100000, 0}, 7, 40000);
  ASSERT_EQ(shape.points.size(), 15u);
  EXPECT_NEAR(GetDistance({}, shape.points[1]), 40000, 5);
  // Even indices are the tips, so point 6 is three steps round. The steps are whole tenths, adding
  // up to 1544, where three exact sevenths of a turn would be 1542.9.
  EXPECT_EQ(DirectionTenths({}, shape.points[6]), 515 + 515 + 514);
  shape.SetRegularPolygon({}, {100, 0}, UINT32_MAX, /*edge_midpoint=*/true);
  EXPECT_LE(shape.points.size(), 0x10000u);
  // Two tips are too few for a star, and a line from the centre to the given point is left.
  shape.SetStar({}, {9, 0}, 2, 4);
  EXPECT_EQ(shape.points, (PointArray{{0, 0}, {9, 0}}));
}

TEST(ShapeLists, ReuseStorageAndCopyDeeply) {
  CShapeList list;
  for (int i = 0; i < 5; ++i) list.Add(Points(ShapeKind::Polyline, {{i, i}}));
  const CShapeList copy = list;
  const CPoint* storage = list[0].points.data();
  list.Clear();
  list.Add().SetPolyline(PointArray{{9, 9}}, false);
  // The same buffer shows that clearing keeps the records and their storage for the next Add.
  EXPECT_EQ(list[0].points.data(), storage);
  EXPECT_EQ(list.Bounds(), (CRect{9, 9, 9, 9}));
  EXPECT_EQ(copy.Bounds(), (CRect{0, 0, 4, 4}));
  // Both lists hold open one-point polylines: a single such shape is not closed, but a list of
  // several is.
  EXPECT_FALSE(list.IsClosed());
  EXPECT_TRUE(copy.IsClosed());
}

TEST(ShapeLists, HitTestsLookOnlyAtTheSquare) {
  using enum ShapeHitMode;
  // Differences between these corners reach 4,000,000,000, more than 32 bits can hold.
  constexpr int32_t kFar = 2'000'000'000;
  CShapeList list;
  list.Add(Points(ShapeKind::Polyline, {{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}}, true));
  list.Add().SetRectangle({5000, 0, 6000, 1000});
  // Swapping the sides reverses the way round the rectangle's corners run, which matters to the
  // winding test below.
  std::swap(list[1].box.left, list[1].box.right);
  EXPECT_TRUE(list.HitTest({-50, 50}, Bounds, false, 3));
  // The triangle covers the points with y less than x. This one lies inside its bounding box, but
  // on the other side of the closing edge.
  EXPECT_FALSE(list.HitTest({-50, 50}, Area, false, 3));
  EXPECT_TRUE(list.HitTest({50, -50}, Area, false, 3));
  // The square around the point reaches (80, 50), inside the triangle. Around (-50, 50) it reaches
  // just (-20, 20), still outside.
  EXPECT_TRUE(list.HitTest({50, 80}, Area, false, 30));
  EXPECT_FALSE(list.HitTest({-50, 50}, Area, false, 30));
  // The point is inside both shapes, so even-odd cancels to a miss, while the winding turns do not
  // cancel.
  EXPECT_FALSE(list.HitTest({5500, 500}, Area, /*winding=*/false, 3));
  EXPECT_TRUE(list.HitTest({5500, 500}, Area, /*winding=*/true, 3));
  EXPECT_FALSE(list.HitTest({50, -50}, Outline, false, 3));
  EXPECT_TRUE(list.HitTest({50, 54}, Outline, false, 3));  // the closing edge
}

TEST(ShapeLists, HitTestsOfCurvesAgreeWithTheirWholeFlatForm) {
  using enum ShapeHitMode;
  CShapeRecord ellipse = Box(ShapeKind::Ellipse);
  ellipse.ToBezier();
  const CShapeRecord curves[] = {
      ellipse,
      Transformed(ellipse, {30, 0, 0, 30, -30'000, 0}),  // beyond the fixed-point range
      Points(ShapeKind::Bezier, {{0, 0}, {3000, -2000}, {-1000, 3000}, {2000, 1000}}),
      Points(ShapeKind::Bezier, {{0, 0}, {3000, 2000}, {-1000, 2000}, {2000, 0}}, true),
      Points(ShapeKind::Bezier, {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {-20, 20}, {-20, 0}, {0, 0}},
             true),
  };
  for (const CShapeRecord& curve : curves) {
    const CSingleShapeList list(curve);
    CShapeList flat = list;
    flat.ToPolygons();
    const PointArray& outline = flat[0].points;
    // Takes about eight points spread along each outline, whatever its length.
    for (size_t i = 0; i < outline.size(); i += 1 + outline.size() / 8) {
      for (const int32_t tolerance : {1, 3, 9, 40}) {
        // Puts the point on the outline, at exactly the tolerance, and one and three units beyond
        // it, where a hit turns into a miss.
        for (const int32_t step : {0, tolerance, tolerance + 1, tolerance + 3}) {
          for (const CPoint offset : {CPoint{step, 0}, CPoint{-step, 0}, CPoint{0, step},
                                      CPoint{0, -step}, CPoint{-step, step}}) {
            const CPoint point = outline[i] + offset;
            for (const ShapeHitMode mode : {Area, Outline}) {
              for (const bool winding : {false, true}) {
                ASSERT_EQ(list.HitTest(point, mode, winding, tolerance),
                          flat.HitTest(point, mode, winding, tolerance))
                    << &curve - curves << " at " << point.x << "," << point.y << " within "
                    << tolerance << " mode " << static_cast<int>(mode) << " winding " << winding;
              }
            }
          }
        }
      }
    }
  }
}

TEST(ShapeLists, HitTestsFlattenHugeCurvesOnlyNearTheSquare) {
  using enum ShapeHitMode;
  const CSingleShapeList list(Points(ShapeKind::Bezier, test::AcrossThePlaneAndBack(256), true));
  // A square this far either side of x = 2^30 would end at 2^31, one more than kInt32Max.
  constexpr int32_t kHugeNib = 1 << 30;
  EXPECT_TRUE(list.HitTest({24, 24}, Area, false, kHugeNib));
  EXPECT_TRUE(list.HitTest({kHugeNib, -kHugeNib}, Area, true, kHugeNib));
  EXPECT_TRUE(list.HitTest({-5000, 24}, Outline, false, kHugeNib));
  EXPECT_FALSE(list.HitTest({5000, 24}, Area, false, 3));
  EXPECT_TRUE(list.HitTest({26, 24}, Outline, false, 3));
  EXPECT_FALSE(list.HitTest({30, 24}, Outline, false, 3));
}

TEST(ShapeLists, ScanToOutlines) {
  PolygonList outlines;
  const auto collect = [&](PointSpan outline) {
    AddPolygonCopy(outlines, outline);
    return true;
  };
  EXPECT_TRUE(CSingleShapeList(Box(ShapeKind::Rectangle))
                  .ScanConvertEx(collect, /*winding=*/false, /*exclusive=*/true, {100, 199}));
  // Rows 100 to 199 are asked for, and the outline follows pixel boundaries, so it ends at 200
  // and, after column 2000, at 2001.
  EXPECT_EQ(outlines, (PolygonList{{{0, 100}, {0, 200}, {2001, 200}, {2001, 100}}}));
}

TEST(Shapes, SurviveExtremeCoordinates) {
  std::mt19937 random(3);
  const auto pick = [&] { return std::array{kInt32Min, -1, 0, 1, 70000, kInt32Max}[random() % 6]; };
  for (int i = 0; i < 160; ++i) {
    // The remainder of i takes the record through the eight kinds, twenty times each. Zero to four
    // points include counts too short for a cubic.
    CShapeRecord record{.points = PointArray(random() % 5),
                        .kind = static_cast<ShapeKind>(i % 8),
                        .closed = random() % 2 == 0,
                        .curve_mode = static_cast<CurveMode>(random() % 4),
                        .box = {pick(), pick(), pick(), pick()},
                        .corner = {pick(), pick()},
                        .arc_start = {pick(), pick()},
                        .arc_end = {pick(), pick()}};
    for (CPoint& point : record.points) point = {pick(), pick()};
    CSingleShapeList list(record);
    list.GetEndTangents();
    // Mirroring negates kInt32Min, whose positive counterpart does not fit in 32 bits.
    list.Transform({-1, 0, 0, 1, 0, 0});
    CPath path;
    // The path takes the shapes before they are flattened, so that it still meets boxes, arcs and
    // curves; the list is reused later for its output.
    path.AddShapes(list, nullptr);
    list.ToPolygons(/*stepped=*/true);
    list.FitCurves(10, 800);
    path.ToShapeList(list, /*bezier_form=*/true, false);
    for (const CShapeRecord& result : list) {
      EXPECT_TRUE(result.points.empty() || result.IsCubicChain()) << i;
    }
  }
}

CShapeList Figures(const CPath& path, bool bezier_form) {
  CShapeList figures;
  path.ToShapeList(figures, bezier_form, /*apply_transforms=*/true);
  return figures;
}

TEST(Paths, NestedGroupsReturnToTheirParent) {
  const auto line = [](int y) {
    return CSingleShapeList(Points(ShapeKind::Polyline, {{0, y}, {9, y}}));
  };
  const CAffineMatrix down(1, 0, 0, 1, 0, 100);
  CPath path(PathFlag::SeparateClosedShapes);
  path.AddShapes(line(1), nullptr);
  path.PushGroup(true);
  path.AddShapes(line(2), nullptr);
  path.PushGroup(false);
  path.AddShapes(CSingleShapeList(Box(ShapeKind::Rectangle)), nullptr);
  // Each pop returns how many pushed groups were open before it, so the last, with none left,
  // returns 0.
  EXPECT_EQ(path.PopGroup(), 2u);
  path.AddShapes(line(3), nullptr);
  EXPECT_EQ(path.PopGroup(), 1u);
  path.AddShapes(line(4), &down);
  EXPECT_EQ(path.PopGroup(), 0u);

  const CShapeList figures = Figures(path, false);
  ASSERT_EQ(figures.size(), 3u);
  // The shape added after the groups were popped continues the first figure, and its own transform
  // moves y from 4 to 104. The middle group likewise goes on after its inner one and closes with
  // its first point.
  EXPECT_EQ(figures[0], Points(ShapeKind::Polyline, {{0, 1}, {9, 1}, {0, 104}, {9, 104}}));
  EXPECT_EQ(figures[1],
            Points(ShapeKind::Polyline, {{0, 2}, {9, 2}, {0, 3}, {9, 3}, {0, 2}}, true));
  EXPECT_EQ(figures[2].points.size(), 5u);
}

TEST(Paths, ThinFiguresOpenOrVanish) {
  CPath path(PathFlag::CloseFirstGroup);
  path.AddShapes(CSingleShapeList(Points(ShapeKind::Polyline, {{0, 0}, {5, 5}})), nullptr);
  path.PushGroup(true);
  path.AddShapes(CSingleShapeList(Points(ShapeKind::Polyline, {{1, 1}, {1, 1}})), nullptr);
  const CShapeList figures = Figures(path, false);
  // Two points enclose no area, so the figure stays open despite the request to close it; two
  // equal points leave nothing.
  EXPECT_FALSE(figures[0].closed);
  EXPECT_TRUE(figures[1].points.empty());
}

TEST(Paths, CubicsJoinAtTheRealStartOfEachOutline) {
  CShapeRecord quadratic = Points(ShapeKind::Bezier, {{0, 0}, {30, 30}, {60, 0}});
  quadratic.degree = 2;
  const std::pair<CShapeRecord, CPoint> cases[] = {
      {Box(ShapeKind::Ellipse), {0, 500}},
      {Box(ShapeKind::RoundRect), {100, 0}},
      {ArcShape({9000, 500}, {0, 500}, true), {2000, 500}},
      {quadratic, {0, 0}}};
  for (const auto& [shape, start] : cases) {
    CPath path;
    path.AddShapes(CSingleShapeList(Points(ShapeKind::Polyline, {{1, 1}, {7, 7}})), nullptr);
    path.AddShapes(CSingleShapeList(shape), nullptr);
    const CShapeRecord figure = Figures(path, true)[0];
    ASSERT_TRUE(figure.IsCubicChain());
    // The first cubic is the line to (7, 7), so the one at index 3 is the join. Its second control
    // and end lie on the true start of the next outline: for the rounded box, half the corner
    // width along the top.
    EXPECT_EQ(CubicAt(figure.points, 3), (Cubic{{{7, 7}, {7, 7}, {7, 7}, start}}));
  }
}

}  // namespace
}  // namespace tvn

/*
 * Maps known points, rectangles and shapes through matrices, envelope warps and stacks of
 * transforms, and compares the results with values worked out by hand. Matrix results must be
 * exact, while points sent through a warp may miss by a small distance. The warps come from one
 * helper that lays control points on an even grid, so inside its square a warp does no more than
 * the matrix given to that helper. The last test also hands a meter to the shape code, to see when
 * work is refused.
 */
#include "geometry/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/angles.h"
#include "geometry/distance.h"
#include "geometry/shape_list.h"
#include "geometry/work_meter.h"

namespace tvn {
namespace {

// Coefficients a to f give x' = ax + cy + e and y' = bx + dy + f: (10, 100) becomes 10 + 300 + 5 =
// 315 and 20 + 400 + 6 = 426. The third row fits an offset rounded by itself: 0.4 becomes 0 and
// 0.5 becomes 1, so -5 goes to -5 and -4, where rounding the sum -4.5 away from zero would give
// -5. A NaN coordinate ends as 0.
TEST(Matrix, RoundsHalfAwayFromZeroAndClamps) {
  const struct {
    CAffineMatrix matrix;
    CPoint from, to;
  } cases[] = {
      {{0.5, 0, 0, 0.5, 0, 0}, {3, -3}, {2, -2}},
      {{3, 0, 0, 3, 0, 0}, {1'000'000'000, -1'000'000'000}, {kInt32Max, kInt32Min}},
      {{1, 0, 0, 1, 0.4, 0.5}, {-5, -5}, {-5, -4}},
      {{1, 0, 0, 1, 9, -9}, {kInt32Max, kInt32Min}, {kInt32Max, kInt32Min}},
      {{1, 2, 3, 4, 5, 6}, {10, 100}, {315, 426}},
      {{NAN, 0, 0, 1, 0, 0}, {7, 7}, {0, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.matrix.TransformPoint(c.from), c.to);
}

TEST(Matrix, RectanglesBecomeTheBoundsOfTheirCorners) {
  const auto mapped = [](const CAffineMatrix& matrix, CRect rect) {
    matrix.TransformRect(rect);
    return rect;
  };
  EXPECT_EQ(mapped({-1, 0, 0, 1, 0, 0}, {1, 2, 3, 4}), (CRect{-3, 2, -1, 4}));
  // Here x' = x - y and y' = x + y, so the corners land on (0, 0), (10, 10), (-10, 10) and (0,
  // 20). Mapping just two opposite corners would lose the width.
  EXPECT_EQ(mapped({1, 1, -1, 1, 0, 0}, {0, 0, 10, 10}), (CRect{-10, 0, 10, 20}));
  EXPECT_EQ(mapped({2, 0, 0, 2, 0, 0}, kEmptyRect), kEmptyRect);
}

TEST(Matrix, InvertsAndComposesAboutACentre) {
  CAffineMatrix m;
  EXPECT_TRUE(CAffineMatrix(2, 0, 0, 2, 10, 0).Invert(m));
  EXPECT_EQ(m, CAffineMatrix(0.5, 0, 0, 0.5, -5, 0));
  // A singular matrix makes Invert return false, yet m is written: it keeps the linear part and
  // sends the offset (-5, 0) through it, which gives -5 twice. A caller has to look at the result
  // before using m.
  EXPECT_FALSE(CAffineMatrix(1, 1, 1, 1, 5, 0).Invert(m));
  EXPECT_EQ(m, CAffineMatrix(1, 1, 1, 1, -5, -5));

  m.SetIdentity();
  m.RotateAbout({100, 100}, TenthsToRadians(900));
  // A positive angle turns counterclockwise while y grows downward, so a point 10 to the right of
  // the centre goes to 10 above it.
  EXPECT_EQ(m.TransformPoint({110, 100}), (CPoint{100, 90}));
  m.ScaleAbout({90, 100}, 2, 3);
  // Each call acts after what m already does. (100, 90) is scaled about (90, 100) to (110, 70),
  // and the skew then adds its height above 100, which is 30, to x.
  m.SkewAbout({0, 100}, 1, /*vertical=*/true);
  EXPECT_EQ(m.TransformPoint({110, 100}), (CPoint{140, 70}));
  EXPECT_EQ(m.Inverse().TransformPoint({140, 70}), (CPoint{110, 100}));
}

// The values have exact binary fractions, so plain equality works. In the second case 3 * 0.5 +
// 0.25 = 1.75, with the offset left unrounded.
TEST(Matrix, DoublePointsAreNotRounded) {
  const std::pair<CAffineMatrix, DoublePoint> cases[] = {{{1, 0, 0, 1, 0.25, 1}, {0.75, 3}},
                                                         {{3, 0, 0, -1, 0.25, 1}, {1.75, -1}},
                                                         {{1, 3, 2, 1, 0.25, 1}, {4.75, 4.5}}};
  for (const auto& [matrix, expected] : cases) {
    DoublePoint point{0.5, 2};
    matrix.TransformDoublePoints({&point, 1});
    EXPECT_EQ(point, expected);
  }
}

TEST(Matrix, TellsRotationsFromMirrors) {
  using enum RotationClass;
  const struct {
    CAffineMatrix matrix;
    RotationClass first, second;
    int first_angle, second_angle;
  } cases[] = {
      {{1 + 1e-7, 0, 0, 1, 0, -0.0}, Identity, Identity, 0, 0},
      {{1, 0, 0, 1, 0, 1}, Translation, Translation, 0, 0},
      {{2, 0, 0, 1, 1, 0}, ScaleTranslation, ScaleTranslation, 0, 0},
      {{-1, 0, 0, -1, 0, 0}, Rotation, Mirror, 1800, 0},
      {{-1, 0, 0, 1, 0, 0}, Mirror, Mirror, 1800, 0},
      {{1, -1, 2, 2, 5, 5}, Rotation, Rotation, 450, 450},
      {{1, 0, 1, 1, 0, 0}, General, General, 0, 0},
  };
  for (const auto& c : cases) {
    int angle = -1;
    EXPECT_EQ(c.matrix.ClassifyRotation(angle), c.first);
    EXPECT_EQ(angle, c.first_angle);
    EXPECT_EQ(c.matrix.ClassifyRotation2(angle), c.second);
    EXPECT_EQ(angle, c.second_angle);
  }
}

// 3 x 2 cells over a square, whose regular grid is moved by `matrix`.
CEnvelopeWarp GridWarp(bool bicubic, int32_t size, const CAffineMatrix& matrix = {}) {
  CEnvelopeWarp warp{.across = 3, .down = 2, .bicubic = bicubic, .width = size, .height = size};
  for (uint64_t row = 0; row < warp.Rows(); ++row) {
    for (uint64_t column = 0; column < warp.Columns(); ++column) {
      // The unsigned 64-bit operand widens the product, so 1'800'000'000 * column does not
      // overflow before the division.
      warp.control_points.push_back({static_cast<int32_t>(size * column / (warp.Columns() - 1)),
                                     static_cast<int32_t>(size * row / (warp.Rows() - 1))});
    }
  }
  warp.TransformControlPoints(matrix);
  return warp;
}

template <class Transform>
CPoint Mapped(const Transform& transform, CPoint point) {
  transform.TransformPoints({&point, 1});
  return point;
}

TEST(Warp, ARegularGridMovesOnlyWhatLiesOutside) {
  for (const bool bicubic : {false, true}) {
    for (const int32_t size : {1800, 1'800'000'000}) {
      CTransform transform;
      transform.envelopes.Add(GridWarp(bicubic, size));
      for (int i = 0; i <= 18; ++i) {
        // Dividing before multiplying keeps the larger size within 32 bits.
        const CPoint point{size / 18 * i, size - size / 19 * i};
        EXPECT_LE(GetDistance(Mapped(transform, point), point), size / 2048 + 6);
      }
      // Points outside the square are first pulled to its nearest edge, here to the lower left
      // corner.
      EXPECT_EQ(Mapped(transform, {kInt32Min, kInt32Max}), (CPoint{0, size}));
      // With a negative width there is no x range to scale by, and x falls to the left edge while
      // y still works.
      transform.envelopes.GetAt(0).width = -1;
      EXPECT_EQ(Mapped(transform, {size, size}), (CPoint{0, size}));
    }
  }
}

// The matrix acts first, then the envelopes in the order they were added. (1900, 300) moves to
// (2000, 300), is halved to (1000, 300), moves to (2000, 300), passes the empty envelope
// unchanged, and the outer transform makes it (2000, 800) and swaps it to (800, 2000). The stack
// applies the transform pushed last first.
TEST(Warp, PointsShapesStacksAndConcatenationAgree) {
  CTransform inner({1, 0, 0, 1, 100, 0});
  inner.envelopes.Add(GridWarp(false, 6144, {0.5, 0, 0, 1, 0, 0}));
  inner.envelopes.Add(GridWarp(true, 6144, {1, 0, 0, 1, 1000, 0}));
  inner.envelopes.Add({});
  CTransform outer({1, 0, 0, 1, 0, 500});
  outer.envelopes.Add(GridWarp(false, 6144, {0, 1, 1, 0, 0, 0}));
  CTransformStack stack;
  stack.Push(outer);
  stack.Push(inner);
  CShapeRecord shape;
  shape.SetPolyline(PointArray{{1900, 300}}, false);
  shape.ApplyTransform(inner.Combine(outer), false);

  for (const CPoint result :
       {Mapped(stack, {1900, 300}), Mapped(inner.Combine(outer), {1900, 300}), shape.points[0]}) {
    EXPECT_LE(GetDistance(result, {800, 2000}), 8);
  }
  EXPECT_EQ(stack.warp_count(), 2u);
  EXPECT_TRUE(stack.Pop() && stack.Pop());
  EXPECT_FALSE(stack.Pop());
  EXPECT_EQ(stack.warp_count(), 0u);
}

TEST(Warp, BicubicPatchesBendEdgesThatRefitWithTheirCorners) {
  CEnvelopeWarp warp = GridWarp(true, 90000);
  // Raising the two inner control points of the middle cell's top edge bends that edge as a cubic
  // whose middle lies at 6/8 of -3000, or -2250. The cell's corners stay put.
  warp.control_points[4].y = warp.control_points[5].y = -3000;
  CTransform transform;
  transform.envelopes.Add(warp);
  CSingleShapeList shapes;
  shapes.record().SetRectangle({30000, 0, 60000, 45000});
  CShapeList later = shapes;

  shapes.ApplyTransform(transform, /*first=*/true, /*refit=*/true);
  EXPECT_TRUE(shapes.record().IsCubicChain());
  // Four edges of one cubic each take 4 * 3 points and a starting point.
  EXPECT_EQ(shapes.record().points.size(), 13u);
  EXPECT_NEAR(shapes.Bounds().top, -2250, 800);  // the tolerance of the fit

  transform.Concat(CAffineMatrix(1, 0, 0, 1, 7, 0));
  // Without the first pass the edges are not cut up, so just the corners move: the bulge is
  // missing and the later matrix adds 7 to x.
  later.ApplyTransform(transform, /*first=*/false, /*refit=*/false);
  EXPECT_EQ(later.Bounds(), (CRect{30007, 0, 60007, 45000}));
}

// A bicubic warp first cuts the edges of a shape into many points, so that they bend. It pays for
// those before it makes them, and leaves a shape it cannot pay for without points.
TEST(Warp, PaysForThePointsThatItWillMakeBeforeMakingThem) {
  CShapeRecord star;
  star.SetStar({45000, 45000}, {45000, 0}, 1000, 30000);
  const uint64_t own_points = star.points.size();
  // Cutting happens for a bicubic warp on the first pass, so the other two rows must keep their
  // points under either budget. The smaller budget is too little for the first row and the larger
  // is enough.
  const struct {
    bool bicubic, first, kept;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (const auto& c : cases) {
    CTransform transform;
    transform.envelopes.Add(GridWarp(c.bicubic, 90000));
    CShapeRecord unmetered = star;
    unmetered.ApplyTransform(transform, c.first);
    for (const uint64_t steps : {own_points << 8, own_points << 16}) {
      WorkMeter meter(steps);
      CShapeRecord shape = star;
      shape.ApplyTransform(transform, c.first, &meter);
      const bool kept = c.kept || steps > own_points << 8;
      EXPECT_EQ(shape, kept ? unmetered : CShapeRecord{.closed = true})
          << c.bicubic << c.first << steps;
    }
  }
}

}  // namespace
}  // namespace tvn

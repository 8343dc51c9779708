/*
 * Strokes lines and curves and checks the resulting polygons in several ways: against pixels drawn
 * by a GDI geometric pen, against distances computed from the line, and against exact boxes. A
 * stroker subclass collects each polygon handed to Output, and most tests get their polygons
 * through one helper that strokes twice, with and without output, so that measuring is checked
 * along the way. Later tests cover work budgets, dashes, visible boxes and coordinates at the
 * limits of 32 bits.
 */
#include "geometry/wide_line_stroker.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>

#include "geometry/dash_patterns.h"
#include "geometry/rects.h"
#include "geometry/shape_record.h"
#include "pixel_model.h"
#include "support/canvas.h"

namespace tvn {
namespace {

using namespace test;
using Rects = std::vector<CRect>;

// Keeps a copy of each polygon the base class outputs. Returning false from Output asks the base
// class to stop, which happens when the count reaches stop_after; the count is at least 1 by then,
// so 0 means no limit.
struct Stroker : CWideLineStroker {
  explicit Stroker(const StrokeStyle& style, bool output = true)
      : CWideLineStroker(style, output) {}
  bool Output(PointSpan points) override {
    pieces.emplace_back(points.begin(), points.end());
    return pieces.size() != stop_after;
  }

  PolygonList pieces;
  size_t stop_after = 0;
};

// The bounds reported by the stroker must equal those of its polygons, and a second stroker
// without output must report the same bounds while producing nothing. A change that affects just
// one of the two modes therefore fails in many tests at once.
PolygonList Outline(const StrokeStyle& style, const PointArray& line, bool closed = false,
                    bool curve = false) {
  Stroker stroker(style);
  EXPECT_TRUE(stroker.Stroke(line, closed, curve));
  EXPECT_EQ(stroker.bounds(), BoundsOfPolygons(stroker.pieces));
  Stroker measurer(style, /*output=*/false);
  EXPECT_TRUE(measurer.Stroke(line, closed, curve));
  EXPECT_EQ(measurer.bounds(), stroker.bounds());
  EXPECT_TRUE(measurer.pieces.empty());
  return stroker.pieces;
}

Rects Boxes(const PolygonList& pieces) {
  Rects boxes;
  for (const PointArray& piece : pieces) boxes.push_back(BoundsOfPoints(piece));
  return boxes;
}

std::vector<POINT> GdiPoints(const PointArray& points) {
  std::vector<POINT> converted;
  for (const CPoint point : points) converted.push_back({point.x, point.y});
  return converted;
}

void Fill(Canvas& canvas, const PolygonList& pieces) {
  // Polygon also draws an outline with the selected pen, which would widen the shape, so the null
  // pen is selected. Winding mode keeps the parts where a polygon overlaps itself filled.
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  SetPolyFillMode(canvas.dc(), WINDING);
  for (const PointArray& piece : pieces) {
    Polygon(canvas.dc(), GdiPoints(piece).data(), static_cast<int>(piece.size()));
  }
}

void DrawWithGdi(Canvas& canvas, const StrokeStyle& style, const PointArray& line, bool closed,
                 bool curve) {
  // Both tables are indexed by the numeric value of the enum, so their order has to follow
  // JoinKind and CapKind. Just nib.cx reaches the pen, which makes this reference good for round
  // nibs only.
  constexpr DWORD kJoins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
  constexpr DWORD kCaps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_FLAT, PS_ENDCAP_SQUARE};
  const LOGBRUSH brush{BS_SOLID, kBlack, 0};
  const HPEN pen = ExtCreatePen(PS_GEOMETRIC | kJoins[int(style.join)] | kCaps[int(style.cap)],
                                style.nib.cx, &brush, 0, nullptr);
  const HGDIOBJ previous = SelectObject(canvas.dc(), pen);
  // Without the null brush, Polygon would also fill the inside of a closed line.
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  const std::vector<POINT> points = GdiPoints(line);
  if (curve) {
    PolyBezier(canvas.dc(), points.data(), static_cast<DWORD>(points.size()));
  } else {
    (closed ? Polygon : Polyline)(canvas.dc(), points.data(), static_cast<int>(points.size()));
  }
  // A pen must not be deleted while it is selected. Selecting the previous one returns our pen,
  // which can then be deleted.
  DeleteObject(SelectObject(canvas.dc(), previous));
}

TEST(WideLineStroker, MatchesAGeometricPen) {
  // The repeated point (60, 70) is a segment without length, which must not disturb the join
  // there.
  const PointArray line{{20, 30}, {90, 20}, {60, 70}, {60, 70}, {100, 95}, {25, 90}};
  for (const JoinKind join : {JoinKind::Round, JoinKind::Bevel, JoinKind::Miter}) {
    for (const CapKind cap : {CapKind::Round, CapKind::Flat, CapKind::Square}) {
      // True for one cap in each join, so three of the nine combinations are closed and test the
      // join at the closing point instead of caps.
      const bool closed = cap == CapKind(join);
      const StrokeStyle style{.nib = {14, 14}, .join = join, .cap = cap};
      Canvas ours(130, 120), gdi(130, 120);
      Fill(ours, Outline(style, line, closed));
      DrawWithGdi(gdi, style, line, closed, false);
      EXPECT_EQ(ours.Differences(gdi, 2), 0) << int(join) << " " << int(cap);
    }
  }
}

TEST(WideLineStroker, CurvesMatchAGeometricPen) {
  // Seven points are two cubics that share (150, 120), where the direction turns sharply and a
  // join is needed.
  const PointArray chain{{20, 150}, {20, 0},   {150, 0},  {150, 120},
                         {200, 20}, {260, 60}, {260, 150}};
  const StrokeStyle style{.nib = {12, 12}};
  Canvas ours(280, 170), gdi(280, 170);
  Fill(ours, Outline(style, chain, false, true));
  DrawWithGdi(gdi, style, chain, false, true);
  EXPECT_EQ(ours.Differences(gdi, 2), 0);
}

TEST(WideLineStroker, ASmallCircleHasNoSpikesOrNotches) {
  CShapeRecord circle;
  circle.SetEllipse({300, 300, 340, 340});
  circle.ToBezier();
  for (const JoinKind join : {JoinKind::Bevel, JoinKind::Miter}) {
    // A circle of radius 20 stroked 20 wide covers the radii from 10 to 30. The curve is drawn
    // with short steps, and a wrong join between them would show as paint beyond 30 or as a hole
    // within the ring.
    const PolygonList ring = Outline({.nib = {20, 20}, .join = join}, circle.points, true, true);
    for (int y = -45; y <= 45; ++y) {
      for (int x = -45; x <= 45; ++x) {
        const double off_circle = std::abs(std::hypot(x + 0.4, y + 0.3) - 20);
        // Points within 1 of either edge are skipped, since rounding to whole coordinates decides
        // them.
        if (std::abs(off_circle - 10) < 1) continue;
        ASSERT_EQ(IsInterior(ring, true, x + 320.4, y + 320.3), off_circle < 10) << x << "," << y;
      }
    }
  }
}

// A closed curve turns its closing corner with the same join as its other corners.
TEST(WideLineStroker, AClosedCurveJoinsAtItsClosingPoint) {
  const PointArray lens{{0, 0}, {30, -40}, {70, -40}, {100, 0}, {70, 40}, {30, 40}, {0, 0}};
  for (const JoinKind join : {JoinKind::Round, JoinKind::Miter}) {
    const CRect box = BoundsOfPolygons(Outline({.nib = {20, 20}, .join = join}, lens, true, true));
    // The lens mirrors itself about x = 50, so its left corner, where the curve closes, and its
    // right corner, an ordinary one, reach equally far only if both get the same join.
    EXPECT_EQ(box.left + box.right, 100) << static_cast<int>(join);
    EXPECT_LE(box.left, -10) << static_cast<int>(join);
  }
}

TEST(WideLineStroker, ShortBezierTailsAreRaisedOrStraight) {
  const StrokeStyle style{.nib = {10, 10}, .cap = CapKind::Flat};
  // Two points left over after the start form a quadratic curve, raised to a cubic by going two
  // thirds of the way to its control point: from (0, 0) to (200, 400) and from (600, 0) to (400,
  // 400).
  EXPECT_EQ(Outline(style, {{0, 0}, {300, 600}, {600, 0}}, false, true),
            Outline(style, {{0, 0}, {200, 400}, {400, 400}, {600, 0}}, false, true));
  // After one cubic from (0, 0) to (50, 0) a single point is left, which becomes a straight line
  // down to (50, 40). The round join at the corner reaches 5 to the right and 5 up, and the flat
  // caps add nothing.
  EXPECT_EQ(Boxes(Outline(style, {{0, 0}, {0, 0}, {50, 0}, {50, 0}, {50, 40}}, false, true)),
            (Rects{{0, -5, 55, 40}}));
}

// A line without length still leaves a mark. A nib height of 0 counts as equal to the width, so
// the first dot is a circle of radius 1000. With flat caps the dot is one unit long, and half of
// 11 is rounded up to 6 on both sides: 7 - 6 = 1 and 7 + 6 = 13.
TEST(WideLineStroker, Dots) {
  const PointArray dot{{7, 7}, {7, 7}};
  const PolygonList round = Outline({.nib = {2000, 0}}, dot, /*closed=*/true);
  ASSERT_EQ(round.size(), 1u);
  EXPECT_EQ(round[0].size(), 25u);
  for (const CPoint point : round[0]) EXPECT_NEAR(std::hypot(point.x - 7, point.y - 7), 1000, 1);
  EXPECT_EQ(Boxes(Outline({.nib = {11, 11}, .cap = CapKind::Flat}, dot)), (Rects{{7, 1, 8, 13}}));
  EXPECT_EQ(Boxes(Outline({.nib = {1, 1}, .cap = CapKind::Square}, dot)), (Rects{{6, 6, 8, 8}}));
}

// A limit other than 0 acts on the angle left between the two lines, 180 less the turn, in tenths
// of a degree: 300 allows 31 degrees and refuses 29. The rows with 900 allow 61 and refuse 59, so
// large limits act like 60 degrees. With 0, a turn of 9 degrees gets no miter either.
TEST(WideLineStroker, MitersStopAtTheirLimits) {
  const struct {
    double turn_degrees;
    uint32_t miter;
    bool mitered;
  } cases[] = {{90, 0, true},     {9, 0, false},    {168, 0, true},   {169.5, 0, false},
               {169.5, 50, true}, {175, 50, false}, {149, 300, true}, {151, 300, false},
               {119, 900, true},  {121, 900, false}};
  for (const auto [degrees, miter, mitered] : cases) {
    const double turn = degrees * std::numbers::pi / 180;
    const PointArray line{
        {-90000, 0}, {0, 0}, {int(9e4 * std::cos(turn)), int(9e4 * std::sin(turn))}};
    const StrokeStyle style{{2000, 2000}, 0, JoinKind::Miter, CapKind::Flat, miter};
    const PointArray outline = Outline(style, line).at(0);
    // A miter puts one tip where the other join needs two points, hence 7 or 8.
    ASSERT_EQ(outline.size(), mitered ? 7u : 8u) << degrees;
    if (!mitered) continue;
    // The tip lies half the width, 1000, to the outer side and 1000 * tan(turn / 2) past the
    // corner: for 90 degrees that is (1000, -1000).
    const double reach = 1000 * std::tan(turn / 2);
    EXPECT_NEAR(outline[5].x, reach, reach / 50) << degrees;
    EXPECT_NEAR(outline[5].y, -1000, 25) << degrees;
  }
}

// With round joins and caps, a stroke is all that the nib touches.
TEST(WideLineStroker, ATurnedEllipticalNibSweepsItsArea) {
  const PointArray line{{0, 0}, {900, -100}, {500, 600}, {1200, 900}};
  const PolygonList outline = Outline({.nib = {300, 100}, .nib_angle = 300}, line);
  // Turns the plane by the nib's 30 degrees and stretches the short axis by 300 / 100 = 3, which
  // makes the nib a circle of radius 150. The swept area is then simply what lies closer than 150
  // to the mapped line.
  const auto nib_is_round = [](CPoint p) {
    const double cos30 = std::sqrt(0.75);
    return CPoint{RoundToInt(p.x * cos30 - p.y / 2.0), RoundToInt(3 * (p.x / 2.0 + p.y * cos30))};
  };
  PolygonList segments;
  for (size_t i = 1; i < line.size(); ++i) {
    segments.push_back({nib_is_round(line[i - 1]), nib_is_round(line[i])});
  }
  for (int y = -300; y < 1100; y += 23) {
    for (int x = -200; x < 1400; x += 23) {
      const CPoint mapped = nib_is_round({x, y});
      const double distance = DistanceToEdges(segments, mapped.x, mapped.y);
      if (std::abs(distance - 150) < 6) continue;
      ASSERT_EQ(IsInterior(outline, true, x, y), distance < 150) << x << "," << y;
    }
  }
}

TEST(WideLineStroker, AnEllipticalNibHasMitersToo) {
  const PointArray square = CornersOf({0, 0, 500, 500});
  // Turned by 90 degrees, the nib is 20 wide and 100 high, so the square grows by 10 sideways and
  // by 50 up and down. With miters even the point (509, 549) near the outer corner is painted, and
  // the middle stays empty.
  const PolygonList outline = Outline({{100, 20}, 900, JoinKind::Miter}, square, /*closed=*/true);
  EXPECT_EQ(Boxes(outline), (Rects{{-10, -50, 510, 550}}));
  EXPECT_TRUE(IsInterior(outline, true, 509, 549));
  EXPECT_FALSE(IsInterior(outline, true, 250, 250));
}

TEST(WideLineStroker, LongOutlinesComeInPiecesThatLeaveNoGap) {
  PointArray zigzag;
  for (int i = 0; i < 200; ++i) zigzag.push_back({60 * i, i % 2 * 80});
  zigzag.insert(zigzag.end(), {{12000, 500}, {0, 500}});
  const PolygonList pieces = Outline({.nib = {20, 20}}, zigzag, /*closed=*/true);
  EXPECT_GT(pieces.size(), 2u);
  for (const PointArray& piece : pieces) EXPECT_LE(piece.size(), COutlineBuffer::kCapacity);
  // Pieces may overlap, so a point counts as painted when at least one of them covers it. The
  // offset of 0.1 keeps the tested points off whole coordinates.
  const auto painted = [&](double x, double y) {
    return std::ranges::any_of(pieces,
                               [&](auto& piece) { return IsInterior({piece}, true, x, y); });
  };
  ForEachClosedEdge({zigzag}, [&](CPoint a, CPoint b) {
    EXPECT_TRUE(painted((a.x + b.x) / 2.0 + 0.1, (a.y + b.y) / 2.0 + 0.1)) << a.x;
  });
  // Lies inside the closed loop but far from the line: the zigzag ends near y = 90 and the way
  // back runs at y = 500.
  EXPECT_FALSE(painted(6000, 300));

  Stroker stopped({.nib = {20, 20}});
  stopped.stop_after = 1;
  // When Output refuses the first piece, Stroke must return false and hand over no second one.
  EXPECT_FALSE(stopped.Stroke(zigzag, false, false));
  EXPECT_EQ(stopped.pieces.size(), 1u);
}

// Each copy of a shared line is stroked anew, so the stroker pays for its own corners, outline
// points and dashes, whether it outputs them, measures them or passes them by, and stops where its
// meter cannot pay.
TEST(WideLineStroker, PaysForItsOwnWorkBeforeItDoesIt) {
  PointArray zigzag;
  for (int i = 0; i < 1000; ++i) zigzag.push_back({40 * i, i % 2 * 3000});
  const CRect far_away{-900, -900, -800, -800};
  const struct {
    const char* name;
    StrokeStyle style;
    bool curve = false;
    bool output = true;
    CRect visible = kOpenRect;
  } kCases[] = {
      {"round joins", {.nib = {40, 40}}},
      {"bevels", {.nib = {40, 40}, .join = JoinKind::Bevel}},
      {"miters of an elliptical nib", {.nib = {40, 10}, .nib_angle = 300, .join = JoinKind::Miter}},
      {"a curve", {.nib = {40, 40}}, true},
      {"measured only", {.nib = {40, 40}}, false, false},
      {"dashes out of view", {.nib = {40, 40}, .dash_style = 3}, false, true, far_away},
      {"dashes along a curve", {.nib = {40, 40}, .cap = CapKind::Flat, .dash_style = 8}, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const auto stroke = [&](WorkMeter* meter, bool expected) {
      Stroker stroker(test.style, test.output);
      stroker.SetVisibleBox(test.visible);
      stroker.SetWorkMeter(meter);
      EXPECT_EQ(stroker.Stroke(zigzag, false, test.curve), expected);
      return stroker.pieces;
    };
    WorkMeter unlimited;
    const PolygonList whole = stroke(&unlimited, true);
    // A meter that never refuses must not change the result compared with no meter at all.
    EXPECT_EQ(whole, stroke(nullptr, true));
    EXPECT_GT(unlimited.spent(), zigzag.size() * CWideLineStroker::kStepsPerCorner);

    // Half of what the stroke needed must run out before the end, so Stroke has to fail and the
    // meter has to record a refusal.
    WorkMeter half(unlimited.spent() / 2);
    const PolygonList cut_short = stroke(&half, false);
    EXPECT_GT(half.refusals(), 0u);
    EXPECT_LE(cut_short.size(), whole.size());
    // Measuring, and dashes out of view, give no pieces even with enough budget, so fewer pieces
    // can be demanded only where there were some.
    if (!whole.empty()) {
      EXPECT_LT(cut_short.size(), whole.size());
    }
  }
}

// The nib is 10 wide. With flat caps style 2 alternates 10 on and 10 off, and the end of the line
// cuts the last dash to 5. Round caps would fill such gaps, so each dash shrinks by the nib's
// width and the gap grows by it: dots at 0 and 20.
TEST(WideLineStroker, DashLengthsDependOnTheCap) {
  const auto dashes = [](CapKind cap, uint32_t style, int32_t length) {
    return Boxes(
        Outline({.nib = {10, 10}, .cap = cap, .dash_style = style}, {{0, 0}, {length, 0}}));
  };
  EXPECT_EQ(dashes(CapKind::Flat, 2, 45),
            (Rects{{0, -5, 10, 5}, {20, -5, 30, 5}, {40, -5, 45, 5}}));
  EXPECT_EQ(dashes(CapKind::Round, 2, 30), (Rects{{-5, -5, 5, 5}, {15, -5, 25, 5}}));
  EXPECT_EQ(dashes(CapKind::Round, 3, 50), (Rects{{-5, -5, 20, 5}, {30, -5, 40, 5}}));
  EXPECT_EQ(dashes(CapKind::Square, 2, 45), (Rects{{-5, -5, 20, 5}, {30, -5, 50, 5}}));
  // The line ends at 28, inside the gap from 15 to 35, yet its end still gets a cap of its own
  // from 28 to 33.
  EXPECT_EQ(dashes(CapKind::Square, 2, 28), (Rects{{-5, -5, 20, 5}, {28, -5, 33, 5}}));
  // Style 44 has no pattern and gives a solid line.
  EXPECT_EQ(dashes(CapKind::Flat, 44, 45), (Rects{{0, -5, 45, 5}}));
}

TEST(WideLineStroker, DashesGoRoundCornersAndAlongCurves) {
  const StrokeStyle style{{10, 10}, 0, JoinKind::Miter, CapKind::Flat, 0, 8};
  // The pattern is 40 on and 20 off. The first dash uses 30 along x and 10 down, with a miter out
  // to (35, -5); the second starts at 60, which is y = 30, and stops with the line.
  const Rects expected{{0, -5, 35, 10}, {25, 30, 35, 50}};
  EXPECT_EQ(Boxes(Outline(style, {{0, 0}, {30, 0}, {30, 50}})), expected);
  // A quarter circle of this radius is 1571 long, and the pattern 60.
  EXPECT_EQ(Outline(style, {{0, 0}, {552, 0}, {1000, 448}, {1000, 1000}}, false, true).size(), 27u);
}

TEST(WideLineStroker, AVisibleBoxKeepsItsDashesAndSkipsTheRest) {
  const PointArray line{{-30000, -9000}, {30000, 9100}, {-20000, -5900}};
  const CRect box{-100, -100, 100, 100};
  for (const CapKind cap : {CapKind::Round, CapKind::Flat, CapKind::Square}) {
    const StrokeStyle style{.nib = {16, 16}, .cap = cap, .dash_style = 3};
    Stroker whole(style), part(style);
    whole.Stroke(line, false, false);
    // The reference is a full stroke reduced to the pieces that overlap the box, grown by 1 on
    // each side. The box must not shift the pattern or change the bounds, which still describe the
    // entire line.
    std::erase_if(whole.pieces, [&](const PointArray& piece) {
      return !RectsOverlap(BoundsOfPoints(piece), InflatedRect(box, 1, 1));
    });
    part.SetVisibleBox(box);
    part.Stroke(line, false, false);
    EXPECT_GT(part.pieces.size(), 4u);
    EXPECT_EQ(part.pieces, whole.pieces);
    EXPECT_EQ(part.bounds(), whole.bounds());
  }

  Stroker endless({.nib = {2, 2}, .cap = CapKind::Flat, .dash_style = 2});
  endless.SetVisibleBox({1, 0, 4, 0});
  // The line holds 500 million dashes, so those out of view cannot be stepped through one at a
  // time. The pattern is 4 long and -1000000000 is a multiple of 4, so dashes start at 0, 4 and so
  // on; the one at 4 just touches the box and is kept.
  EXPECT_TRUE(endless.Stroke(PointArray{{-1000000000, 0}, {1000000000, 0}}, false, false));
  EXPECT_EQ(Boxes(endless.pieces), (Rects{{0, -1, 2, 1}, {4, -1, 6, 1}}));
}

// Like the edges of a star with more tips than there are angles: the same dashes over and over.
TEST(WideLineStroker, ALineThatGoesBackAndForthKeepsItsVisibleDashesAndItsBounds) {
  constexpr int kPasses = 300;
  const PointArray once{{0, 0}, {3000, 700}, {0, 10}};
  PointArray often;
  for (int pass = 0; pass < kPasses; ++pass) PointArrayAppend(often, once);
  const CRect box{2900, 600, 3100, 800};
  for (const CapKind cap : {CapKind::Round, CapKind::Square}) {
    const StrokeStyle style{.nib = {8, 8}, .join = JoinKind::Miter, .cap = cap, .dash_style = 3};
    Stroker whole(style), part(style), measured(style, /*output=*/false);
    ASSERT_TRUE(whole.Stroke(often, false, false));
    part.SetVisibleBox(box);
    ASSERT_TRUE(part.Stroke(often, false, false));
    ASSERT_TRUE(measured.Stroke(often, false, false));
    std::erase_if(whole.pieces, [&](const PointArray& piece) {
      return !RectsOverlap(BoundsOfPoints(piece), InflatedRect(box, 1, 1));
    });
    // The box surrounds the turn at (3000, 700), which each pass visits, so repeated dashes have
    // to appear again for each pass and may not be dropped as duplicates.
    EXPECT_GT(part.pieces.size(), size_t{kPasses});
    EXPECT_EQ(part.pieces, whole.pieces);
    EXPECT_EQ(part.bounds(), whole.bounds());
    EXPECT_EQ(measured.bounds(), whole.bounds());
  }
}

// Where the dashes fall depends on the nib's size in the units of the device, so a line measured in
// one space and drawn in another must hold its dashes at every phase of the pattern.
TEST(WideLineStroker, TheReachOfADashedLineHoldsItsDashesWhereverTheyFall) {
  // Each corner turns a little more than a miter allows, and for some nib a cut lands a unit or
  // two before it: a corner taken from there would have a long miter.
  const PointArray line{{476, 378}, {204, 329}, {560, 329}, {471, 89}};
  for (const CapKind cap : {CapKind::Round, CapKind::Flat, CapKind::Square}) {
    for (int32_t nib = 6; nib <= 14; ++nib) {
      SCOPED_TRACE(testing::Message() << "cap " << int(cap) << ", nib " << nib);
      std::optional<CRect> reach;
      for (uint32_t style = 1; style <= kDashStyleCount; ++style) {
        Stroker stroker(
            {.nib = {nib, nib}, .join = JoinKind::Miter, .cap = cap, .dash_style = style});
        stroker.SetMeasuresReach(true);
        ASSERT_TRUE(stroker.Stroke(line, false, false));
        // The reach must not depend on the dash style. In the first round value_or compares the
        // value with itself, and later rounds compare with the previous one.
        EXPECT_EQ(stroker.reach(), reach.value_or(stroker.reach())) << style;
        reach = stroker.reach();
        for (const PointArray& piece : stroker.pieces) {
          const CRect box = BoundsOfPoints(piece);
          EXPECT_TRUE(reach->Contains(box.TopLeft()) && reach->Contains(box.BottomRight()))
              << style;
        }
      }
    }
  }
}

// The bits and remainders of the counter pick nib, closing, curve, join, cap and dashes, so one
// loop runs many combinations. A width of kInt32Min is the case whose negation does not fit 32
// bits. Just success and valid bounds are demanded, not a particular outline.
TEST(WideLineStroker, SurvivesTheLimitsOfThePlane) {
  const PointArray line = CornersOf(kOpenRect);
  for (int variant = 0; variant < 36; ++variant) {
    const CSize nib = variant & 1 ? CSize{kInt32Max, variant & 2 ? 3 : 0} : CSize{kInt32Min, 0};
    Stroker stroker({nib, 450, JoinKind(variant % 3), CapKind(variant / 12), 0, variant / 6 % 2u});
    stroker.SetVisibleBox({0, 0, 100, 100});
    EXPECT_TRUE(stroker.Stroke(line, variant & 2, variant & 4));
    EXPECT_TRUE(stroker.bounds().IsValid());
  }
}

TEST(DashPatterns, TheTwoTablesAgreeButForFourStyles) {
  for (uint32_t style = 0; style <= kDashStyleCount + 1; ++style) {
    std::string bits;
    bool dash = false;
    for (const uint8_t length : DashLengthTable(style))
      bits.append(length / 4, (dash = !dash) ? '1' : '0');
    EXPECT_EQ(bits != DashBitTable(style), style == 19 || (style >= 32 && style <= 34)) << style;
  }
}

}  // namespace
}  // namespace tvn

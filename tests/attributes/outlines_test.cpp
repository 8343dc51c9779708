// Wide pens, line ends and shadows.
#include <gtest/gtest.h>

#include "attributes/line_end_pair.h"
#include "attributes/painting.h"
#include "attributes/shadow.h"
#include "attributes/wide_pen.h"
#include "geometry/rects.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

// What the markers of a line from (0, 0) to (10000, 0) send to the device.
std::vector<DeviceCall> DrawMarkers(const CLineEndPair& pair, const CPenAttr& pen) {
  CRenderContext context;
  RecordingDevice& device = RecordingDevice::AttachTo(context);
  // Markers must not cast this shadow. If they did, the bounds the tests expect would grow by 5
  // and there would be more calls than markers.
  const CShadow shadow({1, 0, 0, 1, 5, 5});
  context.SetShadow(&shadow);
  EXPECT_TRUE(pair.Render(context, {1800, 0, {0, 0}, {10000, 0}}, pen, false));
  return device.calls;
}

CRect BoundsOf(const std::vector<DeviceCall>& calls) {
  // GetBounds widens the rectangle it is given, so the start has to be empty. With no calls it
  // stays so, which is what the unknown marker kind expects.
  CRect bounds = kEmptyRect;
  for (const DeviceCall& call : calls) call.shapes.GetBounds(bounds);
  return bounds;
}

TEST(WidePen, StrokesWithItsFillAndLeavesNoHolesAtCorners) {
  CWidePen pen({10, 10}, std::make_unique<CSolidFill>(EngineColorRed));
  pen.SetJoin(JoinKind::Miter);
  CShapeList shapes = Rectangles({{20, 20, 80, 80}});
  shapes.Add();  // A record without points does not stop the others.
  Easel easel;
  EXPECT_TRUE(Paint(*easel.context, EngineInvisibleFill(), shapes, pen));
  // The stroke lies half on each side of the outline, from 15 to 84 outside and 25 to 74 inside.
  // The exact count needs full mitred corners and no pixel lost where the sides overlap.
  EXPECT_EQ(easel.canvas.Count(kRed), 70 * 70 - 50 * 50);
  EXPECT_FALSE(pen.GetStrokeFill().IsWinding());

  pen.SetBehindFill(true);
  Paint(*easel.context, EngineBlackFill(), Rectangles({{20, 20, 80, 80}}), pen);
  // Column 22 is in the inner half of the stroke, which the fill now covers; column 17 is in the
  // outer half, beyond the fill.
  EXPECT_EQ(easel.canvas.At(22, 50), kBlack);
  EXPECT_EQ(easel.canvas.At(17, 50), kRed);
}

TEST(WidePen, MeasuredBoundsHoldTheStrokeAndTheShadow) {
  const CWidePen pen({10, 10});
  const CShadow shadow({1, 0, 0, 1, 12, 0});
  Easel easel;
  easel.context->SetPen(&pen);
  easel.context->SetShadow(&shadow);
  const ScopedMeasuring measuring(*easel.context);
  easel.context->DrawEllipse({20, 20, 80, 80});
  // The stroke adds 5 on each side, giving 15 to 85. The shadow is that of the bare ellipse
  // without its pen: its right edge is 80 + 12 = 92, not 97.
  EXPECT_EQ(easel.context->GetAccumulatedBounds(), (CRect{15, 15, 92, 85}));
  EXPECT_EQ(easel.canvas.InkCount(), 0);
}

TEST(ColorPen, DrawsTheDashesThatGdiLacks) {
  const CColorPen pen(7, EngineColorRed);  // Eight pixels on, eight off.
  Easel easel;
  easel.context->SetPen(&pen);
  // The 64 pixels hold four dashes and four gaps. The last gap runs from 56 to 63, so it makes no
  // difference to the count whether the end pixel itself is drawn.
  easel.context->DrawLine({0, 5}, {63, 5});
  EXPECT_EQ(easel.canvas.Count(kRed), 32);
  EXPECT_EQ(easel.canvas.At(8, 5), kWhite);
}

TEST(LineEndPair, MarkersArePlacedOnTheEnds) {
  using enum MarkerKind;
  // At a size of 1000 a plain arrow is 1000 long and wide with its tip on the line's end, and
  // mirroring or turning pivots on that tip. Percentages scale from there: 200 and 50 give 2000 by
  // 500. An offset along the line moves a marker outwards, at the start to negative x, while one
  // across it goes the same way at both ends.
  const struct {
    LineMarker marker;
    bool at_start;
    CRect bounds;
  } cases[] = {
      {{.kind = Arrow}, false, {9000, -500, 10000, 500}},
      {{.kind = Arrow}, true, {0, -500, 1000, 500}},
      {{.kind = Arrow, .length_percent = 200, .width_percent = 50},
       false,
       {8000, -250, 10000, 250}},
      {{.kind = Arrow, .mirror = MarkerMirror::Along}, false, {10000, -500, 11000, 500}},
      {{.kind = Arrow, .angle = 900}, false, {9500, 0, 10500, 1000}},
      {{.kind = Square, .offset_along = 100}, true, {-1500, -500, -500, 500}},
      {{.kind = Square, .offset_across = 50}, true, {-500, -1000, 500, 0}},
      {{.kind = Square, .offset_across = 50}, false, {9500, -1000, 10500, 0}},
      {{.kind = Circle}, true, {-500, -500, 500, 500}},
      {{.kind = Bar}, false, {10000, -500, 10000, 500}},
      {{.kind = MarkerKind{15}}, false, kEmptyRect},
  };
  for (const auto& c : cases) {
    CLineEndPair pair;
    pair.SetSizes(1000, 4);
    (c.at_start ? pair.start() : pair.end()) = c.marker;
    EXPECT_EQ(BoundsOf(DrawMarkers(pair, EngineBlackPen())), c.bounds) << &c - cases;
  }
  // Three quarters of a turn count as a quarter back, by pi / 1800 cut short: a barb on a half
  // unit rounds outward on one side and inward on the other.
  CLineEndPair odd;
  odd.SetSizes(101, 1);
  odd.end() = {.kind = MarkerKind::Arrow, .angle = 2700};
  // Half of 101 is 50.5, so the barbs would fall at 9949.5 and 10050.5; both lose their half here.
  EXPECT_EQ(BoundsOf(DrawMarkers(odd, EngineBlackPen())), (CRect{9949, -101, 10050, 0}));
}

TEST(LineEndPair, MarkersTakeThePensColourUnlessHollowOrBlack) {
  const CColorPen red(0, EngineColorRed);
  CLineEndPair pair(MarkerKind::HollowTriangle, MarkerKind::Triangle);
  std::vector<DeviceCall> calls = DrawMarkers(pair, red);
  // One call for each marker, the start before the end.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].fill->IsVisible());
  EXPECT_EQ(calls[1].fill->GetForeColor(), EngineColorRed);
  // Without the pen's colour, both the marker's fill and its outline fall back to black.
  pair.end().use_pen = 0;
  calls = DrawMarkers(pair, red);
  EXPECT_EQ(calls.at(1).fill->GetForeColor(), EngineColorBlack);
  EXPECT_EQ(calls.at(1).pen->GetForeColor(), EngineColorBlack);
}

TEST(LineEndPair, SizeFollowsThePensThickness) {
  CLineEndPair pair(MarkerKind::Square);
  CWidePen pen({400, 400});
  for (const bool scales : {false, true}) {
    pen.SetScalesWithObject(scales);
    EXPECT_EQ(BoundsOf(DrawMarkers(pair, pen)), (CRect{-1000, -1000, 1000, 1000}));
  }
  pen.SetNibAngle(450);
  // A nib turned by 45 degrees counts as 400 times the cosine, 282.8, cut to 282 before it is
  // doubled.
  EXPECT_EQ(pair.GetArrowBaseSize(pen), 2 * 282);
  EXPECT_EQ(pair.GetArrowBaseSize(EngineBlackPen()), 793.75);
  EXPECT_EQ(pair.GetArrowBaseSize(EngineInvisiblePen()), 0);
  pair.SetSizes(3175, 0);
  EXPECT_EQ(pair.GetArrowBaseSize(EngineBlackPen()), 0);
}

TEST(Shadow, IsTheShapeTransformedAboutItsAnchor) {
  const struct {
    // A pure offset just moves the rectangle. Scaling by half keeps one point fixed: by default
    // the bottom left corner (100, 500), and with 0x11 the centre (200, 300), which leaves 150 to
    // 250 across and 200 to 400 down.
    CShadow shadow;
    CRect bounds;
  } cases[] = {
      {CShadow({1, 0, 0, 1, 500, 500}), {600, 600, 800, 1000}},
      {CShadow({0.5, 0, 0, 0.5, 0, 0}), {100, 300, 200, 500}},
      {CShadow({0.5, 0, 0, 0.5, 0, 0}, 0x11), {150, 200, 250, 400}},
  };
  for (const auto& [shadow, bounds] : cases) {
    CRenderContext context;
    RecordingDevice& device = RecordingDevice::AttachTo(context);
    context.SetShadow(&shadow);
    Paint(context, EngineGreyFill(), Rectangles({{100, 100, 300, 500}}), EngineBlackPen());
    // The shadow goes first so that the shape covers it, in black and without an outline whatever
    // the shape's own colours are.
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].shapes.Bounds(), bounds);
    EXPECT_EQ(device.calls[0].fill->GetForeColor(), EngineColorBlack);
    EXPECT_FALSE(device.calls[0].pen->IsVisible());
    EXPECT_EQ(device.calls[1].fill->GetForeColor(), EngineColorGrey);
  }
}

TEST(Shadow, IsCastOnceByAPatternedShape) {
  CShadow shadow({1, 0, 0, 1, 40, 40});
  shadow.SetFill(std::make_unique<CSolidFill>(EngineColorGreen));
  const CGradientFill gradient = Gradient(GradientKind::Linear, 300, 0, 50);
  const CHatchFill hatch = Hatch({{.spacing = 5}});
  // The two addresses have different types, so the list must name the common base; it could not be
  // deduced.
  for (const CFillAttr* fill : std::initializer_list<const CFillAttr*>{&gradient, &hatch}) {
    Easel plain, shadowed;
    // The expected picture is built by hand: the rectangle moved by 40 in the shadow's fill, then
    // the shape on top. The two overlap from 45 to 50, where a shadow cast anew by each band or
    // hatch line would cover those painted before it.
    Paint(*plain.context, shadow.GetFill(), Rectangles({{45, 45, 90, 90}}));
    Paint(*plain.context, *fill, Rectangles({{5, 5, 50, 50}}));
    shadowed.context->SetShadow(&shadow);
    Paint(*shadowed.context, *fill, Rectangles({{5, 5, 50, 50}}));
    EXPECT_EQ(plain.canvas.Differences(shadowed.canvas), 0);
  }
}

}  // namespace
}  // namespace tvn::test

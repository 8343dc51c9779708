/*
 * Checks how line ends are painted and measured: the figures, sizes, offsets and insets of the
 * markers, the fit of a custom shape, and the work spent when markers hold further markers. The
 * fixture's tests render a CLineEndAttr straight into a recording device and compare the calls it
 * kept, so exact coordinates can be expected. The next draw replaces those calls, so a check on
 * device_.calls has to follow the draw it belongs to. The ArrowheadBounds tests go through whole
 * line symbols instead, with a canvas to draw on or a WorkMeter that holds one call's allowance.
 */
#include <gtest/gtest.h>

#include "attributes/wide_pen.h"
#include "geometry/shape_ends.h"
#include "model/measuring_context.h"
#include "model/paint/line_end_attr.h"
#include "motifs.h"
#include "render/attributes/color_pen.h"
#include "render/context_guards.h"
#include "support/canvas.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

using enum MarkerKind;

// A line from the origin to the right.
constexpr ShapeEnds kEnds{1800, 0, {0, 0}, {10000, 0}};

CWidePen RedPen(int32_t nib) {
  return CWidePen({nib, nib}, std::make_unique<CSolidFill>(EngineColorRed));
}

// Markers on hairlines are 200 long, as their frame is.
CLineEndAttr UnitEnds(MarkerKind start, MarkerKind end) {
  CLineEndAttr ends(start, end);
  ends.markers().hairline_size = 200;
  return ends;
}

CRefPtr<CSymbol> Line(CPoint from, CPoint to, const CPenAttr& pen, const CLineEndAttr& ends) {
  auto line = MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(from, to));
  line->SetPen(&pen);
  line->SetLineEnds(&ends, AttributeWord::Of(PaintFlag::LineEnds, {}));
  return line;
}

class Arrowheads : public testing::Test {
 protected:
  // Returns the device's own list, which the next Draw empties and refills, so a call that must
  // outlast another draw has to be copied. Clearing first makes indexes and counts refer to this
  // rendering alone. A failed Render is reported here, even where the caller ignores the result.
  const std::vector<DeviceCall>& Draw(const CLineEndAttr& ends, const CPenAttr& pen,
                                      bool shortened = false, const ShapeEnds& at = kEnds) {
    device_.calls.clear();
    EXPECT_TRUE(ends.Render(context_, at, pen, shortened));
    return device_.calls;
  }
  // Joins the bounds of the recorded shapes into one rectangle. The width of the outline pen is
  // not added. The calls stay in device_ afterwards, and several tests go on to read them.
  CRect InkOf(const CLineEndAttr& ends, const CPenAttr& pen = EngineBlackPen()) {
    CRect ink = kEmptyRect;
    for (const DeviceCall& call : Draw(ends, pen)) call.shapes.GetBounds(ink);
    return ink;
  }

  CRenderContext context_;
  RecordingDevice& device_ = RecordingDevice::AttachTo(context_);
};

// Kinds expected in kBehind reach back from the line's end at 10000 to 9800, those in kCentred lie
// 100 to either side of it, and kind 7 has no extent along the line at all.
TEST_F(Arrowheads, EachKindHasItsFigureFillAndASolidOutline) {
  constexpr CRect kBehind{9800, -100, 10000, 100}, kCentred{9900, -100, 10100, 100};
  const struct {
    int kind;
    CRect ink;
    size_t parts;
    bool filled;
  } cases[] = {{1, kBehind, 1, true},
               {2, kBehind, 1, true},
               {3, kBehind, 1, false},
               {4, kBehind, 2, true},
               {5, kBehind, 2, true},
               {6, kBehind, 2, false},
               {7, {10000, -100, 10000, 100}, 1, false},
               {8, kCentred, 1, false},
               {9, kCentred, 1, false},
               {10, kCentred, 1, true},
               {11, kCentred, 1, false},
               {12, kCentred, 1, true},
               {13, kCentred, 1, false},
               {14, kCentred, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // InkOf draws, and the checks below read the calls it left. The pen has style 2 while the
    // figure's outline is expected to be solid, so a marker must not take over the line's style.
    EXPECT_EQ(InkOf(UnitEnds(None, MarkerKind{c.kind}), CColorPen(2, EngineColorRed)), c.ink);
    ASSERT_EQ(device_.calls.size(), c.parts);
    const DeviceCall& figure = device_.calls[0];
    EXPECT_TRUE(figure.pen->IsEqual(CColorPen(kSolidLineStyle, EngineColorRed)));
    // A figure counts as filled when it is closed and has the pen's colour. An open one fails the
    // first half, whatever fill was recorded with it.
    EXPECT_EQ(figure.shapes.IsClosed() && figure.fill->IsEqual(CSolidFill(EngineColorRed)),
              c.filled);
  }
  // Kinds beyond the table draw nothing, yet rendering them still succeeds, as Draw expects. The
  // same goes for arrows whose ShapeEnds sets no more than a start angle of 0.
  EXPECT_TRUE(Draw(UnitEnds(MarkerKind{15}, MarkerKind{-1}), EngineBlackPen()).empty());
  EXPECT_TRUE(Draw(UnitEnds(Arrow, Arrow), EngineBlackPen(), false, {.start_angle = 0}).empty());
}

TEST_F(Arrowheads, AreSizedByThePenAndNotByTheObject) {
  CLineEndAttr ends(Arrow, None);
  EXPECT_EQ(InkOf(ends).right, 3175);
  // With use_pen off the size still comes from the pen, here four times the nib of 1000, but the
  // fill is black although the pen is red.
  ends.markers().start.use_pen = 0;
  EXPECT_EQ(InkOf(ends, RedPen(1000)), (CRect{0, -2000, 4000, 2000}));
  EXPECT_TRUE(device_.calls.at(0).fill->IsEqual(EngineBlackFill()));
  {
    // The mirroring puts the arrow to the left of the origin. The doubling reaches its size only
    // once the pen scales with the object, and 4000 becomes 8000.
    const ScopedTransform mirrored_and_doubled(context_, CAffineMatrix(-2, 0, 0, 2, 0, 0));
    CWidePen pen = RedPen(1000);
    EXPECT_EQ(InkOf(ends, pen), (CRect{-4000, -2000, 0, 2000}));
    pen.SetScalesWithObject(true);
    EXPECT_EQ(InkOf(ends, pen), (CRect{-8000, -4000, 0, 4000}));
  }
  // From here the size is a base plus twice the nib: 2381 for the hairline, and 2381 + 2 x 1000 =
  // 4381 for the wide pen. The arrow also begins outside the line's start, by 1500 with the pen's
  // first join and by 1000 with a bevel.
  ends.markers().size_factor = kAdditiveMarkerSizing;
  EXPECT_EQ(InkOf(ends).right, 2381);
  CWidePen pen = RedPen(1000);
  EXPECT_EQ(InkOf(ends, pen).left, -1500);
  EXPECT_EQ(InkOf(ends, pen).Width(), 4381);
  pen.SetJoin(JoinKind::Bevel);
  EXPECT_EQ(InkOf(ends, pen).left, -1000);
  ends.markers().size_factor = 0;
  EXPECT_EQ(InkOf(ends), CRect{});
}

TEST_F(Arrowheads, FollowTheirOffsetsMirrorsAndAngle) {
  // Puts one marker at both ends, so a single rectangle shows what happens to each. Offsets are
  // percentages of the size of 200: 100 along moves both arrows outward by 200, to -200 and 10200,
  // and 50 across moves both by 100 to the same side.
  const auto ink = [&](const LineMarker& marker) {
    CLineEndAttr ends = UnitEnds(None, None);
    ends.markers().start = ends.markers().end = marker;
    return InkOf(ends);
  };
  EXPECT_EQ(ink({.kind = Arrow, .offset_along = 100}), (CRect{-200, -100, 10200, 100}));
  EXPECT_EQ(ink({.kind = Arrow, .offset_across = 50}), (CRect{0, -200, 10000, 0}));
  EXPECT_EQ(ink({.kind = Arrow, .mirror = MarkerMirror::Along}), (CRect{-200, -100, 10200, 100}));
  // Each arrow now stands across the line. It is 100 wide, so 50 to either side of its end, and
  // 200 long, one going up and the other down.
  EXPECT_EQ(ink({.kind = Arrow, .width_percent = 50, .angle = 900}),
            (CRect{-50, -200, 10050, 200}));

  // Turned by a factor a little over pi / 1800, a barb that lies on a half unit rounds outward on
  // one side of the line and inward on the other.
  CLineEndAttr odd(Arrow, None);
  odd.markers().hairline_size = 101;
  EXPECT_EQ(InkOf(odd), (CRect{0, -51, 101, 50}));
}

TEST_F(Arrowheads, WideLinesAreShortenedAndPulledBack) {
  CWidePen pen = RedPen(1000);
  // The frame's unit is 4381 / 200, and the nib 45 of them.
  EXPECT_EQ(CLineEndAttr(Arrow, BarbedArrow).GetLineInsets(context_, kEnds, pen),
            (LineInsets{985, 2672}));
  // A circle, a kind beyond the table and an arrow on a hairline leave the line at its full
  // length.
  EXPECT_EQ(CLineEndAttr(Circle, MarkerKind{15}).GetLineInsets(context_, kEnds, pen), LineInsets{});
  EXPECT_EQ(CLineEndAttr(Arrow).GetLineInsets(context_, kEnds, EngineBlackPen()), LineInsets{});
  // The unit is worked as the size times 0.005, which here is a hair over the size / 200.
  CLineEndAttr barbed(None, BarbedArrow);
  barbed.markers().end.length_percent = 175;
  EXPECT_EQ(barbed.GetLineInsets(context_, kEnds, RedPen(505)), (LineInsets{0, 3391}));

  // The values fit half a nib, 500, and barbs that spread 1 for every 2 of length. The pen's first
  // cap gives 500, a flat one 500 / 2 = 250, and a square one about 500 x sqrt(5) = 1118.
  CLineEndAttr ends(OpenArrow, Square);
  EXPECT_EQ(ends.GetCapInsets(pen, context_), (LineInsets{500, 0}));
  pen.SetCap(CapKind::Flat);
  EXPECT_EQ(ends.GetCapInsets(pen, context_), (LineInsets{250, 0}));
  pen.SetCap(CapKind::Square);
  EXPECT_NEAR(ends.GetCapInsets(pen, context_).value().start, 1118, 5);
  // A marker without width gives no value, which is not the same as insets of zero.
  ends.markers().start.width_percent = 0;
  EXPECT_FALSE(ends.GetCapInsets(pen, context_));

  CPoint first{0, 0}, second{1000, 0};
  PullBackSegmentEnds(first, 100, second, 200);
  EXPECT_EQ(first, (CPoint{100, 0}));
  EXPECT_EQ(second, (CPoint{800, 0}));
}

TEST_F(Arrowheads, AFillerJoinsAShortenedLineToTheNotch) {
  // The frame's unit is 20, the tip 1000 short of the end, and the line's end at -2672 / 20.
  CLineEndAttr ends(None, BarbedArrow);
  // With the last argument set, the filler is the first call. The tip stands at 9000: the notch at
  // 7000 is 100 units behind it, and the far edge at 6320 is 134 units behind, from 133.6.
  const DeviceCall filler = Draw(ends, RedPen(1000), true).at(0);
  EXPECT_EQ(filler.shapes[0].points,
            (PointArray{{6320, -660}, {6320, 660}, {6360, 660}, {7000, 0}, {6360, -660}}));
  EXPECT_TRUE(filler.fill->IsEqual(CSolidFill(EngineColorRed)));
  // A marker without length, width or size must still render. Draw's own check for success is the
  // whole test here.
  ends.markers().end.length_percent = ends.markers().end.width_percent = 0;
  ends.markers().size_factor = 0;
  Draw(ends, RedPen(1000), true);
}

TEST_F(Arrowheads, ACustomShapeIsFittedAndTakesThePenOnRequest) {
  CLineEndAttr ends = UnitEnds(None, Circle);
  // The box of 4000 by 2000 is scaled by 1/20 to the marker's length of 200, which makes it 100
  // wide. The shape takes the place of the circle the ends were made with.
  ends.SetEndShape(WedgeMotif({-4000, -1000, 0, 1000}).GetPtr());
  const CColorPen pen(2, EngineColorBlue);
  int polls = 0;
  // Drawing a marker's shape must neither ask this hook nor leave it removed, hence the checks on
  // polls and on the service. The counter is declared first so that it outlives the lambda that
  // refers to it.
  const ScopedService hook(DrawStatusHook, [&] { return ++polls > 0; });
  EXPECT_EQ(InkOf(ends, pen), (CRect{9800, -50, 10000, 50}));
  EXPECT_TRUE(device_.calls.at(0).fill->IsEqual(CSolidFill(EngineColorBlue)));
  EXPECT_TRUE(device_.calls.at(0).pen->IsEqual(CColorPen(kSolidLineStyle, EngineColorBlue)));
  ends.markers().end.use_pen = 0;
  EXPECT_TRUE(Draw(ends, pen).at(0).fill->IsEqual(CSolidFill(EngineColorRed)));
  EXPECT_EQ(polls, 0);
  EXPECT_TRUE(GetService(DrawStatusHook));

  // An empty group draws nothing. The built-in circle does not come back in its place.
  ends.SetEndShape(MakeRef<CGroupSymbol>().GetPtr());
  EXPECT_TRUE(Draw(ends, pen).empty());
}

TEST(ArrowheadBounds, HoldAllTheInk) {
  Canvas canvas(200, 200);
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  // 200 units make a pixel, so the line runs from (50, 60) to (140, 130) with a pen 8 pixels wide,
  // which leaves room for the markers on the canvas.
  context->SetViewMatrix({0.005, 0, 0, 0.005, 0, 0});
  for (int kind = 0; kind <= 14; ++kind) {
    CLineEndAttr ends(MarkerKind{kind}, MarkerKind{kind});
    if (kind == 0) ends.SetEndShape(WedgeMotif({0, -900, 900, 0}).GetPtr());
    const auto line = Line({10000, 12000}, {28000, 26000}, RedPen(1600), ends);
    canvas.Clear();
    ASSERT_TRUE(line->Draw(*context, {}));
    const CRect ink = canvas.InkBounds();
    // The extra pixel on each side allows for rounding. The check on the width keeps bounds from
    // passing merely because they are huge.
    const CRect bounds = InflatedRect(context->ObjectToDeviceRect(line->GetBounds()), 1, 1);
    EXPECT_TRUE(bounds.Contains(ink.TopLeft()) && bounds.Contains(ink.BottomRight())) << kind;
    EXPECT_LT(bounds.Width(), ink.Width() + 20) << kind;
  }
}

// Each line has two markers, and each marker holds the line of the round before twice. Drawn in
// full, the work would grow fourfold with each level, up to 4^39 innermost lines.
TEST(ArrowheadBounds, MarkersOfMarkersAreMeasuredAndDrawnInBoundedWork) {
  CRefPtr<CSymbol> line;
  CLineEndAttr ends(Arrow, Arrow);
  for (int level = 0; level < 40; ++level) {
    line = Line({0, 0}, {3000, 3000}, EngineBlackPen(), ends);
    const auto shape = MakeRef<CGroupSymbol>(CSymbolList{line, line});
    ends.SetStartShape(shape.GetPtr());
    ends.SetEndShape(shape.GetPtr());
  }
  EXPECT_TRUE(line->GetBounds().IsValid());
  Canvas canvas(20, 20);
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  EXPECT_TRUE(line->Draw(*context, {}));
  EXPECT_LT(context->work_meter().spent(), 20'000'000u);
}

// Each line measures its markers afresh, and what that costs is paid from the call's allowance: a
// group of many lines that share one marker cannot multiply the marker's measuring allowance, and
// bounds that the allowance could not pay for are measured again by a later call.
TEST(ArrowheadBounds, MeasuringMarkersIsPaidFromTheCall) {
  // Twice the measuring allowance.
  constexpr uint64_t kAllowance = 2 * WorkMeter::kMeasuringCapacity;
  CSymbolList strokes;
  for (int i = 0; i < 200; ++i) {
    strokes.push_back(
        MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(CPoint{0, 50 * i}, CPoint{900, 50 * i})));
  }
  const auto marker = MakeRef<CGroupSymbol>(strokes);
  // What a marker's copy costs, besides its strokes.
  const uint64_t copy_steps = marker->GetPrimitiveCount() * WorkMeter::kStepsPerShape;
  CLineEndAttr ends(Arrow, Arrow);
  ends.SetStartShape(marker.GetPtr());
  ends.SetEndShape(marker.GetPtr());
  const auto line = Line({0, 0}, {30000, 0}, EngineBlackPen(), ends);

  struct Case {
    int lines;
    bool paid_in_full;
  };
  for (const Case& c : {Case{4, true}, Case{4000, false}}) {
    SCOPED_TRACE(c.lines);
    // The list holds the same line many times over, yet it is charged at each place for both its
    // markers, hence the factor 2 in the check below.
    const auto group = MakeRef<CGroupSymbol>(CSymbolList(c.lines, line));
    // Returns a copy of the meter, so that its totals can be read after the allowance has ended.
    const auto measure = [&] {
      WorkMeter call(kAllowance);
      const ScopedCallAllowance paying(call);
      const CRect bounds = group->GetBounds();
      EXPECT_TRUE(bounds.IsValid());
      EXPECT_EQ(call.overspent(), 0u);
      EXPECT_LE(call.spent(), call.capacity() + call.earned());
      // Measured again within the same call, they would be no more complete.
      const uint64_t spent = call.spent();
      EXPECT_EQ(group->GetBounds(), bounds);
      EXPECT_EQ(call.spent(), spent);
      return call;
    };
    const WorkMeter first = measure();
    EXPECT_EQ(first.ran_short(), !c.paid_in_full);
    if (c.paid_in_full) {
      EXPECT_GE(first.spent(), 2 * c.lines * copy_steps);
    }
    // Kept only when it was paid for.
    EXPECT_EQ(measure().spent() == 0, c.paid_in_full);
  }
}

// A measurement that takes up bounds that ran short earlier in the call is as short: neither line
// that shares the marker keeps what a call without allowance found.
TEST(ArrowheadBounds, BoundsThatTookUpShortOnesAreMeasuredAgainLater) {
  CSymbolList strokes;
  for (int i = 0; i < 20; ++i) {
    strokes.push_back(
        MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(CPoint{0, 50 * i}, CPoint{900, 50 * i})));
  }
  // Lines made with one attribute share its marker.
  const auto ends = [&] {
    const auto marker = MakeRef<CGroupSymbol>(strokes);
    CLineEndAttr made(Arrow, Arrow);
    made.SetStartShape(marker.GetPtr());
    made.SetEndShape(marker.GetPtr());
    return made;
  };
  const auto line = [](const CLineEndAttr& with) {
    return Line({0, 0}, {3000, 0}, EngineBlackPen(), with);
  };
  // Both lines carry the same marker, so what the first finds is there for the second to take up.
  // With an allowance of 0, neither is measured in full.
  const CLineEndAttr shared = ends();
  const CRefPtr<CSymbol> first = line(shared);
  const CRefPtr<CSymbol> second = line(shared);
  {
    WorkMeter call(0);
    const ScopedCallAllowance paying(call);
    const CRect short_bounds = first->GetBounds();
    EXPECT_EQ(second->GetBounds(), short_bounds);
    EXPECT_TRUE(call.ran_short());
  }
  // The yardstick is a line with a marker of its own, which no earlier measurement has touched. A
  // width above 3000 shows that its markers were counted.
  const CRect whole = line(ends())->GetBounds();
  EXPECT_GT(whole.Width(), 3000);
  EXPECT_EQ(first->GetBounds(), whole);
  EXPECT_EQ(second->GetBounds(), whole);
}

}  // namespace
}  // namespace tvn::test

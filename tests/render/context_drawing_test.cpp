// What a context asks of its attributes and its device, and in which order.
#include <gtest/gtest.h>

#include <set>

#include "geometry/rects.h"
#include "geometry/regular_polygon.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

using Steps = std::vector<std::string>;

// What the stand-ins for the richer attributes were asked to do.
struct Journal {
  Steps steps;
  std::string failing_step;
  CRect reference_box;
  CSize nib;
  ShapeEnds ends;
  bool shortened = false;

  // The step is recorded before it is compared, so a failing step still appears in the journal. An
  // empty failing_step matches no step name, so nothing fails.
  bool Note(const char* step) { return steps.emplace_back(step) != failing_step; }
};

// Gives an attribute family a Clone that copies the concrete type Self, so overrides and settings
// such as a pen's nib survive when the context works on a copy.
template <class Self, class Family>
struct StandIn : Family {
  template <class... Args>
  explicit StandIn(Journal& journal, Args... args) : Family(args...), journal(journal) {}
  std::unique_ptr<Family> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  // A reference, so a clone reports to the same journal as its original; the journal must outlive
  // both.
  Journal& journal;
};

struct PatternFill : StandIn<PatternFill, CFillAttr> {
  explicit PatternFill(Journal& log) : StandIn(log, FillType::Tile, FillMode::Alternate) {}
  bool Render(CRenderContext& context, const CShapeList&) const override {
    // Noted during the call, because the context's reference box is empty again once the drawing
    // is over.
    journal.reference_box = context.GetReferenceBox();
    return journal.Note("fill");
  }
};

// Measures as the shapes' box, grown by half the nib.
struct BroadPen : StandIn<BroadPen, CPenAttr> {
  explicit BroadPen(Journal& log) : StandIn(log, PenType::Wide) {}
  bool Render(CRenderContext& context, const CShapeList& shapes) const override {
    // The pen that renders may be a clone with a mapped nib, so the nib is noted here and not read
    // from the test's own pen afterwards.
    journal.nib = nib;
    context.UniteAccumulatedBounds(InflatedRect(shapes.Bounds(), nib.cx / 2, nib.cy / 2));
    return journal.Note("stroke");
  }
  CSize GetNib() const override { return nib; }
  void SetNib(CSize size) override { nib = size; }
  bool ScalesWithObject() const override { return scales; }
  bool IsBehindFill() const override { return behind; }
  // This dash style and the blue below are what a hairline takes over when the nib becomes too
  // thin to be drawn as a broad pen.
  uint32_t GetDashStyle() const override { return 3; }
  ColorRecord GetForeColor() const override { return EngineColorBlue; }

  CSize nib{10, 20};
  bool scales = false;
  bool behind = false;
};

// Draws a circle of radius 3 around the last point.
struct Markers : StandIn<Markers, CLineEndAttrBase> {
  explicit Markers(Journal& log) : StandIn(log, LineEndType::Pair) {}
  // An empty result means that no room can be made for the ends: the line is then drawn whole and
  // the drawing reports failure.
  std::optional<LineInsets> GetLineInsets(CRenderContext&, const ShapeEnds&,
                                          const CPenAttr&) const override {
    return insets;
  }
  bool Render(CRenderContext& context, const ShapeEnds& ends, const CPenAttr&,
              bool shortened) const override {
    journal.ends = ends;
    journal.shortened = shortened;
    // Without this guard the circle would be painted with the fill and pen under test, which would
    // add steps of their own to the journal.
    const ScopedAttributes plain(context, EngineBlackFill());
    context.DrawCircle(ends.end, 3);
    return journal.Note("ends");
  }
  std::optional<LineInsets> insets = LineInsets{};
};

// Draws the shapes again, 100 to the right, in black.
struct OffsetShadow : StandIn<OffsetShadow, CShadowAttr> {
  explicit OffsetShadow(Journal& log) : StandIn(log, ShadowType::Cast) {}
  bool Render(CRenderContext& context, const CShapeList& shapes) const override {
    // With the three null attributes the copy goes to the device as a plain shape, so the
    // attributes under test note no extra steps for it.
    const ScopedFill fill(context, nullptr);
    const ScopedPen pen(context, nullptr);
    const ScopedLineEnds no_ends(context, nullptr);
    const ScopedTransform offset(context, CAffineMatrix(1, 0, 0, 1, 100, 0));
    // DrawShape converts the list it is given in place, so the shapes, which the other parts still
    // need, are copied first.
    CShapeList copy = shapes;
    return context.DrawShape(copy) && journal.Note("shadow");
  }
};

class ContextDrawing : public testing::Test {
 protected:
  static constexpr std::array<CPoint, 3> kCorner{{{0, 0}, {4, 0}, {4, 50}}};
  static constexpr CRect kBox{10, 20, 30, 40};

  void UseEveryAttribute() {
    context.SetFill(&pattern);
    context.SetPen(&broad);
    context.SetLineEnds(&markers);
    context.SetShadow(&shadow);
    // Without LineEnds among the flags, the markers would not be asked to render.
    context.SetFlags(DrawFlag::Output | DrawFlag::LineEnds);
  }
  // Empties the journal while reading it, so the next check sees just the later steps.
  Steps TakeSteps() { return std::exchange(journal.steps, {}); }

  // The box of what reached the device since the last call.
  CRect TakePaintedBox() {
    CRect box = kEmptyRect;
    for (const DeviceCall& call : std::exchange(device.calls, {})) {
      // GetBounds extends the box it is given. Clip paths are left out because they paint nothing.
      if (call.op != DeviceOp::SetClipPath) call.shapes.GetBounds(box);
    }
    return box;
  }

  // Members are destroyed in reverse order, so the journal and the attributes must stay above the
  // context, which points to them. The device reference comes last because attaching needs a
  // finished context.
  Journal journal;
  PatternFill pattern{journal};
  BroadPen broad{journal};
  Markers markers{journal};
  OffsetShadow shadow{journal};
  const CSolidFill red{EngineColorRed, FillMode::Winding};
  CRenderContext context;
  RecordingDevice& device = RecordingDevice::AttachTo(context);
};

TEST_F(ContextDrawing, APlainShapeIsOneDeviceCallAndStaysInDeviceSpace) {
  context.SetFill(&red);
  context.SetViewMatrix({2, 0, 0, 2, 1, 0});
  CSingleShapeList shapes;
  shapes.record().SetEllipse(kBox);
  EXPECT_TRUE(context.DrawShape(shapes));

  ASSERT_EQ(device.Ops(), std::vector{DeviceOp::FillPolygons});
  const DeviceCall& call = device.calls[0];
  EXPECT_EQ(call.shapes[0].kind, ShapeKind::Ellipse);
  // The view doubles each edge and moves x by 1: 10 and 30 become 21 and 61, while 20 and 40
  // become 40 and 80.
  EXPECT_EQ(call.shapes[0].box, (CRect{21, 40, 61, 80}));
  // The caller's own record now holds the device coordinates; whoever needs the original shape has
  // to keep a copy.
  EXPECT_EQ(shapes.record(), call.shapes[0]);
  EXPECT_TRUE(call.fill->IsEqual(red));
  EXPECT_TRUE(call.pen->IsEqual(EngineBlackPen()));
  EXPECT_EQ(call.fill_mode, FillMode::Winding);
}

TEST_F(ContextDrawing, PaintsItsPartsInOrder) {
  // Reversed puts the line ends first and swaps fill and stroke, but the shadow stays before both.
  // A failed fill skips the stroke in front of it, yet the ends are still drawn; a failed shadow
  // or failed ends skip nothing. The drawing reports failure in each of these cases.
  const struct {
    bool reversed;
    bool behind;
    const char* failing;
    Steps steps;
  } cases[] = {
      {false, false, "", {"shadow", "fill", "stroke", "ends"}},
      {false, true, "", {"shadow", "stroke", "fill", "ends"}},
      {true, false, "", {"ends", "shadow", "stroke", "fill"}},
      {true, true, "", {"ends", "shadow", "fill", "stroke"}},
      {false, false, "shadow", {"shadow", "fill", "stroke", "ends"}},
      {false, false, "fill", {"shadow", "fill", "ends"}},
      {true, false, "ends", {"ends", "shadow", "stroke", "fill"}},
  };
  UseEveryAttribute();
  for (const auto& c : cases) {
    const ScopedDrawFlags order(context, c.reversed ? DrawFlag::Reversed : DrawFlags{});
    // Takes effect at once, since the context refers to this very pen and not to a copy.
    broad.behind = c.behind;
    journal.failing_step = c.failing;
    EXPECT_EQ(context.DrawRectangle(kBox), journal.failing_step.empty());
    EXPECT_EQ(TakeSteps(), c.steps);
  }
  EXPECT_EQ(&context.GetShadow(), &shadow);
}

TEST_F(ContextDrawing, TheDeviceTakesWhatItCanAndTheAttributeTheRest) {
  const ScopedTransform doubled(context, CAffineMatrix(2, 0, 0, 2, 0, 0));
  context.SetFill(&pattern);
  context.DrawRectangle(kBox);
  EXPECT_EQ(TakeSteps(), Steps{"fill"});
  // The fill sees the box in the object's own coordinates, before the doubling.
  EXPECT_EQ(journal.reference_box, kBox);
  ASSERT_EQ(device.calls.size(), 1u);
  // The device still draws the outline, but with an invisible fill, because the attribute has
  // already painted the area.
  EXPECT_FALSE(device.calls[0].fill->IsVisible());

  context.DrawPolyline(kCorner, /*closed=*/false);
  // An open polyline encloses no area, so the pattern is not asked.
  EXPECT_EQ(TakeSteps(), Steps{});

  context.SetFill(&red);
  context.SetPen(&broad);
  context.DrawRectangle(kBox);
  EXPECT_EQ(TakeSteps(), Steps{"stroke"});
  EXPECT_FALSE(device.calls.back().pen->IsVisible());
  // Outside a drawing there is no reference box.
  EXPECT_EQ(context.GetReferenceBox(), CRect{});
}

TEST_F(ContextDrawing, AWidePenIsMappedToTheDeviceOrBecomesAHairline) {
  context.SetPen(&broad);
  context.SetViewMatrix({-2, 0, 0, 2, 0, 0});
  const ScopedTransform tiny(context, CAffineMatrix(0.03, 0, 0, 0.03, 0, 0));
  context.DrawRectangle(kBox);
  // The view scales the nib by 2 and the mirroring leaves no negative width, so 10 by 20 becomes
  // 20 by 40. The factor 0.03 of the object does not count, as this pen does not scale with it.
  EXPECT_EQ(journal.nib, (CSize{20, 40}));
  // The mapped nib belongs to a copy; changing the pen itself would enlarge it again with each
  // drawing.
  EXPECT_EQ(broad.nib, (CSize{10, 20}));
  EXPECT_TRUE(device.calls.empty());

  broad.scales = true;
  context.DrawRectangle(kBox);
  // Now the object's scale counts: 10 * 0.03 * 2 = 0.6 and 20 * 0.03 * 2 = 1.2, too thin for the
  // broad pen. The one step is from the first drawing; the second went to the device as a pen with
  // the same dash style and colour.
  EXPECT_EQ(TakeSteps(), Steps{"stroke"});
  EXPECT_TRUE(device.calls.at(0).pen->IsEqual(CColorPen(3, EngineColorBlue)));
}

TEST_F(ContextDrawing, APolylineMakesRoomForItsLineEnds) {
  context.SetLineEnds(&markers);
  markers.insets = {10, 20};
  const auto drawn = [&] {
    device.calls.clear();
    EXPECT_EQ(context.DrawPolyline(kCorner, false), markers.insets.has_value());
    return device.calls.at(0).shapes[0].points;
  };
  const PointArray whole(kCorner.begin(), kCorner.end());
  EXPECT_EQ(drawn(), whole);
  EXPECT_EQ(TakeSteps(), Steps{});

  const ScopedDrawFlags ends(context, DrawFlag::LineEnds);
  // The first segment is 4 long, less than the inset of 10, so the start stops at its far corner
  // and does not run on into the next segment. The end moves back by 20, from 50 to 30.
  EXPECT_EQ(drawn(), (PointArray{{4, 0}, {4, 0}, {4, 30}}));
  // The markers get the end of the line as given, not the shortened one.
  EXPECT_EQ(journal.ends.end, (CPoint{4, 50}));
  EXPECT_TRUE(journal.shortened);

  markers.insets.reset();
  EXPECT_EQ(drawn(), whole);

  markers.insets = {10, 20};
  context.SetPullBackLines(false);
  // Line ends are still drawn here, but on the whole line, and they are told that it was not
  // shortened.
  EXPECT_EQ(drawn(), whole);
  EXPECT_FALSE(journal.shortened);
}

TEST_F(ContextDrawing, BoundsAreOnThePageAndCoverShadowPenAndLineEnds) {
  UseEveryAttribute();
  broad.nib = {2, 2};
  context.SetViewMatrix({3, 0, 0, 3, 7, 7});
  context.SetPageClipRect({1, 2, 3, 4});
  context.SetAccumulatedBounds(kOpenRect);
  const ScopedTransform moved(context, CAffineMatrix(1, 0, 0, 1, 1000, 0));
  // The moved line covers x 1000 to 1004 and y 0 to 50. Half the nib adds 1 on each side, hence
  // 999 and -1. The circle of radius 3 around (1004, 50) reaches down to 53, and the shadow, 100
  // further right, reaches 1104. The view matrix does not enter.
  const CRect expected{999, -1, 1104, 53};
  {
    const ScopedMeasuring measuring(context);
    EXPECT_TRUE(context.DrawPolyline(kCorner, false));
    EXPECT_EQ(context.GetAccumulatedBounds(), expected);
    EXPECT_TRUE(device.calls.empty());
  }
  // The page clip goes through the view: 1 * 3 + 7 = 10 and 4 * 3 + 7 = 19.
  EXPECT_EQ(context.GetDeviceClipRect(), (CRect{10, 13, 16, 19}));

  // Measuring while drawing.
  context.SetPen(nullptr);
  const ScopedDrawFlags collect(context, DrawFlag::CollectBounds);
  context.DrawPolyline(kCorner, false);
  // The left edge is 1000, not 999, because the pen is gone and nothing of the earlier measurement
  // remains.
  EXPECT_EQ(context.GetAccumulatedBounds(), (CRect{1000, 0, 1104, 53}));
  // The same box seen by the device: 1000 * 3 + 7 = 3007, 1104 * 3 + 7 = 3319 and 53 * 3 + 7 =
  // 166.
  EXPECT_EQ(TakePaintedBox(), (CRect{3007, 7, 3319, 166}));
}

TEST_F(ContextDrawing, APathIsDrawnWhenItsOutermostLevelEnds) {
  context.SetFill(&red);
  context.SetViewMatrix({2, 0, 0, 2, 0, 0});
  EXPECT_EQ(context.BeginPath({}), 1u);
  context.DrawLine({0, 0}, {10, 0});
  EXPECT_EQ(context.BeginPath({}), 2u);
  context.DrawLine({10, 10}, {0, 20});
  // Ending the inner level draws nothing; its line just joins the outer level's shapes.
  EXPECT_TRUE(context.EndPath());
  CShapeList so_far;
  EXPECT_TRUE(context.GetPathShapes(so_far, false, 1));
  EXPECT_TRUE(device.calls.empty());

  EXPECT_TRUE(context.EndPath());
  ASSERT_EQ(device.Ops(), std::vector{DeviceOp::FillPath});
  // The two lines become one polyline of four points, doubled by the view; the gap between (10, 0)
  // and (10, 10) turns into a segment.
  EXPECT_EQ(device.calls[0].shapes[0].points, (PointArray{{0, 0}, {20, 0}, {20, 20}, {0, 40}}));
  EXPECT_EQ(so_far[0], device.calls[0].shapes[0]);
  EXPECT_FALSE(device.calls[0].fill->IsVisible());  // The path is open.

  context.BeginPath(kAreaPath);
  context.BeginPath(kAreaPath);
  context.DrawRectangle(kBox);
  // Abandoning drops both open levels at once, so the next EndPath finds no path and fails, and
  // the device gets no further call.
  EXPECT_TRUE(context.EndPath(/*abandon=*/true));
  EXPECT_FALSE(context.EndPath());
  EXPECT_EQ(device.calls.size(), 1u);
}

TEST_F(ContextDrawing, APathsPatternIsLaidOutInTheSpaceWhereThePathBegan) {
  const auto draw_path = [&] {
    const ScopedTransform outer(context, CAffineMatrix(2, 0, 0, 2, 0, 0));
    ScopedPath path(context, kAreaPath);
    context.DrawRectangle(kBox);
    {
      const ScopedTransform inner(context, CAffineMatrix(1, 0, 0, 1, 100, 0));
      context.DrawRectangle(kBox);
    }
    EXPECT_TRUE(path.End());
  };
  context.SetFill(&pattern);
  draw_path();
  // In the space of the path's beginning the second box is shifted by 100 to {110, 20, 130, 40};
  // united with the first, it gives this box. The outer doubling is not part of it.
  EXPECT_EQ(journal.reference_box, (CRect{10, 20, 130, 40}));
  EXPECT_EQ(device.Ops(), std::vector{DeviceOp::FillPath});  // The outline.

  context.SetPen(&broad);
  draw_path();
  // The first fill is from the drawing before, whose steps were not taken yet.
  EXPECT_EQ(TakeSteps(), (Steps{"fill", "fill", "stroke"}));

  context.SetViewMatrix({5, 0, 0, 5, 0, 0});
  const ScopedMeasuring measuring(context);
  draw_path();
  // On the page the box is doubled to {20, 40, 260, 80}, and half the nib of 10 by 20 adds 5
  // sideways and 10 up and down. The view's factor of 5 must not show.
  EXPECT_EQ(context.GetAccumulatedBounds(), (CRect{15, 30, 265, 90}));
  context.SetPen(nullptr);
  draw_path();
  EXPECT_EQ(context.GetAccumulatedBounds(), (CRect{20, 40, 260, 80}));
}

TEST_F(ContextDrawing, DeviceAndSoftwareClipsNest) {
  const ScopedAttributes plain(context, red);
  const auto painted = [&] {
    context.DrawRectangle({0, 0, 100, 100});
    return TakePaintedBox();
  };
  const auto within = [](const CRect& box, const CRect& clip) {
    // Rounding may move an edge by one, so the clip is widened by that much. The width check keeps
    // an empty or far too small result from passing.
    return InflatedRect(clip, 1, 1).Contains(box.TopLeft()) &&
           InflatedRect(clip, 1, 1).Contains(box.BottomRight()) && box.Width() >= clip.Width();
  };
  {
    device.accepts_clips = true;
    const ScopedClip by_device(context, CRect{0, 0, 5, 5});
    // The recording device does not cut anything itself, so the full square shows that the context
    // left the clipping to it.
    EXPECT_EQ(painted(), (CRect{0, 0, 100, 100}));
    device.accepts_clips = false;
    {
      const ScopedClip outer(context, CRect{10, 10, 60, 60});
      // Once a clip is held in software, clips inside it stay in software too, whatever the device
      // would accept.
      device.accepts_clips = true;  // It is no longer asked.
      {
        const ScopedClip inner(context, CRect{40, 40, 90, 90});
        EXPECT_EQ(context.clip_depth(), 3u);
        // The software clips cut each other down to {40, 40, 60, 60}. The device's clip {0, 0, 5,
        // 5} is not applied here, or nothing would be left.
        EXPECT_TRUE(within(painted(), {40, 40, 60, 60}));
      }
      {
        // A clip without shapes is valid and shuts everything out, unlike the refused clip below,
        // which leaves the outer clip in force.
        const ScopedClip nothing(context, CShapeList{});
        EXPECT_TRUE(nothing);
        EXPECT_EQ(painted(), kEmptyRect);
      }
      {
        const ScopedClip refused(context, kAreaPath | PathFlag::NoClip, [] {});
        EXPECT_FALSE(refused);
      }
      EXPECT_TRUE(within(painted(), {10, 10, 60, 60}));
    }
    EXPECT_EQ(context.clip_device(), nullptr);
    EXPECT_TRUE(device.calls.empty());
  }
  // The scoped clips have already been popped by their guards, so the stack is empty.
  EXPECT_FALSE(context.PopClip());
  EXPECT_EQ(device.Ops(), std::vector{DeviceOp::ResetClip});
}

TEST_F(ContextDrawing, InvertingLeavesNoTrace) {
  // The context keeps its own copy here, so the fill has to be compared by value at the end.
  context.SetFill(&red, Hold::Copy);
  context.InvertRect(kBox);
  context.InvertPolyline(kCorner, true);
  context.DrawRectangle(kBox);
  ASSERT_EQ(device.calls.size(), 3u);
  EXPECT_EQ(device.calls[0].raster_op, R2_NOT);
  EXPECT_FALSE(device.calls[0].pen->IsVisible());
  EXPECT_TRUE(device.calls[1].pen->IsVisible());
  EXPECT_TRUE(device.calls[1].fill->IsEqual(EngineBlackWindingFill()));
  // The raster operation and the fill are back as they were before the inversions.
  EXPECT_EQ(device.calls[2].raster_op, R2_COPYPEN);
  EXPECT_TRUE(device.calls[2].fill->IsEqual(red));
}

TEST_F(ContextDrawing, AMetafileIsMirroredInPlaceAndMayLieLeftOfTheOrigin) {
  const CRect rect{-25'400'000, -254, -25'397'460, 254};
  context.SetViewMatrix({-0.5, 0, 0, 0.5, -12'698'000, 0});
  const ScopedDrawFlags collect(context, DrawFlag::CollectBounds);
  EXPECT_TRUE(context.PlayMetafile(nullptr, rect, 1000));
  EXPECT_EQ(context.GetAccumulatedBounds(), rect);
  // Left maps to 12,700,000 - 12,698,000 = 2000 and right to 730. The edges stay swapped, since
  // sorting them would lose the mirroring.
  EXPECT_EQ(device.calls.at(0).rect, (CRect{2000, -127, 730, 127}));
  // Each edge is multiplied by 1000 / 25,400: -25,400,000 becomes -1,000,000 and -254 becomes -10.
  EXPECT_EQ(device.calls.at(0).source, (CRect{-1'000'000, -10, -999'900, 10}));

  context.PlayMetafile(nullptr, rect, 0);
  // With 0 as the last argument there is no scale to work with, so no source box is passed.
  EXPECT_FALSE(device.calls.at(1).source);
  device.SetCaps(RecordingDevice::Caps(DeviceTechnology::Metafile, {}));
  // A metafile device with no capabilities gets no call, yet this counts as success.
  EXPECT_TRUE(context.PlayMetafile(nullptr, rect, 0));
  EXPECT_EQ(device.calls.size(), 2u);
}

TEST_F(ContextDrawing, WithoutADeviceItStillMeasures) {
  CRenderContext bare;
  const ScopedDrawFlags collect(bare, DrawFlag::CollectBounds);
  const ScopedClip clip(bare, kBox);
  EXPECT_TRUE(clip);
  EXPECT_TRUE(bare.DrawCircleOnDiameter({0, 0}, {60, 80}));
  // The diameter from (0, 0) to (60, 80) is 100 long, so the circle has its centre at (30, 40) and
  // a radius of 50. The clip does not cut the bounds.
  EXPECT_EQ(bare.GetAccumulatedBounds(), (CRect{-20, -10, 80, 90}));
}

TEST_F(ContextDrawing, TheBaseDeviceDrawsPixelByPixel) {
  device.rasterizes = true;
  // The fill is put straight into the device's state, because FillRect is called without a context
  // to select it.
  device.state().fill = &red;
  device.FillRect({1, 1, 3, 2});
  PointArray order;
  for (const DeviceCall& call : device.CallsOf(DeviceOp::SetPixel)) {
    EXPECT_EQ(call.color, EngineColorRed);
    order.push_back(call.rect.TopLeft());
  }
  // Both corners belong to the rectangle, so 3 by 2 pixels are set, row by row.
  EXPECT_EQ(order, (PointArray{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));

  // Path to shapes to outlines to spans to pixels, each pixel once. Both scans leave out the last
  // row and take in the right edge, and the outline runs just outside its pixels.
  device.calls.clear();
  const ScopedAttributes plain(context, red);
  ScopedPath path(context, kAreaPath);
  context.DrawRectangle({0, 0, 4, 3});
  path.End();
  // A multiset, because a set would hide a pixel that is painted twice.
  std::multiset<std::pair<int, int>> pixels;
  for (const DeviceCall& call : device.CallsOf(DeviceOp::SetPixel)) {
    pixels.emplace(call.rect.left, call.rect.top);
  }
  // Six columns, 0 to 5, by three rows, 0 to 2.
  EXPECT_EQ(pixels.size(), 18u);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(pixels.count({i % 6, i / 6}), 1u) << i;
}

// The corners of a regular polygon or a star are worked out before it is drawn, and paid for
// first: one that the allowance cannot pay for is not made, however often an attribute asks for
// it, and one that it can pays for its corners and then for its drawing. An allowance of just its
// corners pays for them and refuses the drawing, which it could not if the shape were made first.
TEST(ContextCorners, AreNotWorkedOutWithoutTheAllowanceForThem) {
  constexpr uint32_t kTips = 65'535;
  // A star has two points per tip, and one more is counted: 131,071 points in all.
  constexpr uint64_t kCorners = (2 * kTips + 1) * WorkMeter::kStepsPerPoint;
  CRenderContext context;
  RecordingDevice::AttachTo(context);
  for (const bool star : {true, false}) {
    SCOPED_TRACE(star);
    context.work_meter() = WorkMeter(kCorners / 4);
    const auto draw = [&] {
      return star ? context.DrawStar({0, 0}, {100000, 0}, kTips, 50000)
                  : context.DrawRegularPolygon({0, 0}, {100000, 0}, kTips, false);
    };
    int refused = 0;
    EXPECT_TRUE(context.DrawAsOneShape([&] {
      for (int copy = 0; copy < 2000; ++copy) refused += !draw();
      return true;
    }));
    // Each attempt is refused and, as the next check shows, a refusal spends nothing, so repeated
    // attempts cannot eat up the allowance.
    EXPECT_EQ(refused, 2000);
    EXPECT_EQ(context.work_meter().spent(), 0u);
    // The shape of the drawing itself has not failed.
    EXPECT_TRUE(draw());
    const uint64_t corners =
        star ? kCorners : CountCornerPoints(kTips, false) * WorkMeter::kStepsPerPoint;
    context.work_meter() = WorkMeter(corners);
    // The inner drawing has to fail for this to be true: the corners use up the whole allowance
    // and nothing is left to draw them with.
    EXPECT_TRUE(context.DrawAsOneShape([&] { return !draw(); }));
    EXPECT_EQ(context.work_meter().spent(), corners);
    context.work_meter() = WorkMeter(uint64_t{1} << 30);
    EXPECT_TRUE(draw());
    // A regular polygon has one corner per tip, about half as many points as the star, hence the
    // lower bound.
    EXPECT_GE(context.work_meter().spent(), star ? kCorners : kCorners / 2);
  }
}

}  // namespace
}  // namespace tvn::test

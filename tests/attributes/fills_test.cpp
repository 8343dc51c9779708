/*
 * Paints gradients, hatches, image tiles and solid fills, then checks either the pixels of a
 * canvas or the calls that reached a recording device. The first group of tests runs one shared
 * list of fills through properties that must hold for them all: covering the shape, fitting
 * together across clips, stopping on request and limiting the work. The later groups pin down
 * where hatch lines and tiles fall, with positions that follow from spacing, offset and scale. The
 * swatch test at the end covers the small preview box.
 */
#include <gtest/gtest.h>

#include "attributes/image_fill.h"
#include "attributes/painting.h"
#include "attributes/wide_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/devices/gdi_device.h"
#include "render/engine_settings.h"
#include "render/metafile_context.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

// A 2 x 2 image whose top left pixel is red and whose others are blue.
CImageFill Tiles(uint32_t scale_percent, bool scales_with_object = true) {
  // The rows are stored from the bottom up and padded to four bytes: 0xc0 is the lower row, two
  // blue pixels, and 0x40 the upper one, red and then blue.
  const uint8_t rows[] = {0xc0, 0, 0, 0, 0x40, 0, 0, 0};
  const ColorRecord palette[] = {EngineColorRed, EngineColorBlue};
  CImageFill fill(/*allows_pattern_brush=*/false, scale_percent, scales_with_object);
  fill.SetImage(CImageHolder(CDibImage({.width = 2, .height = 2, .bit_count = 1}, rows, palette)));
  return fill;
}

// The order matters to a reader of failures, as the tests name a fill by its index here: six
// gradients, three hatches, then the image.
std::vector<std::unique_ptr<CFillAttr>> PatternFills() {
  std::vector<std::unique_ptr<CFillAttr>> fills;
  for (const uint16_t angle : {0, 300}) {
    for (const auto kind :
         {GradientKind::Linear, GradientKind::Radial, GradientKind::Rectangular}) {
      fills.push_back(Gradient(kind, angle, 30, 60, 2).Clone());
    }
  }
  fills.push_back(Hatch({{HatchStyle::Cross}, {HatchStyle::DiagonalCross}}).Clone());
  fills.push_back(Hatch({{.angle = 300, .spacing = 7}, {.spacing = 9, .width = 3}}).Clone());
  fills.push_back(Hatch({{.angle = 900, .spacing = 11, .width = 3, .dash_style = 1}}).Clone());
  fills.push_back(Tiles(100).Clone());
  return fills;
}

// The rectangles are nested, so a pattern must agree with a solid fill about the inner one as well
// as about the outer edge.
const CShapeList kFrame = Rectangles({{10, 10, 90, 90}, {40, 40, 60, 60}});

// The rows of column `x` that are red.
std::vector<int> RedRows(const Canvas& canvas, int x) {
  std::vector<int> rows;
  for (int y = 0; y < canvas.height(); ++y) {
    if (canvas.At(x, y) == kRed) rows.push_back(y);
  }
  return rows;
}

TEST(PatternFill, CoversTheShapeAndNothingElse) {
  Easel solid;
  Paint(*solid.context, EngineBlackFill(), kFrame);
  for (const bool software : {false, true}) {
    // Both ways of clipping must give the same coverage; the setting is restored at the end of
    // each pass.
    const ScopedValue forced(GetEngineSettings().force_xis_clipping, software);
    int index = 0;
    for (const auto& fill : PatternFills()) {
      SCOPED_TRACE(testing::Message() << "fill " << index++ << ", software " << software);
      Easel easel;
      EXPECT_TRUE(Paint(*easel.context, *fill, kFrame));
      int wrong = 0;
      for (int y = 1; y < 99; ++y) {
        for (int x = 1; x < 99; ++x) {
          // Pixels whose diagonal neighbors differ in the solid picture lie at an edge, where the
          // two may round differently, and are not judged. Elsewhere it matters just whether
          // something was painted, not its color. The loops keep one pixel off the border so that
          // the neighbors exist.
          const COLORREF expected = solid.canvas.At(x - 1, y - 1);
          const bool at_edge = expected != solid.canvas.At(x + 1, y + 1) ||
                               solid.canvas.At(x + 1, y - 1) != solid.canvas.At(x - 1, y + 1);
          wrong += !at_edge && (easel.canvas.At(x, y) == kWhite) != (expected == kWhite);
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(PatternFill, FourClippedQuartersMakeTheWhole) {
  for (const CShapeList& shapes : {kFrame, Rectangles({{10, 10, 90, 90}})}) {
    int index = 0;
    for (const auto& fill : PatternFills()) {
      SCOPED_TRACE(testing::Message() << "fill " << index++ << ", shapes " << shapes.size());
      Easel whole, pieced;
      Paint(*whole.context, *fill, shapes);
      // The quarters cover the canvas without overlap. Their borders at 33 and 47 fall inside
      // tiles and between lines, so a pattern that started from the clip instead of from the shape
      // would show a seam.
      for (const CRect& quarter :
           {CRect{0, 0, 33, 47}, {33, 0, 100, 47}, {0, 47, 33, 100}, {33, 47, 100, 100}}) {
        const ScopedClip clip(*pieced.context, quarter);
        Paint(*pieced.context, *fill, shapes);
      }
      EXPECT_EQ(whole.canvas.Differences(pieced.canvas), 0);
    }
  }
}

TEST(PatternFill, StopsWhenAskedAndLeavesTheContextAsItWas) {
  // Static, because the hook below captures nothing and still has to count.
  static int polls_left;
  int index = 0;
  for (const auto& fill : PatternFills()) {
    SCOPED_TRACE(index++);
    const CWidePen pen({30, 30}, fill->Clone());
    for (const int stop_at : {1, 2, 3}) {
      for (const bool stroked : {false, true}) {
        Easel easel;
        CRenderContext& context = *easel.context;
        context.PushTransform(CTransform({1, 0, 0, 1, 1, 1}));
        context.SetContinueHook([](CRenderContext&) { return --polls_left > 0; });
        polls_left = stop_at;
        const bool finished = stroked ? Paint(context, EngineInvisibleFill(), kFrame, pen)
                                      : Paint(context, *fill, kFrame);
        // The hook refuses when the count reaches zero. A count still above zero means that the
        // paint needed fewer polls and finished; one below zero would mean that it polled again
        // after the refusal. At least one poll is demanded too.
        EXPECT_EQ(finished, polls_left > 0);
        EXPECT_GE(polls_left, 0);
        EXPECT_LT(polls_left, stop_at);
        // A stop midway must undo whatever was set up for the pattern; just the transform pushed
        // by the test may remain.
        EXPECT_EQ(context.GetFlags(), DrawFlag::Output);
        EXPECT_EQ(context.clip_depth(), 0u);
        EXPECT_EQ(context.transforms().size(), 1u);
        EXPECT_EQ(context.raster_op(), R2_COPYPEN);
      }
    }
  }
}

TEST(PatternFill, WorkIsBoundedByWhatIsVisible) {
  static int polls;
  std::vector<std::unique_ptr<CFillAttr>> fills = PatternFills();
  // These would be endless or huge if followed literally: a spacing of 0, lines far wider than
  // their spacing, sums of spacing and offset that pass 32 bits, and 60000 sets of lines.
  fills.push_back(Hatch({{.spacing = 0}, {.angle = 10, .spacing = 1, .width = 60000}}).Clone());
  fills.push_back(Hatch({{.spacing = UINT32_MAX, .offset = UINT32_MAX}}).Clone());
  fills.push_back(Hatch(std::vector<HatchLineSet>(60000, {HatchStyle::Cross})).Clone());
  // The width of this box does not fit in 32 signed bits. At scale 1 nearly all of it lies off the
  // canvas; at 1e-7 it shrinks to about 429 pixels, so the pattern becomes extremely dense
  // instead.
  const CRect everything{kInt32Min, kInt32Min, kInt32Max, kInt32Max};
  int index = 0;
  for (const auto& fill : fills) {
    for (const double scale : {1.0, 1e-7}) {
      SCOPED_TRACE(testing::Message() << "fill " << index << ", scale " << scale);
      Easel easel(40);
      // A paint that needs 3000 polls is stopped and returns false, which makes the poll count the
      // measure of work.
      easel.context->SetContinueHook([](CRenderContext&) { return ++polls < 3000; });
      easel.context->PushTransform(CTransform({scale, 0, 0, scale, 0, 0}));
      polls = 0;
      EXPECT_TRUE(Paint(*easel.context, *fill, Rectangles({everything})));
    }
    ++index;
  }
}

TEST(SolidFill, ScansForADeviceWithoutBrushes) {
  CRenderContext context;
  RecordingDevice& device = RecordingDevice::AttachTo(context);
  // Without a brush from the device, the context must break the shapes into rectangles itself. The
  // winding mode makes the nested rectangles one area, so a single call is enough.
  device.realizes.fill = false;
  Paint(context, CSolidFill(EngineColorRed, FillMode::Winding), kFrame);
  ASSERT_EQ(device.Ops(), std::vector{DeviceOp::FillRect});
  EXPECT_EQ(device.calls[0].rect, (CRect{10, 10, 90, 89}));
  EXPECT_EQ(device.calls[0].fill->GetForeColor(), EngineColorRed);
}

TEST(HatchFill, StandardLinesLieOnTheDevicesGridWhateverTheMapping) {
  CHatchFill fill = Hatch({{HatchStyle::Horizontal}});
  fill.pattern().paints_background = false;
  Easel easel(40);
  easel.context->SetViewMatrix({0.1, 0, 0, 0.1, 0, 0});
  Paint(*easel.context, fill, Rectangles({{0, 40, 400, 360}}));
  // Lines are 8 device pixels apart although the view shrinks drawing units tenfold; a spacing
  // scaled with it would be less than a pixel.
  EXPECT_EQ(RedRows(easel.canvas, 20), (std::vector{12, 20, 28}));

  easel.canvas.Clear();
  fill.pattern().line_sets = {{HatchStyle::FallingRight}};
  Paint(*easel.context, fill, Rectangles({{0, 0, 400, 200}}));
  // On these lines the row less the column leaves 4 when divided by 8: 9 - 5 = 4. For the other
  // slant it is their sum: 37 + 7 = 44.
  EXPECT_EQ(RedRows(easel.canvas, 5), (std::vector{1, 9, 17}));
  easel.canvas.Clear();
  fill.pattern().line_sets = {{HatchStyle::FallingLeft}};
  Paint(*easel.context, fill, Rectangles({{0, 0, 400, 200}}));
  EXPECT_EQ(RedRows(easel.canvas, 37), (std::vector{7, 15}));
}

TEST(HatchFill, CustomLinesFollowTheObjectOrStayOnThePage) {
  CHatchFill fill = Hatch({{.angle = 1800, .spacing = 20, .offset = 6}});
  fill.pattern().scale_percent = 50;
  const auto rows = [&] {
    Easel easel(60);
    easel.context->PushTransform(CTransform({2, 0, 0, 2, 0, 0}));
    Paint(*easel.context, fill, Rectangles({{0, 5, 25, 25}}));
    return RedRows(easel.canvas, 20);
  };
  // Half scale makes the spacing 10 and the offset 3, which the transform doubles to 20 and 6. The
  // shape's top is at row 10, so lines fall on 16 and 36. When they stay on the page, nothing is
  // doubled: 13, 23 and so on.
  EXPECT_EQ(rows(), (std::vector{16, 36}));
  fill.pattern().follows_object = false;
  EXPECT_EQ(rows(), (std::vector{13, 23, 33, 43}));

  // Above 100 percent, hairlines get the default width.
  fill.pattern().width_percent = 200;
  fill.pattern().default_width = 2;
  // Four lines, each of the default width 2 doubled to 4 rows.
  EXPECT_EQ(rows().size(), 4 * 4u);
}

// The turn is by a factor a little over pi / 1800, and an angle beyond a half turn counts backward
// from a whole one. At half scale the ends of upright lines fall on half pixels, so the way they
// round shows which way the lines lean, by far less than a pixel.
TEST(HatchFill, CustomLinesTurnAsSymbolsDo) {
  using Line = std::pair<CPoint, CPoint>;
  const auto lines = [](int16_t angle, const CRect& box, uint32_t spacing) {
    CRenderContext context;
    RecordingDevice& device = RecordingDevice::AttachTo(context);
    // With clips accepted, lines reach the device whole, so the recorded end points are those the
    // fill computed.
    device.accepts_clips = true;
    context.SetViewMatrix({0.5, 0, 0, 0.5, 0, 0});
    CHatchFill fill = Hatch({{.angle = angle, .spacing = spacing, .offset = 5}});
    fill.pattern().paints_background = false;
    Paint(context, fill, Rectangles({box}));
    std::vector<Line> drawn;
    for (const DeviceCall& call : device.CallsOf(DeviceOp::FillPolygons)) {
      const PointArray& ends = call.shapes[0].points;
      drawn.emplace_back(ends.front(), ends.back());
    }
    return drawn;
  };
  const CRect small{0, 0, 101, 101};
  // Lines are 10 pixels apart after the view's halving, and the offset of 5 becomes 2.5. At -900
  // they count from the right edge, 50.5 - 2.5 = 48; at -2700 from the left, where 2.5 rounds to 2
  // at one end and 3 at the other.
  EXPECT_EQ(lines(-900, small, 20), (std::vector<Line>{{{48, 0}, {48, 51}},
                                                       {{38, 0}, {38, 51}},
                                                       {{28, 0}, {28, 51}},
                                                       {{18, 0}, {18, 50}},
                                                       {{8, 0}, {8, 50}}}));
  EXPECT_EQ(lines(-2700, small, 20), (std::vector<Line>{{{2, 50}, {3, 0}},
                                                        {{12, 50}, {13, 0}},
                                                        {{22, 50}, {23, 0}},
                                                        {{32, 51}, {33, 0}},
                                                        {{42, 51}, {43, 0}}}));
  // A square turned by an odd multiple of 45 degrees has the same bounds for a turn a hair more or
  // less, so on a box large enough for a whole turn's excess to show, only the lines' own turn
  // tells whether the angle counted backward.
  const CRect huge{-1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000};
  const std::vector<Line> backward = lines(-1350, huge, 2500);
  // Two empty lists would compare equal and prove nothing. The angle 2250 is past the half turn of
  // 1800 and counts as 2250 - 3600 = -1350.
  EXPECT_FALSE(backward.empty());
  EXPECT_EQ(lines(2250, huge, 2500), backward);
}

TEST(HatchFill, TheBackgroundComesFirstUnlessReversedAndNeedsLines) {
  Easel easel;
  Paint(*easel.context, Hatch({}), kFrame);
  // Without a set of lines even the background is left out.
  EXPECT_EQ(easel.canvas.InkCount(), 0);
  const ScopedDrawFlags reversed(*easel.context, DrawFlag::Reversed);
  Paint(*easel.context, Hatch({{.spacing = 7}}), kFrame);
  // Reversed, the background is painted last and hides the lines.
  EXPECT_EQ(easel.canvas.Count(kRed), 0);
  EXPECT_GT(easel.canvas.Count(kBlue), 0);
}

TEST(HatchFill, RunsOnAcrossAllDashesOfAStroke) {
  CWidePen pen({20, 20}, Hatch({{.spacing = 7}}).Clone());
  pen.SetDashStyle(2);
  pen.SetCap(CapKind::Flat);
  Easel easel;
  const ScopedPen scoped(*easel.context, pen);
  easel.context->DrawLine({50, 0}, {50, 99});
  for (const int x : {42, 57}) {
    // The rows are multiples of 7 from the top of the whole stroke; 21, 28 and 35 fall into a gap.
    // A pattern restarted for each dash would not land on 42 and 84. Columns 42 and 57 lie near
    // the two sides of the stroke.
    EXPECT_EQ(RedRows(easel.canvas, x), (std::vector{0, 7, 14, 42, 49, 56, 84, 91, 98}));
  }
}

TEST(HatchFill, OnlyOneSharedStandardStyleMakesABrush) {
  using enum HatchStyle;
  EXPECT_EQ(CHatchFill::ConstructWithStyle(Cross).GetCommonHatchStyle(), Cross);
  EXPECT_EQ(Hatch({{Vertical}, {Vertical}}).GetCommonHatchStyle(), Vertical);
  EXPECT_EQ(Hatch({{Vertical}, {Cross}}).GetCommonHatchStyle(), Custom);
  EXPECT_EQ(Hatch({}).GetCommonHatchStyle(), Custom);
}

TEST(ImageFill, TilesStartAtTheShapesCorner) {
  for (const bool scales_with_object : {false, true}) {
    Easel easel(40);
    easel.context->PushTransform(CTransform({2, 0, 0, 2, 0, 0}));
    Paint(*easel.context, Tiles(300, scales_with_object), Rectangles({{-5, -2, 30, 30}}));
    const int pixel = scales_with_object ? 6 : 3;
    int wrong = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        // The shape's corner maps to (-10, -4), off the canvas, and the tiles still count from
        // there. Adding 10 and 4 also keeps the division free of negative numbers. With pixels of
        // 6, column 0 gives 10 / 6 = 1, which is blue, and column 2 gives 2, red where the row
        // agrees.
        const bool red = (x + 10) / pixel % 2 == 0 && (y + 4) / pixel % 2 == 0;
        wrong += easel.canvas.At(x, y) != (red ? kRed : kBlue);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  Easel easel;
  // A scale of zero or a missing image paints nothing but still counts as finished.
  EXPECT_TRUE(Paint(*easel.context, Tiles(0), kFrame));
  EXPECT_TRUE(Paint(*easel.context, CImageFill(false, 100), kFrame));
  EXPECT_EQ(easel.canvas.InkCount(), 0);
}

TEST(ImageFill, FramesAreLaidOutByTheirResolution) {
  // 25 pixels at 50 to the inch are half an inch, or 48 pixels at 96 to the inch. A resolution of
  // 0 gives no size, so the image's pixels are taken one for one.
  for (const auto& [resolution, step] : {std::pair{50, 48}, {0, 25}}) {
    CRenderContext context;
    RecordingDevice& device = RecordingDevice::AttachTo(context);
    device.accepts_clips = true;
    CImageFill fill(false, 100);
    fill.SetImage(CImageHolder(CFrameImage(FRMDATATYPE{3}, 25, 25, resolution)));
    Paint(context, fill, Rectangles({{0, 0, 60, 10}}));
    // The second tile is compared, because its left edge shows the step as well as the size.
    EXPECT_EQ(device.CallsOf(DeviceOp::StretchDib).at(1).rect, (CRect{step, 0, 2 * step, step}));
  }
}

// Tiles are made larger only when what remains cannot pay for them all at their size, each a
// stretch of the whole image.
TEST(ImageFill, DrawsItsTilesAtTheirSizeWhileWhatRemainsCanPayForThem) {
  const CImageHolder image(CFrameImage(FRMDATATYPE{3}, 25, 25, 0));
  const uint64_t steps_per_tile =
      3 * WorkMeter::kStepsPerShape + StepsOfStretchingWhole(image, /*recorded=*/false);
  constexpr int kTiles = 100;  // Ten by ten, of 25 pixels.
  for (const auto& [allowance, step] :
       {std::pair{kTiles * steps_per_tile * 3 / 2, 25}, {kTiles * steps_per_tile / 3, 50}}) {
    CRenderContext context;
    RecordingDevice& device = RecordingDevice::AttachTo(context);
    device.accepts_clips = true;
    context.work_meter() = WorkMeter(allowance);
    CImageFill fill(false, 100);
    fill.SetImage(image);
    Paint(context, fill, Rectangles({{0, 0, 249, 249}}));
    const auto tiles = device.CallsOf(DeviceOp::StretchDib);
    ASSERT_FALSE(tiles.empty()) << step;
    EXPECT_EQ(tiles[0].rect.Width(), step);
  }
}

TEST(ImageFill, PlaysBackFromAMetafile) {
  CMetafileRenderContext recorder;
  DeviceCaps caps = recorder.caps();
  // Fixes the recorder's resolution, so the expected counts do not hang on the screen at hand.
  caps.pixels_per_inch = {96, 96};
  recorder.device()->SetCaps(caps);
  Paint(recorder, Tiles(500), Rectangles({{0, 0, 20, 20}}));
  Canvas canvas(20, 20);
  ::PlayMetaFile(canvas.dc(), recorder.Detach().get());
  // Each image pixel becomes 5 wide, so four tiles of 10 by 10 fill the canvas, with 25 red pixels
  // in each.
  EXPECT_EQ(canvas.Count(kRed), 100);
  EXPECT_EQ(canvas.Count(kBlue), 300);
}

TEST(ImageFill, CanBeGreyInMetafiles) {
  CRenderContext context;
  RecordingDevice& device =
      RecordingDevice::AttachTo(context, RecordingDevice::Caps(DeviceTechnology::Metafile));
  device.accepts_clips = true;
  const ScopedValue off(GetEngineSettings().wmf_image_fill, false);
  Paint(context, Tiles(100), kFrame);
  ASSERT_EQ(device.Ops(),
            (std::vector{DeviceOp::SetClipPath, DeviceOp::FillPolygons, DeviceOp::ResetClip}));
  // With image fills turned off for metafiles, the shape is still covered, by plain grey within
  // the clip.
  EXPECT_EQ(device.calls[1].fill->GetForeColor(), EngineColorGrey);
}

TEST(Swatch, ShowsTheFillInAnOutlinedBox) {
  Easel easel;
  CRenderContext& context = *easel.context;
  context.SetUnitsPerInch(kDrawingUnitsPerInch);
  const CRect box{10, 10, 90, 90};

  // Spacings whose scaled product passes 32 bits are as dense as any other.
  Hatch({{.spacing = 90'000'000, .offset = 45'000'000}}).DrawSwatch(context, box, nullptr);
  // The box is 80 high and shows four lines: the spacing is fitted to 20 and the offset, half the
  // spacing, to 10. What counts is their ratio, so both swatches look alike.
  EXPECT_EQ(RedRows(easel.canvas, 50), (std::vector{20, 40, 60, 80}));
  easel.canvas.Clear();
  Hatch({{.spacing = 900, .offset = 450}}).DrawSwatch(context, box, nullptr);
  EXPECT_EQ(RedRows(easel.canvas, 50), (std::vector{20, 40, 60, 80}));
  EXPECT_EQ(easel.canvas.InkBounds(), box);
  EXPECT_EQ(easel.canvas.At(10, 50), kBlack);
  // The swatch's own mapping is undone, but the fill it selected last stays in the context, so a
  // caller must not expect the former one.
  EXPECT_TRUE(context.view_matrix().IsIdentity());
  EXPECT_EQ(&context.GetFill(), &EngineInvisibleFill());

  EngineInvisibleFill().DrawSwatch(context, box, &EngineInvisiblePen());
  EXPECT_EQ(easel.canvas.Count(kRed), 0);
  // An invisible fill is shown as a white box crossed by its diagonals. Both points lie on them,
  // and they are drawn black even though the pen given for the outline is invisible.
  EXPECT_EQ(easel.canvas.At(30, 30), kBlack);
  EXPECT_EQ(easel.canvas.At(70, 30), kBlack);
  EXPECT_EQ(&context.GetFill(), &EngineWhiteFill());
}

}  // namespace
}  // namespace tvn::test

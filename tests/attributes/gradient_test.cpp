/*
 * Checks how gradient fills turn into colours and bands, partly from the calls a device receives
 * and partly from painted pixels. Tests built on Recording attach a recorder to a context, paint
 * rectangles and then pick the fill calls out by kind; those built on Easel read its canvas, where
 * white left over means a gap. Device flags, aspect, transforms, engine settings and holes in the
 * shape steer the painting down one way or another, so they must be in place before Paint runs.
 * The painted gradients go from black to red, so the red channel alone tells how far along a band
 * lies.
 */
#include <gtest/gtest.h>

#include "attributes/painting.h"
#include "geometry/rects.h"
#include "render/engine_settings.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

using enum GradientKind;
using Numbers = std::vector<int>;

// Goes through RGB, so a CMYK colour can be compared by its red part as well.
int RedOf(const ColorRecord& color) { return ColorRecordToRgb(color).red; }

Numbers Reds(const GradientDescriptor& gradient, uint32_t count) {
  Numbers reds;
  for (const ColorRecord& color : BuildGradientColors(gradient, count))
    reds.push_back(RedOf(color));
  return reds;
}

struct Recording {
  explicit Recording(DeviceTechnology technology = DeviceTechnology::Display,
                     Flags<DeviceCap> flags = {})
      : device(RecordingDevice::AttachTo(context, RecordingDevice::Caps(technology, flags))) {}

  // Must stay declared before device: members are initialised in this order, and AttachTo needs a
  // constructed context.
  CRenderContext context;
  RecordingDevice& device;
};

// Starts from a copy of the current caps, so the flags and technology already set survive the
// change.
void SetAspect(CRenderContext& context, CSize aspect) {
  DeviceCaps caps = context.caps();
  caps.aspect = aspect;
  context.device()->SetCaps(caps);
}

TEST(GradientColors, RunFromTheStartThroughTheStopsToTheEnd) {
  GradientDescriptor gradient = Gradient(Linear, 0, 0, 0).descriptor();
  // Five colours leave four equal steps, and 63.75, 127.5 and 191.25 round to 64, 128 and 191. A
  // single colour is the start colour, not a mean.
  EXPECT_EQ(Reds(gradient, 5), (Numbers{0, 64, 128, 191, 255}));
  EXPECT_EQ(Reds(gradient, 1), Numbers{0});

  const auto red = [](uint8_t value) { return ColorRecord::Rgb(value, 0, 0); };
  // The stops are out of order and two share 50. They count by position, and the first of the pair
  // wins: the quarter point is halfway from 0 to 100, the middle is 100 and not 10. With two
  // colours only the ends are sampled, so no stop shows.
  gradient.stops = {{red(200), 75}, {red(100), 50}, {red(10), 50}};
  EXPECT_EQ(Reds(gradient, 5), (Numbers{0, 50, 100, 200, 255}));
  EXPECT_EQ(Reds(gradient, 2), (Numbers{0, 255}));

  gradient.start_color = ColorRecord::Cmyk(0, 100, 100, 0);
  gradient.stops = {{red(254), 50}};
  EXPECT_EQ(Reds(gradient, 3), (Numbers{255, 255, 255}));  // A falling step is lost to rounding.
  gradient.stops.clear();
  // The first colour must compare equal to the CMYK start record itself, not just look like it.
  EXPECT_EQ(BuildGradientColors(gradient, 3).front(), gradient.start_color);
}

TEST(LinearGradient, BandsShareTheExtent) {
  // Angles are tenths of a degree, and the shape is 100 pixels each way because rectangles include
  // their last row and column. A band width of 0 gives the same 4 pixel bands as asking for 4.
  // Asking for 10 gives 11 bands, which leaves band 5 exactly in the middle for a peak of 50. A
  // peak of 20 puts the start colour in band 5 of 25.
  const struct {
    uint16_t angle;
    uint8_t peak, band_width;
    size_t bands, start_band;
    int first_height;
  } cases[] = {{0, 100, 0, 25, 24, 4},   {0, 50, 4, 25, 12, 4},    {0, 50, 10, 11, 5, 10},
               {0, 100, 3, 34, 33, 3},   {1800, 100, 4, 25, 0, 4}, {0, 20, 4, 25, 5, 4},
               {900, 100, 4, 25, 24, 4}, {2700, 100, 4, 25, 0, 4}};
  for (const auto& c : cases) {
    // The subtraction yields the case's index only while c is a reference into the array.
    SCOPED_TRACE(&c - cases);
    Recording r;
    ASSERT_TRUE(Paint(r.context, Gradient(Linear, c.angle, 0, c.peak, c.band_width),
                      Rectangles({{0, 0, 99, 99}})));
    const std::vector<DeviceCall> bands = r.device.CallsOf(DeviceOp::FillRect);
    ASSERT_EQ(bands.size(), c.bands);
    const CRect first = bands[0].rect;
    // Bands are stacked downwards at 0 and 1800 but side by side at 900 and 2700, so the extent
    // across them is a height or a width. The first starts at 0, hence its last pixel plus one.
    EXPECT_EQ(c.angle % 1800 == 0 ? first.bottom + 1 : first.right + 1, c.first_height);
    EXPECT_EQ(RedOf(bands[c.start_band].fill->GetForeColor()), 0);
    // The end colour is looked for at the edge farther from the start band. For band 5 of 25 that
    // is the last band, for band 24 the first.
    EXPECT_EQ(RedOf((c.start_band * 2 < c.bands ? bands.back() : bands[0]).fill->GetForeColor()),
              255);
  }
}

TEST(LinearGradient, TurnsWithItsObject) {
  // Each matrix maps the square 0 to 99 onto itself. Unturned, the black band lies along the
  // bottom; the first matrix sends (x, y) to (y, 99 - x) and so moves it to the right edge. The
  // point opposite through the centre must then be red.
  const struct {
    CAffineMatrix matrix;
    CPoint darkest;
  } cases[] = {{{0, -1, 1, 0, 0, 99}, {98, 50}},
               {{-1, 0, 0, -1, 99, 99}, {50, 1}},
               {{-1, 0, 0, 1, 99, 0}, {50, 97}}};
  for (const auto& [matrix, darkest] : cases) {
    Easel easel;
    const ScopedTransform turned(*easel.context, matrix);
    Paint(*easel.context, Gradient(Linear, 0, 0, 100), Rectangles({{0, 0, 99, 99}}));
    EXPECT_EQ(easel.canvas.At(darkest.x, darkest.y), kBlack);
    EXPECT_EQ(easel.canvas.At(99 - darkest.x, 99 - darkest.y), kRed);
  }
}

TEST(LinearGradient, MetafilesGetWiderBands) {
  // The height of 3900 divides evenly by each expected band height, so the number of bands shows
  // that height without rounding.
  const auto count_bands = [](uint8_t requested) {
    Recording r(DeviceTechnology::Metafile, DeviceCap::SpanOutlines);
    r.context.SetGradientBands(requested);
    Paint(r.context, Gradient(Linear, 0, 0, 100), Rectangles({{0, 0, 9, 3899}}));
    return r.device.CallsOf(DeviceOp::FillRect).size();
  };
  EXPECT_EQ(count_bands(3), 3900u / 30);
  EXPECT_EQ(count_bands(16), 3900u / 65);
  EXPECT_EQ(count_bands(17), 3900u / 100);
  const ScopedValue settings(GetEngineSettings());
  // Both fields matter here: with a resolution of 39 no longer marked as defaulted, a request of 3
  // gives 100 bands of 39 instead of 130 of 30.
  GetEngineSettings().wmf_gradient_res = 39;
  GetEngineSettings().wmf_gradient_res_defaulted = false;
  EXPECT_EQ(count_bands(3), 100u);
}

TEST(Gradient, AClipPathPrinterGetsWholeBands) {
  for (const bool overpainted : {false, true}) {
    Flags<DeviceCap> flags = DeviceCap::ClipToPath;
    flags.Set(DeviceCap::OverpaintedBands, overpainted);
    // Returns the shapes by value, since the recorder is gone once the lambda ends.
    const auto first_band = [&](GradientKind kind) {
      Recording r(DeviceTechnology::RasterPrinter, flags);
      r.device.accepts_clips = true;
      Paint(r.context, Gradient(kind, 0, 50, 100), Rectangles({{0, 0, 99, 99}}));
      return r.device.CallsOf(DeviceOp::FillPolygons).at(0).shapes;
    };
    // The bands reach 2 pixels past the shape and rely on the accepted clip to trim them. When
    // overpainting, the first band covers the whole extent and later ones go on top; otherwise it
    // ends at 4, where its neighbour takes over.
    EXPECT_EQ(first_band(Linear).Bounds(), (CRect{-2, -2, 101, overpainted ? 102 : 4}));
    // Five points close one rectangle. Ten are enough for an outer and an inner one, which keeps
    // the inside free for the next ring.
    EXPECT_EQ(first_band(Rectangular)[0].points.size(), overpainted ? 5u : 10u);
  }
}

TEST(RadialGradient, AClippingPrinterGetsEllipses) {
  Recording r(DeviceTechnology::RasterPrinter, DeviceCap::Ellipses);
  r.device.accepts_clips = true;
  Paint(r.context, Gradient(Radial, 0, 50, 50, 10), Rectangles({{-54, -72, 54, 72}}));
  Numbers radii;
  for (const DeviceCall& call : r.device.CallsOf(DeviceOp::FillPolygons)) {
    radii.push_back(call.shapes[0].box.right);
  }
  // The box is centred on 0, so its right edge is the radius. The outermost circle passes through
  // the corners, as 54 and 72 give a diagonal of 90, and the others shrink by 10 or 11 at a time.
  EXPECT_EQ(radii, (Numbers{90, 80, 69, 59, 48, 38, 27, 16, 6}));
}

TEST(RadialGradient, UnclippedEllipsesStayInsideTheShape) {
  const auto ellipse_bounds = [](const CShapeList& shapes) {
    Recording r(DeviceTechnology::RasterPrinter, DeviceCap::Ellipses);
    Paint(r.context, Gradient(Radial, 0, 50, 50), shapes);
    // Runs for both shapes below: whatever the ellipses leave uncovered, or all of it when there
    // are none, has to come from plain rectangles.
    EXPECT_FALSE(r.device.CallsOf(DeviceOp::FillRect).empty());
    CRect bounds = kEmptyRect;
    for (const DeviceCall& call : r.device.CallsOf(DeviceOp::FillPolygons)) {
      call.shapes.GetBounds(bounds);
    }
    return bounds;
  };
  const CRect bounds = ellipse_bounds(Rectangles({{0, 0, 200, 40}}));
  EXPECT_TRUE(bounds.top >= 0 && bounds.bottom <= 40 && bounds.Height() > 30);
  // The hole surrounds the centre, where an ellipse would fill it in, so no ellipse may be sent at
  // all and the bounds stay empty.
  EXPECT_EQ(ellipse_bounds(Rectangles({{0, 0, 200, 200}, {90, 90, 110, 110}})), kEmptyRect);
}

TEST(Gradient, RingsFollowTheDevicesAspect) {
  for (const GradientKind kind : {Radial, Rectangular}) {
    Easel easel;
    DeviceCaps caps = easel.context->caps();
    caps.aspect = {2, 1};
    easel.context->device()->SetCaps(caps);
    Paint(*easel.context, Gradient(kind, 0, 50, 50, 8), Rectangles({{0, 0, 100, 100}}));
    // At an aspect of 2 to 1 a ring that reaches 32 pixels sideways reaches 16 downwards. The next
    // check rules out rings that ignore the aspect.
    EXPECT_EQ(easel.canvas.At(50 + 32, 50), easel.canvas.At(50, 50 + 16));
    EXPECT_NE(easel.canvas.At(50 + 32, 50), easel.canvas.At(50, 50 + 32));
    EXPECT_EQ(easel.canvas.Count(kWhite), 0);
  }
}

// The centre is placed in the frame of the turned gradient, whose box, on pixels twice as wide as
// they are high, is twice as high in pixels as the shape is wide.
TEST(Gradient, ACentreTurnedAQuarterLiesWhereItWouldOnSquarePixels) {
  const auto black_bounds = [](uint16_t angle, CSize aspect) {
    Easel easel;
    SetAspect(*easel.context, aspect);
    Paint(*easel.context, Gradient(Rectangular, angle, 30, 60, 8), Rectangles({{0, 0, 100, 100}}));
    CRect black = kEmptyRect;
    for (int y = 0; y < easel.canvas.height(); ++y) {
      for (int x = 0; x < easel.canvas.width(); ++x) {
        // Adds a box of one pixel, its edges being inclusive. The result is the extent of the
        // black band, or kEmptyRect if nothing is black.
        if (easel.canvas.At(x, y) == kBlack) UnionRects(black, black, {x, y, x, y});
      }
    }
    return black;
  };
  for (const uint16_t angle : {900, 2700}) {
    SCOPED_TRACE(angle);
    const CRect square = black_bounds(angle, {1, 1});
    const CRect wide = black_bounds(angle, {2, 1});
    // Without a black pixel the comparisons below would measure an empty rectangle.
    ASSERT_TRUE(square.IsValid());
    EXPECT_EQ(wide.Center(), square.Center());
    EXPECT_EQ(wide.Width(), square.Width());
    EXPECT_LT(wide.Height(), square.Height());
  }
}

// Scanning exchanges the axes to lay the bands nearly level, and with them the device's aspect.
TEST(LinearGradient, ScannedBandsFollowTheDevicesAspect) {
  // The half turn about (50, 50) maps the outline onto itself and sends the hole to -5 to -2. It
  // stays outside the pixels compared, so it changes how the shape is painted but not what should
  // be seen.
  const CShapeList plain = Rectangles({{-9, -9, 109, 109}});
  const CShapeList holed = Rectangles({{-9, -9, 109, 109}, {102, 102, 105, 105}});
  for (const uint16_t angle : {600, 700, 1200}) {
    SCOPED_TRACE(angle);
    Easel region, scanned;
    for (Easel* easel : {&region, &scanned}) {
      SetAspect(*easel->context, {2, 1});
      easel->context->PushTransform(CTransform({-1, 0, 0, -1, 100, 100}));
    }
    Paint(*region.context, Gradient(Linear, angle, 0, 30, 8), plain);
    Paint(*scanned.context, Gradient(Linear, angle, 0, 30, 8), holed);
    // Scanning may count its bands from the other end, which shifts each by a band or two.
    int most_apart = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        // Only the largest difference is kept, so a failure reports one number instead of
        // thousands of pixels.
        const int apart = GetRValue(region.canvas.At(x, y)) - GetRValue(scanned.canvas.At(x, y));
        most_apart = std::max(most_apart, std::abs(apart));
      }
    }
    EXPECT_LT(most_apart, 60);
  }
}

// Without a copy of the surface to mask on, both passes go to the device in exclusive-or, where a
// band that covered the earlier ones would turn their colours back.
TEST(Gradient, BandsInExclusiveOrNeverOverpaint) {
  for (const GradientKind kind : {Linear, Rectangular}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto bands = [&](Flags<DeviceCap> flags) {
      Recording r(DeviceTechnology::Display, flags);
      Paint(r.context, Gradient(kind, 300, 50, 100), Rectangles({{0, 0, 99, 99}}));
      std::vector<PointArray> inverted;
      for (const DeviceCall& call : r.device.CallsOf(DeviceOp::FillPolygons)) {
        if (call.raster_op == R2_XORPEN) inverted.push_back(call.shapes[0].points);
      }
      return inverted;
    };
    const std::vector<PointArray> abutting = bands({});
    // Guards the comparison below, which two empty lists would pass.
    EXPECT_GT(abutting.size(), 2u);
    EXPECT_EQ(bands(DeviceCap::OverpaintedBands), abutting);
  }
}

// A hole makes a display decline the clip. It then masks, or, under a mirror, scans.
TEST(Gradient, EveryWayOfPaintingGivesTheSamePicture) {
  // Both outlines overhang the compared pixels, and the hole lies beyond them even when mirrored,
  // so every easel should show the same picture.
  const CShapeList plain = Rectangles({{-9, -9, 109, 109}});
  const CShapeList holed = Rectangles({{-9, -9, 109, 109}, {102, 102, 105, 105}});
  const CAffineMatrix mirror(-1, 0, 0, 1, 100, 0);
  for (const CGradientFill& fill :
       {Gradient(Linear, 300, 0, 30, 8), Gradient(Linear, 2500, 0, 100, 8),
        Gradient(Rectangular, 0, 30, 60, 8), Gradient(Rectangular, 1200, 30, 60, 8),
        Gradient(Radial, 0, 20, 70, 8)}) {
    SCOPED_TRACE(fill.descriptor().angle);
    Easel region, masked, scanned, software, without_images;
    Paint(*region.context, fill, plain);
    Paint(*masked.context, fill, holed);
    scanned.context->PushTransform(CTransform(mirror));
    Paint(*scanned.context, fill, holed);
    DeviceCaps caps = region.context->caps();
    caps.flags.Clear(DeviceCap::BitBlt);
    without_images.context->device()->SetCaps(caps);
    Paint(*without_images.context, fill, plain);
    // Set only after the other four paintings, which must run without it.
    const ScopedValue forced(GetEngineSettings().force_xis_clipping, true);
    Paint(*software.context, fill, plain);

    EXPECT_EQ(region.canvas.Count(kWhite), 0);
    EXPECT_EQ(region.canvas.Differences(masked.canvas), 0);
    EXPECT_EQ(region.canvas.Differences(without_images.canvas), 0);
    EXPECT_LT(region.canvas.Differences(software.canvas, 2), 20);
    // Scanning may count its bands from the other end.
    for (int i = 0; i < 100; ++i) {
      // As 37 and 100 share no factor, the hundred points fall in a hundred different rows as well
      // as columns: 3 goes with 11, for example.
      const CPoint p{i, i * 37 % 100};
      // The same point is read on both canvases, so the mirror is expected to move the shape but
      // not the gradient's direction. With green and blue at zero, a COLORREF is simply its red
      // value.
      EXPECT_NEAR(region.canvas.At(p.x, p.y), scanned.canvas.At(p.x, p.y), 30);
    }
  }
}

// Where outlines overlap under the winding rule, the mask must blacken them as the fill covers
// them, or both passes cancel out there.
TEST(Gradient, AWindingAreaIsMaskedWhole) {
  CGradientFill fill = Gradient(Linear, 300, 0, 30, 8);
  fill.SetFillMode(FillMode::Winding);
  Easel easel;
  // The inner square lies wholly inside the outer one. Under the alternate rule it would be a hole
  // and stay white.
  Paint(*easel.context, fill, Rectangles({{-9, -9, 109, 109}, {40, 40, 60, 60}}));
  EXPECT_EQ(easel.canvas.Count(kWhite), 0);
}

TEST(Gradient, ZoomedBandsLeaveNoGaps) {
  for (const GradientKind kind : {Linear, Radial, Rectangular}) {
    for (const int reach : {3000, 20000, 1000000}) {
      Easel easel;
      Paint(*easel.context, Gradient(kind, 333, 40, 40), Rectangles({{0, 0, reach, reach}}));
      EXPECT_EQ(easel.canvas.Count(kWhite), 0) << reach;
      // Otherwise the first picture would hide gaps in the second.
      easel.canvas.Clear();
      Paint(*easel.context, Gradient(kind, 333, 40, 40),
            Rectangles({{-reach, -reach, reach, reach}}));
      EXPECT_EQ(easel.canvas.Count(kWhite), 0) << reach;
    }
  }
}

TEST(Gradient, TheHookSeesTheColoursAndAnUnknownKindPaintsNothing) {
  // A static local can be used by a lambda without captures.
  static size_t announced;
  Recording r;
  r.context.SetColorTableHook(
      [](CRenderContext&, std::span<const ColorRecord> colors) { announced = colors.size(); });
  EXPECT_TRUE(Paint(r.context, Gradient(GradientKind{3}, 0, 0, 0), Rectangles({{0, 0, 9, 9}})));
  EXPECT_TRUE(r.device.calls.empty());
  Paint(r.context, Gradient(Radial, 0, 50, 50, 10), Rectangles({{-54, -72, 54, 72}}));
  // The same shape and band width gave nine ellipses above; here the device has no ellipse flag,
  // yet the number of colours is the same.
  EXPECT_EQ(announced, 9u);

  // The second pass over a mask paints the bands of the first, whose colours were announced.
  static int announcements;
  Easel easel;
  easel.context->SetColorTableHook(
      [](CRenderContext&, std::span<const ColorRecord>) { ++announcements; });
  // The hole forces the mask, and with it the two passes.
  Paint(*easel.context, Gradient(Linear, 300, 0, 30, 8),
        Rectangles({{-9, -9, 109, 109}, {102, 102, 105, 105}}));
  EXPECT_EQ(announcements, 1);
}

}  // namespace
}  // namespace tvn::test

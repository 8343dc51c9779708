/*
 * Checks clipping done by the engine instead of the device. Some tests wrap a RecordingDevice in a
 * CClipDevice, push a clip and inspect the calls that come through. The others draw through a
 * CRenderContext onto canvases, once with the engine's clipping forced on and once with the
 * device's own region, and compare the pixels. The forcing is a global setting, so it is held by a
 * scoped value that restores it after each drawing.
 */
#include "render/devices/clip_device.h"

#include <gtest/gtest.h>

#include "base/scope_guard.h"
#include "geometry/pixel_model.h"
#include "geometry/shape_list.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/engine_defaults.h"
#include "render/engine_settings.h"
#include "render/images/image_holder.h"
#include "support/canvas.h"
#include "support/recording_device.h"

namespace tvn {
namespace {

using namespace test;

// The corners name pixels, so the square is 20 pixels wide and, cut at x = 9, keeps the ten
// columns 0 to 9. As a filled box this becomes {0, 0, 10, 20}, with right and bottom just outside.
const PolygonList kSquare{{{0, 0}, {19, 0}, {19, 19}, {0, 19}}};
const PolygonList kLeftHalf{{{-5, -5}, {9, -5}, {9, 30}, {-5, 30}}};

TEST(ClipDevice, AreasArriveAsRectanglesOrOutlinesAndThenTheirEdges) {
  const CSolidFill fill(EngineColorWhite);
  const CColorPen pen(2);
  RecordingDevice device;
  CClipDevice clip(device);
  clip.PushClip(kLeftHalf, false);

  EXPECT_TRUE(clip.DrawPolygons(kSquare, pen, fill, /*outlines_wanted=*/false));
  using enum DeviceOp;
  // The outline leaves the clip along its top side and comes back along its bottom side, so the
  // pen gets two open pieces. The cut at x = 9 is no edge of the square and gets no line.
  ASSERT_EQ(device.Ops(), (std::vector{FillPolygons, DrawPolygon, DrawPolygon}));
  EXPECT_EQ(device.calls[0].shapes[0].kind, ShapeKind::Rectangle);
  EXPECT_EQ(device.calls[0].shapes[0].box, (CRect{0, 0, 10, 20}));
  EXPECT_TRUE(device.calls[0].fill->IsEqual(fill));
  EXPECT_FALSE(device.calls[0].pen->IsVisible());
  EXPECT_TRUE(device.calls[1].pen->IsEqual(pen));
  EXPECT_FALSE(device.calls[1].shapes[0].closed);
  // The pen used for the edges must not stay selected in the device after the call.
  EXPECT_FALSE(device.state().pen->IsVisible());

  device.calls.clear();
  clip.DrawPolygons(kSquare, EngineInvisiblePen(), fill, /*outlines_wanted=*/true);
  ASSERT_EQ(device.Ops(), std::vector{DrawPolygon});
  // With outlines wanted, even an area that is a plain rectangle arrives as a closed outline, not
  // as a filled box.
  EXPECT_TRUE(device.calls[0].shapes[0].closed);
  EXPECT_EQ(device.calls[0].shapes.Bounds(), (CRect{0, 0, 10, 20}));
}

TEST(ClipDevice, APlotterDrawsASolidFillWithAPenOfItsColour) {
  RecordingDevice device(RecordingDevice::Caps(DeviceTechnology::Plotter));
  CClipDevice clip(device);
  clip.PushClip(kLeftHalf, false);
  clip.DrawPolygons(kSquare, EngineInvisiblePen(), EngineWhiteFill(), false);
  ASSERT_EQ(device.Ops(), std::vector{DeviceOp::DrawPolygon});
  EXPECT_TRUE(device.calls[0].pen->IsEqual(EngineWhitePen()));
  // A pen marks the pixels on its path, so the bounds end at column 9 and row 19, not at 10 and 20
  // as for a filled area.
  EXPECT_EQ(device.calls[0].shapes.Bounds(), (CRect{0, 0, 9, 19}));
}

TEST(ClipDevice, ImagePiecesTakeTheirPartOfTheSource) {
  RecordingDevice device;
  CClipDevice clip(device);
  clip.PushClip({{{10, 4}, {50, 4}, {50, 50}, {10, 50}}}, false);
  const CImageHolder image;
  const CRect destination{0, 0, 19, 19};
  const CRect source{100, 200, 139, 209};
  // Each pass draws from an image and then from a device, which gives the order of the first four
  // expected calls.
  for (const bool stretch : {false, true}) {
    EXPECT_TRUE(clip.DrawImage(destination, SRCAND, image, source, stretch));
    EXPECT_TRUE(clip.DrawImage(destination, SRCAND, &device, source, stretch));
  }
  // A piece thinner than one source pixel still gets that pixel.
  clip.DrawImage({0, 0, 10, 19}, SRCAND, image, {0, 0, 1, 19}, true);

  // The piece starts 10 right of and 4 below the destination's corner. Unstretched, the source
  // moves by the same amount, to (110, 204). Stretched, 40 by 10 source pixels fill 20 by 20, so
  // it moves by 10 * 40 / 20 = 20 and 4 * 10 / 20 = 2, to (120, 202). StretchDib takes inclusive
  // ends such as 139, StretchBlt exclusive ones such as 140.
  const std::tuple<DeviceOp, CRect, CRect> expected[] = {
      {DeviceOp::DrawDib, {10, 4, 20, 20}, {110, 204, 110, 204}},
      {DeviceOp::BitBlt, {10, 4, 20, 20}, {110, 204, 110, 204}},
      {DeviceOp::StretchDib, {10, 4, 19, 19}, {120, 202, 139, 209}},
      {DeviceOp::StretchBlt, {10, 4, 20, 20}, {120, 202, 140, 210}},
      {DeviceOp::StretchDib, {10, 4, 10, 19}, {1, 4, 1, 19}},
  };
  ASSERT_EQ(device.calls.size(), std::size(expected));
  for (size_t i = 0; const DeviceCall& call : device.calls) {
    EXPECT_EQ(std::tuple(call.op, call.rect, *call.source), expected[i++]);
    EXPECT_EQ(call.rop, SRCAND);
  }
}

TEST(ClipDevice, DrawsWhatARegionClipDraws) {
  const auto draw = [](Canvas& canvas, bool software, bool vertical) {
    const ScopedValue forced(GetEngineSettings().force_xis_clipping, software);
    const ScopedValue scans(GetEngineSettings().allow_vertical_scans, vertical);
    CRenderContext context;
    context.AttachDC(canvas.dc());
    context.SetFlags(context.GetFlags() | DrawFlag::DeviceSpace);
    context.BeginClipPath(PathFlag::CloseFirstGroup);
    context.DrawEllipse({10, 10, 110, 110});
    context.EndClipPath();
    context.BeginClipPath(PathFlag::CloseFirstGroup);
    // The notch reaching in to (50, 60) cuts a column such as x = 80 into two runs, while a row
    // keeps one, so scans by rows and by columns meet different cases.
    context.DrawPolyline(PointArray{{0, 0}, {119, 0}, {50, 60}, {119, 119}, {0, 119}}, true);
    context.EndClipPath();
    // Confirms that the setting took effect; otherwise the comparison would set the region against
    // itself.
    EXPECT_EQ(context.clip_device() != nullptr, software);
    context.SetFill(&EngineGreyFill());
    context.DrawPolyline(PointArray{{30, 0}, {95, 40}, {80, 119}, {25, 80}}, true);
    context.DrawLine({0, 20}, {119, 100});
    context.PopClip();
    // Drawn between the two pops, this line is still cut by the ellipse, while the last one is cut
    // by nothing.
    context.DrawLine({100, 0}, {100, 119});
    context.PopClip();
    context.DrawLine({0, 0}, {0, 119});
  };
  Canvas region(120, 120), by_rows(120, 120), by_columns(120, 120);
  draw(region, false, false);
  draw(by_rows, true, false);
  draw(by_columns, true, true);
  // Blank canvases would also match each other, so some ink is required first.
  EXPECT_GT(by_rows.InkCount(), 3000);
  EXPECT_EQ(by_rows.Differences(region, 1), 0);
  EXPECT_EQ(by_rows.Differences(by_columns), 0);
}

// Self-crossing outlines of both fill rules, clipped by the engine, cover every pixel that the
// device fills under a region of the same clip, give or take one along the edges. The engine also
// covers the pixels that the outline passes through exactly, where a region has no area.
TEST(ClipDevice, ClippedFillsCoverWhatTheDeviceFills) {
  constexpr int kSize = 64;
  const auto inked_near = [](const Canvas& canvas, int x, int y) {
    for (int v = std::max(y - 1, 0); v <= std::min(y + 1, kSize - 1); ++v) {
      for (int u = std::max(x - 1, 0); u <= std::min(x + 1, kSize - 1); ++u) {
        if (canvas.At(u, v) == kBlack) return true;
      }
    }
    return false;
  };
  // The fixed seed makes the generator give the same sequence in each run, so the round number in
  // a failure message is enough to find the case again.
  std::mt19937 random(11);
  for (int round = 0; round < 24; ++round) {
    const PolygonList polygons = RandomPolygons(random, kSize - 4);
    const bool winding = round % 2 != 0;
    const auto draw = [&](Canvas& canvas, bool software) {
      const ScopedValue forced(GetEngineSettings().force_xis_clipping, software);
      CRenderContext context;
      context.AttachDC(canvas.dc());
      context.SetFlags(context.GetFlags() | DrawFlag::DeviceSpace);
      context.BeginClipPath(PathFlag::CloseFirstGroup);
      context.DrawEllipse({4, 2, 58, 62});
      context.EndClipPath();
      EXPECT_EQ(context.clip_device() != nullptr, software);
      CShapeList shapes;
      for (const PointArray& points : polygons) shapes.Add().SetPolyline(points, true);
      context.SetPen(&EngineInvisiblePen());
      context.SetFill(winding ? &EngineBlackWindingFill() : &EngineBlackFill());
      context.DrawShape(shapes);
      context.PopClip();
    };
    Canvas device(kSize, kSize), engine(kSize, kSize);
    draw(device, false);
    draw(engine, true);
    EXPECT_GE(engine.InkCount(), device.InkCount()) << round;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Checked in one direction: a pixel the device fills needs engine ink on it or beside it,
        // but extra engine ink is no failure.
        ASSERT_TRUE(device.At(x, y) != kBlack || inked_near(engine, x, y)) << round;
      }
    }
  }
}

}  // namespace
}  // namespace tvn

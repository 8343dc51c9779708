/*
 * Checks how a dashed line breaks into pixels, or into solid lines on a plotter, from the calls
 * that a recording device receives. Pixels keeps the corner of each call's rectangle, and Pattern
 * turns those into a row of text to compare. The plotter and curve tests read the recorded calls
 * directly.
 */
#include "render/devices/dash_walker.h"

#include <gtest/gtest.h>

#include "geometry/work_meter.h"
#include "render/attributes/color_pen.h"
#include "support/recording_device.h"

namespace tvn {
namespace {

using namespace test;

PointArray Pixels(PointSpan line, uint32_t style, int32_t resolution,
                  const CRect& clip_box = kOpenRect) {
  DeviceCaps caps = RecordingDevice::Caps();
  caps.pixels_per_inch = {resolution, resolution};
  RecordingDevice device(caps);
  device.clip_box = clip_box;
  CDashWalker(device, EngineColorBlack, style).Walk(line);
  PointArray pixels;
  for (const DeviceCall& call : device.calls) pixels.push_back(call.rect.TopLeft());
  return pixels;
}

std::string Pattern(uint32_t style, int32_t resolution, int32_t length) {
  std::string row(length, '.');
  // The line runs from right to left, so x is turned round below and the row reads in the order of
  // the walk.
  for (const CPoint pixel : Pixels(PointArray{{length - 1, 0}, {0, 0}}, style, resolution)) {
    row[length - 1 - pixel.x] = '#';
  }
  return row;
}

TEST(DashWalker, LengthsFollowTheResolution) {
  EXPECT_EQ(Pattern(6, 96, 24), "########....####....####");
  // A resolution of 0 gives the lengths of 96, while 48 halves them: 8, 4, 4 becomes 4, 2, 2.
  EXPECT_EQ(Pattern(6, 0, 24), "########....####....####");
  EXPECT_EQ(Pattern(6, 48, 12), "####..##..##");
  EXPECT_EQ(Pattern(2, 1, 6), "#.#.#.");
  EXPECT_EQ(Pattern(1, 300, 63), std::string(50, '#') + std::string(12, '.') + "#");
  EXPECT_EQ(Pattern(44, 96, 30), std::string(30, '#'));
}

TEST(DashWalker, KeepsItsPhaseOutsideTheClipBox) {
  const PointArray line{{-300, -70}, {310, 95}, {200, 205}, {-25, -180}, {-3, 400},
                        {-3, -90},   {-60, 5},  {90, 5},    {-77, 6}};
  const CRect box{-20, -20, 30, 30};
  // Cutting the whole walk to the box afterwards shows what a clipped walk owes; a phase restarted
  // at the box's edge would differ.
  PointArray expected = Pixels(line, 4, 96);
  std::erase_if(expected, [&](CPoint pixel) { return !box.Contains(pixel); });
  EXPECT_GT(expected.size(), 100u);
  EXPECT_EQ(Pixels(line, 4, 96, box), expected);

  // The line takes 2^32 - 1 steps, more than an int32_t holds. In the box a dash ends at 3, the
  // gap covers 4 to 7, and the next dash starts on the inclusive edge at 8.
  EXPECT_EQ(Pixels(PointArray{{kInt32Min, kInt32Min}, {kInt32Max, kInt32Max}}, 2, 96, {2, 2, 8, 8}),
            (PointArray{{2, 2}, {3, 3}, {8, 8}}));
}

TEST(DashWalker, APlotterGetsEachDashAsSolidLines) {
  RecordingDevice device(RecordingDevice::Caps(DeviceTechnology::Plotter));
  const CColorPen dashed(8, EngineColorWhite);
  device.state().pen = &dashed;
  CSingleShapeList triangle;
  triangle.record().SetPolyline(PointArray{{0, 0}, {9, 0}, {9, 9}}, /*is_closed=*/true);
  CDashWalker(device, EngineColorWhite, 8).Walk(triangle);

  PolygonList lines;
  for (const DeviceCall& call : device.calls) {
    call.shapes.ToPolygonList(lines);
    EXPECT_TRUE(call.pen->IsEqual(CColorPen(kSolidLineStyle, EngineColorWhite)));
  }
  // The first dash turns the corner at (9, 0), so it comes as two lines. The next starts on the
  // closing side, 9 + 9 + 4 = 22 steps along.
  EXPECT_EQ(lines, (PolygonList{{{0, 0}, {9, 0}}, {{9, 0}, {9, 5}}, {{5, 5}, {1, 1}}}));
  EXPECT_EQ(device.state().pen, &dashed);
}

// A curve is flattened only once its meter has paid for the points that it makes, so a huge one
// that the meter cannot pay for is neither flattened nor drawn, and the pen reports it.
TEST(DashWalker, PaysForFlatteningACurveBeforeItFlattens) {
  CSingleShapeList ellipse;
  ellipse.record().SetEllipse({-4000, -4000, 4000, 4000});
  const uint64_t flattening = StepsOfFlattening({ellipse.begin(), ellipse.end()});
  ASSERT_GT(flattening, 100u);
  for (const bool affordable : {false, true}) {
    SCOPED_TRACE(affordable);
    RecordingDevice device;
    // One step less than the flattening costs must already be refused.
    WorkMeter meter = affordable ? WorkMeter() : WorkMeter(flattening - 1);
    device.state().work_meter = &meter;
    EXPECT_EQ(CDashWalker(device, EngineColorBlack, 4).Walk(ellipse), affordable);
    EXPECT_EQ(device.calls.empty(), !affordable);
    EXPECT_EQ(meter.spent() > flattening, affordable);
    EXPECT_EQ(meter.refusals(), affordable ? 0u : 1u);
  }
}

}  // namespace
}  // namespace tvn

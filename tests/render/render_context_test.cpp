#include "render/render_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/handles.h"
#include "geometry/curves/arcs.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "render/engine.h"
#include "support/canvas.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

// Some tenth of a second of GDI's work, for what is priced beyond it.
constexpr uint64_t kSmallAllowance = uint64_t{1} << 23;

const CAffineMatrix kDouble(2, 0, 0, 2, 0, 0);
const CAffineMatrix kShift(1, 0, 0, 1, 10, 20);

TEST(RenderContext, UnitsFollowTheDevicesSizeAndPrintingOffset) {
  CRenderContext context;
  EXPECT_FALSE(context.SetUnitsPerInch(kDrawingUnitsPerInch));
  EXPECT_TRUE(context.device_matrix().IsIdentity());

  DeviceCaps caps{.size_pixels = {1024, 768}, .pixels_per_inch = {96, 192}};
  caps.printing_offset = {5, 7};
  RecordingDevice& device = RecordingDevice::AttachTo(context, caps);
  ASSERT_TRUE(context.SetUnitsPerInch(kDrawingUnitsPerInch));
  EXPECT_EQ(context.device_matrix(), CAffineMatrix(1024.0 / 270933, 0, 0, 768.0 / 101600, -5, -7));
  ASSERT_TRUE(context.SetUnitsPerInch(100, /*per_centimetre=*/true));
  EXPECT_EQ(context.device_matrix().a, 1024.0 / 2709);

  // Pixels times units is past 32 bits.
  device.SetCaps({.size_pixels = {200'000, 200'000}, .pixels_per_inch = {2540, 2540}});
  ASSERT_TRUE(context.SetUnitsPerInch(kDrawingUnitsPerInch));
  EXPECT_EQ(context.ObjectToDevicePoint({1000, 0}), (CPoint{100, 0}));

  device.SetCaps({.size_pixels = {100, 100}});
  EXPECT_FALSE(context.SetUnitsPerInch(kDrawingUnitsPerInch));
}

TEST(RenderContext, MapsThroughTheStackThenTheViewThenTheDevice) {
  CRenderContext context;
  context.SetDeviceMatrix(kShift);
  context.SetViewMatrix(kDouble);
  {
    const ScopedTransform outer(context, kShift);
    const ScopedTransform inner(context, kDouble);
    EXPECT_EQ(context.ObjectToPageRect({1, 1, 2, 2}), (CRect{12, 22, 14, 24}));
    EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{34, 64}));
    EXPECT_EQ(context.ObjectToDeviceVector({1, -1}), (CPoint{4, -4}));
    EXPECT_EQ(context.DeviceToObjectRect({34, 64, 38, 68}), (CRect{1, 1, 2, 2}));
    {
      const ScopedEmptyTransformStack page(context);
      EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{12, 22}));
    }
    EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{34, 64}));
  }
  EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{12, 22}));
  {
    // A transform that changes nothing leaves the others' product as it was, before and after.
    const ScopedTransform outer(context, kShift);
    const ScopedTransform same(context, CAffineMatrix());
    EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{32, 62}));
    {
      const ScopedTransform inner(context, kDouble);
      EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{34, 64}));
    }
    EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{32, 62}));
  }
  EXPECT_EQ(context.ObjectToDevicePoint({1, 1}), (CPoint{12, 22}));
  EXPECT_FALSE(context.PopTransform());
}

TEST(RenderContext, PointsAndShapesFollowAWarp) {
  CTransform widen;
  widen.envelopes.Add({.control_points = {{0, 0}, {2000, 0}, {0, 1000}, {2000, 1000}},
                       .across = 1,
                       .down = 1,
                       .width = 1000,
                       .height = 1000});
  CRenderContext context;
  RecordingDevice& device = RecordingDevice::AttachTo(context);
  context.SetViewMatrix(kShift);
  const ScopedTransform warp(context, widen);
  const ScopedTransform inner(context, kDouble);

  EXPECT_EQ(context.ObjectToDevicePoint({250, 250}), (CPoint{1010, 520}));
  context.DrawRectangle({0, 0, 250, 250});
  EXPECT_EQ(device.calls.at(0).shapes.Bounds(), (CRect{10, 20, 1010, 520}));
}

// A bicubic warp bends edges by cutting each into as many as 33 points. Every shape pays for that,
// however small, as each character of a warped text does: the allowance affords many of them on
// the smallest surface, and those that it cannot pay for are left out, as are the four million
// points of a star of 60,000 tips from a small allowance.
TEST(RenderContext, AWarpBendsRealShapesAsWithoutAnAllowanceAndLeavesOutWhatItCannotPayFor) {
  CEnvelopeWarp bend{.across = 1, .down = 1, .bicubic = true, .width = 24000, .height = 24000};
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 4; ++column) {
      bend.control_points.push_back({8000 * column, 8000 * row + (column % 3 == 0 ? 0 : 5000)});
    }
  }
  CTransform warp;
  warp.envelopes.Add(bend);
  const auto drawn = [&](uint32_t tips, int stars, std::optional<WorkMeter> meter) {
    CRenderContext context;
    RecordingDevice& device = RecordingDevice::AttachTo(context, {.size_pixels = {48, 48}});
    if (meter) context.work_meter() = *meter;
    const ScopedTransform warped(context, warp);
    for (int i = 0; i < stars; ++i) {
      const CPoint center{1000 + i * 73 % 22000, 1000 + i * 151 % 22000};
      EXPECT_TRUE(context.DrawStar(center, center + CPoint{0, 900}, tips, 400));
    }
    std::vector<PointArray> outlines;
    for (const DeviceCall& call : device.calls) {
      for (const CShapeRecord& shape : call.shapes) {
        if (!shape.points.empty()) outlines.push_back(shape.points);
      }
    }
    return outlines;
  };
  const std::vector<PointArray> stars = drawn(12, 300, std::nullopt);
  EXPECT_EQ(stars.size(), 300u);
  EXPECT_GT(stars[0].size(), 24u * 32);
  EXPECT_EQ(stars, drawn(12, 300, WorkMeter()));
  const std::vector<PointArray> afforded = drawn(12, 300, WorkMeter(kSmallAllowance));
  EXPECT_GT(afforded.size(), 100u);
  EXPECT_LT(afforded.size(), 300u);
  // What is drawn is drawn as without an allowance; shapes earn what pays for later ones.
  auto next = stars.begin();
  for (const PointArray& outline : afforded) next = std::find(next, stars.end(), outline);
  EXPECT_NE(next, stars.end());
  EXPECT_EQ(drawn(60'000, 1, std::nullopt).size(), 1u);
  EXPECT_TRUE(drawn(60'000, 1, WorkMeter(kSmallAllowance)).empty());
}

// Playing a picture walks all of its records, whatever they draw: the walk is paid for first.
TEST(RenderContext, APictureIsPlayedOnlyWhenItsRecordsCanBeWalked) {
  const HDC recorder = ::CreateMetaFileA(nullptr);
  for (int i = 0; i < 4000; ++i) ::SetTextColor(recorder, RGB(i % 256, 0, 0));
  const UniqueMetafile metafile(::CloseMetaFile(recorder));
  const uint64_t words = ::GetMetaFileBitsEx(metafile.get(), 0, nullptr) / 2;
  for (const auto& [allowance, played] :
       {std::pair{words * WorkMeter::kStepsPerPoint, false}, {kSmallAllowance, true}}) {
    CRenderContext context;
    RecordingDevice& device = RecordingDevice::AttachTo(
        context, {.size_pixels = {48, 48}, .flags = DeviceCap::MetafilePlayback});
    context.work_meter() = WorkMeter(allowance);
    EXPECT_TRUE(context.PlayMetafile(metafile.get(), {0, 0, 40, 40}, 0));
    EXPECT_EQ(device.calls.size(), played ? 1u : 0u) << allowance;
  }
}

TEST(RenderContext, TheClipRectangleSetLastSurvivesANewMatrix) {
  CRenderContext context;
  context.SetPageClipRect({0, 0, 100, 100});
  context.SetViewMatrix(kDouble);
  EXPECT_EQ(context.GetPageClipRect(), (CRect{0, 0, 100, 100}));
  EXPECT_EQ(context.GetDeviceClipRect(), (CRect{0, 0, 200, 200}));

  context.SetDeviceClipRect({0, 0, 100, 100});
  context.SetDeviceMatrix(kDouble);
  EXPECT_EQ(context.GetPageClipRect(), (CRect{0, 0, 25, 25}));
  EXPECT_EQ(context.GetDeviceClipRect(), (CRect{0, 0, 100, 100}));
}

TEST(RenderContext, ClonesAnAttributeOnlyWhenItDiffers) {
  CRenderContext context;
  EXPECT_EQ(&context.GetFill(), &EngineInvisibleFill());
  context.SetFill(nullptr, Hold::Copy);
  EXPECT_EQ(&context.GetFill(), &EngineBlackFill());

  const CSolidFill red(EngineColorRed);
  context.SetFill(&red, Hold::Copy);
  const CFillAttr* clone = &context.GetFill();
  EXPECT_NE(clone, &red);
  EXPECT_TRUE(clone->IsEqual(red));
  context.SetFill(&red, Hold::Copy);
  EXPECT_EQ(&context.GetFill(), clone);

  context.SetFill(clone);  // Its own object is not freed under it.
  EXPECT_TRUE(context.ExchangeFill(&red).IsOwned());
  EXPECT_EQ(&context.GetFill(), &red);
}

TEST(RenderContext, GuardsPutBackWhatWasThere) {
  CRenderContext context;
  const CColorPen red(kSolidLineStyle, EngineColorRed);
  const CColorPen blue(kSolidLineStyle, EngineColorBlue);
  context.SetPen(&red, Hold::Copy);
  const CPenAttr* owned = &context.GetPen();
  {
    const ScopedAttributes saved(context);
    const ScopedMeasuring measuring(context);
    EXPECT_EQ(context.GetFlags(), DrawFlag::CollectBounds);
    context.SetPen(&blue, Hold::Copy);
    context.SetFill(nullptr);
    context.SetFlags(context.GetFlags() | DrawFlag::LineEnds);
  }
  EXPECT_EQ(&context.GetPen(), owned);
  EXPECT_TRUE(owned->IsEqual(red));
  EXPECT_EQ(&context.GetFill(), &EngineInvisibleFill());
  EXPECT_EQ(context.GetFlags(), DrawFlag::Output | DrawFlag::LineEnds);
}

TEST(RenderContext, LeavesASharedDeviceWithoutItsClipsOrPointers) {
  const auto device = MakeRef<RecordingDevice>();
  device->accepts_clips = true;
  {
    CRenderContext context;
    context.AttachDevice(device);
    context.BeginClipPath(kAreaPath);
    context.DrawRectangle({0, 0, 5, 5});
    ASSERT_TRUE(context.EndClipPath());
  }
  EXPECT_EQ(device->Ops(), (std::vector{DeviceOp::SetClipPath, DeviceOp::ResetClip}));
  EXPECT_EQ(device->state().render_context, nullptr);
  EXPECT_EQ(device->RefCount(), 1u);
}

// Paints with curves too long to trace, and notes what drawing it gave.
class CurveFill : public CFillAttr {
 public:
  explicit CurveFill(bool& drawn)
      : CFillAttr(FillType::Gradient, FillMode::Alternate), drawn_(drawn) {}
  std::unique_ptr<CFillAttr> Clone() const override { return std::make_unique<CurveFill>(*this); }
  bool Render(CRenderContext& context, const CShapeList&) const override {
    PointArray circle;
    EllipseBezierPoints(circle, {-(1 << 29), -(1 << 29), 1 << 29, 1 << 29});
    CShapeRecord curve;
    curve.SetBezier(circle, true);
    CShapeList shapes;
    for (int i = 0; i < 10; ++i) shapes.Add(curve);
    EXPECT_GT(StepsOfFlattening({shapes.begin(), shapes.end()}), context.work_meter().capacity());
    const CSolidFill red(EngineColorRed);
    const ScopedAttributes attributes(context, red, EngineInvisiblePen());
    return drawn_ = context.DrawShape(shapes);
  }

 private:
  bool& drawn_;
};

// Whether GDI clips or the software clip does, work that outruns the allowance stops the attribute
// that asked for it, and is no failure of the shape of the drawing.
TEST(RenderContext, ASpentAllowanceStopsTheAttributeOnEveryPath) {
  const auto draw = [](CRenderContext& context, bool in_software) {
    bool inner = true;
    const CurveFill fill(inner);
    const ScopedAttributes attributes(context, fill, EngineInvisiblePen());
    context.work_meter() = WorkMeter(kSmallAllowance);
    const ScopedClip clip(context, CRect{0, 0, 40, 40});
    EXPECT_EQ(context.clip_device() != nullptr, in_software);
    EXPECT_TRUE(context.DrawRectangle({0, 0, 40, 40})) << in_software;
    EXPECT_FALSE(inner) << in_software;
    EXPECT_TRUE(context.work_meter().ran_short()) << in_software;
  };
  Canvas canvas(48, 48);
  draw(*CRenderContext::CreateForDC(canvas.dc()), false);
  CRenderContext software;
  RecordingDevice::AttachTo(software, {.size_pixels = {48, 48}});
  draw(software, true);
}

// Every drawing is allowed the same work on any surface up to a large screen's, a metafile's too,
// and whatever its clip leaves of the surface: what the allowance changes must not depend on them.
// A printer's page of 600 pixels an inch is allowed more.
TEST(RenderContext, AllowsEveryDrawingTheSameWorkUpToALargeScreenAndMoreOnAPrintersPage) {
  const auto capacity = [](DeviceTechnology technology, CSize size, const CRect& clip) {
    const auto device =
        MakeRef<RecordingDevice>(DeviceCaps{.technology = technology, .size_pixels = size});
    device->clip_box = clip;
    CRenderContext context;
    context.AttachDevice(device);
    return context.work_meter().capacity();
  };
  const uint64_t screen = capacity(DeviceTechnology::Display, {1920, 1080}, {0, 0, 1920, 1080});
  EXPECT_GT(screen, 1'400'000'000u);  // Some 15 seconds of GDI's work.
  for (const CSize size : {CSize{48, 48}, CSize{800, 600}, CSize{1024, 768}}) {
    for (const CRect& clip : {CRect{0, 0, size.cx, size.cy}, CRect{10, 10, 20, 20}}) {
      EXPECT_EQ(capacity(DeviceTechnology::Display, size, clip), screen) << size.cx;
      EXPECT_EQ(capacity(DeviceTechnology::Metafile, size, kOpenRect), screen) << size.cx;
    }
  }
  EXPECT_GT(capacity(DeviceTechnology::RasterPrinter, {5100, 6600}, {0, 0, 100, 100}), 3 * screen);
}

// A memory device context holds only its bitmap, which is allowed work by its own size, however
// large the screen is whose capabilities it reports.
TEST(RenderContext, AllowsAMemoryDeviceContextWorkByItsBitmap) {
  const ScopedValue screen(GetEngineScreen().caps.size_pixels, CSize{3840, 2160});
  const auto capacity = [](HDC dc) {
    return CRenderContext::CreateForDC(dc)->work_meter().capacity();
  };
  const UniqueDc empty(::CreateCompatibleDC(nullptr));  // With GDI's bitmap of one pixel.
  EXPECT_EQ(capacity(empty.get()), WorkMeter::kDrawingCapacity);
  for (const CSize size : {CSize{160, 120}, CSize{4000, 3000}}) {
    const Canvas canvas(size.cx, size.cy);
    const uint64_t rows = std::max<uint64_t>(std::sqrt(size.cx * size.cy), WorkMeter::kLeastRows);
    EXPECT_EQ(capacity(canvas.dc()), rows * WorkMeter::kCapacityPerRow) << size.cx;
  }
}

}  // namespace
}  // namespace tvn::test

#include "render/devices/gdi_device.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>

#include "base/byte_order.h"
#include "geometry/curves/arcs.h"
#include "geometry/path.h"
#include "geometry/rects.h"
#include "geometry/work_meter.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/devices/fake_driver.h"
#include "render/devices/gdi_points.h"
#include "render/engine_defaults.h"
#include "render/engine_settings.h"
#include "render/images/image_holder.h"
#include "render/offscreen_context.h"
#include "support/canvas.h"
#include "support/tangle.h"

namespace tvn::test {
namespace {

// Some tenth of a second of GDI's work, for what is priced beyond it.
constexpr uint64_t kSmallAllowance = uint64_t{1} << 24;

PointArray Clipped(const PointArray& points, bool closed) {
  PointArray out;
  ClipToGdiWindow(out, points, closed);
  return out;
}

TEST(GdiPoints, AreClippedToTheWindow) {
  EXPECT_EQ(Clipped({{-20000, 0}, {20000, 0}}, false), (PointArray{{-8192, 0}, {16384, 0}}));
  EXPECT_EQ(Clipped({{kInt32Min, kInt32Min}, {kInt32Max, kInt32Max}}, false),
            (PointArray{{-8192, -8192}, {16384, 16384}}));
  EXPECT_EQ(Clipped({{0, 0}, {32768, 100}, {0, 200}}, true),
            (PointArray{{0, 0}, {16384, 50}, {16384, 150}, {0, 200}, {0, 0}}));
  EXPECT_EQ(Clipped({{20000, 5}, {30000, 90000}}, false), (PointArray{{16384, 5}, {16384, 16384}}));
}

TEST(GdiPoints, ChainsAreCompletedToWholeCubics) {
  PointArray parabola{{0, 0}, {30, 30}, {60, 0}};
  CompleteBezierChain(parabola);
  EXPECT_EQ(parabola, (PointArray{{0, 0}, {20, 20}, {40, 20}, {60, 0}}));
  PointArray line{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {9, 0}};
  CompleteBezierChain(line);
  EXPECT_EQ(line, (PointArray{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 3}, {9, 0}, {9, 0}}));
}

// Red lines on green, or an image, as a device sees them.
class PatternFill : public CFillAttr {
 public:
  explicit PatternFill(const CImageHolder* image = nullptr)
      : CFillAttr(image ? FillType::Image : FillType::Hatch, FillMode::Alternate), image_(image) {}
  std::unique_ptr<CFillAttr> Clone() const override { return std::make_unique<PatternFill>(*this); }
  HatchStyle GetCommonHatchStyle() const override { return HatchStyle::Vertical; }
  ColorRecord GetForeColor() const override { return EngineColorRed; }
  ColorRecord GetBackColor() const override { return EngineColorGreen; }
  const CImageHolder* GetImage() const override { return image_; }

 private:
  const CImageHolder* image_;
};

CShapeRecord PolygonOf(const PointArray& points, bool closed = true) {
  CShapeRecord record;
  record.SetPolyline(points, closed);
  return record;
}

CShapeRecord BoxOf(ShapeKind kind, const CRect& box) {
  CShapeRecord record;
  record.InitRect(kind, box);
  return record;
}

CPath PathOf(const std::vector<CRect>& boxes) {
  CPath path(PathFlag::CloseFirstGroup | PathFlag::SeparateClosedShapes);
  for (const CRect& box : boxes) {
    path.AddShapes(CSingleShapeList(BoxOf(ShapeKind::Rectangle, box)), nullptr);
  }
  return path;
}

class GdiDevice : public testing::Test {
 protected:
  GdiDevice() {
    device_.state().fill = &red_;
    device_.state().pen = &blue_;
    device_.SetDriver(driver_);
  }
  void Become(DeviceTechnology technology, Flags<DeviceCap> flags = {}) {
    DeviceCaps caps;
    caps.technology = technology;
    caps.flags = flags;
    device_.SetCaps(caps);
  }
  void Draw(const CShapeRecord& record) { device_.FillPolygons(CSingleShapeList(record)); }
  CRect PaintEverything(COutputDevice& device) {
    canvas_.Clear();
    device.state().fill = &red_;
    device.FillRect({0, 0, 99, 99});
    return canvas_.InkBounds();
  }

  const CSolidFill red_{EngineColorRed};
  const CColorPen blue_{kSolidLineStyle, EngineColorBlue};
  FakeDriver driver_;
  Canvas canvas_{100, 100};
  CGdiDevice device_{canvas_.dc()};
};

TEST_F(GdiDevice, ShapesAreThoseOfPlainGdi) {
  const PointArray star{{50, 5}, {80, 90}, {5, 35}, {95, 35}, {20, 90}};
  const auto arc = [](bool closed, bool clockwise, bool pie) {
    CShapeRecord record;
    record.InitArc({10, 20, 80, 70}, {90, 10}, {0, 45}, closed, clockwise, pie);
    return record;
  };
  CShapeRecord rounded, curve;
  rounded.InitRoundRect({10, 20, 80, 70}, {30, 20});
  curve.SetBezier(PointSpan(star).first(4), false);
  const std::pair<CShapeRecord, std::function<void(HDC)>> cases[] = {
      {BoxOf(ShapeKind::Rectangle, {10, 20, 80, 70}),
       [](HDC dc) { Rectangle(dc, 10, 20, 81, 71); }},
      {BoxOf(ShapeKind::Rectangle, {10, 20, 10, 70}),
       [](HDC dc) { Rectangle(dc, 10, 20, 12, 71); }},
      {BoxOf(ShapeKind::Ellipse, {10, 20, 80, 70}), [](HDC dc) { Ellipse(dc, 10, 20, 81, 71); }},
      {rounded, [](HDC dc) { RoundRect(dc, 10, 20, 81, 71, 30, 20); }},
      {arc(false, false, false), [](HDC dc) { Arc(dc, 10, 20, 81, 71, 90, 10, 0, 45); }},
      {arc(true, true, false), [](HDC dc) { Chord(dc, 10, 20, 81, 71, 0, 45, 90, 10); }},
      {arc(true, false, true), [](HDC dc) { Pie(dc, 10, 20, 81, 71, 90, 10, 0, 45); }},
      {arc(false, false, true),
       [](HDC dc) {
         const ScopedSelect hollow(dc, ::GetStockObject(NULL_BRUSH));
         Pie(dc, 10, 20, 81, 71, 90, 10, 0, 45);
       }},
      {PolygonOf(star), [&](HDC dc) { Polygon(dc, AsGdiPoints(star), 5); }},
      {PolygonOf(star, false), [&](HDC dc) { Polyline(dc, AsGdiPoints(star), 5); }},
      {curve, [&](HDC dc) { PolyBezier(dc, AsGdiPoints(star), 4); }},
  };
  const ScopedValue beziers(GetEngineSettings().enable_poly_bezier, true);
  device_.state().fill_mode = FillMode::Winding;
  Canvas expected(100, 100);
  const UniqueBrush brush(::CreateSolidBrush(kRed));
  const UniquePen pen(::CreatePen(PS_SOLID, 0, kBlue));
  const ScopedSelect with_brush(expected.dc(), brush.get()), with_pen(expected.dc(), pen.get());
  ::SetPolyFillMode(expected.dc(), WINDING);
  for (const DeviceTechnology technology :
       {DeviceTechnology::RasterPrinter, DeviceTechnology::Display}) {
    Become(technology);
    for (const auto& each : cases) {
      // A display is given pies flattened, which puts their curve a pixel off here and there.
      const bool flattened = technology == DeviceTechnology::Display &&
                             each.first.kind == ShapeKind::Arc && each.first.pie;
      const int slack = flattened ? 1 : 0;
      canvas_.Clear();
      expected.Clear();
      Draw(each.first);
      each.second(expected.dc());
      EXPECT_GT(expected.InkCount(), 40);
      EXPECT_EQ(canvas_.Differences(expected, slack), 0)
          << static_cast<int>(technology) << ", " << &each - cases;
    }
  }
}

TEST_F(GdiDevice, FarFiguresStillCoverWhatTheyShould) {
  // The first has a corner beyond that of the window, and edges that pass on either side of it.
  // The second leaves the window by its left and top edges, far past the canvas: joined straight,
  // the two crossings would cut the canvas off; the window's corner keeps it.
  for (const CShapeRecord& record :
       {PolygonOf({{-20000, -20000}, {90000, -2000}, {90000, 90000}, {-2000, 90000}}),
        PolygonOf({{0, 20000}, {-100000, -100000}, {20000, 0}}),
        BoxOf(ShapeKind::Ellipse, {-2000000, -2000000, 2000000, 2000000}),
        BoxOf(ShapeKind::Rectangle, kOpenRect)}) {
    canvas_.Clear();
    Draw(record);
    EXPECT_EQ(canvas_.Count(kRed), 100 * 100);
  }
}

// A curve far beyond the window flattens to thousands of points, so they are paid for first; and
// when the meter cannot pay, the curve is not flattened.
TEST_F(GdiDevice, AFarCurveIsPaidForBeforeItIsFlattened) {
  PointArray circle;
  EllipseBezierPoints(circle, {-20'000'000, -20'000'000, 20'000'000, 20'000'000});
  CShapeRecord curve;
  curve.SetBezier(circle, true);
  const uint64_t cost = StepsOfFlattening({&curve, 1});
  ASSERT_GT(cost, 100'000u);
  CShapeList one, two;
  one.Add(curve);
  two.Add(curve);
  two.Add(BoxOf(ShapeKind::Rectangle, {40, 40, 60, 60}));
  for (const CShapeList* shapes : {&one, &two}) {
    for (const bool affordable : {true, false}) {
      SCOPED_TRACE(testing::Message() << shapes->size() << affordable);
      WorkMeter meter(kSmallAllowance);
      device_.state().work_meter = &meter;
      meter.SetRemaining(affordable ? meter.capacity() : cost);
      canvas_.Clear();
      device_.FillPolygons(*shapes);
      EXPECT_EQ(canvas_.Count(kRed) > 9000, affordable);
      EXPECT_EQ(meter.ran_short(), !affordable);
      device_.state().work_meter = nullptr;
    }
  }
}

TEST_F(GdiDevice, SeveralRecordsAreOneFigureWithHoles) {
  CShapeList shapes;
  shapes.Add(BoxOf(ShapeKind::Rectangle, {10, 10, 60, 60}));
  shapes.Add(BoxOf(ShapeKind::Ellipse, {20, 20, 50, 50}));
  shapes.Add(PolygonOf({{70, 80}, {90, 80}}));
  for (const int extra_polygons : {0, 150}) {  // So many are thinned, and go through a path.
    PointArray outside(200);
    for (int i = 0; i < 200; ++i) outside[i] = {200 + i, i * i % 7};
    for (int i = 0; i < extra_polygons; ++i) shapes.Add(PolygonOf(outside));
    canvas_.Clear();
    device_.FillPolygons(shapes);
    EXPECT_EQ(canvas_.At(15, 15), kRed);
    EXPECT_EQ(canvas_.At(35, 35), kWhite);
    EXPECT_EQ(canvas_.At(10, 35), kBlue);
    EXPECT_EQ(canvas_.At(80, 80), kBlue);
  }
}

TEST_F(GdiDevice, ADashedOutlineLeavesAHatchItsBackground) {
  const PatternFill hatch;
  const CColorPen dashed(PS_DASH, EngineColorBlue);
  device_.state().fill = &hatch;
  device_.state().pen = &dashed;
  Draw(BoxOf(ShapeKind::Rectangle, {0, 0, 81, 81}));
  EXPECT_GE(canvas_.Count(kRed), 10 * 80);
  EXPECT_GE(canvas_.Count(kGreen), 70 * 80);
  int gaps = 0;  // The fill does not reach the bottom edge.
  for (int x = 0; x <= 81; ++x) gaps += canvas_.At(x, 81) == kWhite;
  EXPECT_NEAR(gaps, 20, 6);
}

TEST_F(GdiDevice, AnOpenBoxIsNotFilledByTheLastBrush) {
  Draw(BoxOf(ShapeKind::Rectangle, {0, 0, 9, 9}));
  CShapeRecord open = BoxOf(ShapeKind::Rectangle, {20, 20, 60, 60});
  open.closed = false;
  Draw(open);
  EXPECT_EQ(canvas_.At(20, 40), kBlue);
  EXPECT_EQ(canvas_.At(40, 40), kWhite);
}

TEST_F(GdiDevice, AnEnhancedMetafileIsBoundedOnlyByItsClip) {
  const HDC recorder = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  CGdiDevice device(recorder);
  EXPECT_EQ(device.GetClipBox(), kOpenRect);
  ASSERT_TRUE(device.SetClipPath(PathOf({{10, 10, 9000, 60}})));
  EXPECT_EQ(device.GetClipBox(), (CRect{10, 10, 9000, 60}));
  device.state().fill = &red_;
  device.FillRect({0, 0, 99, 99});
  device.UnbindDC();
  const HENHMETAFILE metafile = ::CloseEnhMetaFile(recorder);
  ENHMETAHEADER header{};
  ::GetEnhMetaFileHeader(metafile, sizeof header, &header);
  EXPECT_GT(header.nHandles, 1);  // A real brush: players need not know the recolourable one.
  ::DeleteEnhMetaFile(metafile);
}

// The counts that a metafile's records of points and of text give, by function; and how many
// records of points are not as long as their counts say.
struct CountedRecords {
  std::map<uint16_t, std::vector<int>> counts;
  int unsound = 0;
};

// Records are aligned to two bytes only.
CountedRecords CountRecords(HMETAFILE metafile) {
  std::vector<uint8_t> bits(::GetMetaFileBitsEx(metafile, 0, nullptr));
  ::GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
  const auto word = [&](size_t at) { return LoadLittle<uint16_t>(&bits[at]); };
  CountedRecords found;
  constexpr size_t kHeader = 18;
  for (size_t at = kHeader; at + 6 <= bits.size();) {
    const uint32_t words = LoadLittle<uint32_t>(&bits[at]);
    const uint16_t function = word(at + 4);
    if (words < 3 || function == 0) break;
    const uint16_t count = word(at + 6);
    if (function == META_POLYGON || function == META_POLYLINE) {
      found.counts[function].push_back(count);
      found.unsound += words != 4u + 2u * count;
    } else if (function == META_RECTANGLE) {
      found.counts[function].push_back(1);
    } else if (function == META_EXTTEXTOUT) {
      found.counts[function].push_back(word(at + 10));
    }
    at += 2 * size_t{words};
  }
  return found;
}

// The records of a metafile count their points and bytes in 15 bits: a longer polygon is thinned, a
// longer line split, a longer text cut, so that every record holds what it counts. Its coordinates
// have 16 bits, so a box that reaches beyond them is drawn as a polygon.
TEST_F(GdiDevice, AMetafileGetsOnlyRecordsThatItsCountsCanHold) {
  constexpr int kPoints = 70000;
  PointArray zigzag(kPoints);
  for (int i = 0; i < kPoints; ++i) zigzag[i] = {i / 8, i % 2 * 100};
  const HDC recorder = ::CreateMetaFileA(nullptr);
  {
    CGdiDevice device(recorder);
    device.state().fill = &red_;
    device.state().pen = &blue_;
    device.FillPolygons(CSingleShapeList(PolygonOf(zigzag)));
    device.FillPolygons(CSingleShapeList(PolygonOf(zigzag, false)));
    device.TextOut({0, 0}, std::string(40000, 'x'), {}, nullptr);
    device.FillPolygons(CSingleShapeList(BoxOf(ShapeKind::Rectangle, {-40000, 0, 40000, 100})));
  }
  const UniqueMetafile metafile(::CloseMetaFile(recorder));
  CountedRecords found = CountRecords(metafile.get());
  EXPECT_EQ(found.unsound, 0);
  // The box beyond 16 bits went out as a polygon, cut to the window.
  EXPECT_TRUE(found.counts[META_RECTANGLE].empty());
  ASSERT_EQ(found.counts[META_POLYGON].size(), 2u);
  EXPECT_NEAR(found.counts[META_POLYGON][0], kPoints / 3, 2);  // Every third point, and the last.
  const std::vector<int>& pieces = found.counts[META_POLYLINE];
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_LE(std::ranges::max(pieces), 32000);
  // Each piece starts where the one before it ended.
  EXPECT_EQ(std::accumulate(pieces.begin(), pieces.end(), 0) - 2, kPoints);
  EXPECT_EQ(found.counts[META_EXTTEXTOUT], std::vector<int>{INT16_MAX});
}

TEST_F(GdiDevice, RealisesOnlyWhatGdiCanPaint) {
  const PatternFill clear_hatch;
  const CColorPen long_dashes(5), red_pen(kSolidLineStyle, EngineColorRed);
  EXPECT_FALSE(device_.RealizeAttributes(&clear_hatch, &long_dashes, false).Any());
  EXPECT_TRUE(device_.RealizeAttributes(&red_, &blue_, false).Both());
  EXPECT_FALSE(device_.RealizeAttributes(&red_, &blue_, true).Any());
  EXPECT_TRUE(device_.RealizeAttributes(&red_, &red_pen, true).Both());
  Become(DeviceTechnology::Metafile);
  EXPECT_TRUE(device_.RealizeAttributes(&clear_hatch, &blue_, false).Both());
  Become(DeviceTechnology::Plotter);
  EXPECT_FALSE(device_.RealizeAttributes(&red_, &blue_, false).pen);
}

TEST_F(GdiDevice, RegionsNestAndACloneOwnsItsOwn) {
  const int objects = CountGdiObjects();
  ASSERT_TRUE(device_.SetClipPath(PathOf({{10, 10, 60, 60}})));
  ASSERT_TRUE(device_.SetClipPath(PathOf({{40, 40, 90, 90}})));
  EXPECT_FALSE(device_.SetClipPath(PathOf({{0, 0, 5, 5}, {7, 7, 9, 9}})));
  EXPECT_EQ(device_.GetClipBox(), (CRect{40, 40, 60, 60}));
  EXPECT_EQ(PaintEverything(device_), (CRect{40, 40, 59, 59}));
  auto clone = CloneOf(device_);
  device_.ResetClip();
  EXPECT_EQ(PaintEverything(device_), (CRect{10, 10, 59, 59}));
  EXPECT_EQ(PaintEverything(*clone), (CRect{40, 40, 59, 59}));
  clone.Release();
  EXPECT_EQ(PaintEverything(device_), (CRect{10, 10, 59, 59}));

  for (const auto technology : {DeviceTechnology::RasterPrinter, DeviceTechnology::Metafile}) {
    Become(technology);
    EXPECT_FALSE(device_.SetClipPath(PathOf({{0, 0, 5, 5}})));
  }
  device_.UnbindDC();
  EXPECT_EQ(CountGdiObjects(), objects);
}

// The box that the library works out from is that of a draw without the host's region.
TEST_F(GdiDevice, OwnClipsLieWithinTheHostsRegionWhichIsInForceAgainAfterwards) {
  device_.UnbindDC();
  const UniqueRegion host(::CreateRectRgn(30, 0, 100, 100));
  ::SelectClipRgn(canvas_.dc(), host.get());
  const int objects = CountGdiObjects();
  ASSERT_TRUE(device_.BindDC(canvas_.dc()));
  EXPECT_EQ(PaintEverything(device_), (CRect{30, 0, 99, 99}));
  EXPECT_EQ(device_.GetClipBox(), (CRect{0, 0, 100, 100}));
  ASSERT_TRUE(device_.SetClipPath(PathOf({{10, 10, 60, 60}})));
  EXPECT_EQ(device_.GetClipBox(), (CRect{10, 10, 60, 60}));
  EXPECT_EQ(PaintEverything(device_), (CRect{30, 10, 59, 59}));
  auto clone = CloneOf(device_);
  device_.ResetClip();
  EXPECT_EQ(PaintEverything(device_), (CRect{30, 0, 99, 99}));
  EXPECT_EQ(PaintEverything(*clone), (CRect{30, 10, 59, 59}));
  clone.Release();
  device_.UnbindDC();
  EXPECT_EQ(CountGdiObjects(), objects);
  // Though nothing saved the device context.
  const UniqueRegion after(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_EQ(::GetClipRgn(canvas_.dc(), after.get()), 1);
  EXPECT_TRUE(::EqualRgn(after.get(), host.get()));
}

TEST_F(GdiDevice, PrintersGetPathsClipsAndBeziersByEscape) {
  using enum DriverEscape;
  using Calls = std::vector<FakeDriver::Call>;
  const auto end_path = [](int rendering, int pen, COLORREF pen_color, int brush, COLORREF color) {
    const Bytes modes = Bytes().U32(rendering).U8(ALTERNATE).U8(OPAQUE).U16(0);
    return FakeDriver::Call{EndPath, Bytes(modes)
                                         .U32(pen)
                                         .Point({pen == PS_NULL, 0})
                                         .U32(pen_color)
                                         .U32(brush)
                                         .U32(color)
                                         .U32(0)
                                         .U32(kWhite)};
  };
  const FakeDriver::Call begin{BeginPath, {}};
  Become(DeviceTechnology::RasterPrinter,
         DeviceCap::PrinterPaths | DeviceCap::ClipToPath | DeviceCap::PolyMode);
  driver_.answers = {{ClipToPath, {}}, {SetPolyMode, {}}};

  device_.state().pen = &EngineInvisiblePen();
  device_.FillPath(PathOf({{0, 0, 9, 9}, {20, 20, 29, 29}}));
  const auto filled = end_path(2, PS_NULL, 0, BS_SOLID, kRed);
  EXPECT_EQ(std::exchange(driver_.calls, {}), (Calls{begin, begin, filled, begin, filled, filled}));
  EXPECT_EQ(canvas_.At(20, 20), kBlack);  // The driver is sent the lines all the same.

  EXPECT_TRUE(device_.SetClipPath(PathOf({{0, 0, 9, 9}})));
  device_.ResetClip();
  const auto unseen = end_path(0, PS_SOLID, kBlack, BS_NULL, 0);
  const Calls clip{{ClipToPath, Bytes().U32(0)},
                   begin,
                   begin,
                   unseen,
                   unseen,
                   {ClipToPath, Bytes().U32(0x10002)},
                   {ClipToPath, Bytes().U32(1)}};
  EXPECT_EQ(std::exchange(driver_.calls, {}), clip);
  driver_.answers.erase(ClipToPath);  // A refused clip is restored at once.
  EXPECT_FALSE(device_.SetClipPath(PathOf({{0, 0, 9, 9}})));
  EXPECT_EQ(std::exchange(driver_.calls, {}), clip);

  CShapeRecord curve;
  curve.SetBezier(PointArray{{50, 50}, {90, 50}, {90, 90}, {50, 90}}, true);
  Draw(curve);
  EXPECT_EQ(driver_.calls, (Calls{{SetPolyMode, Bytes().U32(2)}, {SetPolyMode, Bytes().U32(1)}}));
  EXPECT_EQ(canvas_.At(90, 90), kBlack);  // The controls went out as they are.
}

COLORREF GradedColor(int x, int y) { return RGB(x % 256, y, 7); }

CDibImage GradedImage(int32_t width, int32_t height) {
  CDibImage image({.width = width, .height = height, .bit_count = 24});
  image.SetPixels();
  for (int y = 0; y < height; ++y) {
    const auto row = image.MutablePixels().subspan((height - 1 - y) * image.GetRowSize());
    for (int x = 0; x < width; ++x) std::ranges::copy(Bytes().U8(7).U8(y).U8(x), &row[3 * x]);
  }
  return image;
}

TEST_F(GdiDevice, ImagesArriveWithEveryRowAndColumn) {
  const CDibImage image = GradedImage(500, 60);  // Three bands.
  const DibInfo info = image.MakeBitmapInfo();
  UniqueBitmap bitmap(::CreateCompatibleBitmap(canvas_.dc(), 500, 60));
  ::SetDIBits(canvas_.dc(), bitmap.get(), 0, 60, image.pixels().data(), info.get(), DIB_RGB_COLORS);
  const CImageHolder frame{CFrameImage(image)};
  const auto check = [&](const CImageHolder& holder) {
    SCOPED_TRACE(static_cast<int>(holder.GetKind()));
    canvas_.Clear();
    EXPECT_TRUE(device_.DrawDib({10, 20, 40, 70}, SRCCOPY, holder, {100, 5}));
    EXPECT_EQ(canvas_.InkBounds(), (CRect{10, 20, 39, 69}));
    for (int y = 0; y < 50; ++y) ASSERT_EQ(canvas_.At(39, 20 + y), GradedColor(129, 5 + y));

    canvas_.Clear();
    EXPECT_TRUE(device_.StretchDib({0, 0, 39, 59}, SRCCOPY, holder, {480, 30, 499, 59}));
    EXPECT_EQ(canvas_.InkBounds(), (CRect{0, 0, 39, 59}));
    EXPECT_EQ(canvas_.At(0, 0), GradedColor(480, 30));
    EXPECT_EQ(canvas_.At(39, 59), GradedColor(499, 59));
  };
  check(CImageHolder(image));
  check(CImageHolder(CDeviceBitmap(std::move(bitmap))));
  check(frame);
  Become(DeviceTechnology::Metafile);
  check(frame);
  EXPECT_FALSE(device_.StretchDib({0, 0, 9, 9}, SRCCOPY, CImageHolder(), {}));
}

// No two pixels alike, up to 1024 x 512.
CDibImage DistinctImage(int32_t width, int32_t height) {
  CDibImage image({.width = width, .height = height, .bit_count = 24});
  image.SetPixels();
  for (int y = 0; y < height; ++y) {
    const auto row = image.MutablePixels().subspan((height - 1 - y) * image.GetRowSize());
    for (int x = 0; x < width; ++x) {
      const auto high = static_cast<uint8_t>(7 + (x >> 8) * 16 + (y >> 8) * 64);
      std::ranges::copy(Bytes().U8(high).U8(y & 0xff).U8(x & 0xff), &row[3 * x]);
    }
  }
  return image;
}

// The stretch records of an enhanced metafile: x, y, width and height of each one's destination,
// then of its source.
using StretchPlaces = std::vector<std::array<int32_t, 8>>;

StretchPlaces StretchRecordsOf(HENHMETAFILE metafile) {
  std::vector<uint8_t> bits(::GetEnhMetaFileBits(metafile, 0, nullptr));
  ::GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
  StretchPlaces places;
  for (size_t at = 0; at + sizeof(EMRSTRETCHDIBITS) <= bits.size();) {
    EMRSTRETCHDIBITS record;
    std::memcpy(&record, &bits[at], sizeof record);
    if (record.emr.nSize < sizeof(EMR)) break;
    if (record.emr.iType == EMR_STRETCHDIBITS) {
      places.push_back({record.xDest, record.yDest, record.cxDest, record.cyDest, record.xSrc,
                        record.ySrc, record.cxSrc, record.cySrc});
    }
    at += record.emr.nSize;
  }
  return places;
}

// Large stretches may go out in pieces where that cannot change what one StretchDIBits leaves.
TEST(GdiDeviceStretch, APiecewiseStretchHasThePixelsOfOneCall) {
  const CDibImage image = DistinctImage(520, 380);
  const DibInfo info = image.MakeBitmapInfo();
  CPath diamond;
  diamond.AddShapes(CSingleShapeList(PolygonOf({{300, -10}, {610, 200}, {300, 410}, {-10, 200}})),
                    nullptr);
  const CPath tall = PathOf({{0, 0, 700, 1300}});
  struct Case {
    const char* name;
    CRect destination;
    CRect source;
    DWORD rop = SRCCOPY;
    const CPath* clip = nullptr;
    int stretch_mode = 0;   // The device context's own when 0.
    bool recorded = false;  // In an enhanced metafile rather than on a bitmap.
  };
  const Case cases[] = {
      {"one pixel more each way", {0, 0, 520, 380}, {0, 0, 519, 379}},
      {"smaller", {10, 5, 399, 300}, {0, 0, 519, 379}},
      {"smaller, white on black",
       {10, 5, 399, 300},
       {0, 0, 519, 379},
       SRCCOPY,
       nullptr,
       WHITEONBLACK},
      {"a part enlarged beyond the surface", {-40, -25, 639, 424}, {100, 50, 299, 149}},
      {"a destination that its bands must not cover twice",
       {-40, -25, 639, 424},
       {100, 50, 299, 149},
       SRCINVERT},
      {"inside a clip of a diamond", {0, 0, 520, 380}, {0, 0, 519, 379}, SRCCOPY, &diamond},
      {"halftoned, which follows the clip",
       {-40, -25, 639, 424},
       {100, 50, 299, 149},
       SRCCOPY,
       nullptr,
       HALFTONE},
      {"recorded in a clip, below the reference device's edge too",
       {0, 0, 520, 1200},
       {0, 0, 519, 379},
       SRCCOPY,
       &tall,
       COLORONCOLOR,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto paint = [&](HDC dc, bool by_device) {
      if (c.stretch_mode) ::SetStretchBltMode(dc, c.stretch_mode);
      CGdiDevice device(dc);
      if (c.clip) {
        ASSERT_TRUE(device.SetClipPath(*c.clip));
        device.GetClipBox();  // Selects the region into the device context.
      }
      if (by_device) {
        EXPECT_TRUE(device.StretchDib(c.destination, c.rop, CImageHolder(image), c.source));
        return;
      }
      const CSize to = InclusiveSize(c.destination), from = InclusiveSize(c.source);
      ::StretchDIBits(dc, c.destination.left, c.destination.top, to.cx, to.cy, c.source.left,
                      image.GetHeight() - 1 - c.source.bottom, from.cx, from.cy,
                      image.pixels().data(), info.get(), DIB_RGB_COLORS, c.rop);
    };
    if (c.recorded) {
      StretchPlaces drawn, expected;
      for (const bool by_device : {true, false}) {
        const HDC recorder = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        paint(recorder, by_device);
        const HENHMETAFILE metafile = ::CloseEnhMetaFile(recorder);
        (by_device ? drawn : expected) = StretchRecordsOf(metafile);
        ::DeleteEnhMetaFile(metafile);
      }
      EXPECT_EQ(expected.size(), 1u);
      EXPECT_EQ(drawn, expected);
      continue;
    }
    Canvas drawn(600, 400), expected(600, 400);
    paint(drawn.dc(), true);
    paint(expected.dc(), false);
    EXPECT_GT(expected.InkCount(), 600 * 400 / 4);
    EXPECT_EQ(drawn.Differences(expected), 0);
  }
}

TEST_F(GdiDevice, OneBitImagesServeAsBrushesAndAsStencils) {
  constexpr uint32_t kStripes = 10;
  CDibImage stripes;
  stripes.MakeHatchPattern(kStripes, EngineColorGreen, EngineColorBlue);
  const CImageHolder pattern(stripes);
  const PatternFill fill(&pattern);
  device_.state().fill = &fill;
  device_.FillRect({0, 0, 15, 9});
  EXPECT_EQ(canvas_.Count(kGreen), 80);
  EXPECT_EQ(canvas_.Count(kBlue), 80);

  PaintEverything(device_);
  stripes.SetTransparent(true);
  EXPECT_TRUE(device_.StretchDib({0, 0, 15, 15}, SRCCOPY, CImageHolder(stripes), {0, 0, 7, 7}));
  EXPECT_EQ(canvas_.Count(kGreen), 128);
  EXPECT_EQ(canvas_.Count(kRed), 100 * 100 - 128);
}

TEST_F(GdiDevice, AMetafileIsFittedAndLeavesNoStateBehind) {
  const HDC recorder = ::CreateMetaFileA(nullptr);
  ::PatBlt(recorder, 100, 100, 50, 100, BLACKNESS);
  ::SetROP2(recorder, R2_NOP);
  const UniqueMetafile metafile(::CloseMetaFile(recorder));
  device_.PlayMetafile(metafile.get(), {10, 10, 30, 30}, CRect{100, 100, 200, 200});
  EXPECT_EQ(canvas_.InkBounds(), (CRect{10, 10, 19, 29}));
  Draw(BoxOf(ShapeKind::Rectangle, {50, 50, 60, 60}));
  EXPECT_EQ(device_.GetPixel({55, 55}), EngineColorRed);
}

// What the picture does not select or set is GDI's default, not what was drawn before it.
TEST_F(GdiDevice, AMetafileStartsFromTheDefaultPenBrushFontAndAlignment) {
  const HDC recorder = ::CreateMetaFileA(nullptr);
  ::Rectangle(recorder, 10, 10, 40, 40);
  ::TextOutA(recorder, 50, 50, "W", 1);
  const UniqueMetafile metafile(::CloseMetaFile(recorder));
  const UniqueBrush red(::CreateSolidBrush(kRed));
  const UniquePen blue(::CreatePen(PS_SOLID, 0, kBlue));
  const UniqueFont large(::CreateFontA(-60, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
  const ScopedSelect with_red(canvas_.dc(), red.get()), with_blue(canvas_.dc(), blue.get()),
      with_large(canvas_.dc(), large.get());
  ::SetTextAlign(canvas_.dc(), TA_RIGHT | TA_BOTTOM);
  device_.PlayMetafile(metafile.get(), {0, 0, 100, 100}, CRect{0, 0, 100, 100});
  EXPECT_EQ(canvas_.At(25, 25), kWhite);
  EXPECT_EQ(canvas_.At(10, 25), kBlack);
  const CRect ink = canvas_.InkBounds();
  EXPECT_EQ(ink.TopLeft(), (CPoint{10, 10}));
  EXPECT_GT(ink.right, 50);
  EXPECT_GT(ink.bottom, 50);
  EXPECT_LT(ink.right, 75);
  EXPECT_LT(ink.bottom, 75);
}

// GDI holds every pixel of a curve's outline at once; one of millions would take it hundreds of
// megabytes, though the surface shows little of it.
TEST_F(GdiDevice, AMetafileCurveTooLongToTraceIsNotPlayed) {
  WorkMeter meter(kSmallAllowance);
  device_.state().work_meter = &meter;
  for (const auto& [half, drawn] : {std::pair{3000, true}, {30000, false}}) {
    const HDC recorder = ::CreateMetaFileA(nullptr);
    ::SelectObject(recorder, ::GetStockObject(BLACK_BRUSH));
    ::Ellipse(recorder, -half, -half, half, half);
    const UniqueMetafile metafile(::CloseMetaFile(recorder));
    canvas_.Clear();
    // Ten pixels to a unit: the outline is 240,000 or 2,400,000 pixels long.
    device_.PlayMetafile(metafile.get(), {0, 0, 100, 100}, CRect{0, 0, 10, 10});
    EXPECT_EQ(canvas_.InkCount() > 0, drawn) << half;
  }
}

// On every row GDI compares each edge with all those before it: hundreds of edges that cross every
// row of its window would take it seconds.
TEST_F(GdiDevice, APolygonWithTooManyEdgesOnEveryRowKeepsOnlyItsOutline) {
  WorkMeter meter(kSmallAllowance);
  device_.state().work_meter = &meter;
  for (const auto& [edges, filled] : {std::pair{20, true}, {400, false}}) {
    // One edge across the canvas, and the others up and down beside it.
    PointArray polygon{{5, -8000}};
    for (int i = 0; i < edges; ++i)
      polygon.push_back({200 + 90 * i / edges, i % 2 ? -8000 : 16000});
    canvas_.Clear();
    Draw(PolygonOf(polygon));
    EXPECT_EQ(canvas_.At(95, 50) == kRed, filled) << edges;
    EXPECT_GT(canvas_.Count(kBlue), 0) << edges;
  }
}

// GDI sorts the edges on all the device's rows, whatever the clip, and so in a patch of the
// host's as well.
TEST_F(GdiDevice, ATangleIsPricedByTheComparisonsOfItsRowsWhateverTheClip) {
  const PointArray tangle = Tangle(600, 100);
  const double sorting = SortingStepsOf(tangle, 100);
  for (const bool patch : {false, true}) {
    const UniqueRegion clip(::CreateRectRgn(40, 40, 50, 50));
    ::SelectClipRgn(canvas_.dc(), patch ? clip.get() : nullptr);
    device_.BindDC(canvas_.dc());
    WorkMeter unlimited;
    device_.state().work_meter = &unlimited;
    Draw(PolygonOf(tangle));
    EXPECT_GE(static_cast<double>(unlimited.spent()), sorting) << patch;
  }
  ::SelectClipRgn(canvas_.dc(), nullptr);
  device_.BindDC(canvas_.dc());
  device_.state().work_meter = nullptr;
}

// An off-screen context binds its device to a memory device context before it selects its bitmap
// there, while the first bitmap of one pixel is selected. GDI sorts the edges on every row of the
// bitmap that it paints, and the price holds to those rows.
TEST_F(GdiDevice, APolygonOffScreenIsPricedByTheRowsOfTheBitmap) {
  const auto context = CRenderContext::CreateForDC(canvas_.dc());
  COffscreenRenderContext offscreen(*context, 100, 100);
  ASSERT_TRUE(offscreen.IsReady());
  COutputDevice& device = *offscreen.device();
  WorkMeter unlimited;
  device.state().fill = &red_;
  device.state().pen = &blue_;
  device.state().work_meter = &unlimited;
  const PointArray tangle = Tangle(600, 100);
  device.FillPolygons(CSingleShapeList(PolygonOf(tangle)));
  device.state().work_meter = nullptr;
  EXPECT_GE(static_cast<double>(unlimited.spent()), SortingStepsOf(tangle, 100));
}

// The table that prices a polygon's rows is the device's own, and is left clear by each count: a
// small polygon costs as much after a tangle as before it.
TEST_F(GdiDevice, APolygonCostsAsMuchAfterATangleAsBefore) {
  const PointArray small = {{10, 10}, {30, 12}, {25, 40}, {12, 30}};
  const auto spent = [&](const PointArray& polygon) {
    WorkMeter unlimited;
    device_.state().work_meter = &unlimited;
    Draw(PolygonOf(polygon));
    device_.state().work_meter = nullptr;
    return unlimited.spent();
  };
  const uint64_t before = spent(small);
  EXPECT_GT(spent(Tangle(600, 100)), before);
  EXPECT_EQ(spent(small), before);
}

// A hairline costs GDI a step for each pixel that it steps along, however few points it has: an
// outline of a few long strokes across the canvas, closed, open, and as an open curve, is priced
// at no less than the pixels that it paints.
TEST_F(GdiDevice, AnOutlineIsPricedByThePixelsThatItStepsAlong) {
  PointArray zigzag;
  for (int i = 0; i < 31; ++i) zigzag.push_back({i % 2 ? 99 : 0, (i * 37) % 100});
  CShapeRecord curve;
  curve.SetBezier(zigzag, false);
  const struct {
    const char* name;
    CShapeRecord record;
    bool as_beziers;
  } cases[] = {
      {"closed", PolygonOf(zigzag, true), false},
      {"open", PolygonOf(zigzag, false), false},
      {"open curve", curve, true},
  };
  device_.state().fill = &EngineInvisibleFill();
  for (const auto& [name, record, as_beziers] : cases) {
    SCOPED_TRACE(name);
    const ScopedValue beziers(GetEngineSettings().enable_poly_bezier, as_beziers);
    WorkMeter unlimited;
    device_.state().work_meter = &unlimited;
    canvas_.Clear();
    Draw(record);
    const auto painted = static_cast<uint64_t>(canvas_.Count(kBlue));
    EXPECT_GT(painted, 1000u);
    EXPECT_GE(unlimited.spent(), painted / WorkMeter::kLinePixelsPerStep);
  }
  device_.state().work_meter = nullptr;
  device_.state().fill = &red_;
}

// Figures that share one meter: each fill is done only while what remains can pay for it, else
// the figure keeps its outline while that can be paid for, and else is left out. All that they
// ask for stays within the allowance.
TEST_F(GdiDevice, AFillThatWhatRemainsCannotPayForKeepsItsOutlineWhileThatCanBePaid) {
  // Edges up and down beside the canvas, and one across it, as one polygon and as two.
  const auto tangled = [](int32_t left, int32_t top) {
    PointArray polygon{{left, top}};
    for (int i = 0; i < 100; ++i) polygon.push_back({200 + 90 * i / 100, i % 2 ? -8000 : 16000});
    return PolygonOf(polygon);
  };
  CShapeList one, two;
  one.Add(tangled(5, -8000));
  two.Add(tangled(5, -8000));
  two.Add(tangled(5, 16000));
  for (const CShapeList* shapes : {&one, &two}) {
    const auto price = [&](const CFillAttr& fill) {
      WorkMeter unlimited;
      device_.state().work_meter = &unlimited;
      device_.state().fill = &fill;
      device_.FillPolygons(*shapes);
      device_.state().fill = &red_;
      return unlimited.spent();
    };
    const uint64_t filled = price(red_);
    const uint64_t outlined = price(EngineInvisibleFill());
    ASSERT_GT(filled, 3 * outlined);
    for (const int copies : {4, 40}) {
      SCOPED_TRACE(testing::Message() << shapes->size() << " " << copies);
      // Just more than the fill, with room for two outlines beside it.
      WorkMeter meter(filled + 2 * outlined + outlined / 2);
      device_.state().work_meter = &meter;
      int fills = 0, outlines = 0;
      for (int copy = 0; copy < copies; ++copy) {
        canvas_.Clear();
        device_.FillPolygons(*shapes);
        fills += canvas_.At(95, 50) == kRed;
        outlines += canvas_.At(95, 50) != kRed && canvas_.Count(kBlue) > 0;
      }
      EXPECT_EQ(fills, 1);
      EXPECT_EQ(outlines, 2);
      EXPECT_LE(meter.spent() + meter.overspent(), meter.capacity());
    }
  }
  device_.state().work_meter = nullptr;
}

// GDI fills the underline of turned text along the whole string, row by row: a string whose
// second character lies millions of pixels away would take it a tenth of a second.
TEST_F(GdiDevice, TheUnderlineOfTurnedTextIsDrawnWhileTheMeterCanPayForIt) {
  WorkMeter meter(kSmallAllowance);
  device_.state().work_meter = &meter;
  for (const auto& [second, underlined] : {std::pair{30, true}, {400'000'000, false}}) {
    int ink[2] = {};
    for (const bool underline : {false, true}) {
      const CFontSpec font({0, 24}, FW_NORMAL, 300, false, underline, false, "Liberation Sans",
                           ANSI_CHARSET);
      device_.state().font = &font;
      canvas_.Clear();
      const int32_t advances[] = {second, 12};
      device_.TextOut({10, 70}, "ab", advances, nullptr);
      ink[underline] = canvas_.Count(kRed);
    }
    EXPECT_GT(ink[0], 0) << second;
    EXPECT_EQ(ink[1] > ink[0], underlined) << second;
  }
  device_.state().font = nullptr;
}

}  // namespace
}  // namespace tvn::test

namespace tvn::test {
namespace {

// Indices or colours that differ from each pixel to the next, of any bit count.
CDibImage SpeckledImage(int32_t width, int32_t height, uint32_t bit_count) {
  CDibImage image({.width = width, .height = height, .bit_count = bit_count});
  image.SetPixels();
  uint32_t state = 12345;
  for (uint8_t& byte : image.MutablePixels()) {
    state = state * 1103515245 + 12345;
    byte = static_cast<uint8_t>(state >> 16);
  }
  if (bit_count <= 8) {
    std::vector<ColorRecord> palette;
    for (size_t index = 0; index < image.GetPaletteSize(); ++index) {
      const auto level = static_cast<uint8_t>(index * 255 / (image.GetPaletteSize() - 1));
      palette.push_back(ColorRecord::Rgb(level, static_cast<uint8_t>(255 - level), 90));
    }
    image.SetPalette(palette);
  }
  return image;
}

// An image of `side` by `side` 8-bit indices in runs of 100, stored packed as GDI takes it.
CDibImage PackedImage(int32_t side) {
  Bytes runs;
  for (int32_t row = 0; row < side; ++row) {
    for (int32_t x = 0; x < side; x += 100)
      runs.U8(static_cast<uint8_t>(std::min(100, side - x))).U8(x / 100);
    runs.U8(0).U8(row + 1 == side ? 1 : 0);
  }
  const CDibImage palette = SpeckledImage(1, 1, 8);
  return CDibImage({.width = side,
                    .height = side,
                    .bit_count = 8,
                    .compression = BI_RLE8,
                    .image_size = static_cast<uint32_t>(runs.size())},
                   runs, palette.palette());
}

// GDI reads, and converts, the part of the source that lands on pixels that the clip leaves,
// whatever the destination's size; it unpacks a packed image whole for every stretch; in halftone
// it weighs the source for every pixel that it paints.
TEST(GdiDeviceStretch, IsPricedByTheSourceThatGdiReadsForWhatItShows) {
  constexpr int32_t kSide = 1200;
  const CDibImage plain = SpeckledImage(kSide, kSide, 8);
  const CDibImage packed = PackedImage(kSide);
  const CDibImage small = SpeckledImage(16, 16, 8);
  const CRect whole{0, 0, kSide - 1, kSide - 1};
  const uint64_t all = uint64_t{kSide} * kSide;
  struct Case {
    const char* name;
    const CDibImage& image;
    CRect destination;
    CRect source;
    uint64_t least;
    uint64_t most;
    std::optional<RECT> clip = std::nullopt;
    int mode = COLORONCOLOR;
  };
  const Case cases[] = {
      {"all of it into a small cell", plain, {0, 0, 19, 19}, whole, all / 2, all},
      {"a tenth of it across", plain, {0, 0, 19, 19}, {0, 0, 119, 119}, 0, all / 50},
      {"all of it, clipped to a corner",
       plain,
       {0, 0, 399, 399},
       whole,
       0,
       all / 50,
       RECT{0, 0, 20, 20}},
      {"a part of a packed one",
       packed,
       {0, 0, 19, 19},
       {0, 0, 119, 119},
       packed.pixels().size() + all / 32,
       all / 4},
      {"enlarged in halftone",
       small,
       {0, 0, 779, 579},
       {0, 0, 15, 15},
       780 * 580 * 2,
       780 * 580 * 3,
       std::nullopt,
       HALFTONE},
      {"enlarged", small, {0, 0, 779, 579}, {0, 0, 15, 15}, 780 * 580 / 8, 780 * 580 / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Canvas canvas(800, 600);
    ::SetStretchBltMode(canvas.dc(), c.mode);
    if (c.clip)
      ::IntersectClipRect(canvas.dc(), c.clip->left, c.clip->top, c.clip->right, c.clip->bottom);
    CGdiDevice device(canvas.dc());
    WorkMeter meter(uint64_t{1} << 40);
    device.state().work_meter = &meter;
    EXPECT_TRUE(device.StretchDib(c.destination, SRCCOPY, CImageHolder(c.image), c.source));
    EXPECT_GE(meter.spent(), c.least);
    EXPECT_LE(meter.spent(), c.most);
    EXPECT_GT(canvas.InkCount(), 0);
  }
}

// A recording holds a copy of the image for every stretch, so a stretch of a part records only
// the rows and columns of that part; played back, it paints what a stretch of that part of the
// whole image paints.
TEST(GdiDeviceStretch, RecordsOnlyThePartOfTheImageThatItShows) {
  struct Case {
    const char* name;
    uint32_t bit_count;
    CRect destination;
    CRect source;
    bool transparent = false;
  };
  const Case cases[] = {
      {"true colour, made smaller", 24, {3, 2, 150, 120}, {37, 21, 301, 260}},
      {"8-bit, enlarged", 8, {0, 0, 380, 290}, {101, 0, 160, 43}},
      {"8-bit, one row", 8, {10, 10, 200, 30}, {0, 99, 399, 99}},
      {"4-bit, from an odd column", 4, {5, 5, 395, 290}, {33, 40, 120, 110}},
      {"1-bit, from within a byte", 1, {0, 0, 399, 299}, {13, 7, 61, 50}},
      {"1-bit and transparent", 1, {0, 0, 399, 299}, {13, 7, 61, 50}, true},
      {"mirrored", 8, {390, 0, 10, 280}, {20, 30, 90, 80}},
  };
  constexpr int32_t kWidth = 400;
  constexpr int32_t kHeight = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDibImage image = SpeckledImage(kWidth, kHeight, c.bit_count);
    image.SetTransparent(c.transparent);
    const HDC recorder = ::CreateMetaFileA(nullptr);
    ASSERT_TRUE(recorder);
    {
      CGdiDevice device(recorder);
      ASSERT_TRUE(device.caps().IsMetafile());
      EXPECT_TRUE(device.StretchDib(c.destination, SRCCOPY, CImageHolder(image), c.source));
    }
    const UniqueMetafile metafile(::CloseMetaFile(recorder));
    ASSERT_TRUE(metafile);
    const UINT recorded = ::GetMetaFileBitsEx(metafile.get(), 0, nullptr);
    const CSize part = InclusiveSize(NormalizedRect(c.source));
    EXPECT_LT(recorded, (image.GetRowSize() + 4) * (part.cy + 4) + 2000);

    Canvas played(kWidth, kHeight), whole(kWidth, kHeight);
    ::SetStretchBltMode(played.dc(), COLORONCOLOR);
    EXPECT_TRUE(::PlayMetaFile(played.dc(), metafile.get()));
    {
      ::SetStretchBltMode(whole.dc(), COLORONCOLOR);
      CGdiDevice device(whole.dc());
      EXPECT_TRUE(device.StretchDib(c.destination, SRCCOPY, CImageHolder(image), c.source));
    }
    EXPECT_GT(whole.InkCount(), 1000);
    EXPECT_EQ(played.Differences(whole), 0);
  }
}

}  // namespace
}  // namespace tvn::test

namespace tvn::test {
namespace {

// A picture of a few hundred records, as a file may embed one.
UniqueMetafile PictureOfManyLines() {
  const HDC recorder = ::CreateMetaFileA(nullptr);
  for (int line = 0; line < 400; ++line) {
    ::MoveToEx(recorder, line, 0, nullptr);
    ::LineTo(recorder, 400 - line, 300);
  }
  return UniqueMetafile(::CloseMetaFile(recorder));
}

// Whatever a call gives a recording, its host holds in memory, however little the call's work:
// the recording stops within a record of the bytes that its allowance lets it hold, and stays
// whole and playable.
TEST(GdiDeviceRecording, HoldsNoMoreBytesThanItsAllowanceLets) {
  constexpr uint64_t kAllowance = uint64_t{1} << 22;
  constexpr uint64_t kMostBytes = kAllowance / kAllowedStepsPerRecordedByte;
  const CSolidFill red{EngineColorRed};
  const CColorPen blue{kSolidLineStyle, EngineColorBlue};
  const CFontSpec font({0, 12}, FW_NORMAL, 0, false, false, false, "Liberation Sans", ANSI_CHARSET);
  const std::string text(4000, 'W');
  const std::vector<int32_t> advances(text.size(), 9);
  PointArray zigzag;
  for (int32_t point = 0; point < 20'000; ++point) zigzag.push_back({point % 400, point % 2 * 300});
  const UniqueMetafile picture = PictureOfManyLines();
  ASSERT_TRUE(picture);
  std::vector<CSolidFill> colours;
  for (uint32_t colour = 0; colour < 4096; ++colour) {
    colours.emplace_back(
        ColorRecord::Rgb(static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 4), 7));
  }
  struct Case {
    const char* name;
    std::function<void(CGdiDevice&, int)> call;
    uint64_t largest_record;
  };
  const Case cases[] = {
      {"a spaced text",
       [&](CGdiDevice& d, int) {
         d.TextOut({0, 20}, text, advances, nullptr);
       },
       3 * text.size() + 20},
      {"a line of many points", [&](CGdiDevice& d, int) { d.DrawPolygon(zigzag, false); },
       4 * zigzag.size() + 20},
      {"an embedded picture",
       [&](CGdiDevice& d, int) {
         d.PlayMetafile(picture.get(), {0, 0, 399, 299}, {});
       },
       ::GetMetaFileBitsEx(picture.get(), 0, nullptr) + 200},
      // Each a brush of its own, made, selected and deleted.
      {"boxes of as many colours",
       [&](CGdiDevice& d, int call) {
         d.state().fill = &colours[static_cast<size_t>(call) % colours.size()];
         d.FillRect({call % 300, 0, call % 300 + 5, 5});
       },
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HDC recorder = ::CreateMetaFileA(nullptr);
    ASSERT_TRUE(recorder);
    WorkMeter meter(kAllowance);
    {
      CGdiDevice device(recorder);
      ASSERT_TRUE(device.caps().IsMetafile());
      device.state().work_meter = &meter;
      device.state().fill = &red;
      device.state().pen = &blue;
      device.state().font = &font;
      // Enough calls to record several times the bound, were nothing counted.
      const uint64_t calls = 8 * kMostBytes / c.largest_record + 1000;
      for (uint64_t call = 0; call < calls && meter.remaining() > 0; ++call) {
        c.call(device, static_cast<int>(call));
      }
      device.state().font = nullptr;
      device.state().pen = nullptr;
      device.state().fill = nullptr;
      device.state().work_meter = nullptr;
      if (CGdiContext* gdi = device.gdi_context()) gdi->ReleaseObjects();
    }
    const UniqueMetafile metafile(::CloseMetaFile(recorder));
    ASSERT_TRUE(metafile);
    const UINT recorded = ::GetMetaFileBitsEx(metafile.get(), 0, nullptr);
    EXPECT_EQ(meter.remaining(), 0u);
    EXPECT_LE(recorded, kMostBytes + 1024);
    EXPECT_GT(recorded + c.largest_record, kMostBytes);
    Canvas played(400, 300);
    EXPECT_TRUE(::PlayMetaFile(played.dc(), metafile.get()));
    EXPECT_GT(played.InkCount(), 0);
  }
}

}  // namespace
}  // namespace tvn::test

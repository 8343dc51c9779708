#include <gtest/gtest.h>

#include "geometry/angles.h"
#include "geometry/rects.h"
#include "geometry/work_meter.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "render/devices/gdi_device.h"
#include "render/engine.h"
#include "render/engine_settings.h"
#include "render/fonts/default_face.h"
#include "render/fonts/window_dc.h"
#include "render/metafile_context.h"
#include "support/canvas.h"
#include "support/double_byte.h"

namespace tvn::test {
namespace {

constexpr char kSans[] = "Liberation Sans";
constexpr char kSerif[] = "Liberation Serif";

CFontSpec Format(int32_t height, std::string_view face = kSans, uint8_t charset = ANSI_CHARSET) {
  return CFontSpec({0, height}, FW_NORMAL, 0, false, false, false, face, charset);
}

// Counts the runs of device text, and can insist on curves.
class TextDevice : public CGdiDevice {
 public:
  using CGdiDevice::CGdiDevice;

  RealizedAttributes RealizeAttributes(const CFillAttr* fill, const CPenAttr* pen,
                                       bool together) override {
    if (together && curves_only) return {};
    return CGdiDevice::RealizeAttributes(fill, pen, together);
  }
  void TextOut(CPoint position, std::string_view text, std::span<const int32_t> advances,
               const CFillAttr* background) override {
    ++runs;
    last_advances.assign(advances.begin(), advances.end());
    CGdiDevice::TextOut(position, text, advances, background);
  }

  bool curves_only = false;
  int runs = 0;
  std::vector<int32_t> last_advances;
};

// Black text on a canvas with a hundred page units to the pixel.
struct Sheet {
  static constexpr double kScale = 0.01;

  explicit Sheet(bool curves_only = false) {
    device->curves_only = curves_only;
    context.AttachDevice(device);
    context.SetDeviceMatrix({kScale, 0, 0, kScale, 0, 0});
    context.SetFill(&EngineBlackFill());
    context.SetPen(&EngineInvisiblePen());
    context.SetCharFormat(Format(6000));
  }
  void ChangeCaps(DeviceTechnology technology, Flags<DeviceCap> on, Flags<DeviceCap> off = {}) {
    DeviceCaps caps = device->caps();
    caps.technology = technology;
    caps.size_pixels = {canvas.width(), canvas.height()};
    caps.flags = caps.flags.Without(off) | on;
    device->SetCaps(caps);
  }
  bool DrawsDeviceText(CPoint position = {10000, 10000}) {
    device->runs = 0;
    EXPECT_TRUE(context.DrawString(position, "Ab"));
    return device->runs > 0;
  }

  Canvas canvas{400, 400};
  CRefPtr<TextDevice> device = MakeRef<TextDevice>(canvas.dc());
  CRenderContext context;
};

void ExpectNear(const CRect& a, const CRect& b, int slack) {
  EXPECT_NEAR(a.left, b.left, slack);
  EXPECT_NEAR(a.top, b.top, slack);
  EXPECT_NEAR(a.right, b.right, slack);
  EXPECT_NEAR(a.bottom, b.bottom, slack);
}

CAffineMatrix Turned(int tenths) {
  CAffineMatrix matrix;
  matrix.RotateAbout({20000, 20000}, TenthsToRadians(tenths));
  return matrix;
}

TEST(ContextText, DeviceTextIsWhatGdiDraws) {
  Sheet sheet;
  const CSolidFill red(EngineColorRed), blue(EngineColorBlue);
  sheet.context.SetFill(&red);
  const std::vector<int32_t> advances{5040, 5040, 5040};
  EXPECT_TRUE(sheet.context.DrawString({2000, 3000}, "Wag", advances, &blue));
  EXPECT_EQ(sheet.device->last_advances, (std::vector<int32_t>{50, 51, 50}));

  Canvas expected(400, 400);
  const LOGFONTA description = ToCharacterLogFont(Format(60));
  const UniqueFont font(::CreateFontIndirectA(&description));
  const ScopedSelect selected(expected.dc(), font.get());
  ::SetTextColor(expected.dc(), kRed);
  ::SetBkColor(expected.dc(), kBlue);
  ::ExtTextOutA(expected.dc(), 20, 30, 0, nullptr, "Wag", 3, sheet.device->last_advances.data());
  EXPECT_GT(expected.Count(kRed), 500);
  EXPECT_EQ(sheet.canvas.Differences(expected), 0);
}

TEST(ContextText, CurvesCoverDeviceTextAndBoundsEncloseBoth) {
  const struct {
    CAffineMatrix matrix;
    int32_t width;
    uint16_t escapement;
    std::string_view text;
  } cases[] = {
      {{}, 0, 0, "Qg &8\r\nOx\r\n\r\nil"},
      {Turned(900), 0, 0, "Bag\r\nOx"},
      {Turned(-350), 0, 0, "Bag"},
      {Turned(1800), 0, 0, "Bag"},
      {{1.5, 0, 0, 0.75, 0, 0}, 0, 0, "Bag"},
      {{}, 5000, 0, "Bag"},
      {{}, 0, 300, "R"},
      {{}, 0, 2700, "Rf q"},
  };
  for (const auto& [matrix, width, escapement, text] : cases) {
    SCOPED_TRACE(testing::Message() << text << matrix.a << ' ' << width);
    Sheet device_text, curves(true);
    const std::vector<int32_t> advances(text.size(), 6500);
    for (Sheet* sheet : {&device_text, &curves}) {
      CRenderContext& context = sheet->context;
      context.SetCharFormat(
          CFontSpec({width, 6000}, 700, escapement, true, false, false, kSans, 0));
      const ScopedTransform transform(context, matrix);
      const ScopedDrawFlags collect(context, DrawFlag::CollectBounds);
      ASSERT_TRUE(context.DrawString({5000, 8000}, text, advances));
      CRect bounds = context.GetAccumulatedBounds();
      context.page_to_device().TransformRect(bounds);
      CRect ink = sheet->canvas.InkBounds();
      UnionRects(ink, ink, bounds);
      ExpectNear(ink, bounds, 2);
    }
    EXPECT_GT(device_text.device->runs, 0);
    EXPECT_EQ(curves.device->runs, 0);
    ExpectNear(curves.canvas.InkBounds(), device_text.canvas.InkBounds(), 3);
    EXPECT_NEAR(curves.canvas.InkCount(), device_text.canvas.InkCount(),
                device_text.canvas.InkCount() / 3);
  }
}

TEST(ContextText, BecomesCurvesWhereTheDeviceCannotShowIt) {
  Sheet sheet;
  CRenderContext& context = sheet.context;
  for (const CAffineMatrix& matrix : {CAffineMatrix(1, 0, 0.3, 1, 0, 0), {-1, 0, 0, 1, 30000, 0}}) {
    const ScopedTransform transform(context, matrix);
    EXPECT_FALSE(sheet.DrawsDeviceText());
  }
  {
    const ScopedPath path(context, kAreaPath);
    EXPECT_FALSE(sheet.DrawsDeviceText());
  }
  {
    const ScopedValue software(GetEngineSettings().force_xis_clipping, true);
    const ScopedClip clip(context, CRect{0, 0, 30000, 30000});
    EXPECT_FALSE(sheet.DrawsDeviceText());
  }
  {
    // Of an ordinary height, but each character would be a bitmap of megabytes.
    const ScopedTransform stretched(context, CAffineMatrix(90, 0, 0, 1, 0, 0));
    EXPECT_FALSE(sheet.DrawsDeviceText({0, 0}));
  }
  context.SetPen(&EngineWhitePen());
  EXPECT_FALSE(sheet.DrawsDeviceText());
  context.SetPen(&EngineBlackPen());
  EXPECT_TRUE(sheet.DrawsDeviceText());

  Sheet plotter;
  plotter.ChangeCaps(DeviceTechnology::Plotter, {}, DeviceCap::TrueTypeText);
  EXPECT_FALSE(plotter.DrawsDeviceText());
  EXPECT_GT(plotter.canvas.InkCount(), 500);
}

// However many glyphs a string has, it is one shape of the drawing, paid for from what its text
// earns, once.
TEST(ContextText, AStringOfCurvesIsPaidForFromOneAllowance) {
  Sheet sheet(/*curves_only=*/true);
  WorkMeter& meter = sheet.context.work_meter();
  const auto spent_on = [&](size_t length) {
    meter.SetRemaining(WorkMeter::kIncomePerShape);
    const uint64_t before = meter.spent();
    EXPECT_TRUE(sheet.context.DrawString({0, 10000}, std::string(length, 'O')));
    return meter.spent() - before;
  };
  const uint64_t thousand = spent_on(1000);
  EXPECT_GT(thousand, 0u);
  EXPECT_EQ(spent_on(3000), thousand);
  EXPECT_GT(sheet.canvas.InkCount(), 500);
}

// A glyph's points are scaled, placed and measured before its shapes are drawn, each pass as dear
// as drawing them: measuring a string as curves pays for each point twice.
TEST(ContextText, MeasuringCurvesPaysForEveryPointOfTheGlyphs) {
  Sheet sheet(/*curves_only=*/true);
  CShapeList outlines;
  ASSERT_TRUE(sheet.context.TextToOutlines(outlines, {0, 0}, "O", {}, true, 0));
  uint64_t points = 0;
  for (const CShapeRecord& outline : outlines) points += outline.points.size();
  ASSERT_GT(points, 8u);
  WorkMeter& meter = sheet.context.work_meter();
  meter = WorkMeter::ForMeasuring();
  const ScopedMeasuring measuring(sheet.context);
  sheet.context.DrawString({0, 10000}, std::string(100, 'O'));
  EXPECT_GE(meter.spent(), 100 * (WorkMeter::kStepsPerCharacter + WorkMeter::kStepsPerShape +
                                  2 * points * WorkMeter::kStepsPerPoint));
}

// GDI rasterises each glyph whole the first time that a font draws it, whatever the clip shows,
// and keeps it: each new glyph costs a step for each pixel of its square, and one that the
// allowance has paid for costs its rows and the pixels that it blends when it is drawn again.
TEST(ContextText, DeviceTextPaysForEachGlyphThatGdiRasterises) {
  constexpr uint64_t kRows = 8 + 60 + 60 * 60 / 16;  // For each character of 60 pixels.
  constexpr uint64_t kMeasured = 8 + 60;
  constexpr uint64_t kGlyph = 60 * 60;  // For each glyph rasterised.
  Sheet sheet;
  WorkMeter& meter = sheet.context.work_meter();
  const auto spent_on = [&](std::string_view text, CPoint position = {0, 10000}) {
    const uint64_t before = meter.spent();
    sheet.device->runs = 0;
    EXPECT_TRUE(sheet.context.DrawString(position, text));
    EXPECT_EQ(sheet.device->runs, 1);
    return meter.spent() - before;
  };
  EXPECT_EQ(spent_on("Wag"), 3 * (kRows + kGlyph));
  EXPECT_EQ(spent_on("gaW"), 3 * kRows);
  EXPECT_EQ(spent_on("WWWWx"), 5 * kRows + kGlyph);
  {
    // A clip that shows none of it, or a place far off the surface, spares GDI nothing.
    const ScopedClip clip(sheet.context, CRect{0, 0, 100, 100});
    EXPECT_EQ(spent_on("yz"), 2 * (kRows + kGlyph));
  }
  EXPECT_EQ(spent_on("34", {-9000000, 10000}), 2 * (kRows + kGlyph));
  EXPECT_EQ(spent_on("34"), 2 * kRows);
  // Another size of the face is another font, whose glyphs GDI rasterises afresh.
  sheet.context.SetCharFormat(Format(12000));
  EXPECT_EQ(spent_on("Wag"), 3 * (8 + 120 + 120 * 120 / 16 + 120 * 120));
  // Measuring asks GDI for no bitmaps.
  sheet.context.SetCharFormat(Format(6000));
  const ScopedMeasuring measuring(sheet.context);
  const uint64_t before = meter.spent();
  sheet.context.DrawString({0, 10000}, "KLM");
  EXPECT_EQ(meter.spent() - before, 3 * kMeasured);
}

// Device text is paid for by the character, and a line that the allowance cannot pay for is left
// out, with every line after it. A string that used up its own allowance has not failed; one that
// a shape draws, such as a run of a text block, has, so that the shape stops.
TEST(ContextText, DeviceTextStopsOnceTheAllowanceIsSpent) {
  const std::string endless(1 << 20, '.');
  const struct {
    std::string text;
    bool in_a_shape;
    int runs;
  } cases[] = {{"Ab", false, 1},
               {endless, false, 0},
               {"Ab\r\n" + endless + "\r\nAb", false, 1},
               {"Ab", true, 1},
               {"Ab\r\n" + endless + "\r\nAb", true, 1}};
  for (const auto& [text, in_a_shape, runs] : cases) {
    SCOPED_TRACE(text.size());
    Sheet sheet;
    WorkMeter& meter = sheet.context.work_meter();
    // What a stored text earns, and the two glyphs of 60 pixels that GDI rasterises and blends.
    meter.SetRemaining(WorkMeter::kIncomePerShape + 2 * (60 * 60 + 60 * 60 / 16));
    bool drawn = false;
    const std::string_view shown = text;
    const auto draw = [&] { return drawn = sheet.context.DrawString({0, 0}, shown); };
    EXPECT_TRUE(in_a_shape ? sheet.context.DrawAsOneShape(draw) : draw());
    EXPECT_EQ(drawn, !in_a_shape || text.size() <= 2);
    EXPECT_EQ(sheet.device->runs, runs);
    EXPECT_EQ(meter.ran_short(), text.size() > 2);
  }
  // Measuring pays as drawing does: with its allowance it measures the whole string, and with
  // nothing left it is short, so that what it found is not kept.
  for (const bool paid : {true, false}) {
    SCOPED_TRACE(paid);
    Sheet measured;
    measured.context.work_meter() = paid ? WorkMeter::ForMeasuring() : WorkMeter(0);
    const ScopedMeasuring measuring(measured.context);
    measured.context.DrawString({0, 0}, "Ab\r\n" + endless + "\r\nAb");
    EXPECT_EQ(measured.context.GetAccumulatedBounds().Width() > 1000000, paid);
    EXPECT_EQ(measured.context.work_meter().ran_short(), !paid);
    EXPECT_EQ(measured.context.work_meter().overspent(), 0u);
  }
}

// Writes in a font of its own, as a tile may.
struct LetteredFill : CFillAttr {
  LetteredFill() : CFillAttr(FillType::Tile, FillMode::Alternate) {}
  std::unique_ptr<CFillAttr> Clone() const override { return std::make_unique<LetteredFill>(); }
  bool Render(CRenderContext& context, const CShapeList&) const override {
    const ScopedAttributes plain(context, EngineBlackFill());
    context.SetCharFormat(Format(500, kSerif));
    return context.DrawString({0, 0}, "x");
  }
};

TEST(ContextText, TextInAFillDisturbsNeitherTheFontNorTheBounds) {
  const auto bounds_with = [](const CFillAttr& fill) {
    Sheet sheet(/*curves_only=*/true);
    sheet.context.SetFill(&fill);
    const ScopedDrawFlags collect(sheet.context, DrawFlag::CollectBounds);
    sheet.context.DrawString({10000, 10000}, "Wig");
    return sheet.context.GetAccumulatedBounds();
  };
  EXPECT_TRUE(bounds_with(EngineBlackFill()).IsValid());
  EXPECT_EQ(bounds_with(LetteredFill()), bounds_with(EngineBlackFill()));
}

// Fails on the glyphs of one line, as a fill stopped by its host would; counts what it is given.
struct LineFailingFill : CFillAttr {
  explicit LineFailingFill(int failing_line)
      : CFillAttr(FillType::Tile, FillMode::Alternate), failing_line(failing_line) {}
  std::unique_ptr<CFillAttr> Clone() const override {
    return std::make_unique<LineFailingFill>(*this);
  }
  bool Render(CRenderContext&, const CShapeList& shapes) const override {
    ++*calls;
    constexpr int kLineBelow = 80;  // Pixels: the first line lies above, the second below.
    return (shapes.Bounds().top < kLineBelow ? 1 : 2) != failing_line;
  }
  int failing_line;
  std::shared_ptr<int> calls = std::make_shared<int>(0);
};

// The string has failed when any line has, and every line is drawn all the same.
TEST(ContextText, AStringFailsWhenAnyOfItsLinesFails) {
  for (const int failing_line : {0, 1, 2}) {
    SCOPED_TRACE(failing_line);
    Sheet sheet(/*curves_only=*/true);
    const LineFailingFill fill(failing_line);
    sheet.context.SetFill(&fill);
    EXPECT_EQ(sheet.context.DrawString({0, 2000}, "O\r\nO"), failing_line == 0);
    EXPECT_EQ(*fill.calls, 2);
  }
}

TEST(ContextText, EachLineTakesItsOwnAdvances) {
  Sheet sheet;
  const std::vector<int32_t> advances{1000, 2000, 0, 0, 3000, 4000};
  sheet.context.DrawString({0, 0}, "ab\r\ncd", advances);
  EXPECT_EQ(sheet.device->last_advances, (std::vector<int32_t>{30, 40}));
}

TEST(ContextText, PrintersGetCurvesAtThePageEdgeAndForMixedColours) {
  Sheet sheet;
  sheet.ChangeCaps(DeviceTechnology::RasterPrinter, {});
  constexpr CPoint kOnEdge{36000, 10000};
  EXPECT_TRUE(sheet.DrawsDeviceText());
  EXPECT_TRUE(sheet.DrawsDeviceText({50000, 10000}));
  EXPECT_FALSE(sheet.DrawsDeviceText(kOnEdge));
  EXPECT_EQ(sheet.context.GetAccumulatedBounds(), kEmptyRect);

  sheet.context.SetFill(&EngineGreyFill());
  EXPECT_TRUE(sheet.DrawsDeviceText());
  const ScopedValue colour_rule(GetEngineSettings().print_color_text_as_curves, true);
  EXPECT_FALSE(sheet.DrawsDeviceText());
  const CSolidFill yellow(ColorRecord::Rgb(255, 255, 0));
  sheet.context.SetFill(&yellow);
  EXPECT_TRUE(sheet.DrawsDeviceText());

  CFontSpec exempt = Format(6000);
  exempt.pitch_and_family = 4;
  sheet.context.SetCharFormat(exempt);
  EXPECT_TRUE(sheet.DrawsDeviceText(kOnEdge));
}

TEST(ContextText, MeasuresLargeFormatsAtAThousandUnits) {
  const ScopedWindowFont reference(nullptr, ToCharacterLogFont(Format(1000)));
  TEXTMETRICA expected;
  ASSERT_TRUE(::GetTextMetricsA(reference.dc(), &expected));
  const CSize wide = MeasureText(reference.dc(), "Wide line");

  Sheet sheet;
  CRenderContext& context = sheet.context;
  context.SetCharFormat(Format(5000));
  DeviceTextMetrics metrics;
  ASSERT_TRUE(context.GetFontMetrics(metrics));
  EXPECT_EQ(metrics.ascent, 5 * expected.tmAscent);
  EXPECT_EQ(metrics.average_width, 5 * expected.tmAveCharWidth);
  EXPECT_NEAR(context.GetStringExtent("Wide line").cx, 5 * wide.cx, wide.cx / 2);  // In pixels.

  const ScopedDeviceSpace exact(context);
  EXPECT_EQ(context.GetStringExtent("i\r\nWide line\r\ni"), (CSize{5 * wide.cx, 5 * wide.cy}));
  context.SetCharFormat(Format(0));
  EXPECT_EQ(context.GetStringExtent("A"), CSize{});
  EXPECT_FALSE(sheet.DrawsDeviceText());
  context.SetCharFormat(Format(50));
  EXPECT_TRUE(sheet.DrawsDeviceText());
}

TEST(ContextText, MissingFacesAreReplacedAndNewCharsetsRealised) {
  Sheet sheet;
  const auto realized = [&](const CFontSpec& format) {
    sheet.context.SetCharFormat(format);
    EXPECT_EQ(sheet.context.RealizeFont(false, 0), FontRealization::DeviceText);
    return sheet.context.base_format();
  };
  EXPECT_EQ(realized(Format(6000)).charset, ANSI_CHARSET);
  EXPECT_EQ(realized(Format(6000, kSans, GREEK_CHARSET)).charset, GREEK_CHARSET);
  EXPECT_EQ(realized(Format(6000, "Missing")).Face(), "Arial");
  SetDefaultFace(kSerif);
  EXPECT_EQ(realized(Format(6000, "Gone")).Face(), kSerif);
  SetDefaultFace({});
  {
    const ScopedValue unfiltered(GetEngineSettings().dont_filter_device_fonts, true);
    EXPECT_EQ(realized(Format(6000, "Missing")).Face(), "Missing");
  }
  const ScopedDoubleByteSystem japanese;
  const CFontSpec vertical = realized(Format(6000, "@Missing", SHIFTJIS_CHARSET));
  EXPECT_EQ(vertical.charset, SHIFTJIS_CHARSET);
  EXPECT_TRUE(IsVerticalFace(vertical.Face()));
  EXPECT_NE(vertical.Face(), "@Missing");
}

TEST(ContextText, ADevicesOwnFontIsUsedOnlyUpright) {
  Sheet sheet;
  sheet.ChangeCaps(DeviceTechnology::RasterPrinter, DeviceCap::DeviceFonts);
  const ScopedValue no_screen_fonts(EngineFontList(), {});
  const auto face_for = [&](std::string_view face, int32_t angle) {
    sheet.context.SetCharFormat(Format(2000, face));
    sheet.context.RealizeFont(false, angle);
    return std::string(sheet.context.base_format().Face());
  };
  EXPECT_EQ(face_for(kSerif, 0), kSerif);
  EXPECT_EQ(face_for(kSerif, 10), "Arial");
  EXPECT_EQ(face_for("Missing", 0), "Arial");
}

TEST(ContextText, OutlinesAreInPageCoordinatesAndMarkEachGlyph) {
  Sheet sheet;
  const ScopedTransform moved(sheet.context, CAffineMatrix(1, 0, 0, 1, 70000, 0));
  const auto outlines = [&](CFontSpec format, std::string_view text) {
    const std::vector<int32_t> advances(text.size(), 10000);
    CShapeList shapes;
    sheet.context.SetCharFormat(format);
    EXPECT_TRUE(sheet.context.TextToOutlines(shapes, {}, text, advances, true, 0));
    return shapes;
  };
  const CShapeList shapes = outlines(Format(1000), "B o");
  std::vector<uint32_t> marks;
  for (const CShapeRecord& record : shapes) marks.push_back(record.user_word);
  EXPECT_EQ(marks, (std::vector<uint32_t>{1, 0, 0, 1, 0}));
  EXPECT_NEAR(shapes.Bounds().left, 70000, 150);
  EXPECT_NEAR(shapes.Bounds().right, 90500, 150);
  EXPECT_EQ(outlines(Format(3000), "L").Bounds().Height(),
            3 * outlines(Format(1000), "L").Bounds().Height());

  CFontSpec upward = Format(1000);
  upward.escapement = kQuarterTurn;
  EXPECT_NEAR(outlines(upward, "LL").Bounds().top, -10500, 150);

  // The pair is one character, whatever its glyph, and takes both advances.
  const ScopedDoubleByteSystem japanese;
  const CShapeList mixed = outlines(Format(1000, kSans, SHIFTJIS_CHARSET), "\x82WL");
  EXPECT_NEAR(mixed.Bounds().right, 90500, 150);
  for (const CShapeRecord& record : mixed) EXPECT_FALSE(record.points[0].x / 10000 == 8);
}

TEST(ContextText, AMetafileGetsTheScreensMeasures) {
  Sheet direct;
  CMetafileRenderContext recorder;
  ::SetWindowExtEx(recorder.dc(), 400, 400, nullptr);
  recorder.SetDeviceMatrix(direct.context.device_matrix());
  recorder.SetFill(&EngineBlackFill());
  recorder.SetCharFormat(Format(6000));
  for (CRenderContext* context : {&direct.context, static_cast<CRenderContext*>(&recorder)}) {
    context->DrawString({2000, 2000}, "Two\r\nlines");
  }
  const UniqueMetafile metafile = recorder.Detach();
  Canvas played(400, 400);
  CGdiDevice(played.dc()).PlayMetafile(metafile.get(), {0, 0, 400, 400}, std::nullopt);
  EXPECT_GT(played.InkCount(), 1000);
  EXPECT_EQ(played.Differences(direct.canvas), 0);
}

}  // namespace
}  // namespace tvn::test

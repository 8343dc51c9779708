// Small files that repeat, share or generate one heavy piece of work draw within a bound that their
// stored bytes set: on a window, on a large screen and in a small repainted patch alike, however
// many shapes refer to that piece.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "base/scope_guard.h"
#include "base/thread_time.h"
#include "geometry/wide_line_stroker.h"
#include "input_files.h"
#include "interface/library.h"
#include "render/call_work.h"
#include "render/engine_settings.h"
#include "render/render_context.h"
#include "support/counted_work.h"
#include "support/host_view.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/scene.h"

namespace tvn::test {
namespace {

using namespace scene;

constexpr CRect kArea{0, 0, Mm(160), Mm(120)};  // Fitted into 800 by 600, 5 pixels a millimetre.
constexpr CPoint kMiddle{kArea.right / 2, kArea.bottom / 2};

// Some hundredth of a host's allowance, so that the table stays quick in the slower builds: what a
// file earns again for what it shares or generates shows against it as well.
constexpr uint64_t kTestAllowance = uint64_t{1} << 24;

// A sawtooth of 3,000 teeth across the area, each tooth as tall as the area: 6,002 points, the
// last of which closes it.
PolyGeometry Sawtooth() {
  constexpr int kTeeth = 3000;
  std::vector<CPoint> points{{0, kArea.bottom}};
  for (int tooth = 0; tooth < kTeeth; ++tooth) {
    const int32_t left = static_cast<int32_t>(int64_t{kArea.right} * tooth / kTeeth);
    const int32_t right = static_cast<int32_t>(int64_t{kArea.right} * (tooth + 1) / kTeeth);
    points.push_back({left, kArea.top});
    points.push_back({right, kArea.bottom - Mm(1)});
  }
  return ClosedPath(std::move(points));
}

// A star of 65,535 tips that fills the height of the area.
RegularGeometry ManyTippedStar() {
  constexpr int kTips = 65'535;
  constexpr int kInnerPercent = 50;
  return {kMiddle, kMiddle - CPoint{0, kArea.bottom / 2}, kTips, kInnerPercent};
}

// `copies` shapes on one body, stored once; the first shape stores it.
Symbols Sharing(const Geometry& body, int copies, const std::function<Symbol(Symbol)>& style) {
  constexpr int kShareKey = 1;
  Symbols shapes;
  for (int copy = 0; copy < copies; ++copy) shapes.push_back(style(Shape(body, kShareKey)));
  return shapes;
}

// `texts` texts of ten characters each, every one in a face a little taller than the last, so
// that each has glyphs of its own, in a group clipped to a small box in the middle of the area,
// which a box round the area frames.
Symbol TextsOfLargeGlyphs(int texts, double millimetres) {
  Symbols labels;
  for (int text = 0; text < texts; ++text) {
    const Font font{.height = Mm(millimetres + text)};
    labels.push_back(
        Label("ABCDEFGHIJ", kMiddle - CPoint{Mm(millimetres) / 10, Mm(millimetres) / 2}, font));
  }
  return Group(std::move(labels))
      .Clipped({kMiddle.x, kMiddle.y, kMiddle.x + Mm(4), kMiddle.y + Mm(4)});
}

Symbol FilledRed(Symbol shape) { return shape.Filled(kRed).Stroked(NoPen{}); }
Symbol FilledAndOutlined(Symbol shape) { return shape.Filled(kRed).Stroked(kBlack); }
Symbol OutlinedOnly(Symbol shape) { return shape.Filled(NoFill{}).Stroked(kBlack); }
Symbol UnderAWidePen(Symbol shape) { return shape.Filled(NoFill{}).Stroked(Wide(kBlack, Mm(1))); }
Symbol UnderADashedWidePen(Symbol shape) {
  return shape.Filled(NoFill{}).Stroked(WidePen{.nib = {Mm(1), Mm(1)}, .dash = 3});
}

// Found by fuzzing: a group whose bounds reach 2^31 units, as the symbol records of one layer.
constexpr uint8_t kGroupOfHugeBounds[] = {
    0x50, 0x00, 0x00, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x56, 0x00, 0x00, 0x80, 0x52, 0x00, 0x00, 0x80,
    0x44, 0x00, 0x00, 0x80, 0x45, 0x00, 0x00, 0x80, 0xdb, 0x00, 0x00, 0x00, 0x33, 0x00, 0x00, 0x00,
    0x3f, 0x1c, 0x2d, 0x52, 0x42, 0xf6, 0x11, 0xfe, 0x3f, 0xf5, 0x0b, 0x8a, 0x74, 0xa8, 0xe3, 0xe5,
    0xbf, 0xf8, 0x88, 0x67, 0x57, 0xbe, 0x6a, 0x00, 0x00, 0x10, 0x01, 0xbd, 0xb1, 0x78, 0x8d, 0x95,
    0xd6, 0x26, 0xe8, 0x0b, 0x2e, 0x11, 0xbe, 0x04, 0xc0, 0xf4, 0x67, 0xe2, 0x6d, 0xb3, 0xf7, 0x0c,
    0x40, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x53, 0x00, 0x00, 0x80, 0xc0, 0x00, 0x00,
    0x80, 0xc0, 0x00, 0x00, 0x00, 0x1c, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x23, 0x07, 0x00, 0x00, 0xe8, 0x03, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x40, 0xc1, 0x00, 0x00, 0x80, 0x46, 0x00, 0x00, 0x80, 0x50, 0x00, 0x00,
    0xc0, 0x00, 0x00, 0x00, 0x00, 0x5c, 0x00, 0x00, 0x80, 0x52, 0x00, 0x00, 0x80, 0x44, 0x00, 0x00,
    0x80, 0x45, 0x00, 0x00, 0x80, 0xdb, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x53, 0x00, 0x00, 0x80, 0xc0, 0x00, 0x00, 0x80, 0xc0, 0x00, 0x00, 0x00, 0x0b, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc8, 0x46, 0x28, 0x00, 0x00, 0xc2, 0x00, 0x00, 0x00, 0x0b,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0xd2, 0x82, 0xc4, 0x00,
    0x00, 0x00, 0x33, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x9c, 0x75, 0x00, 0x88, 0x3c, 0xe4, 0x37,
    0x7e, 0xd9, 0xbf, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xe3, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x40, 0x9f, 0x40, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x78, 0xaa, 0x02, 0x00,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc1, 0x00, 0x00, 0x80, 0x70, 0x00, 0x00,
    0xc0, 0x00, 0x00, 0x00, 0x00, 0x76, 0x00, 0x00, 0x80, 0x72, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xff, 0xff, 0x02, 0xe4, 0xe0, 0x2e, 0x00, 0x00, 0xb0, 0x36, 0x00, 0x00, 0xe0,
    0x2e, 0x00, 0x00, 0x88, 0x13, 0x00, 0x00, 0x77, 0x00, 0x00, 0x80, 0x71, 0x00, 0x00, 0xc0, 0x5d,
    0x00, 0x00, 0x80, 0x51, 0x00, 0x00, 0xc0, 0x47, 0x00, 0x00, 0x80, 0x57, 0x00, 0x00, 0x80, 0x51,
    0x00, 0x00, 0xc0,
};

Bytes GroupsOfHugeBounds(int copies) {
  Bytes records;
  for (int copy = 0; copy < copies; ++copy) records.Add(kGroupOfHugeBounds);
  return RiffInputFile(records);
}

struct DamagedFile {
  std::string name;
  Bytes bytes;
  bool hit_test = false;  // Whether a hit test at the middle of the view is heavy work as well.
};

std::vector<DamagedFile> DamagedFiles() {
  std::vector<DamagedFile> files{
      {"a sawtooth of 3,000 teeth", RiffFile(OnePage(Sharing(Sawtooth(), 1, FilledRed)))},
      {"a star of 65,535 tips", RiffFile(OnePage(Sharing(ManyTippedStar(), 1, FilledAndOutlined)))},
  };
  for (const int copies : {4, 40}) {
    const std::string shapes = " x" + std::to_string(copies);
    files.push_back(
        {"that sawtooth" + shapes, RiffFile(OnePage(Sharing(Sawtooth(), copies, FilledRed)))});
    files.push_back({"that star" + shapes,
                     RiffFile(OnePage(Sharing(ManyTippedStar(), copies, FilledAndOutlined)))});
    files.push_back({"that star outlined, compound form" + shapes,
                     DrawingFile(OnePage(Sharing(ManyTippedStar(), copies, OutlinedOnly)),
                                 FileForm::Compound)});
    files.push_back({"a group of huge bounds" + shapes, GroupsOfHugeBounds(copies), true});
    files.push_back({"that star under a wide pen" + shapes,
                     RiffFile(OnePage(Sharing(ManyTippedStar(), copies, UnderAWidePen)))});
    files.push_back({"that star under a dashed wide pen" + shapes,
                     RiffFile(OnePage(Sharing(ManyTippedStar(), copies, UnderADashedWidePen)))});
  }
  return files;
}

// Work that what remains cannot pay for is refused whole and left undone: a call that was cut short
// never paid out what remained for work that then went ahead, and a drawing's own meter counted the
// refusal. (A hit test's refusals are those of its part.)
void ExpectRefusedWhole(const CallWork& work, bool own_meter) {
  if (!work.ran_short) return;
  if (own_meter) {
    EXPECT_GT(work.refusals, 0u);
  }
  EXPECT_LT(work.spent + work.overspent, work.capacity + work.earned);
}

TEST(DamagedDrawing, DrawsWithinWhatItsStoredBytesEarnOnEverySurfaceAndInAPatch) {
  constexpr RECT kSmallPatch{350, 250, 450, 350};
  ASSERT_TRUE(CDrawingLibApp::Start());  // Which reads the settings.
  const ScopedValue allowance(GetEngineSettings().work_allowance, kTestAllowance);
  for (const DamagedFile& damaged : DamagedFiles()) {
    SCOPED_TRACE(damaged.name);
    std::printf("%s, %zu bytes\n", damaged.name.c_str(), damaged.bytes.size());
    const TempFile file(damaged.bytes);
    TvnDrawing* const drawing = LoadDrawing(file.path());
    ASSERT_TRUE(drawing);
    const Canvas window(800, 600);
    const Canvas screen(1920, 1080);
    const size_t bytes = damaged.bytes.size();
    const auto expect_bounded = [&](const std::function<void()>& call, bool own_meter = true) {
      const CallWork work = WorkOf(call);
      ExpectWithinTheBound(work, kTestAllowance, bytes);
      ExpectRefusedWhole(work, own_meter);
    };
    expect_bounded([&] { DrawView(drawing, window); });
    expect_bounded([&] { DrawView(drawing, screen); });
    expect_bounded([&] { DrawView(drawing, window, {}, kSmallPatch); });
    if (damaged.hit_test) {
      const POINT middle{400, 300};
      DWORD layers = TVN_HIT_ALL_LAYERS;
      expect_bounded([&] { SymbolFromPoint(drawing, &middle, &layers, nullptr); }, false);
    }
    FreeDrawing(drawing);
  }
}

// A packed image of `side` by `side` indices in vertical stripes, which the reader keeps packed:
// a few bytes a row, and the whole image unpacked for each stretch of it.
Image PackedStripes(int side) {
  constexpr int kStripe = 200;
  Image image{side, side, {}, {}, Image::Form::Dib, /*run_length=*/true};
  for (int index = 0; index < 256; ++index) image.palette.push_back(RGB(index, 255 - index, 128));
  image.pixels.resize(static_cast<size_t>(side) * side);
  for (size_t pixel = 0; pixel < image.pixels.size(); ++pixel) {
    image.pixels[pixel] = static_cast<uint32_t>(pixel % side / kStripe * 37 % 256);
  }
  return image;
}

// The area filled `copies` times over with that image in cells of some 25 pixels, so that each
// cell reads all of it.
Bytes PackedImageInSmallCells(int side, int scale_percent, int copies) {
  Symbols boxes;
  for (int copy = 0; copy < copies; ++copy) {
    boxes.push_back(
        Box(kArea).Filled(ImageFill{PackedStripes(side), scale_percent}).Stroked(NoPen{}));
  }
  return RiffFile(OnePage(boxes));
}

// What a recording of the current page took and holds, and whether it plays.
struct Recording {
  CallWork work;
  UINT size = 0;
  bool plays = false;
  int ink = 0;  // What it paints on a window.
};

Recording RecordPage(TvnDrawing* drawing) {
  Recording recording;
  HGLOBAL picture = nullptr;
  recording.work = WorkOf([&] { picture = DrawPageAsMetafile(drawing, nullptr); });
  if (!picture) return recording;
  if (const auto* held = static_cast<const METAFILEPICT*>(::GlobalLock(picture));
      held && held->hMF) {
    recording.size = ::GetMetaFileBitsEx(held->hMF, 0, nullptr);
    const Canvas played(800, 600);
    recording.plays = ::PlayMetaFile(played.dc(), held->hMF);
    recording.ink = played.InkCount();
    ::DeleteMetaFile(held->hMF);
    ::GlobalUnlock(picture);
  }
  ::GlobalFree(picture);
  return recording;
}

// What a cell of an image fill costs is the source that GDI reads for it, not the few pixels that
// it paints; a recording holds a copy of what each cell is given. So such a fill stops within its
// allowance on every surface, in a patch, and when recorded.
TEST(DamagedDrawing, OfALargeImageInSmallCellsStopsWithinItsAllowanceDrawnOrRecorded) {
  constexpr int kSide = 1000;
  constexpr int kScalePercent = 2;
  constexpr int kCopies = 6;
  constexpr RECT kSmallPatch{350, 250, 450, 350};
  ASSERT_TRUE(CDrawingLibApp::Start());
  const ScopedValue allowance(GetEngineSettings().work_allowance, kTestAllowance);
  const Bytes bytes = PackedImageInSmallCells(kSide, kScalePercent, kCopies);
  const TempFile file(bytes);
  TvnDrawing* const drawing = LoadDrawing(file.path());
  ASSERT_TRUE(drawing);
  const Canvas window(800, 600);
  const Canvas screen(1920, 1080);
  for (const auto& [name, draw] : std::vector<std::pair<std::string, std::function<void()>>>{
           {"window", [&] { DrawView(drawing, window); }},
           {"screen", [&] { DrawView(drawing, screen); }},
           {"patch", [&] { DrawView(drawing, window, {}, kSmallPatch); }},
       }) {
    SCOPED_TRACE(name);
    const uint64_t start = ThreadRunTime();
    const CallWork work = WorkOf(draw);
    ExpectWithinTheBound(work, kTestAllowance, bytes.size());
    // Each cell reads the whole image: the allowance goes on a few dozen of them, larger ones
    // where it cannot pay for all, which still cover the area.
    EXPECT_GE(work.spent, kTestAllowance / 4);
    std::printf("  %.2f s of the thread for %.2f s counted\n",
                static_cast<double>(ThreadRunTime() - start) / kTicksPerSecond,
                static_cast<double>(work.spent) / 1e8);
  }
  EXPECT_GT(window.InkCount(), window.width() * window.height() * 9 / 10);
  EXPECT_GT(screen.Count(kWhite), 0);  // Beside the fitted area.
  EXPECT_GT(screen.InkCount(), screen.height() * screen.height() * 9 / 10);
  const Recording recording = RecordPage(drawing);
  const CallWork& recorded = recording.work;
  ExpectWithinTheBound(recorded, kTestAllowance, bytes.size());
  const UINT size = recording.size;
  std::printf("  recorded %u bytes\n", size);
  // A copy of the image for each cell, paid for by its bytes, until the recording holds as much
  // as its allowance lets it, which the cells of one fill do not reach, but those of all of them
  // do: then it stops, whole and playable.
  constexpr uint64_t kCellBytes = 16'000;
  EXPECT_GE(recorded.spent, size / 4);
  EXPECT_GT(size, kTestAllowance / 8 - kCellBytes);
  EXPECT_LT(size, kTestAllowance / 8 + kCellBytes);
  EXPECT_TRUE(recorded.ran_short);
  EXPECT_TRUE(recording.plays);
  FreeDrawing(drawing);
}

// GDI rasterises each glyph of device text whole and keeps it, however little of it the clip
// shows: 100 texts of glyphs 1,000 pixels tall ask it for some half a second of work, and
// gigabytes at 4,000 pixels, which the allowance cannot pay for. On every surface and in a patch
// the drawing stops short, within its bound.
TEST(DamagedDrawing, OfTextsOfLargeGlyphsStopsShortOfWhatGdiCannotDrawInTime) {
  ASSERT_TRUE(CDrawingLibApp::Start());
  const ScopedValue allowance(GetEngineSettings().work_allowance, kTestAllowance);
  const Bytes bytes = RiffFile(OnePage({Box(kArea).Stroked(kBlack), TextsOfLargeGlyphs(100, 200)}));
  const TempFile file(bytes);
  TvnDrawing* const drawing = LoadDrawing(file.path());
  ASSERT_TRUE(drawing);
  const Canvas window(800, 600);
  const Canvas screen(1920, 1080);
  for (const CallWork& work : {WorkOf([&] { DrawView(drawing, window); }),
                               WorkOf([&] { DrawView(drawing, screen); }), WorkOf([&] {
                                 DrawView(drawing, window, {}, RECT{350, 250, 450, 350});
                               })}) {
    ExpectWithinTheBound(work, kTestAllowance, bytes.size());
    EXPECT_TRUE(work.ran_short);
  }
  FreeDrawing(drawing);
}

// Each copy of a shared star is stroked anew, so each pays for the stroker's own work, even in a
// patch within the star's hollow middle that none of its outline reaches: one copy spends some
// of a host's allowance on it, and many run short of the tests' smaller one.
TEST(DamagedDrawing, PaysForStrokingEachCopyOfASharedBodyWithAWidePen) {
  constexpr RECT kHollowMiddle{350, 250, 450, 350};
  constexpr uint64_t kCorners = 2 * 65'535;
  ASSERT_TRUE(CDrawingLibApp::Start());
  for (const auto style : {UnderAWidePen, UnderADashedWidePen}) {
    for (const int copies : {1, 40}) {
      SCOPED_TRACE(copies);
      const bool one = copies == 1;
      const uint64_t capacity = one ? DrawingAllowance(800 * 600).capacity() : kTestAllowance;
      const ScopedValue allowance(GetEngineSettings().work_allowance, one ? 0 : kTestAllowance);
      const Bytes bytes = RiffFile(OnePage(Sharing(ManyTippedStar(), copies, style)));
      const TempFile file(bytes);
      TvnDrawing* const drawing = LoadDrawing(file.path());
      ASSERT_TRUE(drawing);
      const Canvas window(800, 600);
      const CallWork work = WorkOf([&] { DrawView(drawing, window, {}, kHollowMiddle); });
      ExpectWithinTheBound(work, capacity, bytes.size());
      EXPECT_EQ(window.InkCount(), 0);
      EXPECT_EQ(work.ran_short, !one);
      if (one) {
        EXPECT_GT(work.spent, kCorners * CWideLineStroker::kStepsPerCorner);
      }
      FreeDrawing(drawing);
    }
  }
}

// Whatever a drawing adds to a recording, points or images, its host holds in memory:
// the recording stops when it has as many bytes as its allowance lets it hold, whole and
// playable, however little the drawing of those bytes costs.
TEST(DamagedDrawing, IsRecordedWithinTheBytesThatItsAllowanceLetsARecordingHold) {
  ASSERT_TRUE(CDrawingLibApp::Start());
  const ScopedValue allowance(GetEngineSettings().work_allowance, kTestAllowance);
  constexpr uint64_t kMostBytes = kTestAllowance / 8;
  const std::vector<std::pair<std::string, Bytes>> files{
      {"a sawtooth of 6,002 points x1,000",
       RiffFile(OnePage(Sharing(Sawtooth(), 1000, FilledAndOutlined)))},
      {"that sawtooth outlined x1,000", RiffFile(OnePage(Sharing(Sawtooth(), 1000, OutlinedOnly)))},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const TempFile file(bytes);
    TvnDrawing* const drawing = LoadDrawing(file.path());
    ASSERT_TRUE(drawing);
    const Recording recording = RecordPage(drawing);
    ExpectWithinTheBound(recording.work, kTestAllowance, bytes.size());
    std::printf("  %zu bytes recorded as %u, %llu steps\n", bytes.size(), recording.size,
                static_cast<unsigned long long>(recording.work.spent));
    // Stopped within a record of the bound.
    constexpr uint64_t kLargestRecord = 32'000 * 4 + 64;
    EXPECT_TRUE(recording.work.ran_short);
    EXPECT_GT(recording.size, kMostBytes - kLargestRecord);
    EXPECT_LE(recording.size, kMostBytes + 1024);
    EXPECT_TRUE(recording.plays);
    EXPECT_GT(recording.ink, 0);
    FreeDrawing(drawing);
  }
}

// Found by fuzzing: the leaders of a tab ask for millions of characters, each an outline under a
// bicubic warp, and the bounds of the text are measured before it is drawn. Each call stays
// within its allowance, and a sound warped text measures alike before the damaged file and after
// it.
TEST(DamagedDrawing, OfWarpedTextIsMeasuredAndDrawnWithinItsAllowanceWholeAndInAPatch) {
  const Bytes stream = LoadFile("kept/stream/tab-leaders-as-outlines-under-a-bicubic-warp");
  ASSERT_FALSE(stream.empty());
  const TempFile file(StorageFile(stream));
  const auto measured_and_drawn = [&](const std::optional<RECT>& patch) {
    TvnDrawing* drawing = LoadDrawing(file.path());
    ASSERT_TRUE(drawing);
    const Canvas canvas(800, 600);
    ExpectWithinTheBound(WorkOf([&] { DrawView(drawing, canvas, {}, patch); }),
                         DrawingAllowance(800 * 600).capacity(), stream.size());
    struct Measure {
      TvnDrawing* drawing;
      size_t stored_bytes;
      static int CALLBACK Rect(TvnSymbol* symbol, void* context) {
        const Measure& measure = *static_cast<const Measure*>(context);
        RECT box;
        const CallWork work = WorkOf([&] { GetSymbolRect(measure.drawing, symbol, &box); });
        // A measurement that costs nothing is not counted.
        if (work.capacity) {
          ExpectWithinTheBound(work, DrawingAllowance().capacity(), measure.stored_bytes);
        }
        return false;
      }
    };
    Measure measure{drawing, stream.size()};
    EnumSymbols(drawing, Measure::Rect, &measure, TVN_WALK_ALL_PAGES | TVN_WALK_HIDDEN_SYMBOLS);
    FreeDrawing(drawing);
  };
  const TempFile label(RiffFile(OnePage({Label("Warped words", {0, 0}, Font{.height = Mm(8)})
                                             .Warped(Wave({0, 0, Mm(60), Mm(10)}, Mm(4)))})));
  const auto label_rect = [&] {
    TvnDrawing* drawing = LoadDrawing(label.path());
    RECT box{};
    struct First {
      static int CALLBACK Take(TvnSymbol*, void*) { return true; }
    };
    EXPECT_TRUE(GetSymbolRect(
        drawing, EnumSymbols(drawing, First::Take, nullptr, TVN_WALK_CURRENT_PAGE), &box));
    FreeDrawing(drawing);
    return CRect{box.left, box.top, box.right, box.bottom};
  };
  const CRect before = label_rect();
  measured_and_drawn(std::nullopt);
  measured_and_drawn(RECT{350, 250, 450, 350});
  EXPECT_EQ(label_rect(), before);
}

}  // namespace
}  // namespace tvn::test

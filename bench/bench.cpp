// bench [--quick]: times the library's loading and drawing through its exports, against bare GDI
// drawing the same polygons in the same run, and prints each figure with the most it may be.
#include <tvnkelp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "geometry/work_meter.h"
#include "model/bodies/poly_geometry.h"
#include "model/paint/tile_fill.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "render/engine.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/encoder.h"

namespace tvn::test::scene {
namespace {

constexpr int kSide = 1024;              // The bitmap's pixels across and down.
constexpr int32_t kPageSide = Mm(1000);  // The octagons lie in this square.
constexpr int kOctagons = 50'000;

// Deterministic numbers, so that every run draws the same picture.
class Numbers {
 public:
  explicit Numbers(uint32_t seed) : state_(seed) {}
  uint32_t Next() { return state_ = state_ * 1664525u + 1013904223u; }
  int Between(int low, int high) { return low + static_cast<int>(Next() >> 8) % (high - low + 1); }

 private:
  uint32_t state_;
};

struct Octagon {
  std::vector<CPoint> corners;
  COLORREF fill;
  COLORREF pen;
};

std::vector<Octagon> Octagons(int count) {
  Numbers numbers(7);
  std::vector<Octagon> all;
  all.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int32_t across = numbers.Between(Mm(3), Mm(8));
    const CPoint center{numbers.Between(across, kPageSide - across),
                        numbers.Between(across, kPageSide - across)};
    Octagon octagon{{}, numbers.Next() & 0xffffff, numbers.Next() & 0xffffff};
    for (int corner = 0; corner < 8; ++corner) {
      const double angle = (corner + 0.5) * std::numbers::pi / 4;
      octagon.corners.push_back({center.x + static_cast<int32_t>(across / 2 * std::cos(angle)),
                                 center.y + static_cast<int32_t>(across / 2 * std::sin(angle))});
    }
    all.push_back(std::move(octagon));
  }
  return all;
}

Drawing OctagonDrawing(const std::vector<Octagon>& octagons) {
  Symbols symbols;
  symbols.reserve(octagons.size());
  for (const Octagon& octagon : octagons)
    symbols.push_back(Shape(ClosedPath(octagon.corners)).Filled(octagon.fill).Stroked(octagon.pen));
  Drawing drawing = OnePage(std::move(symbols));
  drawing.pages[0].paper = {kPageSide, kPageSide};
  return drawing;
}

// A 32-bit bitmap selected into a memory device context, white to begin with.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ =
        CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    Clear();
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }

  void Clear() { PatBlt(dc_, 0, 0, width_, height_, WHITENESS); }
  HDC dc() const { return dc_; }
  RECT all() const { return {0, 0, width_, height_}; }
  std::vector<uint32_t> Pixels() const {
    GdiFlush();
    return {bits_, bits_ + static_cast<size_t>(width_) * height_};
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The least of several runs, which is the one least disturbed by the rest of the machine.
double Best(int runs, const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) best = std::min(best, Seconds(work));
  return best;
}

// Bytes in use on all of the process's heaps.
size_t HeapBytes() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  size_t total = 0;
  for (HANDLE heap : heaps) {
    PROCESS_HEAP_ENTRY entry{};
    HeapLock(heap);
    while (HeapWalk(heap, &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return total;
}

// Draws the octagons as a host would without the library: a brush, a pen and a polygon each.
void DrawBare(HDC dc, const std::vector<Octagon>& octagons) {
  const double scale = static_cast<double>(kSide) / kPageSide;
  std::vector<POINT> points(8);
  for (const Octagon& octagon : octagons) {
    for (int i = 0; i < 8; ++i)
      points[i] = {static_cast<LONG>(octagon.corners[i].x * scale),
                   static_cast<LONG>(octagon.corners[i].y * scale)};
    const HBRUSH brush = CreateSolidBrush(octagon.fill);
    const HPEN pen = CreatePen(PS_SOLID, 0, octagon.pen);
    const HGDIOBJ old_brush = SelectObject(dc, brush);
    const HGDIOBJ old_pen = SelectObject(dc, pen);
    Polygon(dc, points.data(), 8);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
}

class Drawn {
 public:
  explicit Drawn(const char* path) : drawing_(LoadDrawing(path)) {}
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;
  ~Drawn() { FreeDrawing(drawing_); }
  TvnDrawing* get() const { return drawing_; }
  explicit operator bool() const { return drawing_ != nullptr; }

 private:
  TvnDrawing* drawing_;
};

bool Draw(TvnDrawing* drawing, const Canvas& canvas, const RECT& destination) {
  const RECT clip = canvas.all();
  return DrawPage(drawing, canvas.dc(), &destination, &clip, 0, TVN_DRAW_ATTRIBUTES,
                  TVN_MAP_FIT_CENTER, 100);
}
bool Draw(TvnDrawing* drawing, const Canvas& canvas) { return Draw(drawing, canvas, canvas.all()); }

// Loading and a first drawing; freeing is not counted.
double LoadAndDrawSeconds(const char* path, const Canvas& canvas, int runs) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    std::optional<Drawn> drawn;
    best = std::min(best, Seconds([&] {
                      drawn.emplace(path);
                      Draw(drawn->get(), canvas);
                      GdiFlush();
                    }));
  }
  return best;
}

// The destination that shows 1/zoom of the contents' width around their centre.
RECT Zoomed(const Canvas& canvas, int zoom) {
  const RECT all = canvas.all();
  const LONG half_width = all.right * zoom / 2, half_height = all.bottom * zoom / 2;
  return {all.right / 2 - half_width, all.bottom / 2 - half_height, all.right / 2 + half_width,
          all.bottom / 2 + half_height};
}

struct Row {
  std::string work;
  double measured;
  double limit;
  std::string unit;
  // A row whose work came out wrong fails the bench, however fast it was.
  std::string fault = {};
};

// Prints the table; false when a row's work came out wrong.
bool Print(const std::vector<Row>& rows) {
  std::printf("\n| work | measured | at most |\n|---|---|---|\n");
  bool sound = true;
  for (const Row& row : rows) {
    std::printf("| %s | %.2f%s | %.2f%s |%s%s\n", row.work.c_str(), row.measured, row.unit.c_str(),
                row.limit, row.unit.c_str(), row.measured <= row.limit ? "" : " missed",
                row.fault.c_str());
    sound = sound && row.fault.empty();
  }
  if (!sound) std::printf("\nFAILED: a row's work came out wrong.\n");
  return sound;
}

// One whole-page drawing of a single symbol, fitted or zoomed.
struct ZoomCase {
  std::string name;
  Symbol symbol;
};

std::vector<ZoomCase> ZoomCases() {
  const CRect box{0, 0, Mm(100), Mm(100)};
  const Symbol star = Group({Star({}, Mm(2), 5, 45).Filled(RGB(233, 196, 106))});
  return {
      {"gradient", Box(box).Filled(GradientFill{
                       RGB(38, 70, 83), RGB(244, 162, 97), GradientFill::kRadial, 0, {40, 40}})},
      {"hatch", Box(box).Filled(HatchFill{{{450, Mm(2.4), Mm(0.6)}, {1350, Mm(2.4), Mm(0.6)}},
                                          RGB(42, 157, 143)})},
      {"tile", Box(box).Filled(
                   TileFill{.tile = star, .background = RGB(38, 70, 83), .gap_percent = {40, 20}})},
      {"dashed line", Line({0, 0}, {Mm(100), Mm(100)})
                          .Stroked(WidePen{.fill = SolidFill{RGB(231, 111, 81)},
                                           .nib = {Mm(0.7), Mm(0.7)},
                                           .cap = WidePen::kFlat,
                                           .dash = 3})},
  };
}

Paragraphs Prose(int paragraphs) {
  Paragraphs all;
  for (int i = 0; i < paragraphs; ++i) {
    all.push_back({.runs = {{.text = "Lines are broken and justified, word by word, in a frame "
                                     "that is tall enough to hold every one of them; the "
                                     "composer measures each character in its font.",
                             .font = {Mm(3), "Arial"}}},
                   .align = Align::Justify});
  }
  return all;
}

double TextSeconds(int paragraphs, int runs) {
  const CRect box{0, 0, Mm(150), Mm(8) * paragraphs};
  const TempFile file(RiffFile(OnePage({RichText(Prose(paragraphs), InShape(RectGeometry{box}))})));
  Canvas canvas(256, 256);
  return LoadAndDrawSeconds(file.path(), canvas, runs);
}

// Ten rectangles over a view of 800 by 600, each tiled with fifty squares in cells of 8 pixels.
// The exports cannot draw without the allowance of work, so this draws through the engine itself,
// as the library does, with its allowance and without.
double TiledPageSeconds(bool metered, int runs) {
  const EngineUseCounter engine;
  constexpr int kShapes = 10;
  constexpr int kSquares = 50;
  CSymbolList squares;
  for (int i = 0; i < kSquares; ++i) {
    const auto square = MakeRef<CShapeSymbol>(MakeRef<CPolyGeometry>(
        kPlainPoint, std::vector<CPoint>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true));
    square->SetPen(&EngineInvisiblePen());
    const CSolidFill red(EngineColorRed);
    square->SetFill(&red);
    squares.AddTail(square);
  }
  CTileFill fill;
  fill.SetTileSymbol(MakeRef<CGroupSymbol>(squares).GetPtr());
  fill.SetRecolorMode({});
  fill.SetOpaqueBackground(false);
  Canvas canvas(800, 600);
  return Best(runs, [&] {
    canvas.Clear();
    const auto context = CRenderContext::CreateForDC(canvas.dc());
    if (!metered) context->work_meter() = WorkMeter();
    for (int16_t shape = 0; shape < kShapes; ++shape) {
      fill.arrangement() = {
          .layout = TileLayout::Rows, .gap_x = 100, .gap_y = 100, .offset_x = int16_t(25 * shape)};
      const ScopedAttributes attributes(*context, fill);
      context->DrawRectangle({0, 0, 800, 600});
    }
    GdiFlush();
  });
}

// The same page as a drawing file, drawn whole, or repainted as a grid of 4 x 4 patches as hosts
// repaint a window: each through a device context clipped to it, with the same box as the clip.
double TiledFileSeconds(TvnDrawing* drawing, bool in_patches) {
  constexpr int kPatches = 4;
  Canvas canvas(800, 600);
  const RECT all = canvas.all();
  return Seconds([&] {
    canvas.Clear();
    if (!in_patches) Draw(drawing, canvas);
    for (int row = 0; in_patches && row < kPatches; ++row) {
      for (int column = 0; column < kPatches; ++column) {
        const RECT patch{all.right * column / kPatches, all.bottom * row / kPatches,
                         all.right * (column + 1) / kPatches, all.bottom * (row + 1) / kPatches};
        HRGN region = CreateRectRgn(patch.left, patch.top, patch.right, patch.bottom);
        SelectClipRgn(canvas.dc(), region);
        DeleteObject(region);
        DrawPage(drawing, canvas.dc(), &all, &patch, 0, TVN_DRAW_ATTRIBUTES, TVN_MAP_FIT_CENTER,
                 100);
      }
    }
    SelectClipRgn(canvas.dc(), nullptr);
    GdiFlush();
  });
}

// The slowest of the damaged files that the allowance bounds: 500 shapes that share, in the
// compound form, one star of 65,535 tips, each outlined. Drawn once, fitted into a window or a
// large screen.
double DamagedFileSeconds(int width, int height) {
  constexpr int kShapes = 500;
  constexpr int kShareKey = 1;
  const CPoint middle{Mm(80), Mm(60)};
  const RegularGeometry star{middle, middle - CPoint{0, Mm(60)}, 65'535, 50};
  Symbols shapes;
  for (int i = 0; i < kShapes; ++i)
    shapes.push_back(Shape(star, kShareKey).Filled(NoFill{}).Stroked(RGB(0, 0, 0)));
  const TempFile file(DrawingFile(OnePage(shapes), FileForm::Compound));
  const Drawn drawn(file.path());
  Canvas canvas(width, height);
  return Seconds([&] {
    Draw(drawn.get(), canvas);
    GdiFlush();
  });
}

int Run(bool quick) {
  const int runs = quick ? 1 : 7;
  std::vector<Row> rows;

  // Octagons through the library and through bare GDI.
  const std::vector<Octagon> octagons = Octagons(kOctagons);
  const TempFile file(RiffFile(OctagonDrawing(octagons)));
  Canvas canvas(kSide, kSide);
  const Drawn drawn(file.path());
  if (!drawn) {
    std::fprintf(stderr, "bench: the octagon drawing does not load\n");
    return 1;
  }
  // Taken in turns, so that both see the machine alike.
  double bare = 1e9, draw = 1e9, load = 1e9;
  for (int run = 0; run < runs; ++run) {
    bare = std::min(bare, Seconds([&] {
                      canvas.Clear();
                      DrawBare(canvas.dc(), octagons);
                      GdiFlush();
                    }));
    draw = std::min(draw, Seconds([&] {
                      canvas.Clear();
                      Draw(drawn.get(), canvas);
                      GdiFlush();
                    }));
    std::optional<Drawn> loaded;
    load = std::min(load, Seconds([&] { loaded.emplace(file.path()); }));
  }
  std::printf("bare GDI: %.2f us a polygon\n", bare / kOctagons * 1e6);
  rows.push_back({"`DrawPage`, 50,000 octagons", draw / bare, 1.5, " x bare GDI"});
  rows.push_back({"`LoadDrawing` of that drawing, RIFF form", load / bare, 2, " x bare GDI"});

  const double zoomed = Best(runs, [&] {
    canvas.Clear();
    Draw(drawn.get(), canvas, Zoomed(canvas, 10));
    GdiFlush();
  });
  rows.push_back(
      {"`DrawPage` zoomed in on 1% of the page", zoomed / draw, 0.2, " x the whole page"});

  // Ten times the symbols, and what they take of the heap.
  {
    const std::vector<Octagon> many = Octagons(10 * kOctagons);
    const TempFile big(RiffFile(OctagonDrawing(many)));
    const double once = LoadAndDrawSeconds(file.path(), canvas, runs);
    const double tenfold = LoadAndDrawSeconds(big.path(), canvas, quick ? 1 : 3);
    rows.push_back({"load and draw of 10 times the symbols", tenfold / once, 13, " x the time"});
    const size_t before = HeapBytes();
    const Drawn loaded(big.path());
    const size_t after = HeapBytes();
    rows.push_back({"memory per loaded octagon",
                    (static_cast<double>(after) - before) / many.size() / 1024, 1, " KB"});
  }

  const double text_once = TextSeconds(20, runs);
  const double text_tenfold = TextSeconds(200, quick ? 1 : 3);
  rows.push_back(
      {"composing 10 times the text in one frame", text_tenfold / text_once, 13, " x the time"});

  // A true-colour image drawn at its actual size, against one StretchDIBits of it at 1:1.
  {
    constexpr int kImageSide = 2000;
    const Image image = Landscape(kImageSide, kImageSide);
    const Bytes rows24 = DibRows(image, 24);
    Canvas big_canvas(kImageSide, kImageSide);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kImageSide, kImageSide, 1, 24, BI_RGB};
    const double stretch = Best(runs, [&] {
      StretchDIBits(big_canvas.dc(), 0, 0, kImageSide, kImageSide, 0, 0, kImageSide, kImageSide,
                    rows24.data(), &info, DIB_RGB_COLORS, SRCCOPY);
      GdiFlush();
    });
    const std::vector<uint32_t> plain = big_canvas.Pixels();
    // The destination's right and bottom edges are its last pixels.
    const auto seconds_across = [&](int pixels) {
      const int32_t side = MulDiv(pixels - 1, kDrawingUnitsPerInch, kPixelsPerInch);
      const TempFile picture(RiffFile(OnePage({Bitmap(image, {0, 0, side, side})})));
      const Drawn loaded(picture.path());
      const RECT all = big_canvas.all();
      return Best(runs, [&] {
        DrawPage(loaded.get(), big_canvas.dc(), &all, &all, 0, TVN_DRAW_ATTRIBUTES,
                 TVN_MAP_ACTUAL_SIZE, 100);
        GdiFlush();
      });
    };
    const double enlarged = seconds_across(kImageSide + 1);
    const double actual = seconds_across(kImageSide);
    const bool same = big_canvas.Pixels() == plain;
    rows.push_back({"a 2000 x 2000 24-bit image stretched to 2001 x 2001", enlarged / stretch, 3,
                    " x one `StretchDIBits` at 1:1"});
    rows.push_back({"the same image at 1:1", actual / stretch, 1.5, " x",
                    same ? "" : " FAILED: its pixels differ from those of `StretchDIBits`"});
  }

  for (const ZoomCase& zoom : ZoomCases()) {
    const TempFile one(RiffFile(OnePage({zoom.symbol})));
    const Drawn loaded(one.path());
    const double fitted = Best(runs, [&] {
      canvas.Clear();
      Draw(loaded.get(), canvas);
      GdiFlush();
    });
    const double close = Best(runs, [&] {
      canvas.Clear();
      Draw(loaded.get(), canvas, Zoomed(canvas, 1000));
      GdiFlush();
    });
    rows.push_back({"a " + zoom.name + " zoomed 1000 times", close / fitted, 3,
                    " x its time when it just fills the view"});
  }

  {
    // In turns, so that a change in the machine's load weighs on both alike.
    const int tiled_runs = quick ? 1 : 4;
    double unlimited = std::numeric_limits<double>::infinity(), metered = unlimited;
    for (int run = 0; run < tiled_runs; ++run) {
      unlimited = std::min(unlimited, TiledPageSeconds(false, 1));
      metered = std::min(metered, TiledPageSeconds(true, 1));
    }
    rows.push_back({"ten shapes tiled with 50 squares in 8-pixel cells over 800 x 600",
                    metered / unlimited, 1.05, " x its time without the allowance"});

    const TempFile tiled(RiffFile(OnePage(TiledSquares({0, 0, Mm(160), Mm(120)}, Mm(0.8), 10))));
    const Drawn page(tiled.path());
    double whole = std::numeric_limits<double>::infinity(), patched = whole;
    for (int run = 0; run < tiled_runs; ++run) {
      whole = std::min(whole, TiledFileSeconds(page.get(), false));
      patched = std::min(patched, TiledFileSeconds(page.get(), true));
    }
    rows.push_back(
        {"the same page repainted as 4 x 4 patches", patched / whole, 2, " x one whole draw"});
  }

  // A damaged file draws in some 20 seconds of GDI's work at the most.
  constexpr double kMostDamagedSeconds = 20;
  rows.push_back({"`DrawPage` of the slowest damaged file, 800 x 600", DamagedFileSeconds(800, 600),
                  kMostDamagedSeconds, " s"});
  rows.push_back(
      {"the same at 1920 x 1080", DamagedFileSeconds(1920, 1080), kMostDamagedSeconds, " s"});

  return Print(rows) ? 0 : 1;
}

}  // namespace
}  // namespace tvn::test::scene

int main(int argc, char** argv) {
  return tvn::test::scene::Run(argc > 1 && std::string(argv[1]) == "--quick");
}

// The allowance of work leaves sound drawings as they are: on every surface up to a large screen's,
// and in every patch of a window that a host repaints.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "base/scope_guard.h"
#include "interface/library.h"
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

// Some 1,400 edges cross each row.
Symbol Comb() {
  constexpr int kTeeth = 700;
  constexpr int kPointsPerEdge = 15;
  const double pitch = static_cast<double>(kArea.right) / kTeeth;
  std::vector<CPoint> points{{0, kArea.bottom}};
  for (int tooth = 0; tooth < kTeeth; ++tooth) {
    for (const int side : {0, 1}) {
      for (int i = 0; i < kPointsPerEdge; ++i) {
        const int step = side ? kPointsPerEdge - 1 - i : i;
        const double x = pitch * (tooth + 0.5 * side) + (i % 2 ? 9 : 0);
        points.push_back({static_cast<int32_t>(x), kArea.bottom - kArea.bottom * step / 15});
      }
    }
  }
  return Shape(ClosedPath(points)).Filled(kRed).Stroked(NoPen{});
}

// Wide lines six pixels apart across each other, and rows of them ten pixels apart.
Symbol Hatched() {
  std::vector<HatchLines> lines;
  for (const int angle : {450, 1350})
    lines.push_back({.angle = angle, .spacing = Mm(1.2), .width = Mm(0.2)});
  lines.push_back({.angle = 0, .spacing = Mm(2), .width = Mm(0.2)});
  return Box(kArea).Stroked(NoPen{}).Filled(
      HatchFill{.lines = lines, .color = kBlue, .opaque = false});
}

// A wave of a hundred crests, in fifty thousand points, as tall as the view, in dashes of a pen
// three pixels wide.
Symbol DashedWave() {
  constexpr int kPoints = 50'000;
  std::vector<CPoint> points;
  for (int i = 0; i < kPoints; ++i) {
    const double wave = std::sin(i * 2 * 3.14159265358979 / (kPoints / 100));
    points.push_back({static_cast<int32_t>(int64_t{kArea.right} * i / kPoints),
                      static_cast<int32_t>(kArea.bottom / 2 * (1 + 0.9 * wave))});
  }
  return Shape(OpenPath(points)).Stroked(WidePen{.nib = {Mm(0.6), Mm(0.6)}, .dash = 3});
}

// A line of 160 mm in dashes and gaps of 20 mm of a pen 10 mm wide.
Symbol DashedWideLine() {
  return Line({0, Mm(60)}, {Mm(160), Mm(60)})
      .Stroked(WidePen{.nib = {Mm(10), Mm(10)}, .cap = WidePen::kFlat, .dash = 7});
}

// Lines of small print, each with a leader across the page.
Symbol LinesOfLeaders() {
  Paragraphs lines;
  for (int line = 0; line < 4000; ++line) {
    lines.push_back({.runs = {{.text = "Item\t" + std::to_string(line), .font = {.height = Mm(1)}}},
                     .tabs = {{.position = Mm(150), .kind = Tab::kRight, .leader = '.'}}});
  }
  return RichText(lines, InShape(RectGeometry{{0, 0, kArea.right, Mm(5000)}}));
}

// Two thousand shapes on one polygon of two hundred points, stored once.
Symbols SharingOneBody() {
  constexpr int kColumns = 50;
  constexpr int kRows = 40;
  constexpr int kPoints = 200;
  constexpr int kShareKey = 1;
  const int32_t radius = Mm(1.4);
  std::vector<CPoint> ring;
  for (int i = 0; i < kPoints; ++i) {
    const double angle = i * 2 * 3.14159265358979 / kPoints;
    ring.push_back({static_cast<int32_t>(radius * std::cos(angle)),
                    static_cast<int32_t>(radius * std::sin(angle))});
  }
  Symbols shapes;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      shapes.push_back(Shape(ClosedPath(ring), kShareKey)
                           .Filled(RGB(5 * column, 6 * row, 200))
                           .Stroked(kBlack)
                           .Transformed(Shifting(Mm(3.2) * column + radius, Mm(3) * row + radius)));
    }
  }
  return shapes;
}

struct HeavyDrawing {
  const char* name;
  std::function<Symbols()> symbols;
  View view;
  // What each draw may spend, when not what a host's may: the engine's smaller setting, of which
  // the drawing spends at least a tenth, so that a rule that spent more in a patch or on a smaller
  // surface would show. In a window, text could not spend a tenth of a host's allowance.
  uint64_t allowance = 0;
  // Whether it is repainted in patches of a fine grid too, whose edges fall between pixels of the
  // drawing's own grid. A polygon costs as much in every patch as in a whole draw, and text is
  // composed anew.
  bool fine_patches = true;
};

// The lines of leaders are read as a long text is, at its size: a few hundred of them in view.
constexpr View kLifeSize{TVN_MAP_PERCENT | TVN_MAP_CENTER, 100};

const HeavyDrawing kHeavyDrawings[] = {
    {"comb", [] { return Symbols{Comb()}; }, {}, 0, false},
    // In cells of 8 pixels.
    {"tiles", [] { return TiledSquares(kArea, Mm(0.8), 10); }, {}, 0, false},
    {"hatch", [] { return Symbols{Hatched()}; }, {}, uint64_t{1} << 22},
    {"dashes", [] { return Symbols{DashedWave()}; }, {}, uint64_t{1} << 24},
    {"dashed wide line", [] { return Symbols{DashedWideLine()}; }},
    {"leaders", [] { return Symbols{LinesOfLeaders()}; }, kLifeSize, uint64_t{1} << 27, false},
    {"shared body", SharingOneBody},
};

class OpenDrawing {
 public:
  explicit OpenDrawing(const Symbols& symbols)
      : file_(RiffFile(OnePage(symbols))), drawing_(LoadDrawing(file_.path())) {}
  ~OpenDrawing() { FreeDrawing(drawing_); }
  TvnDrawing* get() const { return drawing_; }

 private:
  TempFile file_;
  TvnDrawing* drawing_;
};

// What the drawing gives without any allowance, at that size.
Canvas DrawnWithoutAllowance(TvnDrawing* drawing, CSize size, const View& view) {
  const ScopedValue unlimited(GetEngineSettings().work_allowance, uint64_t{1} << 62);
  Canvas canvas(size.cx, size.cy);
  EXPECT_TRUE(DrawView(drawing, canvas, view));
  return canvas;
}

// The update box of a small repaint.
constexpr RECT kSmallPatch{350, 250, 450, 350};

int DifferencesWithin(const Canvas& a, const Canvas& b, const RECT& box) {
  int differences = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) differences += a.At(x, y) != b.At(x, y);
  }
  return differences;
}

void PrintTo(const HeavyDrawing& heavy, std::ostream* out) { *out << heavy.name; }

// One case for each drawing, so that they can run side by side.
class HeavyDrawingAllowance : public testing::TestWithParam<HeavyDrawing> {};

std::string NameOf(const testing::TestParamInfo<HeavyDrawing>& info) {
  std::string name = info.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Allowance, HeavyDrawingAllowance, testing::ValuesIn(kHeavyDrawings),
                         NameOf);

TEST_P(HeavyDrawingAllowance, LeavesHeavySoundDrawingsWholeOnEverySurfaceAndInEveryPatch) {
  ASSERT_TRUE(CDrawingLibApp::Start());  // Which reads the settings.
  const HeavyDrawing& heavy = GetParam();
  const ScopedValue allowance(GetEngineSettings().work_allowance, heavy.allowance);
  const OpenDrawing drawing(heavy.symbols());
  ASSERT_TRUE(drawing.get());
  Canvas whole(800, 600);
  const CallWork work = WorkOf([&] { EXPECT_TRUE(DrawView(drawing.get(), whole, heavy.view)); });
  EXPECT_FALSE(work.ran_short);
  if (heavy.allowance) {
    EXPECT_GE(work.spent, work.capacity / 10);
  }
  EXPECT_GT(whole.InkCount(), 800 * 600 / 50);
  EXPECT_EQ(whole.Differences(DrawnWithoutAllowance(drawing.get(), {800, 600}, heavy.view)), 0);

  // Edges of a coarse grid, and uneven ones of a fine grid.
  for (const int side : {4, 7}) {
    if (side == 7 && !heavy.fine_patches) continue;
    Canvas patched(800, 600);
    EXPECT_TRUE(DrawViewInPatches(drawing.get(), patched, heavy.view, side, side));
    EXPECT_EQ(patched.Differences(whole), 0) << side;
  }
  Canvas small(800, 600);
  EXPECT_TRUE(DrawView(drawing.get(), small, heavy.view, kSmallPatch));
  EXPECT_EQ(DifferencesWithin(small, whole, kSmallPatch), 0);

  for (const CSize size : {CSize{400, 300}, CSize{200, 150}}) {
    Canvas smaller(size.cx, size.cy);
    EXPECT_TRUE(DrawView(drawing.get(), smaller, heavy.view));
    EXPECT_EQ(smaller.Differences(DrawnWithoutAllowance(drawing.get(), size, heavy.view)), 0)
        << size.cx;
  }
}

// Found by fuzzing: the tab stops of a block lie far beyond the page and ask for billions of leader
// characters, which the allowance cannot pay for.
Symbol BlockOfEndlessLeaders(CPoint corner) {
  Paragraphs endless;
  for (int line = 0; line < 20; ++line) {
    endless.push_back({.runs = {{.text = "\t" + std::to_string(line)}},
                       .tabs = {{.position = 2'000'000'000 - line, .leader = '.'}}});
  }
  return RichText(endless, AtAnchor(corner));
}

// Below the blocks.
Symbol WarpedLabel() {
  const CPoint anchor{Mm(40), Mm(250)};
  return Label("Warped words", anchor, Font{.height = Mm(8)})
      .Warped(Wave({anchor.x, anchor.y, anchor.x + Mm(60), anchor.y + Mm(10)}, Mm(4)));
}

TvnSymbol* LastSymbol(TvnDrawing* drawing) {
  struct Last {
    static int CALLBACK Take(TvnSymbol* symbol, void* last) {
      *static_cast<TvnSymbol**>(last) = symbol;
      return false;
    }
  };
  TvnSymbol* last = nullptr;
  EnumSymbols(drawing, Last::Take, &last, TVN_WALK_CURRENT_PAGE);
  return last;
}

CRect LogicalRect(TvnDrawing* drawing, TvnSymbol* symbol) {
  RECT box{};
  EXPECT_TRUE(GetSymbolRectLogical(drawing, symbol, &box));
  return {box.left, box.top, box.right, box.bottom};
}

// Block after block leaves blank what the allowance cannot pay for, whole and in a patch, and a
// sound warped label after them is measured as in a drawing of its own, and drawn in a later call.
TEST(Allowance, BoundsTheLeadersOfManyDamagedBlocksInAWindowAndInAPatch) {
  constexpr int kBlocks = 200;
  Symbols symbols;
  for (int block = 0; block < kBlocks; ++block)
    symbols.push_back(BlockOfEndlessLeaders({Mm(8) * (block % 20), Mm(12) * (block / 20)}));
  symbols.push_back(WarpedLabel());
  const Bytes file = RiffFile(OnePage(symbols));
  const OpenDrawing drawing(symbols);
  const OpenDrawing alone({WarpedLabel()});
  ASSERT_TRUE(drawing.get() && alone.get());
  TvnSymbol* const label = LastSymbol(drawing.get());
  const CRect bounds = LogicalRect(alone.get(), LastSymbol(alone.get()));

  // At half its size from the page's corner, so that the label lies where it lies alone.
  constexpr View kHalfSize{TVN_MAP_PERCENT, 50};
  const Canvas expected(800, 600);
  EXPECT_TRUE(DrawView(alone.get(), expected, kHalfSize));
  const CRect ink = expected.InkBounds();
  EXPECT_GT(expected.InkCount(), 200);
  const RECT around_label{ink.left - 2, ink.top - 2, ink.right + 3, ink.bottom + 3};
  for (const std::optional<RECT>& patch : {std::optional<RECT>{}, {kSmallPatch}, {around_label}}) {
    SCOPED_TRACE(patch ? patch->left : -1);
    const Canvas canvas(800, 600);
    ExpectWithinTheBound(WorkOf([&] { DrawView(drawing.get(), canvas, kHalfSize, patch); }),
                         DrawingAllowance(800 * 600).capacity(), file.size());
    EXPECT_EQ(LogicalRect(drawing.get(), label), bounds);
  }
  // The blocks before it spend the allowance of every draw that they are in, whole or in a patch
  // around the label; on its own, in a later call, the label is drawn as in a drawing of its own.
  const auto draw_label = [](TvnDrawing* in, TvnSymbol* symbol, const Canvas& canvas) {
    const RECT all{0, 0, canvas.width(), canvas.height()};
    EXPECT_TRUE(
        DrawSymbol(in, symbol, canvas.dc(), &all, TVN_DRAW_ATTRIBUTES, TVN_MAP_FIT_CENTER, false));
  };
  const Canvas later(400, 100), later_alone(400, 100);
  draw_label(drawing.get(), label, later);
  draw_label(alone.get(), LastSymbol(alone.get()), later_alone);
  EXPECT_GT(later_alone.InkCount(), 200);
  EXPECT_EQ(DifferencesWithin(later, later_alone, {0, 0, 400, 100}), 0);
}

}  // namespace
}  // namespace tvn::test

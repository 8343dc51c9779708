// The allowance of work leaves sound drawings as they are: on every surface up to a large screen's,
// and in every patch of a window that a host repaints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/scope_guard.h"
#include "render/engine_settings.h"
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

Symbol Hatched() {
  return Box(kArea).Stroked(NoPen{}).Filled(
      HatchFill{.lines = {{.angle = 450, .spacing = Mm(0.5)}, {.angle = 1350, .spacing = Mm(0.5)}},
                .color = kBlue,
                .opaque = false});
}

// A wave of a hundred crests, in fifty thousand points, as tall as the view.
Symbol DashedWave() {
  constexpr int kPoints = 50'000;
  std::vector<CPoint> points;
  for (int i = 0; i < kPoints; ++i) {
    const double wave = std::sin(i * 2 * 3.14159265358979 / (kPoints / 100));
    points.push_back({static_cast<int32_t>(int64_t{kArea.right} * i / kPoints),
                      static_cast<int32_t>(kArea.bottom / 2 * (1 + 0.9 * wave))});
  }
  return Shape(OpenPath(points)).Stroked(ColorPen{kBlack, 7});
}

Symbol LinesOfLeaders() {
  Paragraphs lines;
  for (int line = 0; line < 2000; ++line) {
    lines.push_back({.runs = {{.text = "Item\t" + std::to_string(line), .font = {.height = Mm(2)}}},
                     .tabs = {{.position = Mm(150), .kind = Tab::kRight, .leader = '.'}}});
  }
  return RichText(lines, InShape(RectGeometry{{0, 0, kArea.right, Mm(5000)}}));
}

struct HeavyDrawing {
  const char* name;
  std::function<Symbols()> symbols;
  View view;
};

// The lines of leaders are read as a long text is, at its size: a few hundred of them in view.
constexpr View kLifeSize{TVN_MAP_PERCENT | TVN_MAP_CENTER, 100};

const HeavyDrawing kHeavyDrawings[] = {
    {"comb", [] { return Symbols{Comb()}; }},
    {"tiles", [] { return TiledSquares(kArea, Mm(0.8), 10); }},  // In cells of 8 pixels.
    {"hatch", [] { return Symbols{Hatched()}; }},
    {"dashes", [] { return Symbols{DashedWave()}; }},
    {"leaders", [] { return Symbols{LinesOfLeaders()}; }, kLifeSize},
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

TEST(Allowance, LeavesHeavySoundDrawingsWholeOnEverySurfaceAndInEveryPatch) {
  for (const HeavyDrawing& heavy : kHeavyDrawings) {
    SCOPED_TRACE(heavy.name);
    const OpenDrawing drawing(heavy.symbols());
    ASSERT_TRUE(drawing.get());
    Canvas whole(800, 600);
    EXPECT_TRUE(DrawView(drawing.get(), whole, heavy.view));
    EXPECT_GT(whole.InkCount(), 800 * 600 / 20);
    EXPECT_EQ(whole.Differences(DrawnWithoutAllowance(drawing.get(), {800, 600}, heavy.view)), 0);

    Canvas patched(800, 600);
    EXPECT_TRUE(DrawViewInPatches(drawing.get(), patched, heavy.view, 4, 4));
    EXPECT_EQ(patched.Differences(whole), 0);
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
}

// Tab stops far beyond the page ask for billions of leader characters, in block after block: each
// draws blank what the allowance cannot pay for, and the page draws in its time.
TEST(Allowance, BoundsTheLeadersOfManyDamagedBlocksInAWindowAndInAPatch) {
  constexpr int kBlocks = 200;
  Paragraphs endless;
  for (int line = 0; line < 20; ++line) {
    endless.push_back({.runs = {{.text = "\t" + std::to_string(line)}},
                       .tabs = {{.position = 2'000'000'000 - line, .leader = '.'}}});
  }
  Symbols blocks;
  for (int block = 0; block < kBlocks; ++block) {
    const CPoint corner{Mm(8) * (block % 20), Mm(12) * (block / 20)};
    blocks.push_back(RichText(endless, AtAnchor(corner)));
  }
  const OpenDrawing drawing(blocks);
  ASSERT_TRUE(drawing.get());
  const Canvas canvas(800, 600);
  for (const std::optional<RECT>& patch : {std::optional<RECT>{}, {{350, 250, 450, 350}}}) {
    const DWORD start = ::GetTickCount();
    DrawView(drawing.get(), canvas, {}, patch);
    EXPECT_LT(::GetTickCount() - start, kMostDrawingMilliseconds) << patch.has_value();
  }
}

}  // namespace
}  // namespace tvn::test

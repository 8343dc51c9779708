// What a call measures is paid from its allowance, and what an allowance could not pay for in full
// is measured again by a later call.
#include <gtest/gtest.h>

#include "api/host.h"
#include "base/scope_guard.h"
#include "render/call_work.h"
#include "render/engine_settings.h"
#include "support/host_view.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/scene.h"

namespace tvn::test {
namespace {

TvnSymbol* LastSymbol(TvnDrawing* drawing) {
  struct Last {
    static int CALLBACK Take(TvnSymbol*, void*) { return true; }
  };
  return EnumSymbols(drawing, Last::Take, nullptr, TVN_WALK_CURRENT_PAGE | TVN_WALK_REVERSE);
}

CRect RectOf(TvnDrawing* drawing, TvnSymbol* symbol) {
  RECT box{};
  EXPECT_TRUE(GetSymbolRectLogical(drawing, symbol, &box));
  return {box.left, box.top, box.right, box.bottom};
}

Symbol WarpedLabel() {
  return Label("Warped words", {0, 0}, Font{.height = Mm(8)})
      .Warped(Wave({0, 0, Mm(60), Mm(10)}, Mm(4)));
}

// Tab stops far beyond the page ask for billions of leader characters, in block after block, and
// spend what a call may; a sound warped label comes last.
Symbols LeaderBlocksAndALabel() {
  constexpr int kBlocks = 20;
  Paragraphs endless;
  for (int line = 0; line < 20; ++line) {
    endless.push_back({.runs = {{.text = "\t" + std::to_string(line)}},
                       .tabs = {{.position = 2'000'000'000 - line, .leader = '.'}}});
  }
  Symbols symbols;
  for (int block = 0; block < kBlocks; ++block) {
    symbols.push_back(RichText(endless, AtAnchor({Mm(8) * block, Mm(20)})));
  }
  symbols.push_back(WarpedLabel());
  return symbols;
}

Canvas DrawnAlone(TvnDrawing* drawing, TvnSymbol* symbol) {
  Canvas canvas(400, 100);
  const RECT all{0, 0, canvas.width(), canvas.height()};
  EXPECT_TRUE(DrawSymbol(drawing, symbol, canvas.dc(), &all, TVN_DRAW_ATTRIBUTES,
                         TVN_MAP_FIT_CENTER, false));
  return canvas;
}

// The blocks spend the first draw's allowance before the label is reached, whole or in a patch of
// them; what the label's measurement found then is not kept, and later calls measure it afresh.
TEST(MeasuringAllowance, ASoundLabelAfterASpentAllowanceIsMeasuredAndDrawnAgainLater) {
  const OpenDrawing fresh(OnePage({WarpedLabel()}));
  // Some 20 times what the label costs.
  const ScopedValue allowance(GetEngineSettings().work_allowance, uint64_t{1} << 24);
  const CRect label_bounds = RectOf(fresh, LastSymbol(fresh));
  const Canvas label = DrawnAlone(fresh, LastSymbol(fresh));
  EXPECT_GT(label.InkCount(), 1000);

  for (const std::optional<RECT>& first : {std::optional<RECT>{}, {{0, 100, 800, 600}}}) {
    SCOPED_TRACE(first.has_value());
    const OpenDrawing drawing(OnePage(LeaderBlocksAndALabel()));
    DrawView(drawing, Canvas(800, 600), {TVN_MAP_PERCENT, 100}, first);
    EXPECT_TRUE(LastCallWork().ran_short);
    TvnSymbol* const last = LastSymbol(drawing);
    EXPECT_EQ(RectOf(drawing, last), label_bounds);
    EXPECT_EQ(DrawnAlone(drawing, last).Differences(label), 0);
  }
}

}  // namespace
}  // namespace tvn::test

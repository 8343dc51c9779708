/*
 * Calls the library's drawing functions on one drawing in three stages: a walk that queries
 * symbols, a drawing of up to two pages, and changes to one symbol. The last two stages draw on
 * the same small canvas. The changes come last, so the walk and the page drawing meet the content
 * as it was loaded. Results of the queries are dropped, since making the calls is the point.
 */
#include "exercise.h"

#include "support/canvas.h"

namespace tvn::test {
namespace {

// A small window, with a patch of it to repaint as hosts do. The allowance of work does not
// depend on the size, which the fuzzers set smaller than a host's.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr RECT kWhole{0, 0, kWidth, kHeight};
// A RECT holds edges, not a size: this one runs from (40, 30) to (80, 60), so it is 40 by 30
// pixels and ends at the window's middle.
constexpr RECT kPatch{kWidth / 4, kHeight / 4, kWidth / 2, kHeight / 2};
constexpr POINT kMiddle{kWidth / 2, kHeight / 2};
constexpr DWORD kEverything = TVN_DRAW_ATTRIBUTES | TVN_DRAW_MASTER_PAGE;
constexpr int kMostPages = 2;

struct Walk {
  TvnDrawing* drawing;
  // One budget for the whole walk, nested groups included, so deep or wide grouping cannot
  // multiply the work.
  int symbols_left = 64;
};

int CALLBACK Inspect(TvnSymbol* symbol, void* context) {
  Walk& walk = *static_cast<Walk*>(context);
  char text[32];
  DWORD number;
  RECT box;
  GradientSymbolFillInfo gradient;
  TvnTransform transform;
  GetSymbolName(walk.drawing, symbol, text, sizeof text);
  GetSymbolText(walk.drawing, symbol, text, sizeof text);
  GetSymbolID(walk.drawing, symbol, &number);
  GetSolidSymbolFill(walk.drawing, symbol, &number);
  GetGradientSymbolFill(walk.drawing, symbol, &gradient);
  GetSymbolLineColor(walk.drawing, symbol, &number);
  GetSymbolRect(walk.drawing, symbol, &box);
  GetTransform(walk.drawing, symbol, &transform);
  // True stops a walk. The 64th symbol is still queried, but its group is not entered; the return
  // below then carries the stop out through the enclosing groups.
  if (--walk.symbols_left <= 0) return true;
  EnumGroupedSymbol(walk.drawing, symbol, Inspect, context, TVN_WALK_HIDDEN_SYMBOLS);
  return walk.symbols_left <= 0;
}

void RecordAndDrop(TvnDrawing* drawing) {
  const UniqueGlobal block(DrawPageAsMetafile(drawing, nullptr));
  const ScopedGlobalLock lock(block.get());
  // Freeing the global block would not free the metafile whose handle it holds, so that goes
  // first, while the block is locked.
  if (lock) DeleteMetaFile(reinterpret_cast<const METAFILEPICT*>(lock.bytes().data())->hMF);
}

void RepaintPatch(TvnDrawing* drawing, HDC dc) {
  const UniqueRegion region(CreateRectRgn(kPatch.left, kPatch.top, kPatch.right, kPatch.bottom));
  SelectClipRgn(dc, region.get());
  DrawPage(drawing, dc, &kWhole, &kPatch, 0, kEverything, TVN_MAP_FIT_CENTER, 0);
  SelectClipRgn(dc, nullptr);
}

void ShowPage(TvnDrawing* drawing, HDC dc) {
  constexpr int kClosePercent = 400;
  DrawPage(drawing, dc, &kWhole, nullptr, 0, kEverything, TVN_MAP_PERCENT | TVN_MAP_CENTER,
           kClosePercent);
  DrawPage(drawing, dc, &kWhole, nullptr, 0, kEverything, TVN_MAP_FIT_CENTER, 0);
  RepaintPatch(drawing, dc);
  DWORD layers = TVN_HIT_ALL_LAYERS;
  SymbolFromPoint(drawing, &kMiddle, &layers, nullptr);
  RecordAndDrop(drawing);
}

void ChangeFirstSymbol(TvnDrawing* drawing, HDC dc) {
  struct First {
    static int CALLBACK Take(TvnSymbol*, void*) { return true; }
  };
  constexpr WORD kAngle = 300;
  TvnSymbol* symbol = EnumSymbols(drawing, First::Take, nullptr, TVN_WALK_CURRENT_LAYER);
  if (!symbol) return;
  // Copied before the edits below, so the copy keeps the symbol's earlier text, colour and angle.
  AppendSymbol(drawing, GetCurrentPage(drawing), GetCurrentLayer(drawing), CopySymbol(symbol));
  SetSymbolText(drawing, symbol, "New\ttext\r\n1.5");
  SetSymbolLineColor(drawing, symbol, kRed, TRUE);
  RotateSymbol(drawing, symbol, kAngle, &kMiddle);
  DrawSymbol(drawing, symbol, dc, &kWhole, 0, TVN_MAP_FIT_CENTER, TRUE);
}

}  // namespace

void Exercise(TvnDrawing* drawing) {
  if (!drawing) return;
  Walk walk{drawing};
  EnumSymbols(drawing, Inspect, &walk,
              TVN_WALK_ALL_PAGES | TVN_WALK_HIDDEN_LAYERS | TVN_WALK_HIDDEN_SYMBOLS);
  const Canvas canvas(kWidth, kHeight);
  // Counts down so that page 1 is tried last, and a drawing without a page 2 still has its first
  // page shown.
  for (int page = kMostPages; page > 0; --page) {
    if (SetCurrentPage(drawing, page)) ShowPage(drawing, canvas.dc());
  }
  ChangeFirstSymbol(drawing, canvas.dc());
}

}  // namespace tvn::test

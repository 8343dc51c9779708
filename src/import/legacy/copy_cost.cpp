/*
 * Estimates the work of copying a symbol from its primitives and its texts. TextCost walks down
 * groups and calls CopyCost again for a bullet symbol, so the two are mutually recursive.
 */
#include "import/legacy/copy_cost.h"

#include <algorithm>

#include "model/symbols/group_symbol.h"
#include "text/text_symbol.h"

namespace tvn {
namespace {

constexpr int32_t kCharactersPerSymbol = 32;

int64_t TextCost(CSymbol& symbol) {
  int64_t cost = 0;
  if (const CGroupSymbol* group = AsGroup(&symbol)) {
    for (const CRefPtr<CSymbol>& child : group->children()) cost += TextCost(*child);
  } else if (const CTextFrame* frame = GetTextFrame(symbol)) {
    const CTextFrameState& state = frame->state;
    // The division truncates: 31 characters add nothing, 64 add 2. The first paragraph is free.
    cost = (std::ssize(state.text) + state.EngineTextLength()) / kCharactersPerSymbol +
           std::ssize(state.holders) + state.GetParagraphCount() - 1;
    // The bullets of the runs are shared, but that of the default format is copied.
    if (state.paragraph_format && state.paragraph_format->bullet_symbol) {
      cost += CopyCost(*state.paragraph_format->bullet_symbol.get());
    }
  }
  return cost;
}

}  // namespace

int64_t CopyCost(CSymbol& symbol) {
  return std::max(symbol.GetPrimitiveCount(), 1) + TextCost(symbol);
}

}  // namespace tvn

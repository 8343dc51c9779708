// Which symbol lies under a point. Points are in the device pixels of the context.
#pragma once

#include <optional>

#include "model/pages/page.h"

namespace tvn {

bool IsSymbolHit(CRenderContext& context, CSymbol& symbol, CPoint point, PaintFlags flags = {});

struct SymbolHit {
  CSymbol* symbol;
  int32_t layer_index;
};

// The topmost visible symbol that is hit, in the page's current layer or in all. With `previous`,
// the next one below that; when there is none, the topmost again. Its work is paid for from the
// context's meter, and a shape that what remains cannot test exactly counts as hit where its bounds
// are.
std::optional<SymbolHit> FindSymbolAt(CRenderContext& context, const CPage& page, bool all_layers,
                                      CPoint point, const CSymbol* previous);

}  // namespace tvn

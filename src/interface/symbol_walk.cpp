#include "interface/symbol_walk.h"

#include <vector>

namespace tvn {
namespace {

// The first result of `walk_item` that is not null.
template <class Item, class WalkItem>
CSymbol* FirstStop(const std::vector<Item>& items, WalkFlags flags, WalkItem walk_item) {
  const bool reverse = flags.Has(WalkFlag::Reverse);
  for (size_t i = 0; i < items.size(); ++i) {
    if (CSymbol* stop = walk_item(*items[reverse ? items.size() - 1 - i : i])) return stop;
  }
  return nullptr;
}

}  // namespace

CSymbol* WalkSymbols(const CSymbolList& symbols, WalkFlags flags, const SymbolVisitor& visit) {
  return FirstStop(std::vector(symbols.begin(), symbols.end()), flags, [&](CSymbol& symbol) {
    const bool offered = symbol.IsVisible() || flags.Has(WalkFlag::HiddenSymbols);
    return offered && visit(symbol) ? &symbol : nullptr;
  });
}

CSymbol* WalkSymbols(const CLayer& layer, WalkFlags flags, const SymbolVisitor& visit) {
  const bool walked = layer.IsVisible() || flags.Has(WalkFlag::HiddenLayers);
  return walked ? WalkSymbols(layer.symbols, flags, visit) : nullptr;
}

CSymbol* WalkSymbols(const CPage& page, WalkFlags flags, const SymbolVisitor& visit) {
  return FirstStop(page.layers, flags,
                   [&](const CLayer& layer) { return WalkSymbols(layer, flags, visit); });
}

CSymbol* WalkSymbols(const CPageList& list, WalkFlags flags, const SymbolVisitor& visit) {
  return FirstStop(list.pages, flags,
                   [&](const CPage& page) { return WalkSymbols(page, flags, visit); });
}

}  // namespace tvn

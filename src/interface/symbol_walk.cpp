/*
 * Offers symbols to a visitor one after another and gives back the one at which the visitor
 * returned true. A page list hands on to its pages, a page to its layers and a layer to its symbol
 * list, so a stop in the list ends every loop above it. The flags go down unchanged, so Reverse
 * turns the order at each level. A group is offered as one symbol and its members are not entered.
 */
#include "interface/symbol_walk.h"

#include <vector>

#include "base/hot_code.h"

namespace tvn {
namespace {

// The first result of `walk_item` that is not null.
template <class Items, class WalkItem>
CSymbol* FirstStop(const Items& items, WalkFlags flags, WalkItem walk_item) {
  const auto walk = [&](auto item, auto end) -> CSymbol* {
    for (; item != end; ++item) {
      if (CSymbol* stop = walk_item(**item)) return stop;
    }
    return nullptr;
  };
  return flags.Has(WalkFlag::Reverse) ? walk(items.rbegin(), items.rend())
                                      : walk(items.begin(), items.end());
}

}  // namespace

TVN_HOT CSymbol* WalkSymbols(const CSymbolList& symbols, WalkFlags flags,
                             const SymbolVisitor& visit) {
  const auto offer = [&](CSymbol& symbol) {
    const bool offered = symbol.IsVisible() || flags.Has(WalkFlag::HiddenSymbols);
    return offered && visit(symbol) ? &symbol : nullptr;
  };
  // This loop holds iterators into the live list, so without Snapshot the visitor must not add or
  // remove symbols.
  if (!flags.Has(WalkFlag::Snapshot)) return FirstStop(symbols, flags, offer);
  // The temporary copy lives until FirstStop has returned. Visibility is still tested when a
  // symbol's turn comes, not when the copy is made.
  return FirstStop(std::vector(symbols.begin(), symbols.end()), flags, offer);
}

TVN_HOT CSymbol* WalkSymbols(const CLayer& layer, WalkFlags flags, const SymbolVisitor& visit) {
  // A hidden layer is passed over whole; HiddenSymbols alone does not open it.
  const bool walked = layer.IsVisible() || flags.Has(WalkFlag::HiddenLayers);
  return walked ? WalkSymbols(layer.symbols, flags, visit) : nullptr;
}

TVN_HOT CSymbol* WalkSymbols(const CPage& page, WalkFlags flags, const SymbolVisitor& visit) {
  return FirstStop(page.layers, flags,
                   [&](const CLayer& layer) { return WalkSymbols(layer, flags, visit); });
}

TVN_HOT CSymbol* WalkSymbols(const CPageList& list, WalkFlags flags, const SymbolVisitor& visit) {
  return FirstStop(list.pages, flags,
                   [&](const CPage& page) { return WalkSymbols(page, flags, visit); });
}

}  // namespace tvn

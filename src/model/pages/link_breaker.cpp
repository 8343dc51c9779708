/*
 * Collects symbols that have links, by walking lists or from an archive's record of them, and cuts
 * the links on destruction. The map's handles keep each symbol alive until its turn has come.
 */
#include "model/pages/link_breaker.h"

#include <unordered_set>
#include <vector>

#include "model/symbols/group_symbol.h"

namespace tvn {

LinkBreaker::~LinkBreaker() {
  for (const auto& [address, symbol] : linking_) symbol->RemoveLinks();
}

void LinkBreaker::Add(std::vector<const CSymbolList*> pending) {
  std::unordered_set<const CSymbolList*> seen;
  while (!pending.empty()) {
    const CSymbolList* list = pending.back();
    pending.pop_back();
    // Links can lead back to a list already walked; without this test the loop would not end on a
    // cycle.
    if (!seen.insert(list).second) continue;
    for (const CRefPtr<CSymbol>& symbol : *list) {
      if (const CGroupSymbol* group = AsGroup(symbol.GetPtr()))
        pending.push_back(&group->children());
      if (!symbol->links()) continue;
      linking_.emplace(symbol.GetPtr(), symbol);
      pending.push_back(symbol->links());
    }
  }
}

void LinkBreaker::AddFrom(CDocArchive& in) {
  for (const auto& object : std::exchange(in.linking_objects, {})) {
    if (auto symbol = RefCast<CSymbol>(object)) linking_.emplace(symbol.GetPtr(), symbol);
  }
}

}  // namespace tvn

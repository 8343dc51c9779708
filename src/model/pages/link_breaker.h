#pragma once

#include <unordered_map>
#include <vector>

#include "model/symbol_list.h"

namespace tvn {

// Symbols that link to each other keep each other alive. This holds them, and cuts their links
// when it ends.
class LinkBreaker : Pinned {
 public:
  ~LinkBreaker();

  // The symbols with links in the lists, at any depth, and those that they reach.
  void Add(std::vector<const CSymbolList*> lists);
  // Every symbol with links that the archive has read, wherever it ended up.
  void AddFrom(CDocArchive& in);

 private:
  std::unordered_map<const CSymbol*, CRefPtr<CSymbol>> linking_;
};

}  // namespace tvn

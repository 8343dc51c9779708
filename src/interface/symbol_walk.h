// Walks over the top-level symbols of layers, pages and page lists.
#pragma once

#include <functional>

#include "base/flags.h"
#include "model/pages/page_list.h"

namespace tvn {

// All but the last are the host's numbers.
enum class WalkFlag : uint32_t {
  CurrentLayer = 0x1,
  CurrentPage = 0x2,
  AllPages = 0x4,
  Reverse = 0x8,
  HiddenLayers = 0x10,
  HiddenSymbols = 0x20,
  Snapshot = 0x10000,  // Goes through a copy of each list, which the visitor may then change.
};
TVN_FLAG_ENUM(WalkFlag)
using WalkFlags = Flags<WalkFlag>;
inline constexpr WalkFlags kWalkHiddenToo = WalkFlag::HiddenLayers | WalkFlag::HiddenSymbols;

// True stops the walk.
using SymbolVisitor = std::function<bool(CSymbol&)>;

// Each gives the symbol at which it was stopped, or null. The flags' ranges are the caller's
// matter.
CSymbol* WalkSymbols(const CSymbolList& symbols, WalkFlags flags, const SymbolVisitor& visit);
CSymbol* WalkSymbols(const CLayer& layer, WalkFlags flags, const SymbolVisitor& visit);
CSymbol* WalkSymbols(const CPage& page, WalkFlags flags, const SymbolVisitor& visit);
CSymbol* WalkSymbols(const CPageList& list, WalkFlags flags, const SymbolVisitor& visit);

}  // namespace tvn

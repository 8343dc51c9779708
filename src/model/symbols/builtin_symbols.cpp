#include "model/symbols/builtin_symbols.h"

#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"

namespace tvn {
namespace {

template <class Symbol>
CRefPtr<CSymbol> Make() {
  return MakeRef<Symbol>();
}

constexpr SymbolClass kClasses[] = {
    {kShapeSymbolTag, 1, Make<CShapeSymbol>},
    {kGroupSymbolTag, 5, Make<CGroupSymbol>},
    {kClipGroupSymbolTag, 101, Make<CClipGroupSymbol>},
    {kClipShapeSymbolTag, 102, Make<CClipShapeSymbol>},
};

}  // namespace

std::span<const SymbolClass> BuiltInSymbolClasses() { return kClasses; }

}  // namespace tvn

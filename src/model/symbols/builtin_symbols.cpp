/*
 * Lists the symbol classes with their record tags and maker functions, and makes the placeholders
 * for records that match none of them.
 */
#include "model/symbols/builtin_symbols.h"

#include "model/symbols/bitmap_symbol.h"
#include "model/symbols/embedded_symbol.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/placeholder_symbols.h"
#include "model/symbols/shape_symbol.h"

namespace tvn {
namespace {

// Gives each class a plain function of one common type, which a constant table can hold.
template <class Symbol>
CRefPtr<CSymbol> Make() {
  return MakeRef<Symbol>();
}

constexpr SymbolClass kClasses[] = {
    {kShapeSymbolTag, 1, Make<CShapeSymbol>},
    {kBitmapSymbolTag, 3, Make<CBitmapSymbol>},
    {kEmbeddedSymbolTag, 4, Make<CEmbeddedSymbol>},
    {kGroupSymbolTag, 5, Make<CGroupSymbol>},
    {kClipGroupSymbolTag, 101, Make<CClipGroupSymbol>},
    {kClipShapeSymbolTag, 102, Make<CClipShapeSymbol>},
};

}  // namespace

// The span views a static table, so it stays valid while the program runs.
std::span<const SymbolClass> BuiltInSymbolClasses() { return kClasses; }

CRefPtr<CSymbol> MakeUnknownSymbol() { return MakeRef<CUnknownSymbol>(); }

CRefPtr<CSymbol> MakeUnknownStreamSymbol(uint8_t type_code, uint32_t body_size) {
  return MakeRef<CUnknownStreamSymbol>(type_code, body_size);
}

}  // namespace tvn

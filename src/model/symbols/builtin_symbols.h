// The symbol classes of this folder, as the factories know them.
#pragma once

#include <span>

#include "model/symbol_factory.h"

namespace tvn {

inline constexpr uint32_t kGroupSymbolTag = 0x80000056;
inline constexpr uint32_t kBitmapSymbolTag = 0x80000058;
inline constexpr uint32_t kEmbeddedSymbolTag = 0x8000005a;
inline constexpr uint32_t kShapeSymbolTag = 0x8000005c;
inline constexpr uint32_t kClipGroupSymbolTag = 0x80000062;
inline constexpr uint32_t kClipShapeSymbolTag = 0x80000066;

inline constexpr uint8_t kUnknownSymbolStreamCode = 107;

std::span<const SymbolClass> BuiltInSymbolClasses();

// The placeholders that keep a record of no known class.
CRefPtr<CSymbol> MakeUnknownSymbol();
CRefPtr<CSymbol> MakeUnknownStreamSymbol(uint8_t type_code, uint32_t body_size);

}  // namespace tvn

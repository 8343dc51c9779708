// Turns a stored record into a symbol of the right class.
#pragma once

#include <functional>

#include "model/symbol.h"

namespace tvn {

struct SymbolClass {
  uint32_t class_tag;   // In the RIFF form.
  uint8_t stream_code;  // In the compound form.
  CRefPtr<CSymbol> (*make)();
};

// Adds a class of a higher folder. Only start-up may call it; a repeat replaces the earlier entry.
void RegisterSymbolClass(const SymbolClass& symbol_class);

// A service that supplies a class: it returns a new symbol, which then reads itself, or null.
using SymbolFactory = CRefPtr<CSymbol>(CDocArchive& in);
// Replaces the library's own embedded symbol in the RIFF form.
inline constexpr ServiceId<SymbolFactory> kEmbeddedObjectHandler{0x6c0001};

// Both succeed with a null symbol when the record refers to nothing that may stand there; the
// stream form also when an unshared symbol is unreadable and was skipped.

// After kSymbolRecordTag, which the caller has consumed.
bool ReadSymbolRiff(CDocArchive& in, CRefPtr<CSymbol>& symbol, SymbolUse use = SymbolUse::Member);
// The stream form's record, with its length.
bool ReadSymbol(CDocArchive& in, CRefPtr<CSymbol>& symbol, SymbolUse use = SymbolUse::Member);

}  // namespace tvn

/*
 * Chooses a class for each stored symbol record, makes an empty symbol and lets it read its own
 * body. The RIFF and stream readers share the class tables and the services but try them in a
 * different order, and both fall back to an unknown symbol. A negative id is a reference to an
 * object that the archive resolves, and no symbol is made for it.
 */
#include "model/symbol_factory.h"

#include <algorithm>
#include <vector>

#include "model/symbols/builtin_symbols.h"

namespace tvn {
namespace {

constexpr uint16_t kStreamSymbolOperation = 11;

std::vector<SymbolClass> added_classes;

// `field` selects the key to compare, so one search serves both forms. The built-in classes come
// first, and an added class with the same key as one of them is not reached.
template <class Key>
CRefPtr<CSymbol> MakeKnownSymbol(Key SymbolClass::*field, Key key) {
  for (const std::span<const SymbolClass> classes :
       {BuiltInSymbolClasses(), std::span<const SymbolClass>(added_classes)}) {
    const auto found = std::ranges::find(classes, key, field);
    if (found != classes.end()) return found->make();
  }
  return nullptr;
}

CRefPtr<CSymbol> MakeFromService(CDocArchive& in, ServiceId<SymbolFactory> id) {
  const auto factory = GetService(id);
  return factory ? factory(in) : nullptr;
}

CRefPtr<CSymbol> MakeRiffSymbol(CDocArchive& in, const RecordHeader& header) {
  CRefPtr<CSymbol> symbol;
  if (header.class_id != 0) symbol = MakeFromService(in, {header.class_id});
  if (header.class_tag == kEmbeddedSymbolTag) symbol = MakeFromService(in, kEmbeddedObjectHandler);
  // Known classes are tried only when no service supplied a symbol. The caller uses the result
  // without a null check, hence the unknown symbol at the end.
  if (!symbol) symbol = MakeKnownSymbol(&SymbolClass::class_tag, header.class_tag);
  return symbol ? symbol : MakeUnknownSymbol();
}

CRefPtr<CSymbol> MakeStreamSymbol(CDocArchive& in, uint8_t code, uint32_t body_size) {
  if (code == kUnknownSymbolStreamCode) return MakeUnknownSymbol();
  CRefPtr<CSymbol> symbol = MakeKnownSymbol(&SymbolClass::stream_code, code);
  // Here the known classes come before the service, the reverse of the RIFF order.
  if (!symbol) symbol = MakeFromService(in, {MakeServiceNumber(code, kStreamSymbolOperation)});
  return symbol ? symbol : MakeUnknownStreamSymbol(code, body_size);
}

CRefPtr<CSymbol> ResolveReference(CDocArchive& in, int32_t reference, SymbolUse use) {
  return use == SymbolUse::Link ? in.GetLinkedObject<CSymbol>(reference)
                                : in.GetObject<CSymbol>(reference);
}

}  // namespace

void RegisterSymbolClass(const SymbolClass& symbol_class) {
  std::erase_if(added_classes,
                [&](const SymbolClass& c) { return c.class_tag == symbol_class.class_tag; });
  added_classes.push_back(symbol_class);
}

bool ReadSymbolRiff(CDocArchive& in, CRefPtr<CSymbol>& symbol, SymbolUse use) {
  symbol = nullptr;
  const ScopedNesting nesting(in);
  const auto header = nesting ? PeekRecordHeader(in) : std::nullopt;
  if (!header) return false;
  if (header->id < 0) {
    symbol = ResolveReference(in, header->id, use);
    return SkipReferenceRecord(in, kSymbolRecordTag);
  }
  CRefPtr<CSymbol> made = MakeRiffSymbol(in, *header);
  if (!made->ReadRiff(in)) {
    in.AddObject(header->id, nullptr);
    return false;
  }
  symbol = std::move(made);
  return true;
}

bool ReadSymbol(CDocArchive& in, CRefPtr<CSymbol>& symbol, SymbolUse use) {
  symbol = nullptr;
  const ScopedNesting nesting(in);
  uint32_t length;
  if (!nesting || !in.ReadLength(length)) return false;
  const uint64_t end = in.GetPosition() + length;
  // Brings the archive to the end of the record. With a length of 20 read at position 100, the end
  // is 120: a body that stopped at 112 is skipped forward, and one that ran to 124 fails.
  const auto reach_end = [&] { return in.GetPosition() <= end && in.SkipTo(end); };

  int32_t id;
  if (length < sizeof id || !in.Read(id)) return false;
  if (id < 0) {
    symbol = ResolveReference(in, id, use);
    return true;
  }
  uint8_t code;
  if (length < sizeof id + sizeof code || !in.Read(code)) return false;
  // The length covers the id and the code as well, 4 and 1 bytes, so a record of 20 leaves a body
  // of 15. The checks above keep this subtraction from wrapping.
  CRefPtr<CSymbol> made = MakeStreamSymbol(in, code, length - sizeof id - sizeof code);
  if (!made->ReadStream(in)) {
    // Id 0 marks an unshared symbol, which can be dropped without leaving a reference unresolved.
    // With another id the whole read fails.
    if (id != 0 || !reach_end()) return false;
    in.ReportStatus(LoadStatus::SymbolDropped);
    return true;
  }
  if (!reach_end()) return false;
  in.AddObject(id, made);
  symbol = std::move(made);
  return true;
}

}  // namespace tvn

// Records of symbols and geometries, written by hand.
#pragma once

#include <gtest/gtest.h>

#include "model/symbol_factory.h"
#include "model/symbol_list.h"
#include "support/archives.h"

namespace tvn::test {

inline Bytes ObjectBytes(uint32_t record_tag, int32_t id, uint32_t class_tag, const Bytes& fields) {
  return Bytes().Group(record_tag, Bytes().I32(id).Group(class_tag, fields));
}
inline Bytes SymbolBytes(int32_t id, uint32_t class_tag, const Bytes& fields = {}) {
  return ObjectBytes(0xc0000050, id, class_tag, fields);
}
inline Bytes GeometryBytes(int32_t id, uint32_t class_tag, const Bytes& fields = {}) {
  return ObjectBytes(0xc0000070, id, class_tag, fields);
}

// A stream record whose common fields are all absent.
inline Bytes StreamSymbolBytes(int32_t id, uint8_t code, const Bytes& body) {
  return Bytes().Record(Bytes().I32(id).U8(code).Repeat(7).Add(body));
}

// The records that the archive holds from here to a list's end.
inline CSymbolList ReadUpToListEnd(CDocArchive& in) {
  CSymbolList symbols;
  EXPECT_TRUE(symbols.ReadRiff(in));
  return symbols;
}
inline CSymbolList SymbolsOfRecords(Bytes records, LoadStatus status = LoadStatus::None) {
  RiffReader in(records.U32(0x80000047));
  CSymbolList symbols = ReadUpToListEnd(in);
  EXPECT_EQ(in.status(), status);
  return symbols;
}
inline std::optional<Bytes> RecordsOfSymbols(const CSymbolList& symbols) {
  return WrittenRiff([&](CRiffArchive& out) {
    return std::ranges::all_of(symbols, [&](const auto& symbol) { return symbol->WriteRiff(out); });
  });
}

inline CRefPtr<CSymbol> NextStreamSymbol(CDocArchive& in) {
  CRefPtr<CSymbol> symbol;
  EXPECT_TRUE(ReadSymbol(in, symbol));
  return symbol;
}

}  // namespace tvn::test

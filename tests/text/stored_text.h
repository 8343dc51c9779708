// Pieces of stored text, written by hand.
#pragma once

#include <random>

#include "model/record_bytes.h"
#include "text/frames.h"

namespace tvn::test {

// The stream form's attribute set with only TestFont.
inline Bytes StreamFontSet(int32_t height = kFontHeight) {
  const Bytes font = Bytes().U8(0).U8(0).U8(0).U16(400).U16(0).Point({0, height}).Length(5);
  return Bytes().Record(Bytes().U8(0x84).Record(Bytes(font).Text("Arial")));
}

// What a text symbol has in the stream form, after the common fields.
inline Bytes StreamTextFields(const Bytes& body, int32_t id = 0) {
  return Bytes().U8(1).Record(Bytes().I32(id).Add(body));
}

inline Bytes PlainStreamBody(std::string_view text, CPoint anchor, uint8_t paragraph_value,
                             uint8_t alignment) {
  const Bytes fields =
      Bytes().U8(0).U8(paragraph_value).U8(alignment).Point(anchor).Record(Bytes().Text(text));
  return Bytes().U8(1).Add(StreamFontSet()).Record(fields);
}

// Hands `visit` every start of the bytes, and copies with a few bytes or words changed.
template <class Visit>
void ForEachDamagedCopy(const Bytes& bytes, int mutations, Visit visit) {
  for (size_t size = 0; size < bytes.size(); size += 1 + bytes.size() / 150)
    visit(bytes.First(size));
  std::mt19937 random(bytes.size());
  while (mutations-- > 0) {
    Bytes copy = bytes;
    for (int changes = 1 + random() % 3; changes > 0; --changes) {
      constexpr uint8_t kPatterns[][4] = {{0, 0, 0, 0},         {255, 255, 255, 255},
                                          {255, 255, 255, 127}, {127, 255, 255, 255},
                                          {0, 0, 0, 128},       {128, 0, 0, 0}};
      const size_t at = random() % (copy.size() - 4);
      if (random() % 3 == 0) {
        std::ranges::copy(kPatterns[random() % std::size(kPatterns)], copy.begin() + at);
      } else {
        copy[at] = static_cast<uint8_t>(random() % 2 ? random() : random() % 32);
      }
    }
    visit(copy);
  }
}

// The symbols that can be read, up to the first that cannot.
inline CSymbolList ReadWhatCanBeRead(CDocArchive& in) {
  CSymbolList symbols;
  if (in.AsRiff()) {
    symbols.ReadRiff(in);
  } else {
    for (CRefPtr<CSymbol> symbol; ReadSymbol(in, symbol);) symbols.AddTail(symbol);
  }
  in.ResetObjects();
  return symbols;
}

// Measures, draws, copies and writes whatever the bytes give.
template <class Reader>
void UseDamagedSymbols(const Bytes& bytes) {
  Reader in(bytes);
  const CSymbolList symbols = ReadWhatCanBeRead(in);
  Sheet sheet(60, 40);
  for (const auto& symbol : symbols) {
    symbol->GetBounds();
    symbol->Draw(sheet.context(), {});
    symbol->Copy()->Draw(sheet.context(), {});
    for (const uint16_t version : {kOldestFormatVersion, kCurrentFormatVersion})
      WrittenRiff([&](CRiffArchive& out) { return symbol->WriteRiff(out); }, version);
  }
  EXPECT_TRUE(sheet.context().transforms().empty());
}

}  // namespace tvn::test

/*
 * Checks the character classifier, the line-break sets and the case changer on bare codes, with no
 * engine context or host. The case tests share one helper that packs a byte string into cells,
 * changes them in place and reads the codes back.
 */
#include "textengine/char_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace tvn {
namespace {

std::string Recased(std::string text, TeCaseMode mode, int32_t from = 0) {
  TeCellArray cells;
  for (const char c : text) cells.Append({static_cast<uint8_t>(c), {}, 0});
  TeChangeCellsCase(cells, from, cells.size(), mode);
  for (int32_t i = 0; i < cells.size(); ++i) text[i] = static_cast<char>(cells[i].code);
  return text;
}

TEST(CharClasses, EveryPrintingCharacterIsOfExactlyOneKind) {
  using enum TeCharClass;
  for (uint16_t code = '!'; code < 256; ++code) {
    int kinds = 0;
    for (const TeCharClass kind : {WhiteSpace, Punctuation, Digit, Letter, GraveAccent, Symbol}) {
      kinds += TeClassOf(code).Has(kind);
    }
    EXPECT_EQ(kinds, 1) << code;
  }
  EXPECT_TRUE(TeIsWordChar(kTeScaledSpace) && TeIsWordChar(0x4083));
  EXPECT_FALSE(TeClassOf(12).Any());
}

TEST(CharClasses, LineBreakSetsTakeTheLeadByteInTheLowBits) {
  EXPECT_TRUE(TeIsNoLineStartChar(')') && TeIsNoLineStartChar(0x4281));
  // 0x8142 holds the bytes of 0x4281 the other way round, so it must not match.
  EXPECT_FALSE(TeIsNoLineStartChar(0x8142) || TeIsNoLineStartChar(0x6981));
  EXPECT_TRUE(TeIsNoLineEndChar('$') && TeIsNoLineEndChar(0x6981));
}

TEST(CharClasses, CaseChanges) {
  EXPECT_EQ(Recased("hello WORLD o'neil", TeCaseMode::Title), "Hello World O'Neil");
  // The change starts at cell 2, yet the first "L" turns small: the "E" before the range still
  // counts as the start of its word.
  EXPECT_EQ(Recased("HELLO", TeCaseMode::Title, 2), "HEllo");
  EXPECT_EQ(Recased("caf\xe9\t1", TeCaseMode::Upper), "CAF\xc9\t1");
  EXPECT_EQ(Recased("CAF\xc9", TeCaseMode::Lower), "caf\xe9");
  // \xd7 and \xf7 are signs among the letters, and \xdf and \xff have no other case in Latin-1, so
  // these stay.
  EXPECT_EQ(Recased("aZ[\xc0\xfe \xd7\xf7\xdf\xff", TeCaseMode::Toggle),
            "Az[\xe0\xde \xd7\xf7\xdf\xff");
}

}  // namespace
}  // namespace tvn

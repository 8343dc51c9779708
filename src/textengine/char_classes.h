// Classes and case of the engine's character codes. Codes below 256 are single bytes of the
// system's code page; a larger code has its lead byte in the low bits and its trail byte above.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "textengine/objects/cells.h"

namespace tvn {

enum class TeCharClass : uint16_t {
  Text = 0x0001,  // the 7-bit characters and the control codes that text may hold
  WhiteSpace = 0x0002,
  Punctuation = 0x0004,  // quotes and the hyphen among them; these may hang into a margin
  Digit = 0x0008,
  Letter = 0x0010,
  GraveAccent = 0x0020,
  Symbol = 0x0040,
  LowerCase = 0x0080,
  UpperCase = 0x0100,
  NoLineEnd = 0x0400,
  NoLineStart = 0x0800,
  Bracket = 0x1000,
  ScaledSpace = 0x2000,
  InitialMarker = 0x4000,
};
TVN_FLAG_ENUM(TeCharClass)

constexpr bool TeIsDoubleByte(uint16_t code) { return code >= kTeFirstDoubleByte; }

// No class at all for a double-byte code, and for control codes that text never holds.
Flags<TeCharClass> TeClassOf(uint16_t code);
bool TeIsWhiteSpace(uint16_t code);
// Letters, digits, the scaled space and double-byte characters.
bool TeIsWordChar(uint16_t code);
// What leaves ink, and the marker before an initial.
bool TeIsPrintable(uint16_t code);

// Line-break restrictions.
bool TeIsNoLineEndChar(uint16_t code);
bool TeIsNoLineStartChar(uint16_t code);

// Shift-JIS sets. Like the two tests above these take cell codes: 0x6981 is lead 0x81, trail 0x69.
bool TeIsOpeningBracket(uint16_t code);
bool TeIsClosingBracket(uint16_t code);
bool TeIsOpeningQuote(uint16_t code);
bool TeIsClosingQuote(uint16_t code);
bool TeIsIdeographicStop(uint16_t code);
bool TeIsOpeningMark(uint16_t code);
bool TeIsClosingMark(uint16_t code);
bool TeIsCjkPunctuation(uint16_t code);
bool TeIsQuoteMark(uint16_t code);
bool TeIsSmallKana(uint16_t code);
bool TeIsHalfwidthStop(uint16_t code);

bool TeIsBracketClass(uint16_t code);
bool TeIsPlainAscii(uint16_t code);
bool TeIsSlash(uint16_t code);
// The two spaces whose cells carry a value from the host.
bool TeIsValueSpaceCode(uint16_t code);

// The system's answers for the low byte.
bool TeIsCharAlpha(uint16_t code);
bool TeIsCharLower(uint16_t code);
bool TeIsCharUpper(uint16_t code);
uint16_t TeCharToLower(uint16_t code);
uint16_t TeCharToUpper(uint16_t code);

// By the Latin-1 layout, whatever the code page.
uint16_t TeToggleCase(uint16_t code);
uint16_t TeSwapLatin1Case(uint16_t code);

// Of the cells [from, to). Control codes and double-byte characters stay.
void TeChangeCellsCase(TeCellArray& cells, int32_t from, int32_t to, TeCaseMode mode);

}  // namespace tvn

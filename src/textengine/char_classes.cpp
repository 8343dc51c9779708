/*
 * Sorts character codes into classes and changes their case. Single-byte codes are looked up in a
 * table built at compile time, where one code may have several classes. Double-byte codes get no
 * class there and are compared with short Shift-JIS lists instead; the line-break tests combine
 * both sources. Case is changed either by Windows, which follows the system's code page, or by the
 * fixed distance between Latin-1 letter pairs. TeChangeCellsCase applies these to a range of cells
 * in place.
 */
#include "textengine/char_classes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/win32.h"

namespace tvn {
namespace {

using enum TeCharClass;

// This is 0x20, a single bit, so XOR switches between the two cases of a letter and OR gives the
// small one.
constexpr uint16_t kCaseDistance = 'a' - 'A';

constexpr auto kClassTable = [] {
  std::array<Flags<TeCharClass>, UINT8_MAX + 1> table;
  // Pairs of first and last codes.
  const auto ranges = [&](TeCharClass bit, std::string_view limits) {
    // Takes the limits two at a time, so their number must be even. "AZaz" stands for A to Z and a
    // to z, both ends included.
    for (size_t i = 0; i < limits.size(); i += 2) {
      // The counter is an int because a uint8_t would wrap from 255 to 0 and never pass a last
      // code of 0xff. The casts keep codes above 0x7f from turning negative where char is signed.
      for (int code = uint8_t(limits[i]); code <= uint8_t(limits[i + 1]); ++code)
        table[code] |= bit;
    }
  };
  const auto each = [&](TeCharClass bit, std::string_view codes) {
    for (const char code : codes) table[uint8_t(code)] |= bit;
  };
  ranges(Text, "\x07\x07\x09\x0b\x0d\x0d\x12~");
  ranges(WhiteSpace, "\x07\x07\x09\x0b\x0d\x0d\x13\x17\x19\x19\x1b ");
  each(Punctuation, "!\"',-.:;?");
  ranges(Digit, "09");
  ranges(Letter, "AZaz\xc0\xff");
  each(GraveAccent, "`");
  // A range of one code is written by doubling it, as with the slash and the at sign.
  ranges(Symbol, "#&(+//<>@@[_{\xbf");
  ranges(LowerCase, "az\xe0\xff");
  ranges(UpperCase, "AZ\xc0\xdf");
  each(NoLineEnd, "$([{");
  each(NoLineStart, "!%),.:;?]}");
  each(Bracket, "()[]{}");
  each(ScaledSpace, "\x18");
  each(InitialMarker, "\x10");
  return table;
}();

// The set is written in the usual way, lead byte first.
bool InShiftJisSet(uint16_t code, std::initializer_list<uint16_t> set) {
  // Cell codes hold the lead byte low, so the bytes are swapped before comparing: 0x6981 becomes
  // 0x8169. A single byte such as 0x41 becomes 0x4100 and matches nothing in the sets used here.
  return std::ranges::count(set, static_cast<uint16_t>(code << 8 | code >> 8)) != 0;
}

// The Windows functions change a string in place, so the low byte is wrapped in a string of one
// character. The cast on return keeps 0xe9 from coming back sign-extended as 0xffe9.
uint16_t Convert(uint16_t code, LPSTR(WINAPI* convert)(LPSTR)) {
  char text[] = {static_cast<char>(code), '\0'};
  convert(text);
  return static_cast<uint8_t>(text[0]);
}

}  // namespace

Flags<TeCharClass> TeClassOf(uint16_t code) {
  // The test also guards the index, as the table ends at 255.
  return TeIsDoubleByte(code) ? Flags<TeCharClass>() : kClassTable[code];
}

bool TeIsWhiteSpace(uint16_t code) { return TeClassOf(code).Has(WhiteSpace); }

bool TeIsWordChar(uint16_t code) {
  return TeIsDoubleByte(code) || TeClassOf(code).Has(Letter | Digit | ScaledSpace);
}

bool TeIsPrintable(uint16_t code) {
  return TeIsDoubleByte(code) ||
         TeClassOf(code).Has(Punctuation | Digit | Letter | GraveAccent | Symbol | InitialMarker);
}

bool TeIsNoLineEndChar(uint16_t code) {
  return TeClassOf(code).Has(NoLineEnd) || TeIsOpeningMark(code);
}

bool TeIsNoLineStartChar(uint16_t code) {
  return TeClassOf(code).Has(NoLineStart) || TeIsClosingMark(code);
}

bool TeIsOpeningBracket(uint16_t code) {
  return InShiftJisSet(code,
                       {0x8169, 0x816b, 0x816d, 0x816f, 0x8171, 0x8173, 0x8175, 0x8177, 0x8179});
}

bool TeIsClosingBracket(uint16_t code) {
  return InShiftJisSet(code,
                       {0x816a, 0x816c, 0x816e, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817a});
}

bool TeIsOpeningQuote(uint16_t code) { return InShiftJisSet(code, {0x8165, 0x8167}); }
bool TeIsClosingQuote(uint16_t code) { return InShiftJisSet(code, {0x8166, 0x8168}); }
bool TeIsIdeographicStop(uint16_t code) { return InShiftJisSet(code, {0x8141, 0x8142}); }
bool TeIsOpeningMark(uint16_t code) { return TeIsOpeningBracket(code) || TeIsOpeningQuote(code); }

bool TeIsClosingMark(uint16_t code) {
  return TeIsClosingBracket(code) || TeIsClosingQuote(code) || TeIsIdeographicStop(code);
}

bool TeIsCjkPunctuation(uint16_t code) {
  return TeIsOpeningBracket(code) || TeIsClosingBracket(code) ||
         InShiftJisSet(code, {0x8146, 0x8147, 0x815b, 0x815c, 0x815d, 0x8160, 0x8163, 0x8164,
                              0x817c, 0x8181, 0x8183, 0x8184, 0x8185, 0x8186});
}

bool TeIsQuoteMark(uint16_t code) { return TeIsOpeningQuote(code) || TeIsClosingQuote(code); }

bool TeIsSmallKana(uint16_t code) {
  return InShiftJisSet(code, {0x829f, 0x82a1, 0x82a3, 0x82a5, 0x82a7, 0x82c1, 0x82e1, 0x82e3,
                              0x82e5, 0x82ec, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362,
                              0x8383, 0x8385, 0x8387, 0x838e, 0x8395, 0x8396});
}

bool TeIsHalfwidthStop(uint16_t code) {
  constexpr uint16_t kFullStop = 0xa1;
  constexpr uint16_t kComma = 0xa4;
  return code == kFullStop || code == kComma;
}

bool TeIsBracketClass(uint16_t code) { return TeClassOf(code).Has(Bracket); }
// Takes in every code up to 127, control codes too, except the round, square and curly brackets.
bool TeIsPlainAscii(uint16_t code) { return code <= INT8_MAX && !TeIsBracketClass(code); }
bool TeIsSlash(uint16_t code) { return code == '/'; }
bool TeIsValueSpaceCode(uint16_t code) { return code == kTeFixedSpace || code == kTeScaledSpace; }

bool TeIsCharAlpha(uint16_t code) { return IsCharAlphaA(static_cast<char>(code)); }
bool TeIsCharLower(uint16_t code) { return IsCharLowerA(static_cast<char>(code)); }
bool TeIsCharUpper(uint16_t code) { return IsCharUpperA(static_cast<char>(code)); }
uint16_t TeCharToLower(uint16_t code) { return Convert(code, CharLowerA); }
uint16_t TeCharToUpper(uint16_t code) { return Convert(code, CharUpperA); }

uint16_t TeToggleCase(uint16_t code) {
  // Only 7-bit letters have both classes, and flipping the bit is enough for them: 0x61 becomes
  // 0x41. Everything else goes on to the Latin-1 rules, which return non-letters unchanged.
  return TeClassOf(code).HasAll(Text | Letter) ? code ^ kCaseDistance : TeSwapLatin1Case(code);
}

uint16_t TeSwapLatin1Case(uint16_t code) {
  // The signs for times and division are no letters, and sharp s is not the capital of y diaeresis.
  constexpr uint16_t kDivisionSign = 0xf7;
  constexpr uint16_t kYDiaeresis = 0xff;
  // Setting the bit folds each pair onto its upper code, so one comparison rules out both members:
  // 0xd7 and 0xf7 give 0xf7, 0xdf and 0xff give 0xff.
  const uint16_t lower = code | kCaseDistance;
  const bool paired = lower != kDivisionSign && lower != kYDiaeresis;
  const Flags<TeCharClass> classes = TeClassOf(code);
  // Letters of the Text class are 7-bit and stay as they are here; 0xe9 becomes 0xc9.
  return paired && classes.Has(Letter) && !classes.Has(Text) ? code ^ kCaseDistance : code;
}

void TeChangeCellsCase(TeCellArray& cells, int32_t from, int32_t to, TeCaseMode mode) {
  // The cell before the range decides whether the range starts inside a word. At the start of the
  // text a space stands in, so the first letter counts as a word start.
  uint16_t previous = from > 0 ? cells[from - 1].code : kTeSpace;
  for (int32_t i = from; i < to; ++i) {
    uint16_t& code = cells[i].code;
    // Must run before the skip below, so that skipped cells also count as the previous character.
    // In Title mode "heLLO wORLD" becomes "Hello World", as only a letter after a non-letter is
    // raised.
    const bool in_word = TeIsCharAlpha(std::exchange(previous, code));
    if (code < kTeSpace || TeIsDoubleByte(code)) continue;
    if (mode == TeCaseMode::Lower || (mode == TeCaseMode::Title && in_word)) {
      code = TeCharToLower(code);
    } else if (mode == TeCaseMode::Upper || mode == TeCaseMode::Title) {
      code = TeCharToUpper(code);
    } else if (mode == TeCaseMode::Toggle) {
      code = TeToggleCase(code);
    }
  }
}

}  // namespace tvn

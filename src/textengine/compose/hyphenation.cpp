/*
 * Collects the places where the first word of a cell range may be broken. TeHyphenateWord gathers
 * the word's letters in lower case together with their cell positions, and GradeOf turns the
 * host's result for each letter into a grade. A soft hyphen met on the way hands the whole range
 * to TeSoftHyphenPoints instead, and the host is not asked. In both cases the style's minimum
 * lengths and its rules for capitals decide what remains.
 */
#include "textengine/compose/hyphenation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "textengine/char_classes.h"

namespace tvn {
namespace {

bool IsLetter(const TeCell& cell) { return !TeIsDoubleByte(cell.code) && TeIsCharAlpha(cell.code); }

struct LetterCases {
  bool upper = false;
  bool lower = false;

  void Note(uint16_t letter) {
    upper |= TeIsCharUpper(letter);
    lower |= TeIsCharLower(letter);
  }
  // A word in small letters always passes. One of mixed case needs hyphenate_capitalized, and one
  // all in capitals needs both settings.
  bool AllowHyphenation(const TeStyleMeasures& style) const {
    return (lower || style.hyphenate_all_capitals) && (!upper || style.hyphenate_capitalized);
  }
};

std::optional<TeHyphenGrade> GradeOf(uint16_t result) {
  constexpr uint16_t kQualityMask = 0x3f;
  constexpr int kWeakestUsable = 3;
  // Only the low six bits count: 1 and 2 are good, 3 is weak, and 0 or anything above 3 is no
  // break.
  const int quality = result & kQualityMask;
  if (quality == 0 || quality > kWeakestUsable) return std::nullopt;
  return quality == kWeakestUsable ? TeHyphenGrade::Weak : TeHyphenGrade::Good;
}

void TeSoftHyphenPoints(const TeStyleMeasures& style, std::span<const TeCell> cells,
                        std::vector<TeHyphenPoint>& points) {
  LetterCases cases;
  int32_t walked = 0;
  for (const TeCell& cell : cells) {
    if (cell.code == kTeHyphen) return points.clear();
    if (TeIsWhiteSpace(cell.code) && !TeIsValueSpaceCode(cell.code)) break;
    ++walked;
    if (cell.flags.Has(TeCellFlag::SoftHyphen) && walked >= style.min_letters_before_hyphen) {
      points.push_back({walked, TeHyphenGrade::Soft});
    }
    if (IsLetter(cell)) cases.Note(cell.code);
  }
  if (!cases.AllowHyphenation(style)) return points.clear();
  // Can only run after the walk, when the length is known. With 8 cells walked and a minimum of 3
  // after the break, points beyond position 5 go.
  std::erase_if(points, [&](const TeHyphenPoint& point) {
    return point.position > walked - style.min_letters_after_hyphen;
  });
}

}  // namespace

void TeHyphenateWord(TextEngineContext& context, std::span<const TeCell> cells,
                     std::vector<TeHyphenPoint>& points) {
  const TeStyleMeasures& style = context.style;
  points.clear();
  std::array<uint16_t, kTeMaxHyphenatedLetters> letters{};
  std::array<int32_t, kTeMaxHyphenatedLetters> positions{};
  int32_t count = 0;
  LetterCases cases;
  // Starts at the first letter, so an opening quote or bracket does not end the word before it
  // begins.
  for (auto cell = std::ranges::find_if(cells, IsLetter); cell != cells.end(); ++cell) {
    if (cell->code == kTeHyphen) return;
    if (cell->flags.Has(TeCellFlag::SoftHyphen)) return TeSoftHyphenPoints(style, cells, points);
    if (TeIsValueSpaceCode(cell->code)) continue;
    if (!IsLetter(*cell)) break;
    // Goes on instead of stopping, so that a hyphen or soft hyphen further along the word is still
    // found.
    if (count == kTeMaxHyphenatedLetters) continue;
    cases.Note(cell->code);
    letters[count] = TeCharToLower(cell->code);
    // Counts cells, not letters: behind one opening quote the first letter has position 2.
    positions[count++] = static_cast<int32_t>(cell - cells.begin()) + 1;
  }
  if (count < style.min_hyphenated_word || !cases.AllowHyphenation(style)) return;

  std::array<uint16_t, kTeMaxHyphenatedLetters + 1> results{};
  if (!context.host.HyphenationBridge(std::span(letters).first(count), results)) return;
  // A break after letter i leaves i + 1 letters before it and count - i - 1 after it. For 9
  // letters with minimums of 2 and 3, i runs from 1 to 5.
  for (int32_t i = style.min_letters_before_hyphen - 1; i < count - style.min_letters_after_hyphen;
       ++i) {
    if (const auto grade = GradeOf(results[i])) points.push_back({positions[i], *grade});
  }
}

}  // namespace tvn

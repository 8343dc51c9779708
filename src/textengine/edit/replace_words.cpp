// Offers the words of a text to the host for replacement.
#include <algorithm>
#include <vector>

#include "textengine/compose/reflow.h"
#include "textengine/edit/measure.h"
#include "textengine/edit/selection_edit.h"

namespace tvn {
namespace {

// The cells that stay keep their flags, and the new ones take the style of the word's end.
void ReplaceWord(TextEngineContext& context, TeParagraph& paragraph, TeRange word,
                 std::u16string_view replacement) {
  // A word at 4 to 7 replaced by five characters ends at 9, so two blank cells go in at 7. An
  // empty replacement ends at `word.from` and removes the word.
  const int32_t new_end = word.from + Saturate(replacement.size());
  // Marked by the old range, while the cells still match the lines.
  TeMarkLinesInRange(paragraph, word.from, word.to);
  // The array changes size by the difference, either way.
  paragraph.cell_capacity = SaturatingAdd(paragraph.cell_capacity, new_end - word.to);
  if (new_end > word.to) {
    paragraph.cells.Insert(word.to, std::vector<TeCell>(new_end - word.to));
  } else {
    paragraph.cells.Remove(new_end, word.to);
  }
  // The runs follow the cells by the same difference, so that later text keeps its styles.
  paragraph.runs.Shift(word.to, new_end - word.to);
  paragraph.runs.Normalize(paragraph.length());
  for (int32_t i = word.from; i < new_end; ++i)
    paragraph.cells[i].code = replacement[i - word.from];
  paragraph.flags |= TeFlag::Compose;
  TeClampLines(paragraph);
  TeMeasureRange(context, paragraph, {word.from, new_end});
}

// Every word that has a letter in the piece, whose end follows the replacements.
void TeReplaceWords(TextEngineContext& context, TeTextPiece& piece, const TeWordFn& replace,
                    TeWordAnswer& answer) {
  const TeCellArray& cells = piece.paragraph->cells;
  int32_t done = 0;  // what lies before has been offered
  for (int32_t at = piece.range.from; at < piece.range.to; at = std::max(at + 1, done)) {
    if (!TeIsLetterCell(cells[at]) || !TeIsWordCell(cells[at])) continue;
    // A word may reach out of the piece: with 2 to 3 of "hello" selected, all of 0 to 5 is
    // offered. `done` keeps text that was already dealt with from being offered again.
    const TeRange word{std::max(TeWordStartBefore(cells, at), done), TeWordEndAfter(cells, at)};
    done = word.to;
    // Single characters are not offered.
    if (word.to - word.from < 2) continue;

    std::u16string codes;
    for (const TeCell& cell : cells.Range(word.from, word.to)) codes += cell.code;
    std::u16string replacement;
    answer = replace(codes, replacement);
    if (answer != TeWordAnswer::Replace && answer != TeWordAnswer::ReplaceAndStop) continue;
    // Cuts at the first kTeEndOfText. Without one, `find` returns its largest value and the size
    // wins.
    replacement.resize(std::min(replacement.find(kTeEndOfText), replacement.size()));
    ReplaceWord(context, *piece.paragraph, word, replacement);
    done = word.from + Saturate(replacement.size());
    // A piece ending at 10 ends at 12 once the word at 4 to 7 has become five characters. The
    // lower bound matters for a word that reached past the piece: 4 to 9 shrunk to one character
    // would turn an end of 6 into 2, so 4 is used.
    piece.range.to = std::max(piece.range.to + done - word.to, word.from);
    if (answer == TeWordAnswer::ReplaceAndStop) return;
    // The loop's step then lands right behind the replacement, even an empty one.
    at = done - 1;
  }
}

// Moves the selection's end with the text.
TeStatus ReplaceWordsIn(TextEngineContext& context, TeSelection& ordered, const TeWordFn& replace) {
  TeBeginReport(context);
  // This is also the result when no word is offered.
  TeWordAnswer answer = TeWordAnswer::Replace;
  for (TeTextPiece& piece : TeSelectedPieces(ordered)) {
    TeReplaceWords(context, piece, replace, answer);
    if (piece.paragraph == ordered.end.paragraph) ordered.end.offset = piece.range.to;
    if (answer == TeWordAnswer::ReplaceAndStop) break;
  }
  // Composed once for all pieces, from the first paragraph that can have changed; the selection is
  // resolved afterwards because it needs the new lines.
  const TeStatus status = TeReflow(context, nullptr, ordered.start.paragraph);
  TeResolveSelection(context, ordered);
  // The context's own selection may lie in the same text and has to be put on the new lines too.
  TeRevalidateSelection(context);
  // A failure to compose outranks the host's last answer.
  return status != TE_OK ? status : static_cast<TeStatus>(answer);
}

}  // namespace

TeStatus TeReplaceSelectionWords(TextEngineContext& context, TeSelection* selection,
                                 const TeWordFn& replace) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  // A selection without an end is completed here; one without a start is refused.
  const std::optional<TeSelection> checked = TeCheckSelection(*selection);
  if (!checked) return TE_ERR_NO_POSITION;
  TeTrackedSelection ordered(context, *checked);
  TeOrderSelection(ordered);
  const TeStatus status = ReplaceWordsIn(context, ordered, replace);
  *selection = ordered;
  return status;
}

TeStatus TeReplaceTextWords(TextEngineContext& context, TeParagraph* paragraph,
                            const TeWordFn& replace) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  // Begins at the given paragraph, even when others come before it in the chain.
  TeTrackedSelection whole(context, TeSelectionFrom(*paragraph));
  return ReplaceWordsIn(context, whole, replace);
}

}  // namespace tvn

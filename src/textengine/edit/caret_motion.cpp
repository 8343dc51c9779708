// Where each TeMotion leads. The positions made here are only named; TeMoveSelection resolves them.
#include <optional>

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/edit/selection.h"
#include "textengine/output/line_caret.h"

namespace tvn {
namespace {

using Target = std::optional<TeSelection>;

// What counts as a word.
struct WordRule {
  // `belongs` tests one cell; the other two find the edges of the run of such cells around an
  // offset.
  bool (*belongs)(const TeCell&);
  int32_t (*start_before)(const TeCellArray&, int32_t);
  int32_t (*end_after)(const TeCellArray&, int32_t);
};
constexpr WordRule kWords{TeIsWordCell, TeWordStartBefore, TeWordEndAfter};
constexpr WordRule kLetters{TeIsLetterCell, TeLetterRunStartBefore, TeLetterRunEndAfter};

TeTextPosition At(TeParagraph* paragraph, int32_t offset) {
  return {.paragraph = paragraph, .offset = offset};
}

TeSelection Between(const TeTextPosition& start, const TeTextPosition& end) {
  return {.start = start, .end = end};
}

TeSelection Caret(const TeTextPosition& position) { return Between(position, position); }

TeTextPosition StartOf(const TeLine& line) { return At(line.paragraph, line.start); }

// Before the white space that ends the line, if any does.
TeTextPosition EndOf(const TeLine& line) {
  // At most one character is left out. For a line from 10 to 16 that ends in a space the result is
  // offset 15; without the space it is 16, marked as a line end so that it stays with this line.
  const bool blank = line.end > line.start && TeIsWhiteSpace(TeLastLineChar(line));
  return {.paragraph = line.paragraph, .offset = line.end - blank, .at_line_end = !blank};
}

// Leaves the word that `from` stands in, skips what is not part of a word, and takes the word
// before that. In "one two" with the caret inside "two", `end` goes to 4, then over the space to
// 3, and the result is 0 to 3.
Target PreviousWord(const TeTextPosition& from, const WordRule& rule) {
  int32_t end = rule.start_before(from.paragraph->cells, from.offset);
  for (TeParagraph* paragraph = from.paragraph; paragraph; paragraph = paragraph->previous) {
    const TeCellArray& cells = paragraph->cells;
    // The first paragraph keeps the `end` found above; the earlier ones are searched from their
    // last cell. An empty paragraph is passed over.
    if (paragraph != from.paragraph) end = cells.size();
    while (end > 0 && !rule.belongs(cells[end - 1])) --end;
    if (end > 0) return Between(At(paragraph, rule.start_before(cells, end)), At(paragraph, end));
  }
  return std::nullopt;
}

Target NextWord(const TeTextPosition& from, const WordRule& rule) {
  int32_t start = rule.end_after(from.paragraph->cells, from.offset);
  // The mirror image of PreviousWord: `start` is reset to 0 together with the step to the next
  // paragraph, so the offset found above counts for the first one alone.
  for (TeParagraph* paragraph = from.paragraph; paragraph; paragraph = paragraph->next, start = 0) {
    const TeCellArray& cells = paragraph->cells;
    while (start < cells.size() && !rule.belongs(cells[start])) ++start;
    if (start < cells.size()) {
      return Between(At(paragraph, start), At(paragraph, rule.end_after(cells, start)));
    }
  }
  return std::nullopt;
}

Target CaretAtGoal(TextEngineContext& context, TeTextPosition from,
                   TeLine* (*step)(const TeLine&)) {
  // A position without a line has no neighbour to go to. `from` is a copy, so the hit test can
  // rewrite it without touching the caller's selection.
  TeLine* line = from.line ? step(*from.line) : nullptr;
  if (!line) return std::nullopt;
  TeHitLineAtGoal(context, from, *line);
  return Caret(from);
}

Target WholeLine(const TeLine* line) {
  return line ? Target(Between(StartOf(*line), EndOf(*line))) : std::nullopt;
}

Target WholeParagraph(TeParagraph* paragraph) {
  // The end is named by the sentinel, not by the length of the paragraph.
  return paragraph ? Target(Between(At(paragraph, 0), At(paragraph, kTeAfterEnd))) : std::nullopt;
}

Target WholeBlock(const TeTextBlock* block) {
  // A block without lines has no positions to name, so it counts as no target.
  if (!block || !block->first_line) return std::nullopt;
  return Between(StartOf(*block->first_line), EndOf(*TeLastLineOfBlock(*block)));
}

Target ToStart(const Target& range) { return range ? Target(Caret(range->start)) : std::nullopt; }
Target ToEnd(const Target& range) { return range ? Target(Caret(range->end)) : std::nullopt; }

Target TargetOf(TextEngineContext& context, const TeSelection& ordered, TeMotion motion) {
  // `magic` is bound only because a structured binding has to name every field.
  const auto& [magic, start, end] = ordered;
  // An end may lie in text that has no line. Vertical motions then start from the other end; if
  // neither has a line, they find no target.
  const TeTextPosition& upper = start.line ? start : end;
  const TeTextPosition& lower = end.line ? end : start;
  switch (motion) {
    case TeMotion::SelectPreviousWord:
      return PreviousWord(start, kWords);
    case TeMotion::SelectNextWord:
      return NextWord(end, kWords);
    case TeMotion::SelectPreviousLetters:
      return PreviousWord(start, kLetters);
    case TeMotion::SelectNextLetters:
      return NextWord(end, kLetters);
    case TeMotion::WordStart:
      return Caret(At(start.paragraph, TeWordStartBefore(start.paragraph->cells, start.offset)));
    case TeMotion::WordEnd:
      return Caret(At(end.paragraph, TeWordEndAfter(end.paragraph->cells, end.offset)));
    case TeMotion::LineUp:
      // Up leaves from the upper end and down from the lower one, so a range collapses in the
      // direction of the motion.
      return CaretAtGoal(context, upper, TePrevLine);
    case TeMotion::LineDown:
      return CaretAtGoal(context, lower, TeNextLine);
    case TeMotion::SelectPreviousLine:
      return WholeLine(start.line ? TePrevLine(*start.line) : nullptr);
    case TeMotion::SelectNextLine:
      return WholeLine(end.line ? TeNextLine(*end.line) : nullptr);
    case TeMotion::LineStart:
      return ToStart(WholeLine(start.line));
    case TeMotion::LineEnd:
      return ToEnd(WholeLine(lower.line));
    case TeMotion::SelectPreviousParagraph:
      return WholeParagraph(start.paragraph->previous);
    case TeMotion::SelectNextParagraph:
      return WholeParagraph(start.paragraph->next);
    case TeMotion::ParagraphStart:
      return ToStart(WholeParagraph(start.paragraph));
    case TeMotion::ParagraphEnd:
      return ToEnd(WholeParagraph(end.paragraph));
    case TeMotion::SelectFirstParagraph:
      return WholeParagraph(TeGetFirstInChain(start.paragraph));
    case TeMotion::SelectLastParagraph:
      return WholeParagraph(TeGetLastInChain(start.paragraph));
    case TeMotion::SelectPreviousBlock:
      return WholeBlock(start.block ? start.block->previous : nullptr);
    case TeMotion::SelectNextBlock:
      return WholeBlock(end.block ? end.block->next : nullptr);
    case TeMotion::BlockStart:
      return ToStart(WholeBlock(start.block));
    case TeMotion::BlockEnd:
      return ToEnd(WholeBlock(end.block));
  }
  // A motion value without a case above leads nowhere, which the caller reports as
  // TE_NOTHING_DONE.
  return std::nullopt;
}

}  // namespace

// Works on a checked and ordered copy, so the target is chosen the same way whichever end the user
// moved last.
TeStatus TeMoveSelection(TextEngineContext& context, TeSelection* selection, TeMotion motion) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  Target ordered = TeCheckSelection(*selection);
  if (!ordered) return TE_NOTHING_DONE;
  TeOrderSelection(*ordered);
  const Target target = TargetOf(context, *ordered, motion);
  if (!target) return TE_NOTHING_DONE;
  // Reached only with a target, so a motion that leads nowhere stores nothing. The target still
  // holds bare names such as kTeAfterEnd, hence the revalidation right after it.
  TeStoreSelection(context, *target);
  TeRevalidateSelection(context);
  return TE_OK;
}

}  // namespace tvn

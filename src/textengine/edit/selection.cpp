/*
 * Keeps the two ends of a selection in step with the text and its composed lines, and moves,
 * compares and extends them. Paragraph and offset say where an end is; block, line, indexes and x
 * are derived from them by resolving, which has to be repeated after text or lines change. An
 * offset at a soft line break has two caret places, told apart by `at_line_end`. Selections from
 * outside pass TeAcceptSelection before use, and tracked ones are registered in the context so
 * that deleting paragraphs can correct them.
 */
#include "textengine/edit/selection.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "textengine/compose/vertical_flow.h"
#include "textengine/context.h"
#include "textengine/output/line_caret.h"

namespace tvn {
namespace {

// Sets the goal as well as x, so a vertical move must not end here, or it would lose its column.
void PutOnLine(TeTextPosition& position, const TeLineHit& hit) {
  TeSetPositionLine(position, *hit.line, position.offset);
  position.x = position.goal_x = hit.x;
  position.at_line_end = hit.at_line_end;
}

// Drops what no longer exists, and brings the rest up to date with the text.
void Refresh(TextEngineContext& context, TeTextPosition& position, int32_t unset) {
  if (!TeIsEngineObject(context, position.paragraph)) {
    return TeResetPosition(position, unset, true);
  }
  position.paragraph_index = position.paragraph->index;
  position.offset = std::clamp(position.offset, 0, position.paragraph->length());
  // The pool is asked before the line is read, as the pointer may be stale. The paragraph is
  // compared too, since a line can be in the pool and yet belong to other text.
  if (context.line_pool.Contains(position.line) && position.line->paragraph == position.paragraph) {
    position.block = position.line->block;
  } else {
    TeResolvePosition(context, position);
  }
}

bool MoveToNeighbourLine(TextEngineContext& context, TeTextPosition& position, bool down) {
  if (!position.line) return false;
  TeLine* target = down ? TeNextLine(*position.line) : TePrevLine(*position.line);
  // Without a line in that direction the position stays as it is.
  if (target) TeHitLineAtGoal(context, position, *target);
  return target != nullptr;
}

// An offset that left its paragraph goes on in the neighbouring one.
bool CrossParagraphs(TeTextPosition& position) {
  const TeParagraph& paragraph = *position.paragraph;
  // An offset equal to the length is still inside. In a paragraph of 5, offset 6 becomes 0 in the
  // next one and -1 the end of the previous one, and larger steps cross no further than that.
  const bool forward = position.offset > paragraph.length();
  if (!forward && position.offset >= 0) return true;
  position.at_line_end = false;
  TeParagraph* neighbour = forward ? paragraph.next : paragraph.previous;
  // The offset stays out of range here; resolving it afterwards clamps it.
  if (!neighbour) return false;
  position.paragraph = neighbour;
  position.offset = forward ? 0 : neighbour->length();
  return true;
}

// A soft line break has a caret place on each side, with the same offset. Returns how far the
// offset moves.
int32_t SoftStep(TeTextPosition& position, int32_t step) {
  const TeLine* line = position.line;
  if (step < 0) {
    const bool at_line_start = line && position.offset == line->start && position.offset > 0;
    const TeLine* previous = at_line_start ? TePrevLine(*line) : nullptr;
    position.at_line_end = previous && TeLineEndsAtBreak(*previous);
    return position.at_line_end ? 0 : step;
  }
  // The caret stood before the break, so clearing the flag is the whole step.
  if (std::exchange(position.at_line_end, false)) return 0;
  position.at_line_end = line && position.offset + step == line->end && TeLineEndsAtBreak(*line);
  return step;
}

bool MovePosition(TextEngineContext& context, TeTextPosition& position, int32_t delta, bool soft) {
  if (!position.paragraph) return false;
  // These two values are not distances: kTeBeforeStart means a line up and kTeAfterEnd a line
  // down.
  if (delta == kTeBeforeStart || delta == kTeAfterEnd) {
    return MoveToNeighbourLine(context, position, delta == kTeAfterEnd);
  }
  // Longer moves and those that follow an edit count characters alone and do not stop on both
  // sides of a break.
  if (soft && (delta == 1 || delta == -1)) delta = SoftStep(position, delta);
  position.offset = SaturatingAdd(position.offset, delta);
  // A caret that is not shown is not stepped out of its paragraph.
  const bool moved = (soft && !position.line) || CrossParagraphs(position);
  // Resolving comes first in the condition so that it also runs after a failed move, whose offset
  // still has to be clamped.
  return TeResolvePosition(context, position) && moved;
}

void Select(TextEngineContext& context, TeSelection& selection, TeParagraph& paragraph,
            TeRange range) {
  selection.start = {.paragraph = &paragraph, .offset = range.from};
  selection.end = {.paragraph = &paragraph, .offset = range.to};
  TeResolveSelection(context, selection);
}

}  // namespace

TeTrackedSelection::TeTrackedSelection(TextEngineContext& context, const TeSelection& source)
    : TeSelection(source), context_(context) {
  // The context keeps this object's address until the destructor takes it out, so the object must
  // stay in place and the context must outlive it.
  context_.tracked_selections.push_back(this);
}

TeTrackedSelection::~TeTrackedSelection() { std::erase(context_.tracked_selections, this); }

bool TeAcceptSelection(TextEngineContext& context, TeSelection* selection) {
  // The magic value is checked before the ends are looked at.
  if (!selection || selection->magic != kTeSelectionMagic) return false;
  auto& [magic, start, end] = *selection;
  Refresh(context, start, kTeBeforeStart);
  Refresh(context, end, kTeAfterEnd);
  // The text may have been split between the two.
  if (start.paragraph && end.paragraph && start.paragraph != end.paragraph &&
      TeGetFirstInChain(start.paragraph) != TeGetFirstInChain(end.paragraph)) {
    // Ends in different chains have no text between them, so the selection becomes a caret at its
    // start.
    end = start;
  }
  return true;
}

// Without `clear_paragraph` the paragraph, its index and the offset survive, so the position can
// be resolved again later.
void TeResetPosition(TeTextPosition& position, int32_t unset, bool clear_paragraph) {
  if (clear_paragraph) position = {};
  position.block = nullptr;
  position.line = nullptr;
  position.at_line_end = false;
  position.x = position.goal_x = position.line_index = position.block_index = unset;
}

// The differing marks let an unset start read as before the text and an unset end as behind it.
void TeResetSelection(TeSelection& selection) {
  TeResetPosition(selection.start, kTeBeforeStart, true);
  TeResetPosition(selection.end, kTeAfterEnd, true);
}

// Leaves x, `goal_x` and `at_line_end` alone; the caller has to set those that should change.
void TeSetPositionLine(TeTextPosition& position, TeLine& line, int32_t offset) {
  position.block = line.block;
  position.paragraph = line.paragraph;
  position.line = &line;
  position.block_index = line.block->index;
  position.paragraph_index = line.paragraph->index;
  position.line_index = line.line_index;
  position.offset = offset;
}

TeLineHit TeFindLineOfPosition(TextEngineContext& context, const TeParagraph& paragraph,
                               int32_t position, bool at_line_end) {
  for (TeLine* line = paragraph.first_line; line; line = TeNextLineOfParagraph(*line)) {
    const bool at_break = at_line_end && position == line->end && TeLineEndsAtBreak(*line);
    if (at_break || (line->start <= position && position < line->end) || line->last_line) {
      return {line, TeLineCharX(context, *line, position), at_break};
    }
  }
  // Reached when the paragraph has no lines or they stop before the position; the null line tells
  // the caller so.
  return {};
}

bool TeResolvePosition(TextEngineContext& context, TeTextPosition& position) {
  TeLineHit hit;
  if (const TeParagraph* paragraph = position.paragraph) {
    position.paragraph_index = paragraph->index;
    // Done before the search, so callers may pass kTeAfterEnd or an offset that a move pushed out
    // of range.
    position.offset = std::clamp(position.offset, 0, paragraph->length());
    hit = TeFindLineOfPosition(context, *paragraph, position.offset, position.at_line_end);
  }
  if (hit.line) {
    PutOnLine(position, hit);
  } else {
    // The paragraph and the clamped offset stay, so the place in the text is not lost while it is
    // not shown.
    TeResetPosition(position, kTeAfterEnd, false);
  }
  return hit.line != nullptr;
}

void TeHitLineAtGoal(TextEngineContext& context, TeTextPosition& position, TeLine& line) {
  // The goal runs along the line: across the page for horizontal lines, down it for vertical ones.
  const CPoint point = line.flow_codes.IsVertical()
                           ? CPoint{SaturatingSub(line.x, line.offset), position.goal_x}
                           : CPoint{position.goal_x, SaturatingAdd(line.y, line.offset)};
  const TeCaretHit hit = TeHitLine(context, line, point);
  TeSetPositionLine(position, line, hit.offset);
  // `goal_x` is left as it was, so passing through a short line does not pull the caret out of its
  // column.
  position.x = hit.x;
  position.at_line_end = hit.offset == line.end && TeLineEndsAtBreak(line);
}

bool TeResolveSelection(TextEngineContext& context, TeSelection& selection) {
  const bool start_shown = TeResolvePosition(context, selection.start);
  // The call stands before the test of `start_shown`, as the end must be resolved even when the
  // start is not shown.
  return TeResolvePosition(context, selection.end) && start_shown;
}

bool TeMovePositions(TextEngineContext& context, TeSelection& selection, int32_t delta, bool soft) {
  const bool start_moved = MovePosition(context, selection.start, delta, soft);
  return MovePosition(context, selection.end, delta, soft) && start_moved;
}

// Meaningful only for ends in one chain whose paragraph indexes are current. The two sides of a
// soft break compare as equal.
std::strong_ordering TeCompareEnds(const TeTextPosition& a, const TeTextPosition& b) {
  return std::tie(a.paragraph_index, a.offset) <=> std::tie(b.paragraph_index, b.offset);
}

bool TeIsOrdered(const TeSelection& selection) {
  const auto order = TeCompareEnds(selection.start, selection.end);
  // At equal offsets the place at the end of a line comes before the one at the start of the next,
  // so the only wrong order is a start behind the break with an end before it.
  return order != 0 ? order < 0 : selection.start.at_line_end || !selection.end.at_line_end;
}

void TeOrderSelection(TeSelection& selection) {
  const bool whole = selection.start.paragraph && selection.end.paragraph;
  // An end without a paragraph has no index to compare, so such a selection keeps its order.
  if (whole && !TeIsOrdered(selection)) std::swap(selection.start, selection.end);
  selection.start.offset = std::max(selection.start.offset, 0);
  selection.end.offset = std::max(selection.end.offset, 0);
}

bool TeSameSelection(const TeSelection& a, const TeSelection& b) {
  const auto key = [](const TeSelection& s) {
    return std::tie(s.start.line, s.start.line_index, s.start.offset, s.end.paragraph, s.end.line,
                    s.end.line_index, s.end.offset, s.end.at_line_end);
  };
  return key(a) == key(b);
}

bool TeIsCollapsed(const TeSelection& selection) {
  const auto& [magic, start, end] = selection;
  // The lines are compared as well, so the two sides of a soft break, with the same offset, do not
  // count as collapsed.
  return start.paragraph == end.paragraph && start.line == end.line && start.offset == end.offset;
}

std::optional<TeSelection> TeCheckSelection(const TeSelection& selection) {
  if (!selection.start.paragraph) return std::nullopt;
  if (selection.end.paragraph) return selection;
  // A missing end becomes the end of the last composed paragraph, or the start itself when nothing
  // is composed.
  TeSelection checked{.start = selection.start, .end = selection.start};
  if (const TeParagraph* last = TeLastComposedParagraph(*selection.start.paragraph)) {
    TeLine& line = *TeFinalLine(*last);
    TeSetPositionLine(checked.end, line, line.end);
    checked.end.x = checked.end.goal_x = SaturatingAdd(TeLineX(line), line.width);
    checked.end.at_line_end = false;
  }
  return checked;
}

// Fills in paragraphs and offsets only; lines, indexes and x are missing until the selection is
// resolved.
TeSelection TeSelectionFrom(TeParagraph& first) {
  TeParagraph* last = TeGetLastInChain(&first);
  return {.start = {.paragraph = &first}, .end = {.paragraph = last, .offset = last->length()}};
}

// Needs ordered ends, or the walk misses the end paragraph and runs to the end of the chain. From
// 3 in the first paragraph to 2 in the third it gives the first from 3 on, all of the second, and
// 0 to 2 of the third.
std::vector<TeTextPiece> TeSelectedPieces(const TeSelection& ordered) {
  const auto& [magic, start, end] = ordered;
  std::vector<TeTextPiece> pieces;
  if (!end.paragraph) return pieces;
  for (TeParagraph* paragraph = start.paragraph; paragraph; paragraph = paragraph->next) {
    const int32_t from = paragraph == start.paragraph ? start.offset : kTeBeforeStart;
    const int32_t to = paragraph == end.paragraph ? end.offset : kTeAfterEnd;
    pieces.push_back({paragraph, TeClampRange(*paragraph, from, to)});
    if (paragraph == end.paragraph) break;
  }
  return pieces;
}

void TeSelectWordAt(TextEngineContext& context, TeSelection& selection) {
  TeParagraph* paragraph = selection.start.paragraph;
  if (!paragraph) return;
  // The start alone decides the word; the old end plays no part.
  const TeRange word = TeWordAround(paragraph->cells, selection.start.offset);
  Select(context, selection, *paragraph, word);
}

void TeSelectLineOf(TextEngineContext& context, TeSelection& selection) {
  TeLine* line = selection.start.line;
  if (!line) return;
  // Placed on the known line directly. A search for `line->end` would find the next line when this
  // one does not end at a break.
  const auto place = [&](TeTextPosition& position, int32_t offset, bool at_line_end) {
    position.offset = offset;
    PutOnLine(position, {line, TeLineCharX(context, *line, offset), at_line_end});
  };
  place(selection.start, line->start, false);
  place(selection.end, line->end, TeLineEndsAtBreak(*line));
}

void TeSelectParagraphOf(TextEngineContext& context, TeSelection& selection) {
  if (TeParagraph* paragraph = selection.start.paragraph) {
    Select(context, selection, *paragraph, {0, paragraph->length()});
  }
}

void TeSelectAllOf(TextEngineContext& context, TeSelection& selection) {
  const TeTextPosition& start = selection.start;
  // A shown start goes by its block's text, any other by its own chain.
  TeParagraph* first = start.block ? start.block->text : TeGetFirstInChain(start.paragraph);
  if (!first) return;
  // `start` refers into `selection` and changes with this assignment, so `first` had to be read
  // before it.
  selection = TeSelectionFrom(*first);
  TeResolveSelection(context, selection);
}

TeSelection* TeStoreSelection(TextEngineContext& context, const TeSelection& selection) {
  // Takes over the ends alone. The context has one such selection, so pointers returned earlier
  // show the new ends too.
  context.selection = {.start = selection.start, .end = selection.end};
  return &context.selection;
}

void TeRevalidateSelection(TextEngineContext& context) {
  TeSelection& selection = context.selection;
  if (selection.start.paragraph && selection.end.paragraph) {
    TeResolveSelection(context, selection);
  } else {
    // With one end missing the other is given up as well.
    TeResetSelection(selection);
  }
}

void TeSelectionParagraphDeleted(TextEngineContext& context, const TeParagraph& paragraph) {
  for (TeSelection* selection : context.tracked_selections) {
    auto& [magic, start, end] = *selection;
    // After this reset neither test below matches. Otherwise the end that lay in the paragraph
    // moves to the other one, leaving a caret.
    if (start.paragraph == &paragraph && end.paragraph == &paragraph) TeResetSelection(*selection);
    if (start.paragraph == &paragraph) start = end;
    if (end.paragraph == &paragraph) end = start;
  }
}

void TeSelectionChainRemoved(TextEngineContext& context, const TeParagraph& first) {
  for (TeSelection* selection : context.tracked_selections) {
    // One end in the removed chain is enough to reset both, unlike the deletion of a single
    // paragraph.
    if (TeChainContains<TeParagraph>(&first, selection->start.paragraph) ||
        TeChainContains<TeParagraph>(&first, selection->end.paragraph)) {
      TeResetSelection(*selection);
    }
  }
}

// Counts back over the linked lines, so the first has number 1, and -1 means that the start is on
// no line.
int32_t TeSelectionLineNumber(const TeSelection& selection) {
  if (!selection.start.line) return -1;
  int32_t number = 0;
  for (const TeLine* line = selection.start.line; line; line = line->previous) ++number;
  return number;
}

}  // namespace tvn

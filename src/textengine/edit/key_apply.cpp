/*
 * Applies one key entry to a paragraph and rewrites the entry into the key that takes it back.
 * TeApplyKeyToParagraph settles caret keys and paragraph breaks itself and sends the rest through
 * EditCells to TeApplyKeyToCells, which changes cells and style runs. The caret is not moved here:
 * the result carries a starting point and a motion for the caller to carry out. `positions_valid`
 * runs through all of it, as the mark of a forward deletion whose undo must leave the caret in
 * front of what it restores.
 */
#include "textengine/edit/key_apply.h"

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/edit/measure.h"

namespace tvn {
namespace {

// An insertion leaves the caret behind the character, unless it undoes a forward deletion.
uint16_t UndoOfInsertion(const TeKeyEntry& entry) {
  return entry.positions_valid ? kTeKeyDelete : kTeKeyBackspace;
}

// The cell goes first, because the runs are given the length that remains; the lines are clamped
// last, to the shortened text.
void RemoveCell(TeParagraph& paragraph, int32_t index) {
  paragraph.cells.Remove(index, index + 1);
  paragraph.runs.DeleteRange(paragraph.length(), index, index + 1);
  TeClampLines(paragraph);
}

void DeleteCell(TeParagraph& paragraph, int32_t index, TeKeyEntry& entry, bool keep_undo) {
  if (!keep_undo) {
    // Read before the removal, since the reference points into the cells. With `keep_undo` the
    // entry keeps the undo data it came with.
    const TeCell& cell = paragraph.cells[index];
    entry.undo_code = cell.code;
    if (TeIsValueSpaceCode(cell.code)) entry.value = cell.advance;
    entry.style = TeGetStyleAt(paragraph, index + 1);
  }
  RemoveCell(paragraph, index);
}

// These return how far the caret moves.

int32_t InsertCell(TeParagraph& paragraph, int32_t position, const TeKeyEntry& entry) {
  const TeCell cell{entry.code, {}, TeIsValueSpaceCode(entry.code) ? entry.value : 0};
  paragraph.cells.Insert(position, {&cell, 1});
  paragraph.runs.Shift(position, 1);
  // Without a style of its own, the character takes the one that the shifted runs give its place.
  if (entry.style != TeStyle::None) {
    paragraph.runs.SetRange(paragraph.length(), position, position + 1, entry.style);
  }
  return entry.positions_valid ? 0 : 1;
}

int32_t Backspace(TeParagraph& paragraph, int32_t position, TeKeyEntry& entry, bool keep_undo) {
  // The caller must not come here with position 0; TeApplyKeyToParagraph turns that case into the
  // removal of a break.
  Flags<TeCellFlag>& flags = paragraph.cells[position - 1].flags;
  // A soft hyphen at a line end goes before the character that carries it: this Backspace clears
  // the flag and leaves the caret, and the next one deletes the character.
  if (flags.HasAll(TeCellFlag::SoftHyphen | TeCellFlag::LineEnd)) {
    flags.Clear(TeCellFlag::SoftHyphen);
    entry.undo_code = kTeSoftHyphen;
    return 0;
  }
  DeleteCell(paragraph, position - 1, entry, keep_undo);
  return -1;
}

// The value goes to such a space next to the caret, if there is one; a sum of 0 removes that.
int32_t AddToValueSpace(TeParagraph& paragraph, int32_t position, const TeKeyEntry& entry) {
  for (const int32_t index : {position, position - 1}) {
    if (index < 0 || paragraph.cells[index].code != entry.code) continue;
    int32_t& value = paragraph.cells[index].advance;
    // Adding -5 to a space of 5 gives 0 and removes it. The motion is then -1 if the space stood
    // before the caret and 0 if it stood behind.
    value = SaturatingAdd(value, entry.value);
    if (value != 0) return 0;
    RemoveCell(paragraph, index);
    return index - position;
  }
  return InsertCell(paragraph, position, entry);
}

int32_t TeApplyKeyToCells(TeParagraph& paragraph, int32_t position, TeKeyEntry& entry,
                          bool keep_undo) {
  // Room is made before the key is known to add anything, once the cells come this near the end.
  constexpr int32_t kKeyCellMargin = 10;
  if (entry.code != kTeKeyBackspace && entry.code != kTeKeyDelete) {
    TeGrowWhenReached(paragraph.cell_capacity, int64_t{paragraph.length()} + kKeyCellMargin,
                      kTeCellGrowth);
  }
  if (entry.style != TeStyle::None) {
    // A styled character in the middle of a run splits it into three, which makes two runs more.
    TeGrowWhenReached(paragraph.run_capacity, static_cast<int64_t>(paragraph.runs.size()) + 2,
                      kTeKeyRunGrowth);
  }
  switch (entry.code) {
    case kTeKeyBackspace:
      return Backspace(paragraph, position, entry, keep_undo);
    case kTeKeyDelete:
      DeleteCell(paragraph, position, entry, keep_undo);
      // Makes the undo an insertion that leaves the caret in place: InsertCell then returns 0
      // instead of 1.
      entry.positions_valid = true;
      return 0;
    case kTeFixedSpace:
      entry.undo_code = UndoOfInsertion(entry);
      return AddToValueSpace(paragraph, position, entry);
    case kTeScaledSpace: {
      const int32_t motion = AddToValueSpace(paragraph, position, entry);
      entry.undo_code = kTeScaledSpace;
      // The undo is the same key with the opposite value, so this must follow the addition, which
      // reads the value.
      entry.value = SaturatingSub(0, entry.value);
      return motion;
    }
    case kTeSoftHyphen:
      // A soft hyphen is no cell but a flag on the character before it, so at the start of a
      // paragraph there is nothing to carry it.
      if (position > 0) paragraph.cells[position - 1].flags |= TeCellFlag::SoftHyphen;
      entry.undo_code = UndoOfInsertion(entry);
      return 0;
    default:
      entry.undo_code = UndoOfInsertion(entry);
      return InsertCell(paragraph, position, entry);
  }
}

TeKeyResult EditCells(TextEngineContext& context, TeTextPoint caret, TeKeyEntry& entry,
                      bool keep_undo) {
  TeParagraph& paragraph = *caret.paragraph;
  // These can change a line without changing its measures.
  if (entry.code == kTeKeyBackspace || entry.code == kTeKeyDelete ||
      TeIsValueSpaceCode(entry.code)) {
    // The line is looked up before the edit, while its offsets still match the cells.
    if (TeLine* line = TeLineAtPosition(paragraph, caret.offset))
      TeMarkLine(*line, TeFlag::Changed);
  }
  const int32_t motion = TeApplyKeyToCells(paragraph, caret.offset, entry, keep_undo);
  paragraph.flags |= TeFlag::Compose;
  TeRemeasureAround(context, paragraph, caret.offset);
  return {caret, motion, &paragraph};
}

TeKeyResult BreakParagraph(TextEngineContext& context, TeTextPoint caret, TeKeyEntry& entry) {
  TeParagraph& second = TeSplitParagraph(context, *caret.paragraph, caret.offset);
  entry.undo_code = UndoOfInsertion(entry);
  // The caret lands at the start of the second paragraph. When this undoes a forward deletion, -1
  // takes it back over the break to the end of the first.
  return {{&second, 0}, entry.positions_valid ? -1 : 0, caret.paragraph};
}

// Removes the break before `second`, which may be null.
TeKeyResult RemoveBreak(TextEngineContext& context, TeTextPoint caret, TeParagraph* second,
                        TeKeyEntry& entry) {
  // At either end of the text there is no break to remove; the entry is marked as applied and gets
  // no undo code.
  if (!second || !second->previous) {
    entry.applied = true;
    return {caret};
  }
  const TeTextPoint joint = TeMergeWithPrevious(context, *second);
  entry.undo_code = kTeKeyParagraph;
  // Tells BreakParagraph, when it undoes this, to put the caret in front of the break again.
  if (entry.code == kTeKeyDelete) entry.positions_valid = true;
  return {joint, 0, joint.paragraph};
}

}  // namespace

TeKeyResult TeApplyKeyToParagraph(TextEngineContext& context, TeTextPoint caret, TeKeyEntry& entry,
                                  bool keep_undo) {
  // Caret keys leave the text alone, and each is undone by its opposite.
  const auto move = [&](int32_t motion, uint16_t undo_code) {
    entry.undo_code = undo_code;
    return TeKeyResult{caret, motion};
  };
  switch (entry.code) {
    case kTeEndOfText:
      entry.applied = true;
      return {caret};
    case kTeKeyLeft:
      return move(-1, kTeKeyRight);
    case kTeKeyRight:
      return move(1, kTeKeyLeft);
    case kTeKeyUp:
      // Up and down cannot be counted in characters, so a sentinel stands in for the motion.
      return move(kTeBeforeStart, kTeKeyDown);
    case kTeKeyDown:
      return move(kTeAfterEnd, kTeKeyUp);
    case kTeKeyParagraph:
      return BreakParagraph(context, caret, entry);
    case kTeKeyBackspace:
      // Backspace joins this paragraph to the one before it, while Delete at the end, below, joins
      // the next one to this.
      if (caret.offset == 0) return RemoveBreak(context, caret, caret.paragraph, entry);
      break;
    case kTeKeyDelete:
      if (caret.offset == caret.paragraph->length()) {
        return RemoveBreak(context, caret, caret.paragraph->next, entry);
      }
      break;
  }
  return EditCells(context, caret, entry, keep_undo);
}

}  // namespace tvn

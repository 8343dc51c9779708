/*
 * Applies a series of key entries at a selection and leaves it as a caret. The batch works on a
 * tracked copy of the selection, deals with selected text first, and then lets each entry change
 * paragraphs and move the caret. It remembers the earliest changed paragraph, so that composing
 * can wait until a caret key needs current lines or the entries are used up. The copy is written
 * back on success and failure alike, while the lines to redraw are reported after the last
 * composing.
 */
#include "textengine/edit/key_entry.h"

#include <algorithm>
#include <utility>

#include "textengine/blocks.h"
#include "textengine/compose/reflow.h"
#include "textengine/edit/key_apply.h"
#include "textengine/edit/selection_edit.h"

namespace tvn {
namespace {

// One call of TeApplyKeyEntries. Edits pile up and are composed when a caret key needs the lines,
// and at the end.
class KeyBatch {
 public:
  KeyBatch(TextEngineContext& context, TeSelection& selection)
      : context_(context), result_(&selection), work_(context, selection) {
    TeOrderSelection(work_);
    first_block_ = work_.start.block;
    // Taken before the first edit, because ReportCaret needs the old line as well as the new one.
    touched_.first = touched_.last = CaretLineNumber();
    if (first_block_) TeLineRangeRedrawArea(*first_block_, touched_);
  }

  TeStatus Run(std::span<TeKeyEntry> entries) {
    // Covers the early returns too, and looks at `result_` only on leaving, since a recorded
    // position can switch it to another selection.
    const ScopeExit write_back([&] { *result_ = work_; });
    if (!entries.empty()) {
      if (const TeStatus status = CollapseFor(entries.front())) return status;
    }
    work_.end = work_.start;
    at_line_end_ = work_.start.at_line_end;
    for (TeKeyEntry& entry : entries) {
      if (entry.applied) continue;
      if (!TeIsCaretKey(entry.code)) {
        Apply(entry);
      } else if (const TeStatus status = ApplyCaretKey(entry)) {
        return status;
      }
    }
    if (const TeStatus status = ComposeEdits()) return status;
    ReportCaret();
    return TE_OK;
  }

 private:
  // A caret on no line has the number -1, which the cast turns into 65535.
  uint16_t CaretLineNumber() const { return static_cast<uint16_t>(TeSelectionLineNumber(work_)); }

  TeStatus CollapseFor(TeKeyEntry& first) {
    if (!work_.end.paragraph || TeCompareEnds(work_.start, work_.end) == 0) return TE_OK;
    // Right and down leave from the end of the selected text, the other keys from its start.
    if (first.code == kTeKeyRight || first.code == kTeKeyDown) work_.start = work_.end;
    if (TeIsCaretKey(first.code)) return TE_OK;

    TeRemoveSelectedText(context_, work_);
    keep_undo_ = true;
    // Removing the selection was this key's whole work; without the mark the loop would delete one
    // more character.
    if (first.code == kTeKeyBackspace || first.code == kTeKeyDelete) first.applied = true;
    first_changed_ = work_.start.paragraph;
    at_line_end_ = work_.start.at_line_end;
    return ComposeEdits();
  }

  TeStatus ComposeEdits() {
    if (!first_changed_) return TE_OK;
    const TeStatus status =
        TeReflow(context_, first_block_, std::exchange(first_changed_, nullptr));
    // Moves made on lines that were not composed may have overwritten the flag, so the one saved
    // before the edits decides the side of a soft break.
    work_.start.at_line_end = work_.end.at_line_end = at_line_end_;
    TeResolveSelection(context_, work_);
    return status;
  }

  TeStatus ApplyCaretKey(TeKeyEntry& entry) {
    if (const TeStatus status = ComposeEdits()) return status;
    if (!entry.positions_valid) {
      // Recorded before the move, so that running the entry again puts the caret back here instead
      // of moving it.
      entry.position = TeFillPositionInfo(context_, work_.start);
      entry.positions_valid = true;
      Apply(entry);
    } else if (TeIsEngineObject(context_, entry.position.chain)) {
      TeSetSelectionEnds(context_, &entry.position, &entry.position, result_);
      work_.start = work_.end = result_->start;
    }
    at_line_end_ = work_.start.at_line_end;
    return TE_OK;
  }

  void Apply(TeKeyEntry& entry) {
    TeTextPosition& start = work_.start;
    const TeKeyResult result =
        TeApplyKeyToParagraph(context_, {start.paragraph, start.offset}, entry, keep_undo_);
    start.paragraph = result.caret.paragraph;
    start.offset = result.caret.offset;
    work_.end = start;
    if (result.changed) {
      // A merge may have destroyed the paragraph that came first so far.
      if (!TeIsEngineObject(context_, first_changed_)) first_changed_ = nullptr;
      first_changed_ = TeEarlierInChain(first_changed_, result.changed);
    }
    const bool caret_key = TeIsCaretKey(entry.code);
    const bool moved = TeMovePositions(context_, work_, result.motion, caret_key);
    // The caret could go no further, and the mark makes a later run skip the entry.
    if (caret_key && !moved) entry.applied = true;
  }

  void ReportCaret() {
    TeTextBlock* block = work_.start.block;
    touched_.last = CaretLineNumber();
    // Line numbers in different blocks cannot form one range, so a caret that changed blocks
    // reports its new line alone.
    if (block != first_block_) touched_.first = touched_.last;
    if (touched_.first > touched_.last) std::swap(touched_.first, touched_.last);
    if (block) {
      TeLineRangeRedrawArea(*block, touched_);
      TeMarkUpdateCaretData(context_, *block, touched_);
    }
    if (!context_.updates.empty()) return;
    if (block && !first_block_) TeSetResultRecord(context_, *block);
    if (first_block_ && TeTextOverflows(*first_block_)) TeSetResultRecord(context_, *first_block_);
  }

  TextEngineContext& context_;
  TeSelection* result_;  // the current selection, once an entry's recorded position was used
  TeTrackedSelection work_;
  TeTextBlock* first_block_ = nullptr;  // where the caret was shown before
  TeLineRange touched_;
  TeParagraph* first_changed_ = nullptr;  // null while everything is composed
  bool at_line_end_ = false;              // of the caret before the edits that are not composed
  bool keep_undo_ = false;
};

}  // namespace

TeStatus TeApplyKeyEntries(TextEngineContext& context, TeSelection* selection,
                           std::span<TeKeyEntry> entries) {
  // Accepting comes first because it drops pointers to objects that no longer exist; the code
  // after it follows them directly.
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  TeBeginReport(context);
  if (!selection->start.paragraph) return TE_ERR_NO_POSITION;
  return KeyBatch(context, *selection).Run(entries);
}

}  // namespace tvn

// The editor's selection and its highlight, as a program handles them.
#include <utility>

#include "text/editor/text_editor.h"

namespace tvn {

// ---- The highlight. It is drawn by inverting, so it must be erased before anything moves.

// While the caret is hidden, only the document's record of the highlight changes.
TeHighlightFn CTextEditor::Highlighter() const {
  // With a null callback the engine updates its selection without inverting anything on screen.
  return window_ && Has(CaretFlag::Active) ? HighlightCallback(doc()) : nullptr;
}

void CTextEditor::ShowHighlight() { ShowSelectionOnce(doc(), Highlighter()); }

void CTextEditor::HideHighlight() {
  HideSelectionOnce(doc(), Highlighter());
  doc().caret_flags.Clear(CaretFlag::Shown);
}

void CTextEditor::WithHighlightHidden(const std::function<void()>& change) {
  // Read before hiding, which clears the flag. A highlight that was already hidden stays hidden
  // after the change.
  const bool shown = Has(CaretFlag::Shown);
  HideHighlight();
  change();
  if (shown) ShowHighlight();
}

bool CTextEditor::HideCaret(CRenderContext* context, bool no_draw) {
  const Operation operation(*this);
  // A saved selection means that the caret is hidden already; saving again would replace it.
  if (!doc().selection || saved_selection_) return true;
  FlushTypeAhead();
  return SaveSelection(context, no_draw);
}

bool CTextEditor::SaveSelection(CRenderContext* context, bool no_draw) {
  const ScopedValue bound(doc().render_context, context ? context : &context_);
  // Must come before Active is cleared, since Highlighter gives no callback without it. Shown
  // stays set on purpose of the later restore, which draws the highlight again only if it finds
  // the flag.
  if (Has(CaretFlag::Shown) && !no_draw) TeHideSelection(engine(), doc().selection, Highlighter());
  saved_selection_ = GetSelectionEnds(doc());
  if (saved_selection_) doc().caret_flags.Clear(CaretFlag::Active);
  return saved_selection_.has_value();
}

bool CTextEditor::ShowCaret(CRenderContext* context, bool no_draw) {
  const Operation operation(*this);
  if (!saved_selection_) return true;
  FlushTypeAhead();
  return RestoreSelection(context, no_draw);
}

bool CTextEditor::RestoreSelection(CRenderContext* context, bool no_draw) {
  if (!saved_selection_) return true;
  const ScopedValue bound(doc().render_context, context ? context : &context_);
  RestoreEnds(std::exchange(saved_selection_, std::nullopt));
  // Set before Highlighter is called below, which would otherwise return null and leave the
  // highlight undrawn.
  doc().caret_flags |= CaretFlag::Active;
  if (Has(CaretFlag::Shown) && !no_draw) TeShowSelection(engine(), doc().selection, Highlighter());
  return true;
}

// ---- The selection

// The engine takes an end that lies beyond its paragraph, or beyond the text, back into it.
void CTextEditor::RestoreEnds(std::optional<SelectionEnds> ends) {
  // Both ends are bound to the chain as it stands now, so callers need to supply only indices and
  // offsets, as SelectRange does. Without a first paragraph the selection is cleared instead.
  if (ends) ends->start.chain = ends->end.chain = state().FirstParagraph();
  SetSelectionEnds(doc(), ends && ends->start.chain ? ends : std::nullopt);
}

void CTextEditor::SelectAll() {
  TeSelectAtPoint(engine(), state().block(), {}, TeSelectMode::All, doc().selection);
}

// At the start or the end of the text, also when no line shows that.
void CTextEditor::PutCaretInBlock(TeMotion edge) {
  SelectAll();
  TeSelection* all = doc().selection;
  if (!all || TeMoveSelection(engine(), all, edge) == TE_OK) return;
  // When the engine cannot move to the edge, the selection of the whole text is folded onto its
  // start or its end by hand.
  all->start = all->end = edge == TeMotion::BlockStart ? all->start : all->end;
}

CTextFormatHolder* CTextEditor::CaretStyle() const {
  const std::optional<SelectionEnds> ends = GetSelectionEnds(doc());
  // The style at the start of the selection stands for all of it; without a selection the result
  // is null.
  return ends ? HolderOf(ends->start.style) : nullptr;
}

bool CTextEditor::SelectRange(TextPlace start, TextPlace end) {
  const Operation operation(*this);
  FlushTypeAhead();
  const TeParagraph* last = TeGetLastInChain(state().FirstParagraph());
  // The place after the last character is allowed: if the last paragraph has index 2 and length
  // 10, (2, 10) passes while (2, 11) and (3, 0) are refused.
  if (!last || end > TextPlace{last->index, last->length()}) return false;
  // Off a path the caller must pass the start before the end, because the order is not checked
  // there.
  if (state().IsOnPath() && start.offset > end.offset) std::swap(start.offset, end.offset);

  HideHighlight();
  SelectionEnds ends;
  ends.start.paragraph_index = start.paragraph;
  ends.start.offset = start.offset;
  ends.end.paragraph_index = end.paragraph;
  ends.end.offset = end.offset;
  RestoreEnds(ends);
  TeRevalidateSelection(engine());  // Gives both ends their own column to keep.
  // Taken after the ends are restored, so that it belongs to the new selection.
  buffer_.current_format = CaretStyle();
  ShowHighlight();
  return true;
}

// ---- Paragraphs

uint32_t CTextEditor::GetParagraphCount() {
  const Operation operation(*this);
  FlushTypeAhead();
  return state().GetParagraphCount();
}

bool CTextEditor::SelectParagraph(uint32_t index) {
  const Operation operation(*this);
  // The count also flushes waiting keys, so the index is tested against the text with everything
  // typed so far.
  if (index >= GetParagraphCount()) return false;
  HideHighlight();
  const TeStatus status =
      TeSelectParagraph(engine(), state().FirstParagraph(), Saturate(index), doc().selection);
  ShowHighlight();
  return status == TE_OK;
}

int32_t CTextEditor::GetCaretParagraphIndex() {
  const Operation operation(*this);
  FlushTypeAhead();
  const std::optional<SelectionEnds> ends = GetSelectionEnds(doc());
  // This is the paragraph of the selection's end, not its start, and counts from 0; -1 means that
  // there is no selection.
  return ends ? ends->end.paragraph_index : -1;
}

bool CTextEditor::GetParagraphFormat(CParagraphFormat& format, uint32_t number) {
  const bool at_caret = number == 0 || number == kCaretParagraph;
  // Numbers count from 1, so 3 asks for index 2, while 0 and kCaretParagraph ask for the caret's
  // paragraph. A result of -1 is passed on and refused by GetParagraphFormatAt.
  return GetParagraphFormatAt(format, at_caret ? GetCaretParagraphIndex() : Saturate(number - 1));
}

bool CTextEditor::GetParagraphFormatAt(CParagraphFormat& format, int32_t index) {
  const Operation operation(*this);
  FlushTypeAhead();
  if (!doc().selection || index < 0) return false;
  const TeParagraph* paragraph = TeGetNthInChain(state().FirstParagraph(), index);
  const CTextFormatHolder* holder = HolderOf(TeGetParagraphStartStyle(engine(), paragraph));
  if (!holder) return false;
  format = holder->paragraph_format;
  // Changes only the caller's copy; the holder keeps its own mode.
  format.bullet_mode = kHangingBullet;  // Whether or not there is a bullet.
  return true;
}

}  // namespace tvn

// Queueing keys, and handing them to the engine.
#include <algorithm>
#include <span>

#include "text/char_codes.h"
#include "text/editor/text_editor.h"
#include "text/line_flow.h"

namespace tvn {

void CTextEditor::InsertText(std::string_view text, bool hide_highlight, bool suspend_composition) {
  const Operation operation(*this);
  CompleteComposition();
  FlushTypeAhead();
  WithHighlightHidden([&] {
    if (suspend_composition) TeSuspendComposition(engine());
    const bool double_byte = TypesDoubleBytes();
    while (doc().selection && !text.empty())
      AddKey(MapControlCodeForDisplay(TakeCharCode(text, double_byte)));
    FlushTypeAhead();
    if (!suspend_composition) return;
    if (TeResumeComposition(engine()) == TE_OK) FlowLinesIntoRects(doc(), frame_.GetPtr());
    FitToText();
  });
  if (hide_highlight) ShowHighlight();
}

bool CTextEditor::QueueKey(uint16_t code) {
  const Operation operation(*this);
  return QueueKeys(code, 1);
}

// No key is left waiting without a timer.
bool CTextEditor::QueueKeys(uint16_t code, UINT count) {
  if (!doc().selection) return false;
  while (count-- > 0) AddKey(code);
  if (buffer_.keys.empty() || buffer_.timed) return true;
  buffer_.timed = StartTypeAheadTimer(window_, *this);
  if (!buffer_.timed) FlushTypeAhead();
  return true;
}

void CTextEditor::AddKey(uint16_t code) {
  if (buffer_.Add(code)) FlushTypeAhead();
}

void CTextEditor::FlushTypeAhead() {
  const Operation operation(*this);
  if (buffer_.keys.empty()) return;
  const ScopeExit emptied([this] {
    buffer_.keys.clear();
    buffer_.timed = false;
  });
  if (!doc().selection) return;
  WithHighlightHidden([this] {
    CTextBlockHost& host = *state().block_host;
    const bool never_drawn = state().IsOnPath() && !host.drawn_bounds.IsValid();
    if (never_drawn) host.collect_bounds = 1;
    if (ApplyKeys() == TE_OK && !TeGetUpdates(engine()).empty()) ShowTypedText(never_drawn);
    // Text that has not been composed cannot be measured.
    if (engine().composition_allowed) FitToText();
  });
}

// The selection is saved while the lines change, and rebuilt within the text that they then hold.
// The keys that are being applied stay where they are.
void CTextEditor::WithCaretSaved(const std::function<void()>& change) {
  const bool hidden = Has(CaretFlag::Active) && !saved_selection_ && doc().selection;
  if (hidden) SaveSelection(nullptr, false);
  change();
  if (hidden) RestoreSelection(nullptr, false);
}

// A batch that starts by erasing several characters is composed key by key.
TeStatus CTextEditor::ApplyKeys() {
  const std::span<TeKeyEntry> keys = buffer_.keys;
  if (keys.size() < 2 || keys[0].code != kTeKeyBackspace || keys[1].code != kTeKeyBackspace)
    return TeApplyKeyEntries(engine(), doc().selection, keys);
  TeStatus status = TE_OK;
  for (TeKeyEntry& key : keys) status = TeApplyKeyEntries(engine(), doc().selection, {&key, 1});
  return status;
}

void CTextEditor::ShowTypedText(bool redraw_path) {
  if (!state().IsOnPath()) {
    // A keyboard selection places the lines as it moves on.
    return WithCaretSaved([this] {
      if (!Has(CaretFlag::KeyboardSelecting)) FlowLinesIntoRects(doc(), frame_.GetPtr());
    });
  }
  // Typing behind the last placed character of left-aligned text moves none of the others.
  const TeSelection& caret = *doc().selection;
  const bool appended = std::cmp_greater(std::min(caret.start.offset, caret.end.offset),
                                         state().glyph_matrices.size()) &&
                        state().GetParagraphValue() == kParagraphLeft;
  if (!window_ || !(appended || redraw_path))
    return WithCaretSaved(
        [this] { FlowLinesIntoRects(doc(), frame_.GetPtr(), /*count_keep=*/true); });
  state().keep_caret = SaturatingAdd(state().keep_caret, 1);
  Redraw(*frame_);
}

}  // namespace tvn

// Queueing keys, and handing them to the engine.
#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "text/char_codes.h"
#include "text/editor/text_editor.h"
#include "text/line_flow.h"

namespace tvn {
namespace {

std::optional<TeLineRange> JoinedLines(const std::optional<TeLineRange>& a,
                                       const std::optional<TeLineRange>& b) {
  if (!a || !b) return a ? a : b;
  return TeLineRange{std::min(a->first, b->first), std::max(a->last, b->last),
                     TeRectUnion(a->area, b->area)};
}

}  // namespace

void CTextEditor::InsertText(std::string_view text, bool hide_highlight, bool suspend_composition) {
  TypeCharacters(text, hide_highlight, suspend_composition, MapControlCodeForDisplay);
}

void CTextEditor::TypeCharacters(std::string_view text, bool hide_highlight,
                                 bool suspend_composition, uint16_t (*key_for)(uint16_t)) {
  const Operation operation(*this);
  CompleteComposition();
  FlushTypeAhead();
  WithHighlightHidden([&] {
    if (suspend_composition) TeSuspendComposition(engine());
    const bool double_byte = TypesDoubleBytes();
    while (doc().selection && !text.empty()) AddKey(key_for(TakeCharCode(text, double_byte)));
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
    if (Has(CaretFlag::KeyboardSelecting)) return KeepUnplacedLines();
    return WithCaretSaved([this] { FlowLinesIntoRects(doc(), frame_.GetPtr()); });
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

// A keyboard selection places the lines that typing changed when it ends: of each block, with the
// latest bounds, all the lines that were touched.
void CTextEditor::KeepUnplacedLines() {
  for (TeBlockUpdate update : TeGetUpdates(engine())) {
    const auto kept = std::ranges::find(unplaced_lines_, update.block, &TeBlockUpdate::block);
    if (kept == unplaced_lines_.end()) {
      unplaced_lines_.push_back(update);
      continue;
    }
    update.caret_data = JoinedLines(kept->caret_data, update.caret_data);
    *kept = update;
  }
}

void CTextEditor::PlaceUnplacedLines() {
  if (unplaced_lines_.empty()) return;
  const std::vector<TeBlockUpdate> kept = std::exchange(unplaced_lines_, {});
  WithHighlightHidden(
      [&] { WithCaretSaved([&] { FlowLinesIntoRects(doc(), kept, frame_.GetPtr()); }); });
}

}  // namespace tvn

// What the keyboard's messages mean to the editor.
#include <algorithm>
#include <utility>

#include "render/fonts/charset.h"
#include "text/char_codes.h"
#include "text/editor/text_editor.h"
#include "text/font_metrics_cache.h"
#include "text/line_flow.h"
#include "text/startup.h"

namespace tvn {
namespace {

// The virtual key codes for End, Home, Left, Up, Right and Down follow each other in this order,
// so one range covers all six.
bool IsMotionKey(UINT code) { return code >= VK_END && code <= VK_DOWN; }

// Vertical text runs downward, in columns that follow each other leftward.
uint16_t CaretKeyOf(UINT arrow, bool vertical) {
  switch (arrow) {
    case VK_LEFT:
      return vertical ? kTeKeyDown : kTeKeyLeft;
    case VK_UP:
      return vertical ? kTeKeyLeft : kTeKeyUp;
    case VK_RIGHT:
      return vertical ? kTeKeyUp : kTeKeyRight;
    // Callers must rule out Home and End first, since any key not listed above counts as the down
    // arrow.
    default:
      return vertical ? kTeKeyRight : kTeKeyDown;
  }
}

}  // namespace

bool CTextEditor::OnKeyMessage(UINT message, WPARAM wparam, LPARAM lparam, bool shift) {
  // The low word of a key message's lparam is its repeat count.
  return OnKey(message, static_cast<UINT>(wparam), LOWORD(lparam), shift);
}

bool CTextEditor::OnKey(UINT message, UINT code, UINT repeat, bool shift) {
  const Operation operation(*this);
  if (message == WM_KEYDOWN || message == WM_CHAR) EnsureCaret();
  if (!Has(CaretFlag::KeyboardSelecting)) {
    if (shift && message == WM_KEYDOWN && IsMotionKey(code) && !state().IsOnPath())
      BeginKeyboardSelection();
  } else if (!shift || (message != WM_KEYDOWN && !IsMotionKey(code))) {
    EndSelection();
  }
  // A repeat count of zero still means one key press.
  repeat = std::max(repeat, 1u);
  if (message == WM_KEYDOWN) return OnKeyDown(code, repeat);
  return message == WM_CHAR && OnChar(static_cast<uint16_t>(code), repeat);
}

void CTextEditor::EnsureCaret() {
  if (doc().selection) return;
  HideHighlight();
  PutCaretInBlock(TeMotion::BlockEnd);
  ShowHighlight();
}

bool CTextEditor::OnKeyDown(UINT code, UINT repeat) {
  const bool selecting = Has(CaretFlag::KeyboardSelecting);
  if (code == VK_HOME || code == VK_END) {
    MoveCaret(code == VK_HOME ? TeMotion::LineStart : TeMotion::LineEnd);
  } else if (IsMotionKey(code)) {
    const uint16_t key = CaretKeyOf(code, doc().IsVerticalFlow());
    // An arrow key that extends the selection bypasses the queue, because each step has to find
    // the caret on screen.
    if (!selecting) return QueueKeys(key, repeat);
    while (repeat-- > 0) ExtendSelectionByKey(key);
  } else if (code == VK_INSERT) {
    ToggleOvertype();
  } else if (code == VK_DELETE) {
    // The old extent is noted while the text still stands, before the deletion is queued.
    if (!state().IsInShape()) {
      InvalidateArea(doc());
      StoreDrawnBounds();
    }
    return QueueKeys(kTeKeyDelete, repeat);
  }
  return false;
}

bool CTextEditor::OnChar(uint16_t code, UINT repeat) {
  const bool on_path = state().IsOnPath();
  if (code == '\r' && on_path) return false;
  if (code == '\t') {
    // Waiting keys are applied first so that CaretStyle describes the place where the tab will go.
    // A paragraph format without tab stops refuses it.
    FlushTypeAhead();
    const CTextFormatHolder* style = CaretStyle();
    if (!style || style->paragraph_format.tab_stops.empty()) return false;
  }
  if (code == '\b' && !state().IsInShape()) {
    InvalidateArea(doc());
    StoreDrawnBounds();
  }
  if (code != '\b' && Has(CaretFlag::Overtype)) {
    // A new format is meant for the character, not for the deletion.
    const ScopedValue pending(buffer_.pending_format, nullptr);
    QueueKey(kTeKeyDelete);
    // Flushed inside this block, because the pending format returns when the block ends and the
    // deletion must run without it.
    FlushTypeAhead();
  }
  // Unless path text is aligned left, a new character moves all the others.
  if (on_path && state().GetParagraphValue() != kParagraphLeft) InvalidateArea(doc());
  // The bytes are joined before mapping, so that the mapping sees the complete character.
  return QueueKeys(MapControlCodeForDisplay(WithTrailByte(code)), repeat);
}

void CTextEditor::MoveCaret(TeMotion motion) {
  if (Has(CaretFlag::KeyboardSelecting)) {
    ExtendSelectionByMotion(motion);
    return;
  }
  FlushTypeAhead();
  HideHighlight();
  TeMoveSelection(engine(), doc().selection, motion);
  ShowHighlight();
}

// The caret changes its shape.
void CTextEditor::ToggleOvertype() {
  FlushTypeAhead();
  WithHighlightHidden(
      [this] { doc().caret_flags.Set(CaretFlag::Overtype, !Has(CaretFlag::Overtype)); });
  // WithHighlightHidden shows again only what was shown before; a caret is shown here in either
  // case.
  if (IsCaretSelection(doc().selection)) ShowHighlight();
}

// The two bytes of a character come in a message each.
uint16_t CTextEditor::WithTrailByte(uint16_t code) const {
  MSG next;
  const bool paired = DoubleByteInputSwitch() && code < kTeFirstDoubleByte && TypesDoubleBytes() &&
                      IsLeadByte(static_cast<uint8_t>(code)) &&
                      ::PeekMessageA(&next, ::GetFocus(), WM_CHAR, WM_CHAR, PM_REMOVE);
  // The first byte goes low: 0x82 followed by 0xA0 gives 0xA082, the layout that AppendCharCode
  // expects.
  return paired ? MAKEWORD(code, next.wParam) : code;
}

bool CTextEditor::TypesDoubleBytes() const {
  const CTextFormatHolder* format =
      buffer_.current_format ? buffer_.current_format : buffer_.pending_format;
  if (!format) format = CaretStyle();
  return format && IsComplexScriptFormat(format->char_format);
}

}  // namespace tvn

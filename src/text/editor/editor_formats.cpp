// Changing the formats of the selected text, or of what is typed next.
#include <vector>

#include "text/editor/text_editor.h"
#include "text/line_flow.h"

namespace tvn {
namespace {

// A bullet on either side is always applied anew.
bool ParagraphFormatMatchesRun(const CParagraphFormat& format, const CTextFormatHolder& holder) {
  ParagraphFields different;
  CParagraphFormat::Compare(different, &format, &holder.paragraph_format);
  return !different.Without(ParagraphField::Bullet).Any() && !format.bullet_symbol &&
         !holder.flags.Has(HolderFlag::HangingBullet | HolderFlag::SkipFirstGlyph);
}

}  // namespace

// ---- At a caret

// Those that the next character would take.
TextFormatRefs CTextEditor::TypingFormats() const {
  const CTextFormatHolder* holder = buffer_.pending_format ? buffer_.pending_format : CaretStyle();
  return holder ? holder->Refs() : head().Refs();
}

// An empty paragraph takes a format only from typed text, so a space is typed and erased.
void CTextEditor::ApplyTypingFormat(CTextFormatHolder& holder) {
  if (Has(CaretFlag::KeyboardSelecting)) EndSelection();
  InvalidateArea(doc());
  for (const uint16_t code : {kTeSpace, kTeKeyBackspace}) {
    buffer_.SetTypingFormat(&holder);
    AddKey(code);  // Its format has it applied at once.
  }
  buffer_.SetTypingFormat(&holder);
}

// ---- On the selected runs

void CTextEditor::ExtendSelectionToParagraphs() {
  if (!doc().selection) return;
  OrderSelectionEnds(*doc().selection);
  std::optional<SelectionEnds> ends = GetSelectionEnds(doc());
  if (!ends) return;
  ends->start.offset = 0;
  ends->end.offset = kTeAfterEnd;
  RestoreEnds(ends);
}

bool CTextEditor::RestyleSelection(const CTextFrameState::HolderEdit& edit,
                                   const CTextFrameState::HolderFilter& wanted) {
  std::vector<TeStyleRunEntry> runs;
  if (TeGetSelectionStyleRuns(engine(), doc().selection, runs) != TE_OK ||
      head().RestyleRuns(runs, edit, wanted) != TE_OK)
    return false;
  FlowLinesIntoRects(doc(), frame_.GetPtr());
  return true;
}

bool CTextEditor::ApplyCharFormatToRuns(std::optional<CharFields> mask) {
  bool extended = true;
  return RestyleSelection([&](CTextFormatHolder& copy, const CTextFormatHolder&) {
           extended &= state().ChangeCharFormat(copy, *head().char_format, mask);
         }) &&
         extended;
}

// A drop capital belongs to whole paragraphs, so the selection is widened for it. False when it was
// refused.
bool CTextEditor::ApplyTextAttrToRuns(TextAttrFields fields) {
  const TextAttrRecord& attr = *head().text_attr;
  const TextAttrFields of_runs = fields.Without(TextAttrField::Extension);
  bool extension_asked = false;
  RestyleSelection([&](CTextFormatHolder& copy, const CTextFormatHolder&) {
    if (of_runs.Any()) state().ChangeTextAttr(copy, attr, of_runs);
    extension_asked = fields.Has(TextAttrField::Extension);
  });
  if (!extension_asked) return true;
  ExtendSelectionToParagraphs();
  bool extended = true;
  return RestyleSelection([&](CTextFormatHolder& copy, const CTextFormatHolder&) {
           extended &= state().ChangeTextAttr(copy, attr, TextAttrField::Extension);
         }) &&
         extended;
}

// `code` is the one asked for, which the frame's default has taken unless it was refused.
bool CTextEditor::ApplyParagraphFormatToRuns(int32_t code, std::optional<ParagraphFields> mask,
                                             bool force_layout) {
  CParagraphFormat format = *head().paragraph_format;
  const bool sets_code = !mask || mask->Has(ParagraphField::ParagraphCode);
  const bool code_taken = sets_code && format.paragraph_code == code;
  if (sets_code) format.paragraph_code = code;
  bool new_layout = force_layout;
  const bool applied = RestyleSelection(
      [&](CTextFormatHolder& copy, const CTextFormatHolder&) {
        state().ChangeParagraphFormat(copy, format, mask);
        new_layout |= code_taken;
      },
      [&](const CTextFormatHolder& old) { return !ParagraphFormatMatchesRun(format, old); });
  if (applied && new_layout && state().HasNoShape()) PlaceShapelessFrame();
  return applied;
}

// The paragraph code also places the block about its anchor, which composes all the text.
void CTextEditor::PlaceShapelessFrame() {
  const int32_t code = head().GetParagraphValue();
  placement_waits_ = !window_ && placed_code_ == code;
  placed_code_ = code;
  if (!placement_waits_) frame_->SetFrameLayout(state().anchor, code, state().GetAlignment());
  InvalidateArea(doc());
}

// ---- The operations

bool CTextEditor::SetCharFormat(const CFontSpec& format, std::optional<CharFields> mask) {
  const Operation operation(*this);
  CompleteComposition();
  FlushTypeAhead();
  if (!head().char_format) head().SetCharFormat(&head().CharFormatOrDefault());
  frame_->ApplyCharFormat(format, mask, /*apply_to_text=*/false, /*no_fit=*/true);
  const bool at_caret = IsCaretSelection(doc().selection);
  WithHighlightHidden([&] {
    if (at_caret) {
      TextFormatRefs refs = TypingFormats();
      refs.char_format = frame_->GetCharFormat();
      ApplyTypingFormat(head().NewHolder(refs));
    } else if (!doc().selection) {
      PutCaretInBlock(TeMotion::BlockStart);
      buffer_.current_format = CaretStyle();
    } else if (!ApplyCharFormatToRuns(mask) && head().text_attr) {
      head().text_attr->SetExtension(nullptr);
    }
    if (state().IsOnPath()) frame_->RefreshPath();
  });
  if (!at_caret) ShowHighlight();
  return FitToText();
}

bool CTextEditor::SetTextAttr(const TextAttrRecord& attr, std::optional<TextAttrFields> mask) {
  const Operation operation(*this);
  CompleteComposition();
  FlushTypeAhead();
  if (!head().text_attr) head().text_attr.emplace();
  frame_->ApplyTextAttr(attr, mask, /*apply_to_text=*/false, /*no_fit=*/true);
  if (IsCaretSelection(doc().selection)) {
    TextFormatRefs refs = TypingFormats();
    refs.text_attr = frame_->GetTextAttr();
    buffer_.SetTypingFormat(&head().NewHolder(refs));
  } else {
    HideHighlight();
    if (!doc().selection) SelectAll();
    const std::optional<SelectionEnds> ends = GetSelectionEnds(doc());
    if (!ApplyTextAttrToRuns(mask.value_or(kAllTextAttrFields)))
      head().text_attr->SetExtension(nullptr);
    RestoreEnds(ends);
    ShowHighlight();
  }
  return FitToText();
}

bool CTextEditor::SetParagraphFormat(CParagraphFormat& format,
                                     std::optional<ParagraphFields> mask) {
  const Operation operation(*this);
  if (!doc().selection) return false;
  FlushTypeAhead();
  const int32_t code = format.paragraph_code;
  if (!frame_->ApplyParagraphFormat(format, mask, /*apply_to_text=*/false, /*no_fit=*/true))
    return false;
  bool applied = true;
  WithHighlightHidden([&] {
    const std::optional<SelectionEnds> ends = GetSelectionEnds(doc());
    ExtendSelectionToParagraphs();
    if (IsCaretSelection(doc().selection)) {
      TextFormatRefs refs = TypingFormats();
      refs.paragraph_format = frame_->GetParagraphFormat();
      ApplyTypingFormat(head().NewHolder(refs));
      if (state().HasNoShape())
        applied = ApplyParagraphFormatToRuns(code, mask, /*force_layout=*/true);
    } else {
      applied = ApplyParagraphFormatToRuns(code, mask, /*force_layout=*/false);
      // A format that still waits for its character must not bring the old paragraph format back.
      if (const CTextFormatHolder* run = CaretStyle(); run && buffer_.pending_format) {
        TextFormatRefs refs = TypingFormats();
        refs.paragraph_format = &run->paragraph_format;
        buffer_.SetTypingFormat(&head().NewHolder(refs));
      }
    }
    RestoreEnds(ends);
    FitToText();
  });
  return applied;
}

}  // namespace tvn

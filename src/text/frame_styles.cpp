// Changing a frame's default formats, and those of its runs.
#include "text/line_flow.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

// Stands in for a missing mask, so every bit is set.
constexpr ParagraphFields kAllParagraphFields = ParagraphFields::FromBits(0xffff);

// Lines cannot be justified without a shape to fill.
bool AcceptsParagraphCode(const CTextFrameState& state, int32_t code) {
  // A refused code is not an error: the callers keep the paragraph code they had and still apply
  // the other fields.
  return state.shape ||
         (code >= kParagraphCentered && code <= kParagraphLeft && code != kParagraphJustified);
}

// All but the paragraph code and the bullet.
void AssignMeasures(CParagraphFormat& to, const CParagraphFormat& from, ParagraphFields fields) {
  using enum ParagraphField;
  if (fields.Has(RightIndent)) to.right_indent = from.right_indent;
  if (fields.Has(LeftIndent)) to.left_indent = from.left_indent;
  if (fields.Has(UserValue)) to.user_value = from.user_value;
  if (fields.Has(SpaceBefore)) to.space_before = from.space_before;
  if (fields.Has(SpaceAfter)) to.space_after = from.space_after;
  if (fields.Has(LineSpacing)) to.line_spacing = from.line_spacing;
  if (fields.Has(TabStops)) to.SetTabStops(from.tab_stops);
  if (fields.Has(FirstIndentLines)) to.first_indent_lines = from.first_indent_lines;
  if (fields.Has(FirstIndent)) to.first_indent = from.first_indent;
}

void AssignBullet(CParagraphFormat& to, const CParagraphFormat& from,
                  std::optional<ParagraphFields> mask) {
  // The bullet mode is copied just when there is no mask. With a mask it changes only if a symbol
  // arrives, which makes the bullet a hanging one; a masked null symbol removes the symbol and
  // leaves the mode.
  const ParagraphFields fields = mask.value_or(kAllParagraphFields);
  if (fields.Has(ParagraphField::BulletPlacement)) to.bullet_placement = from.bullet_placement;
  if (fields.Has(ParagraphField::BulletOffset)) to.bullet_offset = from.bullet_offset;
  if (!mask) to.bullet_mode = from.bullet_mode;
  if (!fields.Has(ParagraphField::BulletSymbol)) return;
  to.bullet_symbol = from.bullet_symbol;
  if (to.bullet_symbol) to.bullet_mode = kHangingBullet;
}

// All but the extension.
void AssignSpacing(TextAttrRecord& to, const TextAttrRecord& from, TextAttrFields fields) {
  if (fields.Has(TextAttrField::WordSpacing)) to.word_spacing = from.word_spacing;
  if (fields.Has(TextAttrField::Tracking)) to.tracking = from.tracking;
  if (fields.Has(TextAttrField::TrackingPreset)) to.tracking_preset = from.tracking_preset;
  if (fields.Has(TextAttrField::Effects)) to.effects = from.effects;
}

}  // namespace

// ---- One run's holder

bool CTextFrameState::ChangeCharFormat(CTextFormatHolder& holder, const CFontSpec& format,
                                       std::optional<CharFields> mask) const {
  // Without a mask all fields are assigned. The result concerns the extension alone: the plain
  // format has been changed by then, even if false is returned.
  const CharFields fields = mask.value_or(kAllCharFields);
  AssignFormat(holder.char_format, format, fields);
  // The extension carries a face of its own, so a new face must reach it as well. Without a new
  // face or without an extension there is nothing that could be refused.
  if (!fields.Has(CharField::Face) || !holder.text_attr.extension) return true;
  TextAttrRecord attr = holder.text_attr;
  attr.extension->SetFace(format.Face());
  return block_host->ApplyAttrExtension(holder, attr);
}

bool CTextFrameState::ChangeTextAttr(CTextFormatHolder& holder, const TextAttrRecord& attr,
                                     std::optional<TextAttrFields> mask) const {
  // A mask that is present but has no bit set counts as all fields here, whereas in
  // ChangeCharFormat and ChangeParagraphFormat only a missing mask does.
  const TextAttrFields fields = mask && mask->Any() ? *mask : kAllTextAttrFields;
  AssignSpacing(holder.text_attr, attr, fields);
  // The spacing has been assigned already and stays, even if the extension is refused.
  return !fields.Has(TextAttrField::Extension) || block_host->ApplyAttrExtension(holder, attr);
}

void CTextFrameState::ChangeParagraphFormat(CTextFormatHolder& holder,
                                            const CParagraphFormat& format,
                                            std::optional<ParagraphFields> mask) const {
  const ParagraphFields fields = mask.value_or(kAllParagraphFields);
  CParagraphFormat& own = holder.paragraph_format;
  // Must be read before AssignMeasures, which may overwrite the run's own line spacing.
  const int32_t line_spacing = mask ? own.line_spacing : format.line_spacing;
  AssignMeasures(own, format, fields);
  // A space before of zero is replaced by the line spacing. If the mask holds SpaceBefore, the
  // run's line spacing is 120 and the format's space before is 0, the run gets 120. Without a mask
  // the format's line spacing is used instead.
  if (fields.Has(ParagraphField::SpaceBefore) && own.space_before == 0)
    own.space_before = line_spacing;
  if (fields.Has(ParagraphField::ParagraphCode) &&
      AcceptsParagraphCode(*this, format.paragraph_code))
    own.paragraph_code = format.paragraph_code;
  // With the Bullet field chosen, a format without a symbol takes the run's bullet away; if the
  // field is not chosen, the run keeps what it has.
  if (!fields.Has(ParagraphField::Bullet)) return;
  if (format.bullet_symbol) {
    holder.TakeBullet(format);
  } else {
    holder.ClearBullet();
  }
}

// ---- Paint

void CTextFrameState::FinishChange(bool no_fit) {
  // The last step of every change to the formats. A frame without a document has no layout to
  // bring up to date, and one with a shape does not grow. `no_fit` holds back only the growing,
  // not the reset of the cursor.
  if (!doc()) return;
  doc()->line_cursor = 0;
  if (!no_fit && IsEngineMode() && HasNoShape()) GrowToFitText(frame);
}

// The attribute may be the frame's own, or a holder's.
template <class Family>
void CTextFrameState::SetPaint(OwnedAttribute<Family>& own,
                               OwnedAttribute<Family> CTextFormatHolder::*of_holder,
                               const Family* attribute) {
  const MeasuringPortGuard guard(doc());
  // The clone is complete before the old value of `own` is released, so `attribute` may point into
  // it. After this line `attribute` may dangle, which is why the runs are painted from `own`.
  own = CloneAttribute(attribute);
  if (!IsEngineMode()) return;
  std::vector<TeStyle> styles;
  // Asks the engine which styles its text uses, so holders that stand in the list without a run
  // are left out.
  TeListTextStyleValues(doc()->context, FirstParagraph(), styles);
  Repaint(styles, [&](CTextFormatHolder& holder) { holder.*of_holder = own; });
  FinishChange(/*no_fit=*/false);
}

void CTextFrameState::SetPen(const CPenAttr* new_pen) {
  SetPaint(pen, &CTextFormatHolder::pen, new_pen);
}

void CTextFrameState::SetFill(const CFillAttr* new_fill) {
  SetPaint(fill, &CTextFormatHolder::fill, new_fill);
}

void CTextFrameState::SetShadowAttr(const CShadowAttr* new_shadow) {
  SetPaint(shadow, &CTextFormatHolder::shadow, new_shadow);
}

// Unlike the others, it also reaches text that is still pending.
void CTextFrameState::SetSecondFill(const CFillAttr* new_fill) {
  const MeasuringPortGuard guard(doc());
  second_fill = CloneAttribute(new_fill);
  if (!IsEngineMode()) return;
  std::vector<TeStyle> styles;
  // AppendText enters a holder in the list before the engine knows of its run, so going through
  // the list finds the holders of pending text too.
  for (const auto& holder : holders) styles.push_back(ToStyle(holder.GetPtr()));
  Repaint(styles, [&](CTextFormatHolder& holder) { holder.second_fill = second_fill; });
  FinishChange(/*no_fit=*/false);
}

// ---- Formats

void CTextFrameState::SetCharFormat(const CFontSpec* format) {
  // Null removes the default, after which CharFormatOrDefault falls back to the system's font. The
  // runs are not touched, so there is nothing to fit.
  char_format = format ? std::optional(*format) : std::nullopt;
  FinishChange(/*no_fit=*/true);
}

void CTextFrameState::ApplyCharFormat(const CFontSpec& format, std::optional<CharFields> mask,
                                      bool apply_to_text, bool no_fit) {
  const MeasuringPortGuard guard(doc());
  // A missing default is not created here; the text can still be changed without one.
  if (char_format) AssignFormat(*char_format, format, mask.value_or(kAllCharFields));
  // The default loses its extension when the engine reports an error or a run's extension was
  // refused, so that it does not offer what the text could not take.
  if (apply_to_text && IsEngineMode() && !ApplyCharFormatToText(format, mask) && text_attr)
    text_attr->SetExtension(nullptr);
  FinishChange(no_fit);
}

bool CTextFrameState::ApplyCharFormatToText(const CFontSpec& format,
                                            std::optional<CharFields> mask) {
  bool extended = true;
  const TeStatus status = RestyleText([&](CTextFormatHolder& copy, const CTextFormatHolder& old) {
    const bool changed = ChangeCharFormat(copy, format, mask);
    // Runs that had no extension before have no say in the result.
    if (old.text_attr.extension) extended = changed;
  });
  doc()->selection = nullptr;
  // New characters may have other widths, so a frame on a path refreshes it before the lines are
  // flowed again.
  if (IsOnPath()) frame.RefreshPath();
  FlowLinesIntoRects(*doc(), &frame);
  return status == TE_OK && extended;
}

void CTextFrameState::ApplyTextAttr(const TextAttrRecord& attr, std::optional<TextAttrFields> mask,
                                    bool apply_to_text, bool no_fit) {
  const MeasuringPortGuard guard(doc());
  // Without a mask the whole record is replaced, extension included. With one, the extension needs
  // a step of its own, since AssignSpacing leaves it out.
  if (text_attr && !mask) text_attr = attr;
  if (text_attr && mask) {
    AssignSpacing(*text_attr, attr, *mask);
    if (mask->Has(TextAttrField::Extension)) text_attr->SetExtension(attr.GetExtension());
  }
  if (apply_to_text && IsEngineMode() && !ApplyTextAttrToText(attr, mask) && text_attr)
    text_attr->SetExtension(nullptr);
  FinishChange(no_fit);
}

bool CTextFrameState::ApplyTextAttrToText(const TextAttrRecord& attr,
                                          std::optional<TextAttrFields> mask) {
  bool extended = true;
  const TeStatus status = RestyleText([&](CTextFormatHolder& copy, const CTextFormatHolder&) {
    extended = ChangeTextAttr(copy, attr, mask);
  });
  FlowLinesIntoRects(*doc(), &frame);
  doc()->selection = nullptr;
  return status == TE_OK && extended;
}

bool CTextFrameState::ApplyParagraphFormat(CParagraphFormat& format,
                                           std::optional<ParagraphFields> mask, bool apply_to_text,
                                           bool no_fit) {
  const MeasuringPortGuard guard(doc());
  // Limited before anything is copied, so the default and the runs get the same indents. There is
  // no lower limit: a negative indent passes as it is.
  format.left_indent = std::min(format.left_indent, kMaxIndent);
  format.right_indent = std::min(format.right_indent, kMaxIndent);
  // A frame without a default paragraph format answers false, and its runs are left alone as well.
  // With a default and no request to change the text, the answer is true.
  bool applied = paragraph_format.has_value();
  if (paragraph_format) {
    const ParagraphFields fields = mask.value_or(kAllParagraphFields);
    AssignMeasures(*paragraph_format, format, fields);
    AssignBullet(*paragraph_format, format, mask);
    // The test is made once and used twice: a code that was refused must not move the block
    // either.
    const bool takes_code = fields.Has(ParagraphField::ParagraphCode) &&
                            AcceptsParagraphCode(*this, format.paragraph_code);
    if (takes_code) paragraph_format->paragraph_code = format.paragraph_code;
    if (apply_to_text && IsEngineMode())
      applied = ApplyParagraphFormatToText(format, mask, takes_code && HasNoShape());
  }
  FinishChange(no_fit);
  return applied;
}

// The paragraph code of a shapeless frame also places its block about the anchor.
bool CTextFrameState::ApplyParagraphFormatToText(const CParagraphFormat& format,
                                                 std::optional<ParagraphFields> mask,
                                                 bool code_places_block) {
  const int32_t code = format.paragraph_code;
  // Set if the code differs from the frame's own value or from that of any restyled run. If the
  // frame is already at the left but one run was centered, applying the left code still places the
  // block anew.
  bool code_changed = code != paragraph_value;
  const TeStatus status = RestyleText([&](CTextFormatHolder& copy, const CTextFormatHolder& old) {
    ChangeParagraphFormat(copy, format, mask);
    // Compares with `old`, because `copy` has just been given the new code.
    code_changed |= code != old.paragraph_format.paragraph_code;
  });
  if (code_places_block && code_changed) {
    // Placing about the anchor is needed only when the code moves the block; otherwise the lines
    // are flowed again where the block stands.
    LayoutAtAnchor(frame, anchor, code, GetAlignment());
  } else {
    FlowLinesIntoRects(*doc(), &frame);
  }
  doc()->selection = nullptr;
  return status == TE_OK;
}

}  // namespace tvn

// Building a frame's text from strings.
#include "text/char_codes.h"
#include "text/font_metrics_cache.h"
#include "text/text_frame.h"

namespace tvn {

void CTextFrame::AppendText(std::string_view text, const CFillAttr* fill,
                            const CFillAttr* second_fill) {
  // In a plain frame the call does nothing; its text is set through SetText.
  if (!state.IsEngineMode()) return;
  TextFormatRefs refs = state.Refs();
  // A null `fill` replaces the default and leaves this run without one, while a null `second_fill`
  // keeps the frame's.
  refs.fill = fill;
  if (second_fill) refs.second_fill = second_fill;
  TeTextRecord& pending = state.pending_text;
  // Pushed before the characters, so the run starts where they will: after 12 pending characters
  // it starts at 12.
  pending.runs.push_back({Saturate(pending.characters.size()), ToStyle(&state.NewHolder(refs))});

  const bool double_byte = refs.char_format && IsComplexScriptFormat(*refs.char_format);
  for (uint16_t previous = 0; !text.empty();) {
    const uint16_t code = TakeCharCode(text, double_byte);
    // In "a\n\nb" the first line feed is mapped like other control codes and the second ends the
    // paragraph. After a carriage return, which ends one by itself, a single line feed does not
    // end another.
    const bool ends_paragraph = code == '\r' || (code == '\n' && previous == '\n');
    AppendCharCode(pending.characters,
                   ends_paragraph ? kTeParagraphEnd : MapControlCodeForDisplay(code));
    previous = code;
  }
}

void CTextFrame::FlushPendingText() {
  if (!state.IsEngineMode() || state.pending_text.characters.empty()) return;
  const MeasuringPortGuard guard(*engine_doc);
  TeTextRecord record = std::exchange(state.pending_text, {});
  // Text that is nothing but one paragraph end goes to the engine as a space.
  if (record.characters.size() == 1 && record.characters[0] == kTeParagraphEnd)
    record.characters[0] = kTeSpace;
  TeAppendText(engine_doc->context, state.block(), record);
}

bool CTextFrame::ReplaceText(std::string_view text) {
  const ScopedObjectLock lock;
  if (!GetParagraphFormat() || !GetTextAttr()) return false;
  // They are the head's, and leaving the chain changes who that is.
  CParagraphFormat format = *GetParagraphFormat();
  const TextAttrRecord attr = *GetTextAttr();
  UnlinkFromChain();
  if (!state.SetText(text)) return false;
  // The text must be in place first, as these calls restyle the runs that it has. With no mask,
  // all fields are applied.
  ApplyParagraphFormat(format, std::nullopt, /*apply_to_text=*/true, /*no_fit=*/false);
  ApplyTextAttr(attr, std::nullopt, /*apply_to_text=*/true, /*no_fit=*/false);
  return true;
}

}  // namespace tvn

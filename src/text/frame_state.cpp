// A frame's text and its block.
#include "text/frame_state.h"

#include "model/bodies/rect_geometry.h"
#include "text/text_frame.h"

namespace tvn {

CTextEngineDoc* CTextFrameState::doc() const { return frame.engine_doc.get(); }

// Stays null in a frame without a document, so callers can test the paragraph alone before they
// use doc().
TeParagraph* CTextFrameState::FirstParagraph() const {
  TeParagraph* first = nullptr;
  if (doc()) TeGetBlockText(doc()->context, block(), first);
  return first;
}

int32_t CTextFrameState::EngineTextLength() const {
  int32_t length = 0;
  if (const TeParagraph* first = FirstParagraph()) TeGetTextLength(doc()->context, first, length);
  return length;
}

TeFlowCodes CTextFrameState::GetFlowCodes() const {
  return IsEngineMode() ? block_host->GetFlowCodes(*doc()) : kTeHorizontalFlow;
}

const CFontSpec& CTextFrameState::CharFormatOrDefault() const {
  return char_format ? *char_format : EngineSystemFontSpec();
}

TextFormatRefs CTextFrameState::Refs() const {
  return {PointerTo(char_format),
          PointerTo(paragraph_format),
          PointerTo(text_attr),
          fill.get(),
          second_fill.get(),
          pen.get(),
          shadow.get()};
}

std::string CTextFrameState::GetText() const {
  // Engine text that cannot be read comes back as an empty string, because value_or supplies an
  // empty CStyledText.
  return plain_mode ? text : GetPlainText().value_or(CStyledText()).characters;
}

std::optional<CStyledText> CTextFrameState::GetPlainText() const {
  if (plain_mode) return CStyledText(text);
  const ScopedObjectLock lock;
  const TeParagraph* first = FirstParagraph();
  CStyledText result;
  if (!first || TeGetText(doc()->context, first, result) != TE_OK) return std::nullopt;
  result.characters.pop_back();  // The last paragraph's end.
  result.TrimRuns();
  result.RemoveCode(kTeMarker);
  result.RemoveCode(kTeScaledSpace);
  return result;
}

CStyledCellText CTextFrameState::GetStyledText() const {
  // Text of zero length is passed on as null, like the missing paragraph of a plain frame, so both
  // convert the same way.
  return ConvertParagraphsToText(EngineTextLength() > 0 ? FirstParagraph() : nullptr);
}

int32_t CTextFrameState::GetParagraphCount() const {
  // The index counts from zero, so a last paragraph with index 4 gives 5. Without a paragraph the
  // answer is 1, not 0.
  const TeParagraph* last = TeGetLastInChain(FirstParagraph());
  return last ? last->index + 1 : 1;
}

bool CTextFrameState::SetText(std::string_view new_text) {
  if (!IsEngineMode()) {
    text = new_text;
    return true;
  }
  const MeasuringPortGuard guard(doc());
  CStyledText styled(new_text);
  // The style is read before the old text goes. One run from position 0 then spreads it over all
  // the new text. Without a style, a new holder is made from the frame's default formats.
  const TeStyle first = TeGetParagraphStartStyle(doc()->context, FirstParagraph());
  styled.runs = {{0, first != TeStyle::None ? first : ToStyle(&NewHolder(Refs()))}};
  return SetEngineBlockText(std::move(styled));
}

bool CTextFrameState::SetStyledText(const CStyledText& new_text) {
  // Here the run formats are dropped and just the characters are kept.
  if (new_text.runs.empty() || !IsEngineMode()) return SetText(new_text.characters);
  const MeasuringPortGuard guard(doc());
  for (const TeTextRun& run : new_text.runs) {
    // A run's style stands for a holder, so the holder must be in the frame's list, which keeps it
    // alive, before the engine gets the run. AddHolder ignores one that is already there.
    if (run.style != TeStyle::None) holders.AddHolder(CRefPtr(HolderOf(run.style)));
  }
  return SetEngineBlockText(new_text);
}

bool CTextFrameState::SetEngineBlockText(CStyledText styled) {
  TextEngineContext& context = doc()->context;
  // Needs at least one run, as front() has no meaning on an empty list. SetText makes one, and
  // SetStyledText turns away text without runs.
  TeSetDefaultStyle(context, styled.runs.front().style);
  MergeRunsAtBreaks(styled);
  // A marker belongs to the run that it stands before.
  for (TeTextRun& run : styled.runs) {
    // With a marker at index 4, a run that starts at 5 is moved back to 4. The range test keeps
    // the index start - 1 inside the text.
    if (run.start > 0 && run.start <= styled.length() &&
        styled.characters[run.start - 1] == kTeMarker)
      --run.start;
  }
  TeParagraph* first = FirstParagraph();
  return (first ? TeSetText(context, first, styled) : TeAppendText(context, block(), styled)) ==
         TE_OK;
}

TeStatus CTextFrameState::CreateBlockHost(const CShapeGeometry& area) {
  // The block goes first, while block_host can still name it; after the reset, block() is null.
  TeDeleteBlock(doc()->context, block());
  block_host.reset();
  TeStatus status = TE_OK;
  block_host = std::make_unique<CTextBlockHost>(*doc(), OutlinesOf(area), transform, &status);
  plain_mode = false;
  return status;
}

bool CTextFrameState::CreateTextBlock(CPoint at) {
  constexpr int32_t kFirstHeight = 100;
  const MeasuringPortGuard guard(doc());
  // With `at` (10, 20) and a width of 200, the first area runs from (10, 20) to (210, 120).
  const CPoint corner = at + CPoint{width, kFirstHeight};
  TeStatus status = CreateBlockHost(CRectGeometry({at.x, at.y, corner.x, corner.y}));
  if (status == TE_OK) LayoutAtAnchor(frame, at, kParagraphLeft, kAlignTop, &status);
  return status == TE_OK;
}

}  // namespace tvn

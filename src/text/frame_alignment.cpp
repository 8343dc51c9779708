// Where a frame's lines stand: the paragraph value across them, the alignment in the frame's
// height.
#include "text/line_flow.h"
#include "text/selection_display.h"
#include "text/text_frame.h"

namespace tvn {

// SetParagraphValue tests the same condition, so a value is read back from the place where it was
// stored.
int32_t CTextFrameState::GetParagraphValue() const {
  return !plain_mode && paragraph_format ? paragraph_format->paragraph_code : paragraph_value;
}

void CTextFrameState::SetParagraphValue(int32_t value) {
  if (plain_mode || !paragraph_format) {
    paragraph_value = value;
    return;
  }
  paragraph_format->paragraph_code = value;
  ApplyParagraphFormat(*paragraph_format, ParagraphField::ParagraphCode, /*apply_to_text=*/true,
                       /*no_fit=*/false);
}

int32_t CTextFrameState::GetAlignment() const {
  return IsEngineMode() ? block_host->GetAlignment() : alignment;
}

void CTextFrameState::SetAlignment(int32_t code) {
  // Stored in engine mode too, although GetAlignment then asks the block host.
  alignment = code;
  if (!IsEngineMode()) return;
  const MeasuringPortGuard guard(doc());
  if (HasNoShape()) return LayoutAtAnchor(frame, anchor, GetParagraphValue(), code);

  const ScopedHiddenSelection selection(*doc());
  TextEngineContext& context = doc()->context;
  // Lines are flowed again only after a step that changed the block. A failed step does not keep
  // the later ones from being tried.
  const auto flowed = [&](TeStatus status) {
    if (status == TE_OK) FlowLinesIntoRects(*doc(), &frame);
    return status == TE_OK;
  };
  // Automatic sizes are cleared before the block gets the fixed width and height of its host
  // record below.
  bool automatic = false;
  if (TeGetAutoHeight(context, block(), automatic) == TE_OK && automatic)
    flowed(TeClearAutoHeight(context, block()));
  if (TeGetAutoWidth(context, block(), automatic) == TE_OK && automatic)
    flowed(TeClearAutoWidth(context, block()));
  // Lines are aligned only in a rectangle.
  flowed(TeClearBlockShape(context, block()));
  const TextBlockHostRecord& record = block_host->record;
  // The recomposition depends on both the alignment and the size having been accepted; the results
  // of the clearing steps above do not count.
  if (TeSetBlockAlignment(context, block(), MapAlignmentToEngine(code)) == TE_OK &&
      flowed(TeSetBlockSize(context, block(), record.width, record.height)))
    flowed(TeForceRecomposeBlock(context, block()));
}

}  // namespace tvn

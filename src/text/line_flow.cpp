#include "text/line_flow.h"

#include "text/frame_drawing.h"
#include "text/text_frame.h"

namespace tvn {

void FlowLinesIntoRects(CTextEngineDoc& doc, CTextFrame* frame, bool count_keep) {
  if (!doc.IsBeingEdited()) return;
  for (const TeBlockUpdate& update : TeGetUpdates(doc.context)) {
    if (!update.host_data) break;
    auto& record = *static_cast<TextBlockHostRecord*>(update.host_data);
    record.text_bounds = update.text_bounds;
    UpdateTextRect(record);
    InvalidateArea(doc);
    if (!frame) continue;
    if (count_keep) {
      CTextFrame& shown = frame->chain ? FrameShowingBlock(doc, update.block) : *frame;
      shown.state.keep_caret = SaturatingAdd(shown.state.keep_caret, 1);
    }
    if (doc.window && update.caret_data && !frame->state.IsOnPath()) {
      doc.draw_continue = true;
      TeDrawBlockLines(doc.context, update.block, *update.caret_data, &record.frame_rect);
    }
  }
}

void UpdateTextRect(TextBlockHostRecord& record) {
  record.text_rect = record.text_bounds.PlacedAt(record.frame_rect.TopLeft());
}

}  // namespace tvn

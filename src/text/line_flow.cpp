/*
 * Stores the text bounds that a layout change reports in the blocks' host records, and redraws the
 * touched lines while a document is being edited. Both entry points end in one loop over the
 * updates. The one for kept reports first drops the stale ones.
 */
#include "text/line_flow.h"

#include <vector>

#include "text/frame_drawing.h"
#include "text/text_frame.h"
#include "textengine/context.h"

namespace tvn {

namespace {

void FlowReportedLines(CTextEngineDoc& doc, std::span<const TeBlockUpdate> updates,
                       CTextFrame* frame, bool count_keep) {
  if (!doc.IsBeingEdited()) return;
  for (const TeBlockUpdate& update : updates) {
    if (!update.host_data) break;
    auto& record = *static_cast<TextBlockHostRecord*>(update.host_data);
    record.text_bounds = update.text_bounds;
    UpdateTextRect(record);
    InvalidateArea(doc);
    if (!frame) continue;
    if (count_keep) {
      // In a chain the redraw is noted for the frame that shows the block, which need not be the
      // one passed in.
      CTextFrame& shown = frame->chain ? FrameShowingBlock(doc, update.block) : *frame;
      shown.state.keep_caret = SaturatingAdd(shown.state.keep_caret, 1);
    }
    if (doc.window && update.caret_data && !frame->state.IsOnPath()) {
      doc.draw_continue = true;
      const auto draw = [&] {
        TeDrawBlockLines(doc.context, update.block, *update.caret_data, &record.frame_rect);
        return doc.draw_continue;
      };
      // The lines are parts of one shape of the drawing, as when the whole frame is drawn.
      if (doc.render_context) {
        doc.render_context->DrawAsOneShape(draw);
      } else {
        draw();
      }
    }
  }
}

}  // namespace

void FlowLinesIntoRects(CTextEngineDoc& doc, CTextFrame* frame, bool count_keep) {
  FlowReportedLines(doc, TeGetUpdates(doc.context), frame, count_keep);
}

void FlowLinesIntoRects(CTextEngineDoc& doc, std::span<const TeBlockUpdate> updates,
                        CTextFrame* frame) {
  std::vector<TeBlockUpdate> live;
  for (const TeBlockUpdate& update : updates) {
    // Membership is tested first, because a block that is gone must not be read. Comparing host
    // data then drops a report whose block now belongs to another record.
    if (TeIsContextBlock(doc.context, update.block) && update.block->host_data == update.host_data)
      live.push_back(update);
  }
  FlowReportedLines(doc, live, frame, false);
}

void UpdateTextRect(TextBlockHostRecord& record) {
  record.text_rect = record.text_bounds.PlacedAt(record.frame_rect.TopLeft());
}

}  // namespace tvn

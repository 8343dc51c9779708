// What follows a change of layout while an editor is open.
#pragma once

#include <span>

#include "text/block_host.h"

namespace tvn {

// Takes the engine's latest report: refreshes the text rectangles of the blocks in it, and draws
// the lines that typing touched. With `count_keep`, notes a partial redraw for their frames. Does
// nothing unless an editor is open, and draws only for one that has a window.
void FlowLinesIntoRects(CTextEngineDoc& doc, CTextFrame* frame, bool count_keep = false);
// The same for reports kept from earlier operations; those of blocks that are gone are passed over.
void FlowLinesIntoRects(CTextEngineDoc& doc, std::span<const TeBlockUpdate> updates,
                        CTextFrame* frame);

void UpdateTextRect(TextBlockHostRecord& record);

// A request to repaint. No host listens to it, but path text will next be drawn whole.
inline void InvalidateArea(CTextEngineDoc& doc) { doc.line_cursor = 0; }

}  // namespace tvn

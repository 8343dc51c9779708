// Draws text that runs along a path, and its caret or selection.
#pragma once

#include <cstdint>

namespace tvn {

class CTextFrame;

// Both are for a frame on a path, and draw on its document's render context. Only the first
// paragraph is laid on the path.

// Leaves the characters' placements in the frame's state.
bool DrawPathText(CTextFrame& frame);
// From the placements of the last drawing. `line_height` serves where there is no character.
void DrawPathSelection(CTextFrame& frame, int32_t line_height);

}  // namespace tvn

// Where the characters of a composed line stand. "x" is the coordinate along the line: in vertical
// flow, the block's y.
#pragma once

#include <cstdint>

#include "textengine/context.h"

namespace tvn {

struct TeCaretHit {
  int32_t offset = 0;
  int32_t x = 0;
  double distance = 0;  // squared, from the point to the caret's place on the baseline
};

// The caret position nearest to a point in the block's coordinates.
TeCaretHit TeHitLine(TextEngineContext& context, const TeLine& line, CPoint point);
// The x of the caret before the character at this offset of the paragraph.
int32_t TeLineCharX(TextEngineContext& context, const TeLine& line, int32_t offset);
// The code of the line's last cell; of the first for an empty line.
uint16_t TeLastLineChar(const TeLine& line);
// Calls TeHost::HostLineChar for the line's characters in [from, to); kTeBeforeStart and
// kTeAfterEnd stand for the line's ends.
void TeForEachLineChar(TextEngineContext& context, const TeLine& line, int32_t from, int32_t to,
                       CPoint frame_origin);

}  // namespace tvn

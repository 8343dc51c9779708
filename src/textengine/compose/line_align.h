// Where the words of a line stand.
#pragma once

#include <cstdint>

#include "textengine/compose/line_state.h"
#include "textengine/context.h"

namespace tvn {

// A broken line that waits for its place.
struct TeLineFit {
  const TeLineState& state;
  int64_t available = 0;  // the width between the indents
  bool bounded = true;    // false where the block's width follows its text
  uint16_t alignment = 0;
};

struct TeAlignedLine {
  int64_t shift = 0;  // from the indent to the first character
  int64_t width = 0;
};

struct TeJustifiedLine {
  int32_t letter_spacing = 0;
  int64_t width = 0;  // the area's, with what may hang into the right margin
};

// Places a centred, left or right aligned line, and gives its fill spaces the free width.
TeAlignedLine TeAlignLine(TextEngineContext& context, TeCellArray& cells, const TeLineFit& fit);
// Makes the line as wide as its area: sets the advances of its word spaces, and gives its letter
// spacing.
TeJustifiedLine TeJustifyLine(TextEngineContext& context, TeCellArray& cells, const TeLineFit& fit);

// Widens the word spaces of [start, end) so that the range is `target` wide. Returns whether an
// advance changed.
bool TeSpreadSpaces(TeCellArray& cells, int32_t start, int32_t end, int32_t target);

}  // namespace tvn

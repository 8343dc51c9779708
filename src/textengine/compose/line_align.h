// Where the words of a line stand.
#pragma once

#include <cstdint>

#include "textengine/context.h"

namespace tvn {

// Widens the word spaces of [start, end) so that the range is `target` wide. Returns whether an
// advance changed.
bool TeSpreadSpaces(TeCellArray& cells, int32_t start, int32_t end, int32_t target);

}  // namespace tvn

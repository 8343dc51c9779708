// Hands a composed line to the host as runs of glyphs.
#pragma once

#include <cstdint>

#include "textengine/context.h"

namespace tvn {

// Also clears the line's TeFlag::Changed.
void TeDrawLine(TextEngineContext& context, TeLine& line, TeDrawArgument argument);

// The character that is drawn for a cell's code.
uint16_t MapSpecialCharToPlain(uint16_t code);

}  // namespace tvn

// The measures of fonts on the display, in the units of their character format. They are kept for
// the ten formats used last. Any thread may ask; the object lock is taken meanwhile.
#pragma once

#include <cstdint>

#include "render/fonts/font_spec.h"
#include "render/fonts/text_metrics.h"

namespace tvn {

DeviceTextMetrics GetCachedTextMetrics(const CFontSpec& format);
// A double-byte code has its lead byte in the low 8 bits.
CSize GetCachedCharExtent(uint16_t code, const CFontSpec& format);
// Whether the font that the format gives takes two bytes for a character.
bool IsComplexScriptFormat(const CFontSpec& format);

// For shut-down, and for when the fonts have changed.
void ClearFontMetricsCache();

}  // namespace tvn

#pragma once

#include <span>

#include "base/handles.h"

namespace tvn {

// A logical palette of 1 to 65,535 entries; null when GDI refuses it.
UniquePalette CreatePaletteOf(std::span<const PALETTEENTRY> entries);

}  // namespace tvn

// What symbols and their bodies are asked, beside drawing.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace tvn {

enum class BoundsMode {
  Geometric,
  Visual,  // With pen, line ends and shadow.
  // Visual, and what a device could paint of a pattern that it lays out by its own rounding: what
  // decides whether a symbol may paint within a clip, and nothing else.
  Painted,
};

// Some classes report further bits, which are only combined and passed on.
enum class Capability : uint32_t {
  NotTurned = 0x4,  // As a custom line end, it is not turned with the line.
  NoLineColor = 0x100,
  NoFill = 0x400,
};
TVN_FLAG_ENUM(Capability)
using Capabilities = Flags<Capability>;

}  // namespace tvn

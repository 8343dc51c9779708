// The text engine's own bytes inside a text body. One stream holds the blocks of all frames of a
// chain, in the chain's order, and names the format holders by keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/text_frame.h"

namespace tvn {

// The frames of the chain, or the frame alone.
std::vector<CTextFrame*> FramesOfFlow(CTextFrame& frame);

// Meanwhile writes a holder's group to `out` for each run, and for each block's default style.
std::optional<std::vector<uint8_t>> SaveEngineStream(CTextFrame& frame, CDocArchive& out);

// Replaces the block of every frame of the flow; the holders are those of its first frame. Bytes
// that cannot be read leave the blocks as they were.
TeStatus LoadEngineStream(CTextFrame& frame, std::span<const uint8_t> bytes);

}  // namespace tvn

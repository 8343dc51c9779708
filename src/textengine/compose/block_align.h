// Where the lines of a block stand in its height, and which of them moved.
#pragma once

#include "textengine/context.h"

namespace tvn {

// Sets the lines' offsets by the block's alignment.
void TeAlignLines(TextEngineContext& context, TeTextBlock& block);

// The context holds one snapshot at a time.
void TeSnapshotBlockLines(TextEngineContext& context, const TeTextBlock& block);
// Marks the lines that differ from the snapshot, and adds where they were to the block's damage.
void TeCompareBlockLines(TextEngineContext& context, TeTextBlock& block);

}  // namespace tvn

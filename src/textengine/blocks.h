// What the host does with blocks: making, sizing, shaping, linking and drawing them. A pointer that
// is not a live object of the context gives TE_ERR_NOT_OBJECT. See TeGetUpdates for the reports.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "textengine/context.h"

namespace tvn {

// Life. `block` receives the new block.
TeStatus TeCreateBlock(TextEngineContext& context, TeHostData host_data, TeTextBlock*& block,
                       int32_t width, int32_t height);
// The same size, size mode and region, but no text.
TeStatus TeCreateBlockLike(TextEngineContext& context, const TeTextBlock* source,
                           TeHostData host_data, TeTextBlock*& block);
// An unshaped block with a copy of the text that the source shows; not composed.
TeStatus TeDuplicateBlock(TextEngineContext& context, const TeTextBlock* source,
                          TeHostData host_data, TeTextBlock*& block);
// A composed block with a copy of the source's whole text.
TeStatus TeDuplicateFlowText(TextEngineContext& context, const TeTextBlock* source,
                             TeHostData host_data, TeTextBlock*& block);
TeStatus TeReplaceWithDuplicate(TextEngineContext& context, TeTextBlock*& block);
// Destroys the block and the text that it shows.
TeStatus TeDeleteBlock(TextEngineContext& context, TeTextBlock* block);
// Destroys the block and leaves its text to the flow; TE_ERR_LINK when nothing would show it.
TeStatus TeRemoveBlock(TextEngineContext& context, TeTextBlock* block);
// The last block of a flow (else TE_ERR_NOT_FOUND); the text goes with its last block.
TeStatus TeDestroyObject(TextEngineContext& context, TeTextBlock* block);
// The paragraph and all that follow it.
TeStatus TeDestroyObject(TextEngineContext& context, TeParagraph* chain);

// Flows. `second` must start another flow, which is put behind `first`; its text is appended.
TeStatus TeLinkBlocks(TextEngineContext& context, TeTextBlock* first, TeTextBlock* second);
// The same, and the paragraphs where the two texts meet become one.
TeStatus TeLinkBlocksMergeText(TextEngineContext& context, TeTextBlock* first, TeTextBlock* second);
// Splits the flow and its text before `second`, which must follow `first`.
TeStatus TeUnlinkBlocks(TextEngineContext& context, TeTextBlock* first, TeTextBlock* second);
// Takes the block out of its flow, empty.
TeStatus TeDetachBlock(TextEngineContext& context, TeTextBlock* block);

// The text of a flow. `text` is null for a block without any.
TeStatus TeGetBlockText(const TextEngineContext& context, const TeTextBlock* block,
                        TeParagraph*& text);
// Makes a chain that no block shows the flow's text, or appends it to that.
TeStatus TeAttachParagraphs(TextEngineContext& context, TeTextBlock* block, TeParagraph* chain);
// Takes the chain from the flow that shows it; TE_ERR_LINK when there is none.
TeStatus TeDetachText(TextEngineContext& context, TeParagraph* chain);
TeStatus TeDeleteText(TextEngineContext& context, TeParagraph* chain);
// `chain` may belong to another context.
TeStatus TeCopyText(TextEngineContext& context, const TeParagraph* chain, TeParagraph*& copy);
// Cuts the chain before `paragraph`; TE_ERR_NO_POSITION when that is not in it.
TeStatus TeSplitText(TextEngineContext& context, TeParagraph* first, TeParagraph* paragraph);
// The characters from this paragraph on, without the paragraph ends.
TeStatus TeGetTextLength(const TextEngineContext& context, const TeParagraph* paragraph,
                         int32_t& length);
// The null style for what is not a paragraph of the context.
TeStyle TeGetParagraphStartStyle(const TextEngineContext& context, const TeParagraph* paragraph);

// Size and shape.
TeStatus TeSetBlockSize(TextEngineContext& context, TeTextBlock* block, int32_t width,
                        int32_t height);
TeStatus TeSetAutoHeight(TextEngineContext& context, TeTextBlock* block);
TeStatus TeClearAutoHeight(TextEngineContext& context, TeTextBlock* block);
TeStatus TeSetAutoWidth(TextEngineContext& context, TeTextBlock* block);
TeStatus TeClearAutoWidth(TextEngineContext& context, TeTextBlock* block);
TeStatus TeGetAutoHeight(const TextEngineContext& context, const TeTextBlock* block, bool& on);
TeStatus TeGetAutoWidth(const TextEngineContext& context, const TeTextBlock* block, bool& on);
// The block keeps a copy. TE_ERR_LINK for a null region.
TeStatus TeSetBlockRegion(TextEngineContext& context, TeTextBlock* block, const BandRegion* region);
// TE_ERR_LINK for a block without a region.
TeStatus TeGetBlockRegion(const TextEngineContext& context, const TeTextBlock* block,
                          std::optional<BandRegion>& region);
// Hands the region over, if any, and makes the block a plain rectangle.
TeStatus TeTakeBlockRegion(TextEngineContext& context, TeTextBlock* block,
                           std::optional<BandRegion>& region);
TeStatus TeClearBlockShape(TextEngineContext& context, TeTextBlock* block);
TeStatus TeGetBlockBounds(const TextEngineContext& context, const TeTextBlock* block,
                          TeRect& bounds);
TeStatus TeGetBlockTextBounds(const TextEngineContext& context, const TeTextBlock* block,
                              TeRect& bounds);
// The height that the text may fill.
TeStatus TeGetBlockHeightLimit(const TextEngineContext& context, const TeTextBlock* block,
                               int32_t& height);

struct TeLineEntry {
  const TeLine* line = nullptr;
  int32_t x = 0;
  int32_t baseline = 0;
  int32_t width = 0;
};
TeStatus TeGetBlockLines(const TextEngineContext& context, const TeTextBlock* block,
                         std::vector<TeLineEntry>& lines, bool& overflow);

// Drawing. The first two clear the block's damage, and stop when the host says so.
TeStatus TeDrawBlock(TextEngineContext& context, TeTextBlock* block, TeDrawArgument argument);
TeStatus TeDrawBlockInRect(TextEngineContext& context, TeTextBlock* block, const TeRect& rect,
                           TeDrawArgument argument);
TeStatus TeDrawBlockLines(TextEngineContext& context, TeTextBlock* block, const TeLineRange& lines,
                          TeDrawArgument argument);

// Marks the block and composes its flow, adding to the report under way.
TeStatus TeMarkAndCompose(TextEngineContext& context, TeTextBlock& block);
// Makes a chain that no block shows the text of the block's flow, or appends it to that.
TeStatus TeAppendToFlow(TextEngineContext& context, TeTextBlock& block, TeParagraph& chain);
// Joins the lines to the range's area, and stretches that across the block.
void TeLineRangeRedrawArea(const TeTextBlock& block, TeLineRange& lines);

}  // namespace tvn

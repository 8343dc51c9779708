/*
 * Creates and destroys text blocks and answers questions about what they show. The context's list
 * of blocks is the shared state: creation enters a block there, destruction removes it, and the
 * searches by text run over it. Since a flow's blocks all point to the head of one paragraph
 * chain, text is set for the whole flow at once. Bounds, overflow and shown pieces are worked out
 * from the block's current lines, so they are right only after composing.
 */
#include "textengine/objects/block.h"

#include <algorithm>

#include "textengine/compose/vertical_flow.h"
#include "textengine/context.h"
#include "textengine/store/loader.h"

namespace tvn {

TeTextBlock& TeNewBlock(TextEngineContext& context, TeHostData host_data, int32_t width,
                        int32_t height) {
  TeTextBlock& block = context.block_pool.Create(context);
  block.width = width;
  block.height = height;
  block.default_style = context.default_style;
  block.host_data = host_data;
  context.blocks.push_back(&block);
  return block;
}

void TeFreeBlock(TextEngineContext& context, TeTextBlock& block) {
  TeFreeBlockLines(block);
  // Saved before unlinking, because the blocks that followed must be renumbered from here.
  TeTextBlock* next = block.next;
  TeUnlink(block);
  TeNumberFrom(next);
  // From here on, whatever still points to the block is cleared before the pool takes its memory
  // back.
  for (TeSelection* selection : context.tracked_selections) {
    if (selection->start.block == &block) selection->start.block = nullptr;
    if (selection->end.block == &block) selection->end.block = nullptr;
  }
  if (context.loader) context.loader->Forget(block);
  std::erase_if(context.updates,
                [&](const TeBlockUpdate& update) { return update.block == &block; });
  std::erase(context.blocks, &block);
  context.block_pool.Free(block);
}

void TeAddDamage(TeTextBlock& block, const TeRect& area) {
  block.damage = TeRectUnion(block.damage, area);
  block.flags |= TeFlag::Changed;
}

void TeFreeBlockLines(TeTextBlock& block) {
  while (block.first_line) TeUnlinkLine(*block.first_line);
}

void TeFreeBlockArea(TeTextBlock& block) {
  // Mode and region change together, since a region may be present only in mode Region.
  if (TeIsShaped(block.size_mode)) block.size_mode = TeSizeMode::Fixed;
  block.region.reset();
}

TeStyle TeDefaultStyleOf(const TeTextBlock& block) {
  return block.default_style != TeStyle::None ? block.default_style : block.context->default_style;
}

TeLine* TeLastLineOfBlock(const TeTextBlock& block) { return TeGetLastInChain(block.first_line); }

TeLine* TeFirstLineInFlow(const TeTextBlock* block) {
  while (block && !block->first_line) block = block->next;
  return block ? block->first_line : nullptr;
}

TeRect TeTextBoundsOf(const TeTextBlock& block) {
  TeRect bounds;
  for (const TeLine* line = block.first_line; line; line = line->next) {
    bounds = TeRectUnion(bounds, TeGetLineArea(*line));
  }
  return bounds;
}

TeRect TeBoundsOf(const TeTextBlock& block) {
  const bool auto_width = TeHasAutoWidth(block.size_mode);
  const bool auto_height = TeHasAutoHeight(block.size_mode);
  if (block.flow_codes.IsVertical() && (auto_width || auto_height)) {
    return TeVerticalBlockBounds(block);
  }
  int32_t widest = 0;
  int32_t bottom = 0;
  for (const TeLine* line = block.first_line; line; line = line->next) {
    widest = std::max(widest, line->width);
    // Lines run downward, so the last one sets the height, while the widest sets the width: widths
    // 300, 450 and 200 give 450. Without lines both are 0.
    bottom = line->bottom;
  }
  return {0, 0, auto_width ? widest : block.width, auto_height ? bottom : block.height};
}

bool TeTextOverflows(const TeTextBlock& block) {
  if (const TeLine* last = TeLastLineOfBlock(block)) {
    return last->paragraph->next || last->end < last->paragraph->length();
  }
  // Without lines, a first block overflows if it has any text; a later one, if some block after it
  // has lines.
  return (!block.previous && block.text) || TeFirstLineInFlow(block.next);
}

std::vector<TeTextPiece> TeShownPieces(const TeTextBlock& block) {
  std::vector<TeTextPiece> pieces;
  for (const TeLine* line = block.first_line; line; line = line->next) {
    if (pieces.empty() || pieces.back().paragraph != line->paragraph) {
      pieces.push_back({line->paragraph, {line->start, line->end}});
    }
    pieces.back().range.to = line->end;
  }
  return pieces;
}

void TeSetFlowText(TeTextBlock& member, TeParagraph* text) {
  for (TeTextBlock* block = TeGetFirstInChain(&member); block; block = block->next) {
    block->text = text;
  }
}

void TeReplaceText(TextEngineContext& context, const TeParagraph& old_text, TeParagraph* new_text) {
  for (TeTextBlock* block : context.blocks) {
    if (block->text == &old_text) block->text = new_text;
  }
}

TeTextBlock* TeFindFlowOfText(const TextEngineContext& context, const TeParagraph& paragraph) {
  const auto block =
      std::ranges::find(context.blocks, TeGetFirstInChain(&paragraph), &TeTextBlock::text);
  // The match may be any block of the flow, depending on the list's order, so step back to its
  // head.
  return block == context.blocks.end() ? nullptr : TeGetFirstInChain(*block);
}

}  // namespace tvn

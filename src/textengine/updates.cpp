/*
 * Keeps the context's list of block reports, one record for each changed block. TeBeginReport
 * empties the list, TeSetResultRecord turns a block's present state into a record, and
 * TeMarkUpdateCaretData can then add the typed lines to a record that is already there. Making a
 * record clears the TeFlag::Changed marks, so they must be set before it.
 */
#include "textengine/updates.h"

#include <algorithm>

#include "textengine/context.h"

namespace tvn {

std::span<const TeBlockUpdate> TeGetUpdates(const TextEngineContext& context) {
  return context.updates;
}

void TeBeginReport(TextEngineContext& context) { context.updates.clear(); }

void TeSetResultRecord(TextEngineContext& context, TeTextBlock& block) {
  block.text_bounds = TeTextBoundsOf(block);
  TeBlockUpdate update{
      .block = &block,
      .host_data = block.host_data,
      .width = block.width,
      .height = block.height,
      .text_bounds = block.text_bounds,
      .vacated_area = block.damage,
      .redraw_area = block.reserved_rect,
      .overflow = TeTextOverflows(block),
  };
  // The redraw area starts from reserved_rect and grows by the lines still marked; an empty
  // rectangle drops out of the union.
  for (TeLine* line = block.first_line; line; line = line->next) {
    if (!line->flags.Has(TeFlag::Changed)) continue;
    update.redraw_area = TeRectUnion(update.redraw_area, TeGetLineArea(*line));
    line->flags.Clear(TeFlag::Changed);
  }
  block.flags.Clear(TeFlag::Changed);
  // A block changed twice by one operation is reported once, where it was first, with all that
  // must be redrawn.
  const auto reported = std::ranges::find(context.updates, &block, &TeBlockUpdate::block);
  if (reported == context.updates.end()) {
    context.updates.push_back(update);
    return;
  }
  // Both values must be taken from the old record before it is overwritten, as the new one has no
  // caret_data.
  update.redraw_area = TeRectUnion(reported->redraw_area, update.redraw_area);
  update.caret_data = reported->caret_data;
  *reported = update;
}

void TeReportMarkedBlocks(TextEngineContext& context, TeTextBlock& member) {
  // Any member of the flow will do, since the walk starts at the chain's head.
  for (TeTextBlock* block = TeGetFirstInChain(&member); block; block = block->next) {
    if (block->flags.Has(TeFlag::Changed)) TeSetResultRecord(context, *block);
  }
}

bool TeMarkUpdateCaretData(TextEngineContext& context, const TeTextBlock& block,
                           const TeLineRange& lines) {
  const auto update = std::ranges::find(context.updates, &block, &TeBlockUpdate::block);
  if (update == context.updates.end()) return false;
  update->caret_data = lines;
  return true;
}

}  // namespace tvn

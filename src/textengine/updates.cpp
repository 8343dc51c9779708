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
  TeBlockUpdate& update = context.updates.emplace_back(TeBlockUpdate{
      .block = &block,
      .host_data = block.host_data,
      .width = block.width,
      .height = block.height,
      .text_bounds = block.text_bounds,
      .vacated_area = block.damage,
      .redraw_area = block.reserved_rect,
      .overflow = TeTextOverflows(block),
  });
  for (TeLine* line = block.first_line; line; line = line->next) {
    if (!line->flags.Has(TeFlag::Changed)) continue;
    update.redraw_area = TeRectUnion(update.redraw_area, TeGetLineArea(*line));
    line->flags.Clear(TeFlag::Changed);
  }
  block.flags.Clear(TeFlag::Changed);
}

void TeReportMarkedBlocks(TextEngineContext& context, TeTextBlock& member) {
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

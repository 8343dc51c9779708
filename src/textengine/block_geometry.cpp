// The size and shape of blocks, and drawing their lines.
#include <algorithm>
#include <utility>

#include "textengine/blocks.h"
#include "textengine/compose/vertical_flow.h"
#include "textengine/output/line_output.h"

namespace tvn {
namespace {

// Opens a fresh report and only then composes, since TeMarkAndCompose adds to the report under
// way. Callers check the block and store its new state first, so a rejected call leaves the
// previous report alone.
TeStatus Recompose(TextEngineContext& context, TeTextBlock& block) {
  TeBeginReport(context);
  return TeMarkAndCompose(context, block);
}

// Serves the four automatic-size setters. `dimension` names one bit of the size mode, which is set
// or cleared while the other bits stay as they are.
TeStatus SetAutoSize(TextEngineContext& context, TeTextBlock* block, TeSizeMode dimension,
                     bool on) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // This comes before size_mode is read below, so that a change made to the mode here is not
  // overwritten with a stale copy. Switching a dimension off leaves the area alone.
  if (on) TeFreeBlockArea(*block);
  Flags<TeSizeMode> mode = block->size_mode;
  mode.Set(dimension, on);
  block->size_mode = static_cast<TeSizeMode>(mode.bits());
  const TeStatus status = Recompose(context, *block);
  // When composing succeeded but reported no updates, the block itself is recorded as the result.
  if (status == TE_OK && context.updates.empty()) TeSetResultRecord(context, *block);
  return status;
}

// Stores what `query` says of the block.
template <class T, class Query>
TeStatus Ask(const TextEngineContext& context, const TeTextBlock* block, T& answer, Query query) {
  // The query runs only on a checked block. On failure `answer` keeps whatever the caller had in
  // it.
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  answer = query(*block);
  return TE_OK;
}

// Gives the host the block's flow codes before any of its lines is drawn. Both ways of drawing
// call this right after checking the block.
void BeginDrawing(TextEngineContext& context, const TeTextBlock& block) {
  context.host.HostSetLayoutMode(block.flow_codes);
}

// Draws the lines in list order. A null `clip` draws them all; otherwise a line is drawn if its
// rectangle meets the clip. A stop by the host still returns TE_OK.
TeStatus DrawLinesIn(TextEngineContext& context, TeTextBlock* block, const TeRect* clip,
                     TeDrawArgument argument) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  BeginDrawing(context, *block);
  block->damage = {};
  for (TeLine* line = block->first_line; line; line = line->next) {
    // Clipped lines are passed over before the host is asked, so HostStopDrawing is called only
    // when a line is about to be drawn.
    if (clip && !TeRectIntersection(*clip, TeGetLineRect(*line))) continue;
    if (context.host.HostStopDrawing()) break;
    TeDrawLine(context, *line, argument);
  }
  return TE_OK;
}

template <class Action>
void ForEachLineIn(const TeTextBlock& block, const TeLineRange& lines, Action action) {
  int32_t number = 1;
  for (TeLine* line = block.first_line; line && number <= lines.last; line = line->next) {
    // The count goes up inside the test, so skipped lines are numbered too.
    if (number++ >= lines.first) action(*line);
  }
}

}  // namespace

// Negative sizes are refused before the report is begun, and zero is allowed. The size is stored
// first and the text composed afterwards, which may change it again.
TeStatus TeSetBlockSize(TextEngineContext& context, TeTextBlock* block, int32_t width,
                        int32_t height) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  if (width < 0 || height < 0) return TE_ERR_BAD_ARG;
  TeBeginReport(context);
  const CSize old_size{block->width, block->height};
  // A dimension that the text determines ignores the caller's value. An AutoWidth block of 200 by
  // 50 that is asked for 300 by 80 becomes 200 by 80 before composing.
  if (block->size_mode != TeSizeMode::AutoWidth) block->width = width;
  if (block->size_mode != TeSizeMode::AutoHeight) block->height = height;
  // A shaped block stores the new size without composing. The comparison uses what was really
  // stored: an AutoWidth block of 200 by 50 asked for 300 by 50 is unchanged and ends here, with
  // the report already begun.
  if (TeIsShaped(block->size_mode) || old_size == CSize{block->width, block->height}) return TE_OK;

  const TeStatus status = TeMarkAndCompose(context, *block);
  // The host must hear of it when the text overruled the size that was asked for.
  const bool overruled = block->width != width || block->height != height;
  if (status == TE_OK && overruled && context.updates.empty()) TeSetResultRecord(context, *block);
  return status;
}

TeStatus TeSetAutoHeight(TextEngineContext& context, TeTextBlock* block) {
  return SetAutoSize(context, block, TeSizeMode::AutoHeight, true);
}

TeStatus TeClearAutoHeight(TextEngineContext& context, TeTextBlock* block) {
  return SetAutoSize(context, block, TeSizeMode::AutoHeight, false);
}

TeStatus TeSetAutoWidth(TextEngineContext& context, TeTextBlock* block) {
  return SetAutoSize(context, block, TeSizeMode::AutoWidth, true);
}

TeStatus TeClearAutoWidth(TextEngineContext& context, TeTextBlock* block) {
  return SetAutoSize(context, block, TeSizeMode::AutoWidth, false);
}

TeStatus TeGetAutoHeight(const TextEngineContext& context, const TeTextBlock* block, bool& on) {
  return Ask(context, block, on, [](const auto& b) { return TeHasAutoHeight(b.size_mode); });
}

TeStatus TeGetAutoWidth(const TextEngineContext& context, const TeTextBlock* block, bool& on) {
  return Ask(context, block, on, [](const auto& b) { return TeHasAutoWidth(b.size_mode); });
}

// A null region is refused before anything changes. The mode is replaced as a whole, so automatic
// width or height does not survive a region.
TeStatus TeSetBlockRegion(TextEngineContext& context, TeTextBlock* block,
                          const BandRegion* region) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  if (!region) return TE_ERR_LINK;
  // The copy is complete before the old region is replaced, so `region` may even point at the
  // block's own one.
  block->region = BandRegion(*region);
  block->size_mode = TeSizeMode::Region;
  return Recompose(context, *block);
}

TeStatus TeGetBlockRegion(const TextEngineContext& context, const TeTextBlock* block,
                          std::optional<BandRegion>& region) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // The caller gets a copy. For a block without a region the output is emptied as well, and
  // TE_ERR_LINK tells of it.
  region = block->region;
  return region ? TE_OK : TE_ERR_LINK;
}

TeStatus TeTakeBlockRegion(TextEngineContext& context, TeTextBlock* block,
                           std::optional<BandRegion>& region) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // Moving from an optional would leave it engaged with a moved-from value, so the exchange
  // explicitly leaves the block without a region.
  region = std::exchange(block->region, std::nullopt);
  // Set whether or not there was a region, so a block with automatic size also becomes fixed and
  // is composed again.
  block->size_mode = TeSizeMode::Fixed;
  return Recompose(context, *block);
}

TeStatus TeClearBlockShape(TextEngineContext& context, TeTextBlock* block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  TeBeginReport(context);
  // An unshaped block needs no composing, but the report has been begun by now, so the host does
  // not read an older one.
  if (!TeIsShaped(block->size_mode)) return TE_OK;
  TeFreeBlockArea(*block);
  return TeMarkAndCompose(context, *block);
}

TeStatus TeGetBlockBounds(const TextEngineContext& context, const TeTextBlock* block,
                          TeRect& bounds) {
  return Ask(context, block, bounds, TeBoundsOf);
}

TeStatus TeGetBlockTextBounds(const TextEngineContext& context, const TeTextBlock* block,
                              TeRect& bounds) {
  return Ask(context, block, bounds, TeTextBoundsOf);
}

TeStatus TeGetBlockHeightLimit(const TextEngineContext& context, const TeTextBlock* block,
                               int32_t& height) {
  // The region is asked first and wins over the size mode. Without one, a block with automatic
  // height has no limit, given as kInt32Max, and any other block gives its stored height.
  return Ask(context, block, height, [](const TeTextBlock& b) {
    if (b.region) return b.region->Bottom();
    return TeHasAutoHeight(b.size_mode) ? kInt32Max : b.height;
  });
}

TeStatus TeGetBlockLines(const TextEngineContext& context, const TeTextBlock* block,
                         std::vector<TeLineEntry>& lines, bool& overflow) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // Earlier contents of the caller's list go, but only once the block is accepted. The entries
  // point at the block's own lines and do not copy them.
  lines.clear();
  for (const TeLine* line = block->first_line; line; line = line->next) {
    lines.push_back({line, TeLineX(*line), TeLineBaseline(*line), line->width});
  }
  overflow = TeTextOverflows(*block);
  return TE_OK;
}

TeStatus TeDrawBlock(TextEngineContext& context, TeTextBlock* block, TeDrawArgument argument) {
  return DrawLinesIn(context, block, nullptr, argument);
}

TeStatus TeDrawBlockInRect(TextEngineContext& context, TeTextBlock* block, const TeRect& rect,
                           TeDrawArgument argument) {
  return DrawLinesIn(context, block, &rect, argument);
}

// Unlike the two functions above, this neither clears the damage nor asks the host whether to
// stop; each line in the range is drawn.
TeStatus TeDrawBlockLines(TextEngineContext& context, TeTextBlock* block, const TeLineRange& lines,
                          TeDrawArgument argument) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  BeginDrawing(context, *block);
  ForEachLineIn(*block, lines, [&](TeLine& line) { TeDrawLine(context, line, argument); });
  return TE_OK;
}

// The lines are joined to what `area` already holds, so the caller's earlier area stays covered.
// The stretching below happens even if no line falls in the range.
void TeLineRangeRedrawArea(const TeTextBlock& block, TeLineRange& lines) {
  TeRect& area = lines.area;
  ForEachLineIn(block, lines,
                [&](const TeLine& line) { area = TeRectUnion(area, TeGetLineArea(line)); });
  if (block.flow_codes.IsVertical()) {
    area.y = std::min(area.y, 0);
    area.height = std::max(area.height, block.height);
  } else {
    // Horizontal lines are stretched sideways only. In a block 300 wide, an area from 20 to 180
    // becomes 0 to 300, while one that sticks out to -5 or 310 keeps that edge.
    area = TeRect::FromEdges(std::min(area.x, 0), area.y, std::max(area.Right(), block.width),
                             area.Bottom());
  }
}

}  // namespace tvn

/*
 * Fills one block at a time with lines, asking either a plain rectangle or a banded shape for
 * room. Begin finishes the previous block and snapshots the new one, TeQueryLineArea places each
 * line, Refit places the last one again when its leading grows, and End settles size and alignment
 * before comparing with the snapshot. In a shaped area, cursor_ remembers where the last slot
 * ended, so that the next line can go on beside it.
 */
#include "textengine/compose/block_frame.h"

#include <algorithm>
#include <utility>

#include "textengine/compose/block_align.h"
#include "textengine/compose/style_measures.h"

namespace tvn {

TeStatus TeBlockFrame::Begin(TeTextBlock& block, TeStyle style) {
  if (block_ == &block) return TE_OK;
  // Has to come before the new snapshot, because End still compares the previous block with the
  // old one.
  End();
  if (block.region) {
    const int32_t inset = context_.host.HostShapeInset(block.host_data, style);
    if (inset != 0) {
      inset_area_ = block.region;
      // On failure block_ is still null, so no block is left marked as Composing.
      if (!inset_area_->Inset(inset, inset, true)) return TE_ERR_NO_MEMORY;
    }
    area_ = inset != 0 ? &*inset_area_ : &*block.region;
  }
  block_ = &block;
  block.flags |= TeFlag::Composing;
  cursor_ = {};
  TeSetComposeFlow(context_, block.flow_codes);
  TeSnapshotBlockLines(context_, block);
  return TE_OK;
}

void TeBlockFrame::End() {
  if (!block_) return;
  TeTextBlock& block = *block_;
  // Clears block_ and the area pointers first; the rest works on the local reference.
  Release();
  if (TeHasAutoHeight(block.size_mode) || TeHasAutoWidth(block.size_mode)) {
    // The size follows the lines as they were composed, not as they were last aligned.
    for (TeLine* line = block.first_line; line; line = line->next) line->offset = 0;
    const TeRect bounds = TeBoundsOf(block);
    if (TeHasAutoHeight(block.size_mode)) block.height = std::max(bounds.Bottom(), 0);
    if (TeHasAutoWidth(block.size_mode)) block.width = std::max(bounds.Right(), 0);
    TeRealignBlockLines(block);
  }
  // Alignment reads the block's height, so the automatic size must be settled by now.
  TeAlignLines(context_, block);
  TeCompareBlockLines(context_, block);
}

// Drops the block without fitting or aligning it, which is all the destructor does. The index goes
// too, as it was built from the area being let go.
void TeBlockFrame::Release() {
  if (block_) block_->flags.Clear(TeFlag::Composing);
  block_ = nullptr;
  area_ = nullptr;
  area_index_.reset();
}

void TeBlockFrame::StartParagraph() { at_paragraph_start_ = true; }

// In a vertical flow lines run along the block's height, so the two automatic modes change places.
TeSizeMode TeBlockFrame::SizeModeInFlow() const {
  const TeSizeMode mode = block_->size_mode;
  if (!block_->flow_codes.IsVertical()) return mode;
  if (mode == TeSizeMode::AutoHeight) return TeSizeMode::AutoWidth;
  return mode == TeSizeMode::AutoWidth ? TeSizeMode::AutoHeight : mode;
}

bool TeBlockFrame::IsEndless() const { return TeHasAutoHeight(SizeModeInFlow()); }

bool TeBlockFrame::TeQueryLineArea(TeLineFrame& line) {
  line.size_mode = block_->size_mode;
  line.flow_codes = block_->flow_codes;
  line_start_ = cursor_;
  // The exchange stands first so that the paragraph mark is used up even when the cursor is still
  // at the block's top.
  line_follows_ = !std::exchange(at_paragraph_start_, false) && cursor_.y != kTeBlockTop;
  line_ascent_ = line.ascent;
  return area_ ? PlaceInShape(line) : PlaceInRectangle(line);
}

bool TeBlockFrame::Refit(TeLineFrame& line, int32_t growth) {
  // A line that follows another in a shaped area is searched for again, in longer steps.
  const bool follows = area_ && line_follows_;
  // Going back to the saved start lets the search try the same row again with the larger leading.
  // Otherwise the baseline just moves down by the growth.
  line.y = follows ? line_start_.y : TeMoveBaseline(line.y, growth);
  if (!area_) return PlaceInRectangle(line);
  const ScopedValue ascent(line.ascent, line_ascent_);
  return PlaceInShape(line);
}

bool TeBlockFrame::PlaceInRectangle(TeLineFrame& line) const {
  const bool vertical = block_->flow_codes.IsVertical();
  const int32_t width = vertical ? block_->height : block_->width;
  const int32_t height = vertical ? block_->width : block_->height;
  const TeSizeMode mode = SizeModeInFlow();
  line.x = context_.style.indents.left;
  line.width_limit = TeHasAutoWidth(mode) ? kTeUnboundedWidth : SaturatingSub(width, line.x);
  if (line.y == kTeBlockTop) line.y = TeMoveBaseline(0, context_.style.em_size);
  // With automatic height only the width can run out: a width of 300 and an indent of 300 leave 0,
  // which is refused. Otherwise the baseline may lie on the bottom edge but not below it.
  return TeHasAutoHeight(mode) ? line.width_limit >= 1 : line.y <= height;
}

bool TeBlockFrame::PlaceInShape(TeLineFrame& line) {
  const TeStyleMeasures& style = context_.style;
  const bool at_top = line.y == kTeBlockTop;
  // The ascent is negative above the baseline: -800 at a baseline of 5000 puts the line's top at
  // 4200.
  const int32_t above = at_top ? style.em_size : SaturatingSub(0, line.ascent);
  const int32_t top = at_top ? area_->LocalY(0) : SaturatingSub(line.y, above);
  if (!area_index_) area_index_.emplace(*area_);
  // The saved x counts only while the proposed baseline is that of the last line; on a new row the
  // search starts from the far left.
  const std::optional<TeRect> slot = BandRegion::FindLineSlot(
      *area_index_, std::max(area_->BandHeight(), context_.host.HostLineStep(style.format.style)),
      SaturatingAdd(above, line.descent), top, line.y == line_start_.y ? line_start_.x : kInt32Min,
      line.leading);
  if (!slot) return false;
  line.y = TeMoveBaseline(slot->y, above);
  if (line.y > area_->Bottom()) return false;
  line.x = SaturatingAdd(slot->x, style.indents.left);
  line.width_limit = SaturatingSub(slot->width, style.indents.left);
  // Uses the slot's own right edge, without the indent. A slot at 100 of width 200 with an indent
  // of 20 gives a line at 120 with a limit of 180, and the next search starts from 300.
  cursor_ = {line.y, slot->Right()};
  return true;
}

}  // namespace tvn

#include "textengine/compose/paragraph_composer.h"

#include <algorithm>
#include <utility>

#include "textengine/compose/reflow.h"
#include "textengine/compose/style_measures.h"
#include "textengine/compose/vertical_flow.h"

namespace tvn {

int32_t TeParagraphStart(TeHost& host, const TeLine& previous_end) {
  const TeParagraph& previous = *previous_end.paragraph;
  const int64_t after = host.TeStyleSpaceAfter(previous.runs.back().value);
  return TeMoveBaseline(TeLineBaseline(previous_end),
                        after + TeStyleSpaceBefore(host, previous.next->runs.front().value));
}

TeStatus TeParagraphComposer::TeComposeBlock(TeParagraph& paragraph, TeTextBlock* restart_in) {
  if (std::ranges::count(paragraph.runs, TeStyle::None, &TeRun::value)) return TE_ERR_BAD_ARG;
  paragraph_ = &paragraph;
  const TeStyle style = paragraph.runs.front().value;
  keep_ = context_.host.TeHostKeepSettings(flow_.default_style, style);
  paragraph.flags.Set(TeFlag::KeepWithNext, keep_.keep_with_next);

  TeStatus status = TE_OK;
  if (restart_in || !paragraph.previous) {
    status = GoToTopOf(restart_in ? *restart_in : flow_);
  } else if ((last_line_ = TeLastLineOfParagraph(*paragraph.previous))) {
    status = block_.Begin(*last_line_->block, style);
    y_ = TeParagraphStart(context_.host, *last_line_);
  } else {
    y_ = kTeNoRoom;
  }
  if (status == TE_OK && y_ != kTeNoRoom) status = FillBlocks();
  if (status != TE_OK) return status;

  if (y_ == kTeNoRoom) {
    TeDropLinesAfter(paragraph, nullptr, nullptr);
  } else if (last_break_ == TeBreakKind::TextEnd) {
    TeDropLinesAfter(paragraph, last_line_, block_.block());
  }
  paragraph.flags.Clear(TeFlag::Compose);
  context_.host.TeHostParagraphDone();
  return TE_OK;
}

void TeParagraphComposer::StartOver() {
  paragraph_->first_line = nullptr;
  line_changed_ = false;
  block_.StartParagraph();
  carry_ = {};
  last_break_ = TeBreakKind::Word;
  add_leading_ = false;
  lines_in_block_ = empty_lines_ = 0;
}

TeStatus TeParagraphComposer::GoToTopOf(TeTextBlock& block) {
  last_line_ = nullptr;
  y_ = kTeBlockTop;
  add_leading_ = false;
  last_break_ = TeBreakKind::Word;
  lines_in_block_ = empty_lines_ = 0;
  carry_.previous_y.reset();
  carry_.initial.reset();
  return block_.Begin(block, paragraph_->runs.front().value);
}

TeStatus TeParagraphComposer::FillBlocks() {
  StartOver();
  crossed_block_ = false;
  while (true) {
    TeTextBlock& block = *block_.block();
    if (FillBlock()) {
      if (!KeepBack()) return TE_OK;
    } else {
      if (block.next) KeepTogether();
      TeDropLinesFrom(block, last_line_);
      if (!block.next) return TE_OK;
      crossed_block_ = true;
      if (const TeStatus status = GoToTopOf(*block.next); status != TE_OK) return status;
    }
  }
}

// Returns whether the paragraph ended in this block.
bool TeParagraphComposer::FillBlock() {
  while (last_break_ != TeBreakKind::TextEnd) {
    if (last_break_ == TeBreakKind::NextBlock || !ComposeNextLine()) return false;
  }
  return true;
}

TeLineFrame TeParagraphComposer::NextLineFrame() {
  const RunList& runs = paragraph_->runs;
  TeSetCurrentStyle(context_, runs[runs.FindCharacter(carry_.start)].value);
  const TeStyleMeasures& style = context_.style;
  TeLineFrame frame;
  frame.y = add_leading_ ? TeMoveBaseline(y_, style.leading) : y_;
  frame.baseline_shift = style.baseline_shift;
  frame.left_extent = style.left_extent;
  frame.ascent = SaturatingSub(style.ascent, style.baseline_shift);
  frame.right_extent = style.right_extent;
  frame.descent = SaturatingSub(style.descent, style.baseline_shift);
  frame.leading = style.leading;
  frame.leading_style = style.format.style;
  return frame;
}

// Returns false when the block has no room for it.
bool TeParagraphComposer::ComposeNextLine() {
  TeLineFrame frame = NextLineFrame();
  const bool at_top = frame.y == kTeBlockTop;
  if (!block_.TeQueryLineArea(frame)) return false;
  const int32_t placed_leading = std::exchange(frame.leading, 0);
  TeComposedLine composed = breaker_.TeComposeLine(*paragraph_, carry_, frame);
  if (!composed.has_room && !IsWorthAnEmptyLine(composed, placed_leading)) return false;
  if (frame.leading != 0 && frame.leading > placed_leading && !at_top &&
      !LowerLine(composed, frame, SaturatingSub(frame.leading, placed_leading))) {
    return false;
  }

  TeLine& line = TakeLineObject();
  if (TeStoreLine(line, composed.layout, frame) || line_changed_) {
    line_changed_ = true;
    line.block->flags |= TeFlag::Changed;
  }
  if (!paragraph_->first_line) paragraph_->first_line = &line;
  last_line_ = &line;
  last_break_ = composed.kind;
  carry_ = composed.next;
  y_ = frame.y;
  add_leading_ = !block_.IsShaped();
  empty_lines_ = composed.has_room ? 0 : empty_lines_ + 1;
  ++lines_in_block_;
  return true;
}

// Empty lines pass the places that are too narrow, so they must lead to a wider place or to the
// block's bottom.
bool TeParagraphComposer::IsWorthAnEmptyLine(const TeComposedLine& line, int32_t leading) const {
  constexpr int32_t kMaxEmptyLines = 1024;
  if (empty_lines_ >= kMaxEmptyLines) return false;
  return block_.IsShaped() || line.indent_will_shrink || (leading > 0 && !block_.IsEndless());
}

bool TeParagraphComposer::LowerLine(TeComposedLine& line, TeLineFrame& frame, int32_t growth) {
  TeLineFrame lowered = frame;
  if (!block_.Refit(lowered, growth)) return false;
  const int32_t distance = SaturatingSub(lowered.y, frame.y);
  lowered.x = frame.x;
  frame = lowered;
  line.layout.bounds.y = SaturatingAdd(line.layout.bounds.y, distance);
  line.next.previous_y = frame.y;
  if (line.layout.line_index == 0 && line.next.initial) {
    line.next.initial->bottom = SaturatingAdd(line.next.initial->bottom, distance);
  }
  return true;
}

TeLine& TeParagraphComposer::TakeLineObject() {
  TeTextBlock& block = *block_.block();
  if (!last_line_ && block.first_line && block.first_line->paragraph->index < paragraph_->index) {
    TeFreeBlockLines(block);
  }
  TeLine* old = last_line_ ? last_line_->next : block.first_line;
  if (old && old->paragraph == paragraph_) return *old;
  return TeCreateLine(*paragraph_, block, last_line_);
}

// At the bottom of the block where the paragraph began: takes its lines back if too few stay,
// even when the paragraph began at the block's top. Once in a later block the paragraph stays,
// since its lines in the blocks before would then be shown twice.
void TeParagraphComposer::KeepTogether() {
  if (!keep_.keep_together && keep_.lines_at_bottom <= lines_in_block_) return;
  if (crossed_block_ || !paragraph_->previous) return;
  TeLine* previous_end = TeLastLineOfParagraph(*paragraph_->previous);
  last_line_ = previous_end && previous_end->block == block_.block() ? previous_end : nullptr;
  StartOver();
  context_.host.TeHostParagraphDone();
}

// At the paragraph's end: if too few of its lines came over from the previous block, goes back to
// end that block one line earlier. Returns whether it did.
bool TeParagraphComposer::KeepBack() {
  if (!crossed_block_ || lines_in_block_ >= keep_.lines_at_top) return false;
  TeTextBlock& block = *block_.block()->previous;
  const TeLine* moved = TeLastLineOfBlock(block);
  // Where this paragraph's first line did not fit, that block ends with the paragraph before,
  // whose line would be lost and whose offsets mean nothing in this paragraph's text.
  if (!moved || moved->paragraph != paragraph_ || !moved->previous) return false;
  if (GoToTopOf(block) != TE_OK) return false;
  last_line_ = moved->previous;
  if (moved == paragraph_->first_line) StartOver();
  carry_.start = moved->start;
  carry_.line_number = moved->line_index;
  last_break_ = TeBreakKind::NextBlock;
  return true;
}

}  // namespace tvn

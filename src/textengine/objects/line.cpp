/*
 * Creates, links, places, aligns and destroys composed lines. Each line sits in two structures at
 * once: the chain of its block, which gives the reading order, and the unordered `lines` vector of
 * its paragraph, where `slot` records its index. Creating and unlinking keep both in step.
 * TeStoreLine takes over what the composer found; where the final width was not yet known it
 * leaves an alignment word, which TeRealignLine applies later. Changes to what is shown reach the
 * screen as damage on the block, through TeMarkLine or on unlinking.
 */
#include "textengine/objects/line.h"

#include <algorithm>
#include <tuple>

#include "textengine/compose/line_align.h"
#include "textengine/compose/line_frame.h"
#include "textengine/compose/vertical_flow.h"
#include "textengine/context.h"

namespace tvn {
namespace {

TeLine& NewLine(TeParagraph& paragraph, TeTextBlock& block) {
  TeLine& line = block.context->line_pool.Create(*block.context);
  line.paragraph = &paragraph;
  line.block = &block;
  // Taken before the push, so it equals the index the line is about to get: the third line gets
  // slot 2.
  line.slot = paragraph.lines.size();
  paragraph.lines.push_back(&line);
  return line;
}

// Removes in constant time by moving the last entry into the gap. With A, B, C in slots 0, 1, 2,
// removing A leaves C in slot 0 and B in slot 1. If the line is itself the last entry, it is
// assigned to itself and then popped.
void LeaveParagraph(TeLine& line) {
  TeParagraph& paragraph = *line.paragraph;
  // Needs the line still linked into its block, since the successor is found through `next`.
  if (paragraph.first_line == &line) paragraph.first_line = TeNextLineOfParagraph(line);
  paragraph.lines[line.slot] = paragraph.lines.back();
  paragraph.lines[line.slot]->slot = line.slot;
  paragraph.lines.pop_back();
}

// Holds the length of the range, not its start: text inserted earlier in the paragraph shifts a
// line's range without making the line differ.
auto Geometry(const TeLine& line) {
  return std::tuple(line.x, line.y, line.width, line.end - line.start, line.line_index,
                    line.letter_spacing, line.bounds, line.last_line, line.flow_codes, line.top,
                    line.bottom);
}

}  // namespace

// Leaves the paragraph's `first_line` alone, as does TeCreateLineBefore; setting it is up to the
// caller.
TeLine& TeCreateLine(TeParagraph& paragraph, TeTextBlock& block, TeLine* previous) {
  if (!previous && block.first_line) return TeCreateLineBefore(paragraph, block, *block.first_line);
  TeLine& line = NewLine(paragraph, block);
  if (previous) {
    TeInsertChainAfter(*previous, line);
  } else {
    block.first_line = &line;
  }
  return line;
}

TeLine& TeCreateLineBefore(TeParagraph& paragraph, TeTextBlock& block, TeLine& next) {
  TeLine& line = NewLine(paragraph, block);
  TeInsertBefore(line, next);
  if (!line.previous) block.first_line = &line;
  return line;
}

void TeUnlinkLine(TeLine& line) {
  // Must precede TeUnlink, which clears the `next` that this step and the one for the block's
  // `first_line` follow.
  LeaveParagraph(line);
  TeTextBlock& block = *line.block;
  if (block.first_line == &line) block.first_line = line.next;
  TeUnlink(line);
  TeAddDamage(block, TeGetLineArea(line));
  for (TeSelection* selection : line.context->tracked_selections) {
    // Just the line pointer is cleared. The selection keeps its paragraph and offset, from which a
    // line can be looked up again.
    if (selection->start.line == &line) selection->start.line = nullptr;
    if (selection->end.line == &line) selection->end.line = nullptr;
  }
  line.context->line_pool.Free(line);
}

TeLine* TePrevLine(const TeLine& line) {
  if (line.previous) return line.previous;
  const TeTextBlock* block = line.block->previous;
  while (block && !block->first_line) block = block->previous;
  return block ? TeLastLineOfBlock(*block) : nullptr;
}

TeLine* TeNextLine(const TeLine& line) {
  return line.next ? line.next : TeFirstLineInFlow(line.block->next);
}

bool TeStoreLine(TeLine& line, const TeLineLayout& layout, const TeLineFrame& frame) {
  // Works on a copy so that the old values remain for the comparison below. The copy also carries
  // the links, flags and slot through the assignment back.
  TeLine stored = line;
  TeLineFrame turned = frame;
  stored.bounds = layout.bounds;
  const bool vertical = TeTurnLineFrame(turned, stored.bounds, line.block->width);
  stored.x = turned.x;
  stored.y = turned.y;
  stored.width = frame.width;
  stored.width_limit = frame.width_limit;
  stored.start = layout.start;
  stored.end = layout.end;
  stored.line_index = layout.line_index;
  stored.letter_spacing = layout.letter_spacing;
  stored.last_line = !layout.more_lines_follow;
  stored.style = frame.leading_style;
  stored.flow_codes = frame.flow_codes;
  // In vertical flow the values are subtracted from x: with a descent of 200, a baseline at y 1000
  // gives a bottom of 1200, a column at x 5000 gives 4800.
  stored.top =
      vertical ? SaturatingSub(turned.x, frame.ascent) : SaturatingAdd(turned.y, frame.ascent);
  stored.bottom =
      vertical ? SaturatingSub(turned.x, frame.descent) : SaturatingAdd(turned.y, frame.descent);
  const bool realign =
      TeHasAutoWidth(frame.size_mode) || (vertical && TeHasAutoHeight(frame.size_mode));
  // The low four bits of kTeNoRealignment are 15, which matches no alignment, so TeRealignLine
  // falls through to its default and leaves the line alone.
  stored.alignment = realign ? frame.alignment : kTeNoRealignment;

  const bool changed = Geometry(stored) != Geometry(line) || stored.style != line.style ||
                       stored.width_limit != line.width_limit;
  // An unchanged line keeps the vertical offset it was given earlier; a changed one starts again
  // from 0.
  if (changed) stored.offset = 0;
  line = stored;
  return changed;
}

void TeRealignLine(TeLine& line, int32_t width) {
  // A column is aligned along its length; its x is its place among the other columns.
  const bool vertical = line.flow_codes.IsVertical();
  int32_t& start = vertical ? line.y : line.x;
  int32_t& bounds_start = vertical ? line.bounds.y : line.bounds.x;
  int32_t& bounds_length = vertical ? line.bounds.height : line.bounds.width;
  const int32_t thickness = vertical ? line.bounds.width : line.bounds.height;

  switch (TeAlignmentOf(line.alignment)) {
    case TeAlignment::Centered:
      // A line of 3000 in a width of 5000 starts at 1000, or at 2000 when aligned right. A line
      // wider than the width gets a negative start.
      start = bounds_start = SaturatingSub(width, line.width) / 2;
      break;
    case TeAlignment::Right:
      start = bounds_start = SaturatingSub(width, line.width);
      break;
    case TeAlignment::Justified:
      if (line.last_line) break;
      if (TeSpreadSpaces(line.paragraph->cells, line.start, line.end, width)) {
        TeMarkLine(line, TeFlag::Changed);
      }
      // The box reaches half the line's thickness past the width: 5200 for a width of 5000 and a
      // thickness of 400.
      bounds_length = SaturatingAdd(width, thickness / 2);
      line.width = width;
      break;
    default:
      break;
  }
}

void TeRealignBlockLines(TeTextBlock& block) {
  const int32_t width = block.flow_codes.IsVertical() ? block.height : block.width;
  for (TeLine* line = block.first_line; line; line = line->next) TeRealignLine(*line, width);
}

void TeMarkLine(TeLine& line, TeFlags flags) {
  line.flags |= flags;
  if (flags.Has(TeFlag::Changed)) TeAddDamage(*line.block, TeGetLineArea(line));
}

void TeSetLineOffset(TeLine& line, int32_t offset) {
  if (line.offset == offset) return;
  line.offset = offset;
  TeMarkLine(line, TeFlag::Changed);
}

TeRect TeOffsetRectByLine(const TeLine& line, TeRect rect) {
  if (line.flow_codes.IsVertical()) {
    // Vertical alignment shifts columns towards smaller x: an offset of 300 moves x from 1000 to
    // 700.
    rect.x = SaturatingSub(rect.x, line.offset);
  } else {
    rect.y = SaturatingAdd(rect.y, line.offset);
  }
  return rect;
}

TeRect TeGetLineArea(const TeLine& line) {
  TeRect area = TeGetLineRect(line);
  area.width = std::max(area.width, 1);
  return area;
}

bool TeLineEndsAtBreak(const TeLine& line) {
  // On an empty line end - 1 would be a cell of the line before, or -1 at the paragraph's start,
  // so the cell at `start` is read.
  const TeCell& last = line.paragraph->cells[std::max(line.end - 1, line.start)];
  return last.flags.Has(TeCellFlag::Hyphenated) || last.code == kTeHyphen;
}

TeStyle TeLineStartStyle(const TeLine& line) { return TeGetStyleAt(*line.paragraph, line.start); }

// Steps on while the next run starts before the line's end. With runs starting at 0, 5 and 9, a
// line over 3 to 9 checks the first two; the run at 9 belongs to what follows.
bool TeLineUsesStyle(const TeLine& line, TeStyle style) {
  const RunList& runs = line.paragraph->runs;
  size_t run = runs.FindCharacter(line.start);
  while (runs[run].value != style && runs.StartOf(run + 1) < line.end) ++run;
  return runs[run].value == style;
}

bool TeSameLineGeometry(const TeLine& a, const TeLine& b) {
  return a.offset == b.offset && Geometry(a) == Geometry(b);
}

}  // namespace tvn

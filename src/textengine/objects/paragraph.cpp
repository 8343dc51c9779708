/*
 * Manages paragraphs from creation to destruction, copies them, and finds or removes the lines
 * that show them. Copies start without lines and flagged for measuring. Two routes lead to a
 * paragraph's lines: `lines` reaches all of them in no order, for bulk work, while walks from
 * `first_line` through TeNextLineOfParagraph give the reading order across blocks. Blocks refer to
 * a text by the head of its chain, so taking out a head also means giving those blocks a new one.
 * Chain indexes are not kept up by linking alone; TeNumberFrom sets them.
 */
#include "textengine/objects/paragraph.h"

#include <algorithm>

#include "base/win32.h"
#include "textengine/context.h"
#include "textengine/edit/selection.h"
#include "textengine/store/loader.h"

namespace tvn {

void TeGrowWhenReached(int32_t& capacity, int64_t used, int32_t step) {
  // Adds a single step at most. With a capacity of 30 and a step of 100, 29 used leaves it alone
  // and 30 makes it 130.
  if (used >= capacity) capacity = SaturatingAdd(capacity, step);
}

void TeGrowToAtLeast(int32_t& capacity, int64_t needed) {
  capacity = std::max(capacity, Saturate(needed));
}

TeParagraph& TeCreateParagraph(TextEngineContext& context, TeStyle style, TeParagraph* previous,
                               int32_t index) {
  TeParagraph& paragraph = context.paragraph_pool.Create(context);
  // Zero means that no serial was handed out yet; the tick count then seeds the series, so the
  // first paragraph gets that count plus one.
  if (context.paragraph_serial == 0) context.paragraph_serial = GetTickCount();
  paragraph.serial = ++context.paragraph_serial;
  // Taken as given, even behind `previous`; callers that need a running number call TeNumberFrom
  // afterwards.
  paragraph.index = index;
  paragraph.flags = TeFlag::Measure;
  paragraph.runs = RunList(style);
  if (previous) TeInsertChainAfter(*previous, paragraph);
  return paragraph;
}

// The host hears of it first, while the paragraph is still whole. Lines, chain, selections and
// loader then let go of it, and it is freed last, because each of those steps still uses it.
void TeDestroyParagraph(TextEngineContext& context, TeParagraph& paragraph) {
  const TeStyle style = TeFirstStyleOf(paragraph);
  if (style != TeStyle::None) context.host.HostParagraphDestroyed(style);
  TeUnlinkParagraph(context, paragraph);
  TeSelectionParagraphDeleted(context, paragraph);
  if (context.loader) context.loader->Forget(paragraph);
  context.paragraph_pool.Free(paragraph);
}

void TeFreeChain(TextEngineContext& context, TeParagraph* first) {
  if (!first) return;
  // The head goes last, so that the blocks that show it are looked for only once.
  while (first->next) TeDestroyParagraph(context, *first->next);
  TeDestroyParagraph(context, *first);
}

// The copy gets a serial of its own but keeps the source's index, which holds only until the chain
// is numbered.
TeParagraph& TeCopyParagraph(TextEngineContext& context, const TeParagraph& source,
                             TeParagraph* after) {
  TeParagraph& copy = TeCreateParagraph(context, TeStyle::None, nullptr, source.index);
  copy.cells = source.cells;
  // The cells are set with room for ten more; the runs are copied as they are.
  TeGrowToAtLeast(copy.cell_capacity, int64_t{copy.length()} + 10);
  copy.runs = source.runs;
  TeGrowToAtLeast(copy.run_capacity, static_cast<int64_t>(copy.runs.size()) + 1);
  if (after) TeInsertChainAfter(*after, copy);
  return copy;
}

TeParagraph& TeCopyParagraphRange(TextEngineContext& context, const TeParagraph& source,
                                  int32_t from, int32_t to) {
  const TeRange range = TeClampRange(source, from, to);
  TeParagraph& copy = TeCreateParagraph(context, TeStyle::None);
  copy.cells.Insert(0, source.cells.Range(range.from, range.to));
  TeGrowToAtLeast(copy.cell_capacity, int64_t{copy.length()} + 1);
  copy.runs = source.runs.CopyRange(range.from, range.to);
  // Room for every run of the source, which bounds the runs of any range of it.
  TeGrowToAtLeast(copy.run_capacity, static_cast<int64_t>(source.runs.size()) + 1);
  // Marks the copy as a piece of the same paragraph, unlike TeCopyParagraph, where the new serial
  // stays.
  copy.serial = source.serial;
  return copy;
}

TeParagraph& TeCopyChain(TextEngineContext& context, const TeParagraph& first) {
  TeParagraph& head = TeCopyParagraph(context, first, nullptr);
  TeParagraph* last = &head;
  for (const TeParagraph* source = first.next; source; source = source->next) {
    last = &TeCopyParagraph(context, *source, last);
  }
  // The copies still carry the source's indexes. The head has no predecessor, so a chain copied
  // from index 3 on is numbered from 0.
  TeNumberFrom(&head);
  return head;
}

TeParagraph* TeCopyPieces(TextEngineContext& context, std::span<const TeTextPiece> pieces) {
  TeParagraph* last = nullptr;
  for (const auto& [paragraph, range] : pieces) {
    TeParagraph& copy = TeCopyParagraphRange(context, *paragraph, range.from, range.to);
    // Appending to the latest copy rather than the first keeps the walk to the chain's end short.
    if (last) TeAppendParagraphs(*last, copy);
    last = &copy;
  }
  return TeGetFirstInChain(last);
}

void TeAppendParagraphs(TeParagraph& chain, TeParagraph& first) {
  TeInsertChainAfter(*TeGetLastInChain(&chain), first);
  // Numbering from `first` is enough, as it continues from its predecessor: behind a paragraph
  // with index 2 it becomes 3.
  TeNumberFrom(&first);
}

// Each TeUnlinkLine takes its line out of `lines`, which is what ends the loop. Going by the
// vector also catches lines that `first_line` does not lead to.
void TeReleaseLines(TeParagraph& paragraph) {
  while (!paragraph.lines.empty()) TeUnlinkLine(*paragraph.lines.back());
}

void TeClampLines(TeParagraph& paragraph) {
  for (TeLine* line : paragraph.lines) {
    if (line->end <= paragraph.length()) continue;
    // With the text cut to 20 characters, a line over 15 to 30 becomes 15 to 20, and one over 25
    // to 30 becomes empty at 20.
    line->end = paragraph.length();
    line->start = std::min(line->start, line->end);
    TeMarkLine(*line, TeFlag::Changed);
  }
}

void TeUnlinkParagraph(TextEngineContext& context, TeParagraph& paragraph) {
  TeReleaseLines(paragraph);
  // Only a head can be a block's text. This has to come before TeUnlink, which clears `next`.
  if (!paragraph.previous) TeReplaceText(context, paragraph, paragraph.next);
  TeUnlink(paragraph);
}

// For a length of 5, the ends 9 and -2 give 0 to 5.
TeRange TeClampRange(const TeParagraph& paragraph, int32_t a, int32_t b) {
  return {std::clamp(std::min(a, b), 0, paragraph.length()),
          std::clamp(std::max(a, b), 0, paragraph.length())};
}

uint16_t TeCharBefore(const TeParagraph& paragraph, int32_t position) {
  // Position 0 reads cell 0, and a position past the end reads the last character. In an empty
  // paragraph that is the terminator's cell.
  return paragraph.cells[std::max(std::min(position, paragraph.length()), 1) - 1].code;
}

TeStyle TeGetStyleAt(const TeParagraph& paragraph, int32_t position) {
  return paragraph.runs.ValueAt(position);
}

TeStyle TeFirstStyleOf(const TeParagraph& paragraph) { return paragraph.runs.front().value; }

TeStyle TeLastStyleOf(const TeParagraph& paragraph) { return paragraph.runs.back().value; }

bool TeParagraphUsesStyle(const TeParagraph& paragraph, TeStyle style) {
  return std::ranges::find(paragraph.runs, style, &TeRun::value) != paragraph.runs.end();
}

// Relies on a paragraph's lines following one another in the flow: the first line of another
// paragraph ends the walk.
TeLine* TeNextLineOfParagraph(const TeLine& line) {
  TeLine* next = TeNextLine(line);
  return next && next->paragraph == line.paragraph ? next : nullptr;
}

// A position where two lines meet fits both, and the earlier one wins: with lines over 0 to 5 and
// 5 to 9, position 5 gives the first.
TeLine* TeLineAtPosition(const TeParagraph& paragraph, int32_t position) {
  TeLine* line = paragraph.first_line;
  while (line && (position < line->start || position > line->end)) {
    line = TeNextLineOfParagraph(*line);
  }
  return line;
}

TeLine* TeLastLineOfParagraph(const TeParagraph& paragraph) {
  TeLine* line = paragraph.first_line;
  while (line && !line->last_line) line = TeNextLineOfParagraph(*line);
  return line;
}

TeLine* TeFinalLine(const TeParagraph& paragraph) {
  TeLine* last = nullptr;
  for (TeLine* line = paragraph.first_line; line; line = TeNextLineOfParagraph(*line)) last = line;
  return last;
}

TeParagraph* TeLastComposedParagraph(TeParagraph& paragraph) {
  TeParagraph* last = nullptr;
  for (TeParagraph* walk = &paragraph; walk && walk->first_line; walk = walk->next) last = walk;
  return last;
}

TeParagraph* TePrevComposedParagraph(TeParagraph& paragraph) {
  TeParagraph* walk = &paragraph;
  while (walk && !walk->first_line) walk = walk->previous;
  return walk;
}

void TeMarkLinesInRange(const TeParagraph& paragraph, int32_t from, int32_t to) {
  for (TeLine* line : paragraph.lines) {
    // The two ends are treated differently. For 5 to 9, a line over 0 to 5 is left out, but one
    // that starts at 9 is marked.
    if (line->start <= to && line->end > from) TeMarkLine(*line, TeFlag::Changed);
  }
}

void TeDropLinesAfter(TeParagraph& paragraph, TeLine* line, const TeTextBlock* block) {
  TeLine* walk = line ? TeNextLine(*line) : paragraph.first_line;
  while (walk && walk->paragraph == &paragraph) {
    // Fetched first, because unlinking destroys the line.
    TeLine* next = TeNextLine(*walk);
    // Lines in earlier blocks are stepped over, not removed, so the walk still reaches the later
    // ones.
    if (!block || walk->block->index >= block->index) TeUnlinkLine(*walk);
    walk = next;
  }
  // With a paragraph to follow, the lines behind belong to it and stay. Otherwise the loop below
  // clears the rest of that one block, reading each `next` before its line is destroyed.
  if (paragraph.next) return;
  while (walk) TeUnlinkLine(*std::exchange(walk, walk->next));
}

}  // namespace tvn

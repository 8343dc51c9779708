/*
 * Edits the cells and runs of paragraphs, two arrays that must go on describing the same
 * characters. Splitting, inserting a chain and merging are built on deleting a range and joining,
 * which do the measuring and the marking for composing. Wherever the chain itself changes,
 * paragraphs are renumbered, since positions are compared by paragraph index. A join ends by
 * handing the first run's paragraph format to the other runs.
 */
#include "textengine/edit/paragraph_edit.h"

#include <utility>
#include <vector>

#include "textengine/context.h"
#include "textengine/edit/measure.h"

namespace tvn {
namespace {

// Gives every run the paragraph format of `model`.
void AdoptParagraphFormat(TextEngineContext& context, TeParagraph& paragraph, TeStyle model) {
  if (model == TeStyle::None) return;
  std::vector<TeRun> runs(paragraph.runs.begin(), paragraph.runs.end());
  for (TeRun& run : runs) {
    if (run.value == model || run.value == TeStyle::None) continue;
    run.value = context.host.HostWithParagraphFormat(run.value, model);
  }
  RunList adopted(std::move(runs), paragraph.length());
  // Equal runs spare the measuring below, which covers the whole paragraph.
  if (adopted == paragraph.runs) return;
  paragraph.runs = std::move(adopted);
  TeMeasureParagraph(context, paragraph);
}

}  // namespace

bool TeDeleteRange(TextEngineContext& context, TeParagraph& paragraph, int32_t from, int32_t to) {
  const TeRange range = TeClampRange(paragraph, from, to);
  // Asked before the cells are removed, which changes the length. An empty paragraph counts as
  // whole, since both ranges are then 0 to 0.
  const bool whole = range == TeRange{0, paragraph.length()};
  TeMarkLinesInRange(paragraph, range.from, range.to);
  // With a first line of 0 to 10, deleting 0 to 12 unlinks it, while deleting 0 to 8 does not.
  if (range.from == 0 && paragraph.first_line && paragraph.first_line->end <= range.to) {
    TeUnlinkLine(*paragraph.first_line);
  }
  paragraph.cells.Remove(range.from, range.to);
  paragraph.runs.DeleteRange(paragraph.length(), range.from, range.to);
  paragraph.flags |= TeFlag::Compose;
  TeClampLines(paragraph);
  // Cells that were apart may now touch at `range.from`, which changes their kerning.
  TeRemeasureAround(context, paragraph, range.from);
  return whole;
}

void TeSetStyleRange(TextEngineContext& context, TeParagraph& paragraph, int32_t a, int32_t b,
                     TeStyle style) {
  const TeRange range = TeClampRange(paragraph, a, b);
  const bool empty_text = paragraph.length() == 0 && paragraph.runs.size() == 1;
  // Restyling 3 to 6 inside a run of 0 to 10 leaves three runs in place of one, hence room for two
  // more.
  if ((range.from == 0 || range.from < range.to) && !empty_text) {
    TeGrowWhenReached(paragraph.run_capacity, static_cast<int64_t>(paragraph.runs.size()) + 2,
                      kTeRunGrowth);
  }
  paragraph.runs.SetRange(paragraph.length(), range.from, range.to, style);
  paragraph.flags |= TeFlag::Compose;
  TeMeasureRange(context, paragraph, range);
}

TeParagraph& TeSplitParagraph(TextEngineContext& context, TeParagraph& paragraph, int32_t offset) {
  // The tail has to be copied before it is deleted. An offset of 0 leaves this paragraph empty,
  // and one at the end makes the new paragraph empty.
  TeParagraph& second = TeCopyParagraphRange(context, paragraph, offset, kTeAfterEnd);
  TeDeleteRange(context, paragraph, offset, kTeAfterEnd);
  TeInsertChainAfter(paragraph, second);
  TeNumberFrom(&second);
  second.flags |= TeFlag::Compose;
  return second;
}

int32_t TeJoinParagraphs(TextEngineContext& context, TeParagraph& paragraph,
                         const TeParagraph& source, int32_t position) {
  // The runs change on a copy, so that a failure leaves runs and cells in step.
  RunList runs = paragraph.runs;
  runs.InsertRuns(paragraph.length(), source.runs, source.length(), position);
  TeGrowToAtLeast(paragraph.run_capacity,
                  static_cast<int64_t>(paragraph.runs.size() + source.runs.size()) + 2);
  TeGrowToAtLeast(paragraph.cell_capacity, int64_t{paragraph.length()} + source.length() + 1);
  paragraph.cells.Insert(position, source.cells.Range(0, source.length()));
  paragraph.runs = std::move(runs);
  paragraph.flags |= TeFlag::Compose;

  // Four characters inserted at 3 occupy 3 to 7, and 7 is what the caller gets back.
  const TeRange inserted{position, position + source.length()};
  TeMarkLinesInRange(paragraph, inserted.from, inserted.to);
  TeMeasureRange(context, paragraph, inserted);
  // Text inserted at 0 brings a new first run, so its paragraph format then goes to the rest.
  TeUnifyParagraphFormat(context, paragraph);
  return inserted.to;
}

TeTextPoint TeInsertChainAt(TextEngineContext& context, TeTextPoint at, const TeParagraph& chain) {
  TeParagraph& first = *at.paragraph;
  if (!chain.next) return {&first, TeJoinParagraphs(context, first, chain, at.offset)};

  // Inserting A, B and C between x and y leaves xA, B and Cy. The split makes the two outer
  // paragraphs, which take the first and last of the chain.
  TeParagraph& last = TeSplitParagraph(context, first, at.offset);
  TeJoinParagraphs(context, first, chain, first.length());
  // The inner paragraphs are copied behind `last.previous`, which is each time the copy made
  // before, so they keep their order.
  const TeParagraph* source = chain.next;
  for (; source->next; source = source->next) {
    TeCopyParagraph(context, *source, last.previous).flags |= TeFlag::Compose;
  }
  TeNumberFrom(&first);
  return {&last, TeJoinParagraphs(context, last, *source, 0)};
}

TeTextPoint TeMergeWithPrevious(TextEngineContext& context, TeParagraph& paragraph,
                                bool same_serial_only) {
  TeParagraph* previous = paragraph.previous;
  if (!previous || (same_serial_only && previous->serial != paragraph.serial)) return {};
  // Needed before the join: with an empty paragraph in front, the joined text would otherwise
  // supply the first run and its format.
  AdoptParagraphFormat(context, paragraph, TeFirstStyleOf(*previous));
  // The joint is the old length, so it is taken before the join adds to it: "ab" and "cd" meet at
  // 2.
  const TeTextPoint joint{previous, previous->length()};
  TeJoinParagraphs(context, *previous, paragraph, joint.offset);
  // `paragraph` must not be used from here on, and pointers to it kept elsewhere have to be
  // checked first, as the key batch does.
  TeDestroyParagraph(context, paragraph);
  TeNumberFrom(previous);
  return joint;
}

void TeUnifyParagraphFormat(TextEngineContext& context, TeParagraph& paragraph) {
  AdoptParagraphFormat(context, paragraph, TeFirstStyleOf(paragraph));
}

}  // namespace tvn

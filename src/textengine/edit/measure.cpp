/*
 * Gives cells their advances from the style of the run they lie in, with kerning folded into the
 * first cell of each pair. Measuring goes run by run, because the current style is shared through
 * the context and has to be set before the cells of that run are measured. The range form also
 * measures the words at its borders, where a changed neighbour can alter the kerning.
 */
#include "textengine/edit/measure.h"

#include <algorithm>

#include "textengine/char_classes.h"
#include "textengine/compose/char_metrics.h"
#include "textengine/compose/style_measures.h"
#include "textengine/context.h"

namespace tvn {
namespace {

// The marker, tab and break codes get 0 here, while the fixed, scaled and fill spaces keep the
// advance they already hold.
void TeSetCellAdvance(TextEngineContext& context, TeCell& cell) {
  switch (cell.code) {
    case kTeIndentMarker:
    case kTeTab:
    case kTeNewline:
    case kTeBlockBreak:
    case kTeBreakCentered:
    case kTeBreakLeft:
    case kTeBreakRight:
    case kTeBreakJustified:
      cell.advance = 0;
      break;
    case kTeFixedSpace:
    case kTeScaledSpace:
    case kTeFillSpace:
      break;
    case kTeSpace:
      cell.advance = context.style.space_width.normal;
      break;
    default:
      cell.advance = TeCharAdvance(context, cell.code);
  }
}

// Expects a freshly set advance in `previous`, because the kerning is added on top: 500 with a
// kerning of -20 becomes 480. The flag tells readers that this is no longer the plain advance.
void TeKernCellPair(TextEngineContext& context, TeCell& previous, const TeCell& cell) {
  // The advance of these is the host's value; each measuring would add to it again.
  if (TeIsValueSpaceCode(previous.code)) return;
  const int32_t kerning = TePairKerning(context, previous.code, cell.code);
  if (kerning == 0) return;
  previous.advance = SaturatingAdd(previous.advance, kerning);
  previous.flags |= TeCellFlag::Kerned;
}

// The cells [from, to) of the run that ends at `run_end`, in the current style.
void MeasureRun(TextEngineContext& context, TeCellArray& cells, int32_t from, int32_t to,
                int32_t run_end) {
  for (int32_t i = from; i < to; ++i) {
    cells[i].flags.Clear(TeCellFlag::FromLayout);
    TeSetCellAdvance(context, cells[i]);
    // Pairs do not reach across runs, but the cell at `to` still counts as a neighbour although it
    // is not measured itself.
    if (context.style.kerning && i + 1 < run_end) TeKernCellPair(context, cells[i], cells[i + 1]);
  }
}

}  // namespace

void TeMeasureCells(TextEngineContext& context, TeParagraph& paragraph, int32_t from, int32_t to,
                    TeStyle only_style) {
  const RunList& runs = paragraph.runs;
  // `to` is included: 2 to 5 in a text of 10 gives an end of 6 and measures four cells.
  const int32_t end = std::min(SaturatingAdd(to, 1), paragraph.length());
  from = std::max(from, 0);
  for (size_t run = runs.FindCharacter(from); from < end; from = runs.StartOf(++run)) {
    if (only_style != TeStyle::None && runs[run].value != only_style) continue;
    // Cells whose style cannot be set keep their old advances.
    if (TeSetCurrentStyle(context, runs[run].value) != TE_OK) continue;
    const int32_t run_end = std::min(runs.StartOf(run + 1), paragraph.length());
    MeasureRun(context, paragraph.cells, from, std::min(run_end, end), run_end);
  }
}

void TeRemeasureAround(TextEngineContext& context, TeParagraph& paragraph, int32_t position) {
  const TeCellArray& cells = paragraph.cells;
  if (cells.empty()) return;
  position = std::clamp(position, 0, cells.size());
  // Starting two cells back can take in the word before. In "ab cd ef" at position 4, `from`
  // begins on the space at 2 and walks back to 0, while `to` begins on the space at 5 and stays
  // there.
  int32_t from = std::max(position - 2, 0);
  while (from > 0 && !TeIsWhiteSpace(cells[from - 1].code)) --from;
  int32_t to = std::min(position + 1, cells.size() - 1);
  while (to < cells.size() && !TeIsWhiteSpace(cells[to].code)) ++to;
  TeMeasureCells(context, paragraph, from, to);
}

void TeMeasureRange(TextEngineContext& context, TeParagraph& paragraph, TeRange range,
                    TeStyle only_style) {
  TeMeasureCells(context, paragraph, range.from, range.to, only_style);
  // The border words are measured in all their styles, even with `only_style`.
  if (range.from > 0) TeRemeasureAround(context, paragraph, range.from);
  if (range.to < paragraph.length()) TeRemeasureAround(context, paragraph, range.to);
}

void TeMeasureParagraph(TextEngineContext& context, TeParagraph& paragraph, TeStyle only_style) {
  if (paragraph.flags.Has(TeFlag::Measure)) only_style = TeStyle::None;  // none is measured yet
  if (!paragraph.cells.empty()) {
    TeMeasureCells(context, paragraph, 0, paragraph.length(), only_style);
    paragraph.flags |= TeFlag::Compose;
  }
  // Cleared for an empty paragraph too, so that a later call can be limited to one style.
  paragraph.flags.Clear(TeFlag::Measure);
}

}  // namespace tvn

// Selections as the host reads and makes them.
#include <algorithm>

#include "textengine/compose/char_metrics.h"
#include "textengine/compose/style_measures.h"
#include "textengine/compose/vertical_flow.h"
#include "textengine/context.h"
#include "textengine/edit/selection.h"

namespace tvn {
namespace {

// The character before the offset.
void TeCellInfoAt(TextEngineContext& context, const TeParagraph& paragraph, TePositionInfo& info) {
  // This is all that an offset past the end of the paragraph gets.
  info.space_advance = TeNearbySpaceAdvance(paragraph.cells, info.offset);
  if (info.offset > paragraph.length()) return;
  info.style = TeGetStyleAt(paragraph, info.offset);
  // Nothing stands before offset 0, so the paragraph end is reported; an offset of 3 describes
  // cell 2.
  if (info.offset <= 0) {
    info.code = kTeParagraphEnd;
    return;
  }
  const TeCell& cell = paragraph.cells[info.offset - 1];
  info.code = cell.code;
  info.scaled_advance = cell.code == kTeScaledSpace;
  info.advance = cell.advance;
  // The stored advance includes the kerning with the next character, so the plain one is worked
  // out again in the cell's style.
  if (cell.flags.Has(TeCellFlag::Kerned) && TeSetCurrentStyle(context, info.style) == TE_OK) {
    info.advance = TeCharAdvance(context, cell.code);
  }
}

}  // namespace

// Names the place by chain, paragraph index and offset, not by a pointer to the paragraph itself.
// TePositionFromRecord looks it up again from these.
TePositionInfo TeFillPositionInfo(TextEngineContext& context, const TeTextPosition& position) {
  TePositionInfo info;
  if (!position.paragraph) return info;
  info.chain = TeGetFirstInChain(position.paragraph);
  info.paragraph_index = position.paragraph_index;
  info.offset = position.offset;
  info.at_line_end = position.at_line_end;
  TeCellInfoAt(context, *position.paragraph, info);
  if (info.style != TeStyle::None) {
    info.char_format = context.host.TeStyleCharFormat(info.style);
    info.height = context.host.TeStyleFontHeight(info.style);
  }

  if (const TeLine* line = position.line) {
    info.host_data = line->block->host_data;
    info.x = position.x;
    info.goal_x = position.goal_x;
    info.line_y = SaturatingAdd(TeLineBaseline(*line), line->offset);
    info.line_width = line->width;
    info.letter_spacing = line->letter_spacing;
  } else {
    // Text that is on no line is assigned to the last block of its flow, if there is one, and
    // kTeBeforeStart stands for the missing geometry.
    const TeTextBlock* last = TeGetLastInChain(TeFindFlowOfText(context, *info.chain));
    info.host_data = last ? last->host_data : nullptr;
    info.x = info.goal_x = info.line_y = info.line_width = info.letter_spacing = kTeBeforeStart;
  }
  return info;
}

// Tolerates a record that the text has outgrown. An index of 7 in a chain of three paragraphs
// becomes the end of the third, and a negative index the first paragraph.
TeTextPosition TePositionFromRecord(TextEngineContext& context, const TePositionInfo& record) {
  TeTextPosition position{.offset = record.offset, .at_line_end = record.at_line_end};
  if (TeIsEngineObject(context, record.chain)) {
    position.paragraph = TeGetNthInChain(record.chain, std::max(record.paragraph_index, 0));
    if (!position.paragraph) {
      position.paragraph = TeGetLastInChain(record.chain);
      position.offset = kTeAfterEnd;
    }
  }
  // A failed resolve leaves kTeAfterEnd in these fields, which is replaced here. A paragraph that
  // was found stays, with its offset clamped.
  if (!TeResolvePosition(context, position)) {
    position.block_index = position.line_index = -1;
    position.x = position.goal_x = kTeBeforeStart;
  }
  return position;
}

TeStatus TeGetSelectionEnds(TextEngineContext& context, TeSelection* selection,
                            TePositionInfo& start, TePositionInfo& end) {
  // Cleared first, so that a refused selection leaves no earlier data in the records.
  start = end = {};
  if (!TeAcceptSelection(context, selection) || !selection->start.paragraph) {
    return TE_ERR_NOT_OBJECT;
  }
  start = TeFillPositionInfo(context, selection->start);
  end = TeFillPositionInfo(context, selection->end);
  return TE_OK;
}

TeStatus TeSetSelectionEnds(TextEngineContext& context, const TePositionInfo* start,
                            const TePositionInfo* end, TeSelection*& selection) {
  TeSelection made;
  TeResetSelection(made);
  const auto take = [&](TeTextPosition& position, const TePositionInfo* record) {
    // A missing record leaves its end without a paragraph, marked kTeBeforeStart for the start and
    // kTeAfterEnd for the end.
    if (!record) return;
    position = TePositionFromRecord(context, *record);
    // Resolving sets the goal to the caret's own x. The recorded goal is put back so that later
    // moves up and down aim at the same column.
    position.goal_x = record->goal_x;
  };
  take(made.start, start);
  take(made.end, end);
  // The caller gets the context's own selection, whose former ends are overwritten.
  selection = TeStoreSelection(context, made);
  return TE_OK;
}

TeStatus TeSelectParagraph(TextEngineContext& context, TeParagraph* chain, int32_t index,
                           TeSelection*& selection) {
  if (!TeIsEngineObject(context, chain)) return TE_ERR_NOT_OBJECT;
  TeSelection made{.start = {.paragraph = TeGetNthInChain(chain, index)}};
  if (!made.start.paragraph) return TE_NOTHING_DONE;
  // Works from the start paragraph alone and fills in both ends.
  TeSelectParagraphOf(context, made);
  selection = TeStoreSelection(context, made);
  return TE_OK;
}

TeStatus TeGetSelectionText(TextEngineContext& context, TeSelection* selection,
                            TeParagraph*& text) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  // This is the first paragraph of the whole text, whatever part of it is selected.
  text = TeGetFirstInChain(selection->start.paragraph);
  return TE_OK;
}

}  // namespace tvn

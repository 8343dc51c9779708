/*
 * Turns points into text positions and builds carets, selections and mouse drags from them.
 * TeHitTestPoint does the searching: it picks the nearest lines by a coarse measure and then the
 * nearest caret among them. A drag lives in `context.drag`: StartDrag, reached by beginning or
 * extending a selection, fills it, TeTrackSelection moves its end, and TeEndSelection hands out
 * the result. The state holds both the range wanted and the range last drawn, so that the
 * highlight can be updated from one to the other. The public functions check the block before they
 * use it.
 */
#include "textengine/output/hit_test.h"

#include <algorithm>

#include "textengine/compose/reflow.h"
#include "textengine/edit/selection.h"
#include "textengine/output/line_caret.h"

namespace tvn {
namespace {

// How often the line's box must be widened before it holds the point. It grows faster along the
// line than across, so that a point beside a line finds that line.
int64_t PassesToReach(const TeLine& line, CPoint point) {
  constexpr int64_t kStepAlong = 2808;
  constexpr int64_t kStepAcross = 351;
  const auto passes = [](int64_t at, int64_t from, int64_t size, int64_t step) {
    return CeilDiv(std::max({from - at, at - from - size, int64_t{0}}), step);
  };
  const TeRect box = TeGetLineRect(line);
  const bool vertical = line.flow_codes.IsVertical();
  return std::max(passes(point.x, box.x, box.width, vertical ? kStepAcross : kStepAlong),
                  passes(point.y, box.y, box.height, vertical ? kStepAlong : kStepAcross));
}

// Whether more than the line's own depth lies between it and the point.
bool IsWellBelow(const TeLine& line, CPoint point) {
  const TeRect box = TeGetLineRect(line);
  // Columns follow one another towards smaller x, so in vertical flow "below" means to the left.
  // With a box from 1000 to 1400, a horizontal line needs y above 1800, and a column needs x under
  // 600.
  return line.flow_codes.IsVertical() ? point.x < int64_t{box.x} - box.width
                                      : point.y > int64_t{box.Bottom()} + box.height;
}

TePointHit HitOn(TeLine& line, const TeCaretHit& caret, CPoint point) {
  TePointHit hit{.position = {}, .distance = caret.distance};
  TeSetPositionLine(hit.position, line, caret.offset);
  hit.position.x = caret.x;
  // Keeps the point itself rather than the caret's x, so that later moves to other lines aim at
  // where the user pointed.
  hit.position.goal_x = line.flow_codes.IsVertical() ? point.y : point.x;
  // The end of a hyphenated line and the start of the next share one offset; the flag keeps the
  // caret on the line that was hit.
  hit.position.at_line_end = caret.offset == line.end && TeLineEndsAtBreak(line);
  return hit;
}

TeSelection CaretAt(const TeTextPosition& position) { return {.start = position, .end = position}; }

// A mode that matches none of these leaves the selection as it is.
void Widen(TextEngineContext& context, TeSelection& selection, TeSelectMode mode) {
  if (mode == TeSelectMode::Word) TeSelectWordAt(context, selection);
  if (mode == TeSelectMode::Paragraph) TeSelectParagraphOf(context, selection);
  if (mode == TeSelectMode::Line) TeSelectLineOf(context, selection);
  if (mode == TeSelectMode::All) TeSelectAllOf(context, selection);
}

// Drags from the anchor, or without one from the point itself.
TeStatus StartDrag(TextEngineContext& context, TeTextBlock& block, const TeTextPosition* anchor,
                   CPoint point, TeSelectMode mode, const TeHighlightFn& highlight,
                   TeSelection*& selection) {
  const std::optional<TePointHit> hit = TeHitTestPoint(context, block, point);
  // Leaves before the drag state is touched, so a miss keeps the previous drag.
  if (!hit) return TE_ERR_NO_POSITION;
  TeDragState& drag = context.drag;
  drag.dragged = {.start = anchor ? *anchor : hit->position, .end = hit->position};
  Widen(context, drag.dragged, mode);
  TeDrawSelectionRange(context, drag.dragged, highlight);
  // Records what is now highlighted; TeTrackSelection passes it on as the old range at the next
  // move.
  drag.drawn = drag.dragged;
  drag.last_point = point;
  selection = TeStoreSelection(context, drag.dragged);
  return TE_OK;
}

// Compares chain heads, so a position in any paragraph of the text passes. One without a paragraph
// does not.
bool ShowsTextOf(const TeTextBlock& block, const TeTextPosition& position) {
  return position.paragraph && TeGetFirstInChain(position.paragraph) == block.text;
}

}  // namespace

// Gives no hit only when the block has no lines. The first loop finds the smallest number of
// passes, the second measures carets on just the lines that need that many, so at least one line
// qualifies.
std::optional<TePointHit> TeHitTestPoint(TextEngineContext& context, TeTextBlock& block,
                                         CPoint point) {
  TeLine* last = nullptr;
  int64_t passes = INT64_MAX;
  for (TeLine* line = block.first_line; line; line = line->next) {
    passes = std::min(passes, PassesToReach(*line, point));
    last = line;
  }
  if (!last) return std::nullopt;
  // A point far below the text goes to the end of the last line, whatever its place along the
  // line. The distance is still the one TeHitLine measures. A point inside some line's box has 0
  // passes and skips this.
  if (passes > 0 && IsWellBelow(*last, point)) {
    const int32_t end = std::min(last->end, last->paragraph->length());
    const double distance = TeHitLine(context, *last, point).distance;
    return HitOn(*last, {end, TeLineCharX(context, *last, end), distance}, point);
  }
  std::optional<TePointHit> best;
  for (TeLine* line = block.first_line; line; line = line->next) {
    if (PassesToReach(*line, point) != passes) continue;
    const TeCaretHit caret = TeHitLine(context, *line, point);
    // On equal distances the earlier line stays, since the comparison is strict.
    if (!best || caret.distance < best->distance) best = HitOn(*line, caret, point);
  }
  return best;
}

TeStatus TeNearestTextDistance(TextEngineContext& context, TeTextBlock* block, CPoint point,
                               double& distance) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  const std::optional<TePointHit> hit = TeHitTestPoint(context, *block, point);
  distance = hit ? hit->distance : kTeFarAway;
  // A block without text is no error, although its distance is kTeFarAway. Text that has no line
  // in this block is one.
  return hit || !block->text ? TE_OK : TE_ERR_NO_POSITION;
}

TeStatus TeSelectAtPoint(TextEngineContext& context, TeTextBlock* block, CPoint point,
                         TeSelectMode mode, TeSelection*& selection) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // Reports success and leaves the caller's `selection` unchanged.
  if (!block->text) return TE_OK;
  TeTextPosition position{.block = block, .paragraph = block->text};
  // Selecting all needs no hit: the start of the text serves as the seed, so it works in a block
  // without lines too.
  if (mode != TeSelectMode::All) {
    const std::optional<TePointHit> hit = TeHitTestPoint(context, *block, point);
    if (!hit) return TE_ERR_NO_HIT;
    position = hit->position;
  }
  TeSelection found = CaretAt(position);
  Widen(context, found, mode);
  selection = TeStoreSelection(context, found);
  return TE_OK;
}

TeStatus TeCreateCaretAtPoint(TextEngineContext& context, TeTextBlock* block, TeStyle style,
                              TeSelection*& selection, CPoint point) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // Accepts only the first block of a flow.
  if (block->previous) return TE_ERR_LINK;
  TeParagraph* created = block->text ? nullptr : &TeCreateParagraph(context, style);
  TeStatus status = TE_OK;
  if (created) {
    TeSetFlowText(*block, created);
    // A new paragraph has no lines, so it must be composed before the hit test can find a place in
    // it.
    status = TeRecomposeBlock(context, block);
  }
  if (const std::optional<TePointHit> hit = TeHitTestPoint(context, *block, point)) {
    selection = TeStoreSelection(context, CaretAt(hit->position));
    // Returns the status of composing even though a caret was made, so both a caret and an error
    // can come back.
    return status;
  }
  if (created) {
    // The flow lets go of the paragraph before it is destroyed. Text that was there before the
    // call is not touched.
    TeSetFlowText(*block, nullptr);
    TeDestroyParagraph(context, *created);
  }
  return status != TE_OK ? status : TE_ERR_NO_POSITION;
}

TeStatus TeBeginSelection(TextEngineContext& context, TeTextBlock* block, CPoint point,
                          TeSelectMode mode, const TeHighlightFn& highlight,
                          TeSelection*& selection) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  if (!block->text) return TE_OK;
  return StartDrag(context, *block, nullptr, point, mode, highlight, selection);
}

TeStatus TeTrackSelection(TextEngineContext& context, TeTextBlock* block, CPoint point,
                          const TeHighlightFn& highlight, TeSelection*& selection) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  if (!block->first_line) return TE_OK;
  TeDragState& drag = context.drag;
  // The drag may move into another block as long as that block shows the text in which the drag
  // began.
  if (!ShowsTextOf(*block, drag.dragged.start)) return TE_ERR_LINK;
  // The block is compared too, because the same coordinates in another block are a different
  // place.
  if (point != drag.last_point || block != drag.dragged.end.block) {
    // The block has a line, as checked above, so there is a hit to read. Only the end moves: the
    // start stays as the anchor, and the select mode is not applied again.
    drag.dragged.end = TeHitTestPoint(context, *block, point)->position;
    TeUpdateHighlight(context, drag.dragged, drag.drawn, highlight);
    drag.drawn = drag.dragged;
    drag.last_point = point;
  }
  selection = TeStoreSelection(context, drag.dragged);
  return TE_OK;
}

TeStatus TeExtendSelection(TextEngineContext& context, TeTextBlock* block, TeSelection* from,
                           CPoint point, TeSelectMode mode, const TeHighlightFn& highlight,
                           TeSelection*& selection) {
  if (!TeIsContextBlock(context, block) || !TeAcceptSelection(context, from)) {
    return TE_ERR_NOT_OBJECT;
  }
  if (!block->text) return TE_OK;
  if (!ShowsTextOf(*block, from->start)) return TE_ERR_LINK;
  // Anchors the new drag at the old selection's start; its old end is dropped in favour of the
  // point.
  return StartDrag(context, *block, &from->start, point, mode, highlight, selection);
}

TeStatus TeEndSelection(TextEngineContext& context, TeTextBlock* block, TeSelection*& selection) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // Without text the result is set to null, whereas beginning a selection leaves it unchanged. The
  // drag state itself is kept.
  selection = block->text ? TeStoreSelection(context, context.drag.dragged) : nullptr;
  return TE_OK;
}

}  // namespace tvn

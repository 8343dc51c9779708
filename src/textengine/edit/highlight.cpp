/*
 * Turns selections into areas for the host to invert, line by line. TeDrawLineHighlight clips one
 * piece to its line, TeHighlightLines repeats that along the lines, and TeDrawSelectionRange puts
 * the ends in order first. As a second drawing erases the first, TeUpdateHighlight gets from one
 * selection to another by drawing differences, and no area may be drawn an odd number of times too
 * many.
 */
#include "textengine/edit/highlight.h"

#include <algorithm>
#include <utility>

#include "textengine/compose/vertical_flow.h"
#include "textengine/context.h"
#include "textengine/edit/selection.h"
#include "textengine/output/line_caret.h"

namespace tvn {
namespace {

// One end of a highlighted piece. Without a position, both fields are the sentinel of the line's
// start or end; a position whose x is such a sentinel still bounds the characters by its offset.
struct Edge {
  int32_t x = 0;
  int32_t offset = 0;
};

Edge EdgeOf(const TeTextPosition* position, int32_t sentinel) {
  if (!position) return {sentinel, sentinel};
  return {position->x, position->offset};
}

// `along` and `length` run in the direction of the text, which is downwards in vertical flow.
// There `top` is the right edge of the column: top 80, bottom 60 and offset 5 give x 55 and width
// 20.
TeRect PieceOfLine(const TeLine& line, int32_t along, int32_t length) {
  if (line.flow_codes.IsVertical()) {
    return {SaturatingSub(line.bottom, line.offset), along, SaturatingSub(line.top, line.bottom),
            length};
  }
  // A part above 0 is cut off before the offset is added: top -3, bottom 12 and offset 4 give y 4
  // and height 12.
  const int32_t top = std::max(line.top, 0);
  return {along, SaturatingAdd(top, line.offset), length, SaturatingSub(line.bottom, top)};
}

TeSelection Ordered(TeSelection selection) {
  TeOrderSelection(selection);
  return selection;
}

// Redraws the stretch between two places of the moving end. A line that keeps a part of its
// highlight is erased and drawn again as one piece.
void MoveHighlightEnd(TextEngineContext& context, const TeTextPosition& from,
                      const TeTextPosition& to, bool after_anchor, const TeHighlightFn& highlight) {
  const auto draw_anchor_side = [&](const TeTextPosition& end) {
    TeDrawLineHighlight(context, *end.line, after_anchor ? nullptr : &end,
                        after_anchor ? &end : nullptr, highlight);
  };
  // Growing means that the end moves away from the anchor, whichever side of it the end is on.
  const auto order = TeCompareEnds(from, to);
  const bool growing = after_anchor ? order < 0 : order > 0;
  TeSelection stretch{.start = from, .end = to};
  // The sentinel on the anchor's side makes the old line count as a whole when growing. When
  // shrinking it gives that line an empty piece, or, if the new end is on the same line, the part
  // that remains.
  stretch.start.x = after_anchor ? kTeBeforeStart : kTeAfterEnd;
  // Leaves the new line out of the stretch; it is drawn below as one piece from its edge to `to`.
  if (growing) stretch.end.x = stretch.start.x;

  draw_anchor_side(from);
  TeDrawSelectionRange(context, stretch, highlight);
  if (growing) draw_anchor_side(to);
}

}  // namespace

void TeDrawLineHighlight(TextEngineContext& context, TeLine& line, const TeTextPosition* from,
                         const TeTextPosition* to, const TeHighlightFn& highlight) {
  Edge a = EdgeOf(from, kTeBeforeStart);
  Edge b = EdgeOf(to, kTeAfterEnd);
  // Both ends at the same edge of the line enclose nothing. A caret passes, as its two equal
  // values are a real x.
  if (a.x == b.x && (a.x == kTeBeforeStart || a.x == kTeAfterEnd)) return;
  if (a.x > b.x) std::swap(a, b);
  const CPoint origin = context.host.HostFrameRect(line.block->host_data).TopLeft();
  // Comes before the clipping because characters are picked by offset, not by x.
  if (context.host_mode != 0) return TeForEachLineChar(context, line, a.offset, b.offset, origin);

  const int32_t line_start = TeLineX(line);
  const int32_t line_end = SaturatingAdd(line_start, line.width);
  // A caret is exempt, so it still shows at the very start or end of a line.
  if (a.x != b.x && (line_start >= b.x || line_end <= a.x)) return;
  const int32_t along = a.x == kTeBeforeStart ? line_start : a.x;
  // For a line from 10 to 110 and a piece from 50 to 200, the length is 60. A caret gets 0.
  const int32_t length = along >= b.x ? 0 : SaturatingSub(std::min(line_end, b.x), along);
  if (highlight) highlight(PieceOfLine(line, along, length), origin, line.block);
}

void TeHighlightLines(TextEngineContext& context, const TeTextPosition& start,
                      const TeTextPosition& end, const TeHighlightFn& highlight) {
  for (TeLine* line = start.line; line; line = TeNextLine(*line)) {
    TeDrawLineHighlight(context, *line, line == start.line ? &start : nullptr,
                        line == end.line ? &end : nullptr, highlight);
    // Tested after drawing, so that a range within one line still draws that line.
    if (line == end.line) break;
  }
}

void TeDrawSelectionRange(TextEngineContext& context, const TeSelection& selection,
                          const TeHighlightFn& highlight) {
  const TeSelection ordered = Ordered(selection);
  if (ordered.end.line) TeHighlightLines(context, ordered.start, ordered.end, highlight);
}

void TeUpdateHighlight(TextEngineContext& context, const TeSelection& wanted,
                       const TeSelection& drawn, const TeHighlightFn& highlight) {
  if (TeSameSelection(drawn, wanted)) return;
  const TeSelection before = Ordered(drawn);
  const TeSelection after = Ordered(wanted);
  const bool shown = before.start.line && before.end.line && after.start.line && after.end.line;
  // The shortcut needs an old highlight of several lines whose ends did not change places. It
  // redraws only between the two moving ends, and so counts on both selections having the same
  // start.
  if (shown && before.start.line != before.end.line && before.start.line != after.end.line &&
      before.end.line != after.start.line) {
    return MoveHighlightEnd(context, drawn.end, wanted.end, TeIsOrdered(drawn), highlight);
  }
  // What both selections cover is inverted twice and stays highlighted.
  TeDrawSelectionRange(context, drawn, highlight);
  TeDrawSelectionRange(context, wanted, highlight);
}

TeStatus TeShowSelection(TextEngineContext& context, TeSelection* selection,
                         const TeHighlightFn& highlight) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  // A selection that fails the check draws nothing, and the answer is still TE_OK.
  if (const auto checked = TeCheckSelection(*selection)) {
    TeDrawSelectionRange(context, *checked, highlight);
  }
  return TE_OK;
}

TeStatus TeToggleCaret(TextEngineContext& context, TeSelection* selection,
                       const TeHighlightFn& highlight) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  return TeIsCollapsed(*selection) ? TeShowSelection(context, selection, highlight)
                                   : TE_NOTHING_DONE;
}

}  // namespace tvn

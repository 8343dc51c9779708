/*
 * Maps points, rectangles and line frames between a block's own coordinates and those of its flow,
 * in which lines run as if horizontal. The inward and outward mappings undo each other unless a
 * difference saturates. Rectangles and frames are turned with the outward one, while line
 * positions are read through the inward one.
 */
#include "textengine/compose/vertical_flow.h"

#include <algorithm>

namespace tvn {
namespace {

CPoint OriginInFlow(const TeLine& line) {
  return TeFlowPointIn({line.x, line.y}, line.flow_codes, line.block->width);
}

}  // namespace

CPoint TeFlowPointIn(CPoint point, TeFlowCodes codes, int32_t width) {
  // In a width of 100, (80, 30) becomes (30, 20), and TeFlowPointOut leads back to (80, 30).
  return codes.IsVertical() ? CPoint{point.y, SaturatingSub(width, point.x)} : point;
}

CPoint TeFlowPointOut(CPoint point, TeFlowCodes codes, int32_t width) {
  return codes.IsVertical() ? CPoint{SaturatingSub(width, point.y), point.x} : point;
}

TeRect TeTurnRect(const TeRect& rect, TeFlowCodes codes, int32_t width) {
  if (!codes.IsVertical()) return rect;
  // The lower left corner in the flow becomes the upper left one: in a width of 100, a 50 by 5
  // area at (10, 20) turns into a 5 by 50 area at (75, 10).
  const CPoint corner = TeFlowPointOut({rect.x, rect.Bottom()}, codes, width);
  return {corner.x, corner.y, rect.height, rect.width};
}

bool TeTurnLineFrame(TeLineFrame& frame, TeRect& bounds, int32_t width) {
  const CPoint origin = TeFlowPointOut({frame.x, frame.y}, frame.flow_codes, width);
  frame.x = origin.x;
  frame.y = origin.y;
  bounds = TeTurnRect(bounds, frame.flow_codes, width);
  return frame.flow_codes.IsVertical();
}

int32_t TeLineBaseline(const TeLine& line) { return OriginInFlow(line).y; }

int32_t TeLineX(const TeLine& line) { return OriginInFlow(line).x; }

TeRect TeVerticalBlockBounds(const TeTextBlock& block) {
  int32_t longest = 0;
  for (const TeLine* line = block.first_line; line; line = line->next) {
    longest = std::max(longest, line->width);
  }
  if (!TeHasAutoWidth(block.size_mode)) return {0, 0, block.width, longest};
  if (!block.first_line) return {};
  const TeLine& first = *block.first_line;
  const TeLine& last = *TeLastLineOfBlock(block);
  // Columns follow each other leftwards, so the first line gives the right edge and the last line
  // the left one.
  const int64_t right =
      int64_t{first.x} + block.context->host.TeStyleFontHeight(first.style) - first.offset;
  const int64_t left = std::min<int64_t>(last.x, right) - last.offset;
  return TeRect::FromEdges(left, 0, right, TeHasAutoHeight(block.size_mode) ? longest : 0);
}

}  // namespace tvn

// Lines are composed as if they were horizontal. In vertical flow they are then turned a quarter
// turn clockwise, so that they become columns that follow each other from right to left.
#pragma once

#include <cstdint>

#include "textengine/compose/line_frame.h"
#include "textengine/context.h"

namespace tvn {

// From the coordinates of a block of this width into those of its flow, and back. Horizontal flow
// changes nothing.
CPoint TeFlowPointIn(CPoint point, TeFlowCodes codes, int32_t width);
CPoint TeFlowPointOut(CPoint point, TeFlowCodes codes, int32_t width);
TeRect TeTurnRect(const TeRect& rect, TeFlowCodes codes, int32_t width);
// Turns both out, by the frame's flow codes; returns whether those are vertical.
bool TeTurnLineFrame(TeLineFrame& frame, TeRect& bounds, int32_t width);

// In the flow's coordinates, without the line's offset.
int32_t TeLineBaseline(const TeLine& line);
int32_t TeLineX(const TeLine& line);

// The bounds of a vertical block with an automatic size.
TeRect TeVerticalBlockBounds(const TeTextBlock& block);

}  // namespace tvn

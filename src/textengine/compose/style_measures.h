// Making a style current, and the questions about a style that need more than the host's answer.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/context.h"

namespace tvn {

// Fills `context.style` and empties the advance cache, unless the style is current already.
// TE_ERR_BAD_ARG for the null style.
TeStatus TeSetCurrentStyle(TextEngineContext& context, TeStyle style);
// The next TeSetCurrentStyle of this style asks the host again.
void TeForgetRunFormat(TextEngineContext& context, TeStyle style);
// Tells the context and the host in which direction text is measured from now on.
void TeSetComposeFlow(TextEngineContext& context, TeFlowCodes codes);

// From the previous paragraph's last baseline to the first of this one.
int32_t TeStyleSpaceBefore(TeHost& host, TeStyle style);
// What vertical justification takes for the gap between paragraphs; never 0.
int32_t TeStyleParagraphGap(TeHost& host, TeStyle style);
// The first stop right of `x`, else the last; a left stop at 0 when the style has none.
TeTabStop TeStyleTabStop(TeHost& host, TeStyle style, int32_t x);
// The stop whose fill character and kind a fill space takes.
TeTabStop TeStyleFillLeader(TeHost& host, TeStyle style);

// A drop capital, in engine units.
struct InitialBox {
  int32_t drop = 0;  // of its baseline below that of the first line
  int32_t advance = 0;
  int32_t depth = 0;
  int32_t height = 0;  // of its font
  TeFont font = nullptr;
};
std::optional<InitialBox> TeMeasureInitial(TeHost& host, TeStyle style, uint16_t code);

// The alignment word for a stored paragraph code.
uint16_t HostMapSpacingCode(int32_t code);
// The letter spacing that a stored tracking preset stands for.
int32_t HostDivideByMode(int32_t em_size, int32_t preset);

}  // namespace tvn

// Shows selections. The host inverts each area that it is given, so drawing twice erases.
#pragma once

#include <cstdint>
#include <functional>

#include "base/rect.h"
#include "textengine/objects/position.h"
#include "textengine/status.h"
#include "textengine/te_rect.h"

namespace tvn {

struct TextEngineContext;

// The area is relative to `origin`, the corner of the block's frame.
using TeHighlightFn = std::function<void(const TeRect& area, CPoint origin, TeTextBlock* block)>;

// The piece of the line between two positions; a null position is the line's start or end.
void TeDrawLineHighlight(TextEngineContext& context, TeLine& line, const TeTextPosition* from,
                         const TeTextPosition* to, const TeHighlightFn& highlight);
// Every line from that of `start` to that of `end`, across blocks.
void TeHighlightLines(TextEngineContext& context, const TeTextPosition& start,
                      const TeTextPosition& end, const TeHighlightFn& highlight);
// The ends may be in either order.
void TeDrawSelectionRange(TextEngineContext& context, const TeSelection& selection,
                          const TeHighlightFn& highlight);
// Turns the highlight of `drawn` into that of `wanted`, touching as little as it can.
void TeUpdateHighlight(TextEngineContext& context, const TeSelection& wanted,
                       const TeSelection& drawn, const TeHighlightFn& highlight);

// For the host.
TeStatus TeShowSelection(TextEngineContext& context, TeSelection* selection,
                         const TeHighlightFn& highlight);
inline TeStatus TeHideSelection(TextEngineContext& context, TeSelection* selection,
                                const TeHighlightFn& highlight) {
  return TeShowSelection(context, selection, highlight);
}
// TE_NOTHING_DONE unless the selection is a caret.
TeStatus TeToggleCaret(TextEngineContext& context, TeSelection* selection,
                       const TeHighlightFn& highlight);

}  // namespace tvn

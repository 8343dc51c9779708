// From points, in a block's coordinates, to carets and selections.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/context.h"
#include "textengine/edit/highlight.h"

namespace tvn {

// The distance to a block without text.
inline constexpr double kTeFarAway = 1e38;

struct TePointHit {
  TeTextPosition position;  // its goal is the point's place along the line
  double distance = 0;      // squared
};

// The position nearest to the point, however far; nothing for a block without lines.
std::optional<TePointHit> TeHitTestPoint(TextEngineContext& context, TeTextBlock& block,
                                         CPoint point);

// How much is selected around a hit. Any other code leaves a caret.
enum class TeSelectMode : int32_t { Caret = 0, Word = 1, Paragraph = 3, Line = 4, All = 6 };

// For the host. Where there is nothing to select in, the result is TE_OK and `selection` stays.

// The distance is squared.
TeStatus TeNearestTextDistance(TextEngineContext& context, TeTextBlock* block, CPoint point,
                               double& distance);
// Makes the current selection; TE_ERR_NO_HIT when the block shows none of its text.
TeStatus TeSelectAtPoint(TextEngineContext& context, TeTextBlock* block, CPoint point,
                         TeSelectMode mode, TeSelection*& selection);
// The block must start its flow. One without text first gets an empty paragraph in `style`.
TeStatus TeCreateCaretAtPoint(TextEngineContext& context, TeTextBlock* block, TeStyle style,
                              TeSelection*& selection, CPoint point);
inline TeStatus TeCreateCaretAtOrigin(TextEngineContext& context, TeTextBlock* block, TeStyle style,
                                      TeSelection*& selection) {
  return TeCreateCaretAtPoint(context, block, style, selection, {});
}

// Dragging. Each step makes the current selection and draws what changed of the highlight.
TeStatus TeBeginSelection(TextEngineContext& context, TeTextBlock* block, CPoint point,
                          TeSelectMode mode, const TeHighlightFn& highlight,
                          TeSelection*& selection);
// TE_ERR_LINK for a block that shows another text.
TeStatus TeTrackSelection(TextEngineContext& context, TeTextBlock* block, CPoint point,
                          const TeHighlightFn& highlight, TeSelection*& selection);
// Starts a drag from an existing selection, which is not shown, by moving its end to the point.
TeStatus TeExtendSelection(TextEngineContext& context, TeTextBlock* block, TeSelection* from,
                           CPoint point, TeSelectMode mode, const TeHighlightFn& highlight,
                           TeSelection*& selection);
// `selection` is null for a block without text.
TeStatus TeEndSelection(TextEngineContext& context, TeTextBlock* block, TeSelection*& selection);

}  // namespace tvn

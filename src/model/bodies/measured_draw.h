#pragma once

#include "render/context_guards.h"

namespace tvn {

// The page bounds of what `draw` would draw; kEmptyRect when that is nothing. The context is left
// as it was, even in the middle of another measurement.
template <class Draw>
CRect MeasureDraw(CRenderContext& context, Draw draw) {
  const ScopedMeasuring measuring(context);
  const ScopedAccumulatedBounds bounds(context, kEmptyRect);
  draw();
  return context.GetAccumulatedBounds();
}

}  // namespace tvn

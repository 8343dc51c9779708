#pragma once

#include "attributes/hatch_fill.h"

namespace tvn {

// Paints a hatch over shapes that are in device coordinates, clipped to them under the current
// fill's rule. False when stopped, or when the clip cannot be set.
bool RenderHatchPattern(const HatchPattern& pattern, CRenderContext& context,
                        const CShapeList& shapes);

}  // namespace tvn

#pragma once

#include "attributes/gradient_descriptor.h"

namespace tvn {

class CRenderContext;
class CShapeList;

// Paints a gradient as bands of solid colour over shapes that are in device coordinates, under the
// current fill's rule. False when stopped or failed.
bool RenderGradientFill(const GradientDescriptor& gradient, CRenderContext& context,
                        const CShapeList& shapes);

}  // namespace tvn

#pragma once

#include "base/rect.h"

namespace tvn {

class CRenderContext;

// The device pixels outside which painting has no effect; kEmptyRect without a device. It is
// always of moderate size, so it bounds the work of a pattern whatever a file asks for.
CRect GetVisibleBox(const CRenderContext& context);

}  // namespace tvn

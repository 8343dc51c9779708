#pragma once

#include <functional>

#include "base/handles.h"
#include "render/render_context.h"

namespace tvn {

// Records what `draw` draws inside `bounds`, in drawing units, as a block that holds a
// METAFILEPICT. The caller owns the metafile as well. Null when drawing fails or is stopped.
UniqueGlobal RecordMetafilePicture(const CRect& bounds,
                                   const std::function<bool(CRenderContext&)>& draw);

}  // namespace tvn

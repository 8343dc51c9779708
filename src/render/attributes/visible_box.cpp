#include "render/attributes/visible_box.h"

#include "geometry/rects.h"
#include "render/render_context.h"

namespace tvn {

CRect GetVisibleBox(const CRenderContext& context) {
  // A metafile has no edges, but its records hold 16-bit coordinates.
  constexpr CRect kRecordable{-INT16_MAX, -INT16_MAX, INT16_MAX, INT16_MAX};
  if (!context.device()) return kEmptyRect;
  CRect box = context.device()->GetClipBox();
  if (box == kOpenRect) IntersectRects(box, context.GetDeviceClipRect(), kRecordable);
  return box;
}

}  // namespace tvn

#pragma once

#include "geometry/rects.h"
#include "model/typed_value.h"
#include "render/context_guards.h"

namespace tvn {

// What a clip shape and a clip group add: a rectangle in the symbol's space, or an empty one for
// none.
struct ClipRectangle {
  template <class DrawContents>
  bool Draw(CRenderContext& context, DrawContents draw_contents) const {
    if (!rect.IsValid()) return draw_contents();
    const ScopedClip clip(context, rect);
    return clip && draw_contents();
  }

  CRect Trim(const CRenderContext& context, CRect page_bounds) const {
    if (rect.IsValid()) IntersectRects(page_bounds, page_bounds, context.ObjectToPageRect(rect));
    return page_bounds;
  }

  // After the field's tag.
  bool ReadRiff(CDocArchive& in) { return ReadTypedValueRiff(in, TypedValue::ClipRect, &rect); }
  bool WriteRiff(CDocArchive& out) const {
    return !rect.IsValid() || WriteTypedValueRiff(out, TypedValue::ClipRect, &rect);
  }

  CRect rect = kEmptyRect;
};

}  // namespace tvn

/*
 * Stores and compares the fill mode that all fills share, and paints their swatches through the
 * context, which works in object coordinates.
 */
#include "render/attributes/fill_attr.h"

#include "archive/doc_archive.h"
#include "render/context_guards.h"

namespace tvn {

bool CFillAttr::IsEqual(const CFillAttr& other) const {
  return type() == other.type() && fill_mode_ == other.fill_mode_;
}

bool CFillAttr::DrawSwatch(CRenderContext& context, const CRect& rect, const CPenAttr* pen) const {
  const ScopedFill swatch_fill(context, this);
  const ScopedPen swatch_pen(context, pen);
  // The box is mapped from device pixels first, because the context maps it back when drawing.
  return context.DrawRectangle(GetSwatchBox(context, rect));
}

CRect CFillAttr::GetSwatchBox(const CRenderContext& context, const CRect& rect) {
  // Only two opposite corners are mapped, and they are not sorted here: a mapping that mirrors x
  // leaves the larger x in the left place.
  CPoint corners[] = {rect.TopLeft(), rect.BottomRight()};
  context.DeviceToObjectPoints(corners);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool CFillAttr::ReadRiff(CDocArchive& in) { return in.ReadAs<uint16_t>(fill_mode_); }

bool CFillAttr::WriteRiff(CDocArchive& out) const {
  return CAttribute::WriteRiff(out) && out.Write(fill_mode_);
}

bool CFillAttr::ReadStream(CDocArchive& in) { return in.ReadAs<uint8_t>(fill_mode_); }

}  // namespace tvn

/*
 * Fills shapes with one colour by turning them into polygons, scanning these into spans and
 * handing the clipped spans to the device. The colour itself is not passed along in Render. In
 * both stored forms it follows the fill mode.
 */
#include "render/attributes/solid_fill.h"

#include "geometry/rects.h"
#include "geometry/span_sink.h"
#include "render/devices/visible_box.h"
#include "render/render_context.h"

namespace tvn {

std::unique_ptr<CFillAttr> CSolidFill::Clone() const { return std::make_unique<CSolidFill>(*this); }

bool CSolidFill::IsEqual(const CFillAttr& other) const {
  return CFillAttr::IsEqual(other) && color_ == other.GetForeColor();
}

bool CSolidFill::Render(CRenderContext& context, const CShapeList& shapes) const {
  const CRect visible = GetVisibleBox(context);
  // Nothing visible counts as success. Without a device the box is kEmptyRect, and leaving here
  // keeps the lambda from using a null device.
  if (!visible.IsValid()) return true;
  PolygonList polygons;
  shapes.ToPolygonList(polygons);
  const auto fill = [&](CRect rect) {
    // The scan is limited to the visible rows below, but left and right are cut only here. The
    // span is taken by value because the intersection overwrites it.
    if (IntersectRects(rect, rect, visible)) context.device()->FillRect(rect);
    // A span outside the box is skipped without ending the scan.
    return true;
  };
  return ScanPolygonListToSpans(polygons, fill, IsWinding(), /*exclusive=*/true,
                                {visible.top, visible.bottom});
}

bool CSolidFill::SetForeColor(const ColorRecord& color) {
  color_ = color;
  return true;
}

uint32_t CSolidFill::GetRiffSize() const {
  return CFillAttr::GetRiffSize() + GetColorRecordRiffSize(color_);
}

bool CSolidFill::ReadRiff(CDocArchive& in) {
  return CFillAttr::ReadRiff(in) && ReadColorRecordRiff(color_, in);
}

bool CSolidFill::WriteRiff(CDocArchive& out) const {
  return CFillAttr::WriteRiff(out) && WriteColorRecordRiff(color_, out);
}

bool CSolidFill::ReadStream(CDocArchive& in) {
  return CFillAttr::ReadStream(in) && ReadColorRecordStream(color_, in);
}

}  // namespace tvn

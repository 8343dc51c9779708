/*
 * Paints shapes in software by reducing them to pixels. FillPath flattens a path for FillPolygons,
 * which scans the shapes into outlines for DrawPolygon; that scans a closed outline into spans for
 * FillRect, which sets the pixels. The steps are virtual, so a device that overrides a later one
 * still receives the output of the earlier ones. Fill, pen and context come from state_, which
 * must be set first.
 */
#include "render/devices/output_device.h"

#include "geometry/path.h"
#include "geometry/rects.h"
#include "geometry/span_outliner.h"
#include "geometry/span_sink.h"
#include "render/attributes/pen_attr.h"

namespace tvn {
namespace {

bool FillsByWinding(const DeviceState& state) { return state.fill && state.fill->IsWinding(); }

RowRange RowsOf(const CRect& box) { return {box.top, box.bottom}; }

}  // namespace

CRefPtr<CRefObject> COutputDevice::Clone() const { return MakeRef<COutputDevice>(*this); }

void COutputDevice::FillPolygons(const CShapeList& shapes) {
  PolygonList polygons;
  shapes.ToPolygonList(polygons);
  const auto draw = [this](std::span<const CPoint> outline) {
    DrawPolygon(outline, true);
    return true;
  };
  ScanPolygonListToOutlines(polygons, draw, FillsByWinding(state_), /*exclusive=*/true,
                            RowsOf(GetClipBox()));
}

void COutputDevice::DrawPolygon(std::span<const CPoint> points, bool closed) {
  if (closed) {
    const auto fill = [this](const CRect& span) {
      FillRect(span);
      return true;
    };
    ScanPolygonListToSpans({PointArray(points.begin(), points.end())}, fill, FillsByWinding(state_),
                           /*exclusive=*/true, RowsOf(GetClipBox()));
  } else if (state_.pen && state_.pen->type() == PenType::Color && state_.render_context) {
    // An open line needs a colour pen and a render context; without either, nothing is drawn.
    CSingleShapeList line;
    line.record().SetPolyline(points, false);
    state_.pen->Render(*state_.render_context, line);
  }
}

void COutputDevice::FillPath(const CPath& path) {
  CShapeList shapes;
  path.ToShapeList(shapes, /*bezier_form=*/false, /*apply_transforms=*/true);
  FillPolygons(shapes);
}

void COutputDevice::FillRect(const CRect& rect) {
  CRect visible;
  if (!state_.fill || !IntersectRects(visible, rect, GetClipBox())) return;
  const ColorRecord color = state_.fill->GetForeColor();
  // The edges are inclusive, so rows 3 to 5 make three passes. The 64-bit counters can step past
  // an edge of 2147483647, where a 32-bit one would overflow.
  for (int64_t y = visible.top; y <= visible.bottom; ++y) {
    for (int64_t x = visible.left; x <= visible.right; ++x) {
      SetPixel({Saturate(x), Saturate(y)}, color);
    }
  }
}

ColorRecord COutputDevice::GetPixel(CPoint) { return EngineColorWhite; }

}  // namespace tvn

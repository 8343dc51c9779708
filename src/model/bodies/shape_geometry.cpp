/*
 * Supplies the defaults for geometry kinds: bounds found by measuring the kind's own Draw, and no
 * poly form.
 */
#include "model/bodies/shape_geometry.h"

#include "model/bodies/measured_draw.h"
#include "model/bodies/poly_geometry.h"

namespace tvn {

CRect CShapeGeometry::GetBounds(CRenderContext& context, BoundsMode, PaintFlags flags) const {
  return MeasureDraw(context, [&] { Draw(context, flags); });
}

CRefPtr<CPolyGeometry> CShapeGeometry::ToPolyGeometry() const { return nullptr; }

}  // namespace tvn

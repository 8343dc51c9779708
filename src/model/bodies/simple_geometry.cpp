/*
 * Builds the shape record and control point answers of simple kinds from their two private hooks.
 */
#include "model/bodies/simple_geometry.h"

#include <algorithm>

namespace tvn {

bool CSimpleGeometry::BuildShapeRecords(CShapeList& shapes, bool to_bezier, int32_t) const {
  CShapeRecord& record = shapes.Add();
  SetRecord(record);
  if (to_bezier) {
    record.ToBezier();
  } else {
    record.ToPolygon();
  }
  return true;
}

int32_t CSimpleGeometry::GetControlPointCount() const {
  return Saturate(AllControlPoints().size());
}

std::vector<CPoint> CSimpleGeometry::GetControlPoints(int32_t maximum) const {
  std::vector<CPoint> points = AllControlPoints();
  // The smaller count is taken because resize would otherwise append default points.
  points.resize(std::min(points.size(), Saturate<size_t>(maximum)));
  return points;
}

}  // namespace tvn

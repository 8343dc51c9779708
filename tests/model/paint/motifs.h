// Small groups for tiles and markers.
#pragma once

#include <vector>

#include "model/bodies/line_geometry.h"
#include "model/bodies/poly_geometry.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "render/attributes/solid_fill.h"

namespace tvn::test {

inline CRefPtr<CSymbol> FilledPolygon(const std::vector<CPoint>& points, const CFillAttr& fill) {
  auto symbol = MakeRef<CShapeSymbol>(MakeRef<CPolyGeometry>(kPlainPoint, points, true));
  symbol->SetPen(&EngineInvisiblePen());
  symbol->SetFill(&fill);
  return symbol;
}

// A red right triangle that fills the box. Its first point is the square corner, at the top left.
inline CRefPtr<CGroupSymbol> WedgeMotif(const CRect& box) {
  return MakeRef<CGroupSymbol>(CSymbolList{FilledPolygon(
      {box.TopLeft(), {box.right, box.top}, {box.left, box.bottom}}, CSolidFill(EngineColorRed))});
}

}  // namespace tvn::test

// Small symbols for the model's tests, and a canvas on which a unit is a pixel.
#pragma once

#include "model/bodies/line_geometry.h"
#include "model/bodies/rect_geometry.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "render/attributes/solid_fill.h"
#include "render/render_context.h"
#include "support/canvas.h"

namespace tvn::test {

inline CRefPtr<CShapeSymbol> Box(const CRect& rect, const ColorRecord& color = EngineColorRed) {
  auto box = MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(rect, 0));
  const CSolidFill fill(color);
  box->SetFill(&fill);
  return box;
}

inline CRefPtr<CGroupSymbol> Group(CSymbolList children) {
  return MakeRef<CGroupSymbol>(std::move(children));
}

inline Canvas Picture(CStyleOwner& owner, PaintFlags flags = {}) {
  Canvas canvas(100, 100);
  owner.Draw(*CRenderContext::CreateForDC(canvas.dc()), flags);
  return canvas;
}

}  // namespace tvn::test

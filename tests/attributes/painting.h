// What the tests of painted attributes share.
#pragma once

#include "attributes/gradient_fill.h"
#include "attributes/hatch_fill.h"
#include "render/context_guards.h"
#include "support/canvas.h"

namespace tvn::test {

// A canvas with a context on which one unit is one pixel.
struct Easel {
  explicit Easel(int size = 100) : canvas(size, size) {}

  Canvas canvas;
  // Comes after the canvas because members are initialized in declaration order and CreateForDC
  // needs the canvas's device context. Destruction runs the other way, so the context goes before
  // the canvas whose device context it was made for.
  std::unique_ptr<CRenderContext> context = CRenderContext::CreateForDC(canvas.dc());
};

inline CShapeList Rectangles(std::initializer_list<CRect> boxes) {
  CShapeList shapes;
  for (const CRect& box : boxes) shapes.Add().InitRect(ShapeKind::Rectangle, box);
  return shapes;
}

// Both guards last until DrawShape has given its result and end on return, so the fill and pen are
// set for this one draw. With the default pen, what appears comes from the fill.
inline bool Paint(CRenderContext& context, const CFillAttr& fill, CShapeList shapes,
                  const CPenAttr& pen = EngineInvisiblePen()) {
  const ScopedFill scoped_fill(context, fill);
  const ScopedPen scoped_pen(context, pen);
  return context.DrawShape(shapes);
}

// From black at the centre to red.
inline CGradientFill Gradient(GradientKind kind, uint16_t angle, uint8_t x_percent,
                              uint8_t y_percent, uint8_t band_width = 0) {
  // The band_width argument goes into band_count. With no stops, the colours are given by the two
  // ends alone.
  return CGradientFill({.kind = kind,
                        .angle = angle,
                        .band_count = band_width,
                        .center_x_percent = x_percent,
                        .center_y_percent = y_percent,
                        .start_color = EngineColorBlack,
                        .end_color = EngineColorRed,
                        .stops = {}});
}

// Red on blue.
inline CHatchFill Hatch(std::vector<HatchLineSet> line_sets) {
  return CHatchFill({.line_sets = std::move(line_sets),
                     .line_color = EngineColorRed,
                     .background_color = EngineColorBlue});
}

}  // namespace tvn::test

#pragma once

#include <memory>
#include <optional>

#include "base/scope_guard.h"
#include "geometry/shape_list.h"
#include "render/attributes/color_pen.h"
#include "render/devices/output_device.h"

namespace tvn {

// One drawing operation of a render context, ready for the device.
struct ShapeDrawJob : Pinned {
  const CShapeList* shapes = nullptr;  // In device coordinates.
  const CFillAttr* fill = nullptr;
  const CPenAttr* pen = nullptr;
  RealizedAttributes realized;

  // What a wide pen may become on the device; `pen` then points here.
  std::optional<CColorPen> hairline;
  std::unique_ptr<CPenAttr> scaled_pen;

  // Runs the two parts in the order that the pen wants; the second only if the first succeeds.
  template <class Fill, class Stroke>
  bool Paint(bool outline_first, const Fill& paint_fill, const Stroke& paint_stroke) const {
    return outline_first != pen->IsBehindFill() ? paint_stroke() && paint_fill()
                                                : paint_fill() && paint_stroke();
  }
};

}  // namespace tvn

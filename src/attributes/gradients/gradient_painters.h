// The geometry of the three kinds of gradient. Each result is false when painting was stopped.
#pragma once

#include "attributes/gradients/band_canvas.h"

namespace tvn {

enum class BandMode {
  Polygons,  // Whole bands, which reach beyond the area: the caller clips or masks them.
  // The same bands once more, over a mask: their colours have been announced already.
  RepeatedPolygons,
  Spans,  // The area's own spans, cut into rectangles of one colour.
};

bool PaintLinearGradient(const GradientJob& job, BandCanvas& canvas, BandMode mode);
bool PaintRectangularGradient(const GradientJob& job, BandCanvas& canvas, BandMode mode);
// `clipped` tells that the area is the context's clip.
bool PaintRadialGradient(const GradientJob& job, BandCanvas& canvas, bool clipped);

}  // namespace tvn

// Bringing lists of points into the form that GDI accepts.
#pragma once

#include "base/rect.h"
#include "base/win32.h"
#include "geometry/point_array.h"

namespace tvn {

// The device coordinates that every driver can take.
inline constexpr CRect kGdiWindow{-8192, -8192, 16384, 16384};

inline const POINT* AsGdiPoints(PointSpan points) {
  static_assert(sizeof(POINT) == sizeof(CPoint));
  return reinterpret_cast<const POINT*>(points.data());
}

// The pixels of a rectangle that includes all four edges.
constexpr CSize InclusiveSize(const CRect& rect) {
  return {SaturatingAdd(rect.Width(), 1), SaturatingAdd(rect.Height(), 1)};
}

// Appends the figure, with whatever lies outside the window moved onto the window's edge. A closed
// figure ends on its first point. Returns the number of points appended.
size_t ClipToGdiWindow(PointArray& out, PointSpan points, bool closed,
                       const CRect& window = kGdiWindow);

// Makes whole cubics of a chain that ends in a parabola or a line.
void CompleteBezierChain(PointArray& chain);

}  // namespace tvn

#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/numeric.h"
#include "base/rect.h"

namespace tvn {

// The text engine's rectangle: a corner and a size.
struct TeRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  friend constexpr bool operator==(const TeRect&, const TeRect&) = default;

  static constexpr TeRect FromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return {Saturate(left), Saturate(top), Saturate(right - left), Saturate(bottom - top)};
  }
  constexpr int32_t Right() const { return SaturatingAdd(x, width); }
  constexpr int32_t Bottom() const { return SaturatingAdd(y, height); }
  constexpr bool IsEmpty() const { return width == 0 || height == 0; }
  // By its edges, when it is relative to `origin`.
  constexpr CRect PlacedAt(CPoint origin) const {
    const CPoint corner = origin + CPoint{x, y};
    return {corner.x, corner.y, SaturatingAdd(corner.x, width), SaturatingAdd(corner.y, height)};
  }
  // The edges belong to the rectangle.
  constexpr bool Contains(CPoint p) const { return CRect{x, y, Right(), Bottom()}.Contains(p); }
};

// An empty rectangle gives way to the other.
constexpr TeRect TeRectUnion(const TeRect& a, const TeRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return TeRect::FromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.Right(), b.Right()),
                           std::max(a.Bottom(), b.Bottom()));
}

// Rectangles that only touch still meet.
constexpr std::optional<TeRect> TeRectIntersection(const TeRect& a, const TeRect& b) {
  const TeRect common =
      TeRect::FromEdges(std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.Right(), b.Right()),
                        std::min(a.Bottom(), b.Bottom()));
  if (common.width < 0 || common.height < 0) return std::nullopt;
  return common;
}

}  // namespace tvn

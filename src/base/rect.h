// Points and rectangles on a plane whose y axis grows downward.
#pragma once

#include <cstdint>

#include "base/numeric.h"

namespace tvn {

// Drawings are measured in micrometres.
inline constexpr int32_t kDrawingUnitsPerInch = 25400;

struct CPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend constexpr bool operator==(CPoint, CPoint) = default;
  // Sums and differences saturate.
  friend constexpr CPoint operator+(CPoint a, CPoint b) {
    return {SaturatingAdd(a.x, b.x), SaturatingAdd(a.y, b.y)};
  }
  friend constexpr CPoint operator-(CPoint a, CPoint b) {
    return {SaturatingSub(a.x, b.x), SaturatingSub(a.y, b.y)};
  }
};

struct CSize {
  int32_t cx = 0;
  int32_t cy = 0;

  friend constexpr bool operator==(CSize, CSize) = default;
};

// All four edges belong to the rectangle, unless its user says otherwise.
struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  friend constexpr bool operator==(const CRect&, const CRect&) = default;

  constexpr bool IsValid() const { return left <= right && top <= bottom; }
  // The distance between the edges, saturated.
  constexpr int32_t Width() const { return SaturatingSub(right, left); }
  constexpr int32_t Height() const { return SaturatingSub(bottom, top); }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  // Halves truncate toward zero.
  constexpr CPoint Center() const {
    return {Saturate((int64_t{left} + right) / 2), Saturate((int64_t{top} + bottom) / 2)};
  }
  constexpr bool Contains(CPoint p) const {
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
  }
};

// Where every bounds computation starts: the neutral element of the union.
inline constexpr CRect kEmptyRect{kInt32Max, kInt32Max, kInt32Min, kInt32Min};
// The whole plane.
inline constexpr CRect kOpenRect{kInt32Min, kInt32Min, kInt32Max, kInt32Max};

}  // namespace tvn

// Polygons that cross every row many times over, and what GDI does to fill them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "geometry/point_array.h"

namespace tvn::test {

// `points` at random within a square of `size` pixels.
inline PointArray Tangle(int points, int32_t size) {
  PointArray tangle;
  uint32_t seed = 7;
  const auto next = [&] {
    seed = seed * 1103515245 + 12345;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(size));
  };
  for (int i = 0; i < points; ++i) tangle.push_back({next(), next()});
  return tangle;
}

// On each of `rows`, GDI compares each of the edges that cross it with all those before it; it
// makes some four comparisons a step.
inline double SortingStepsOf(const PointArray& polygon, int32_t rows) {
  double comparisons = 0;
  for (int32_t row = 0; row < rows; ++row) {
    double edges = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const int32_t from = polygon[i].y, to = polygon[(i + 1) % polygon.size()].y;
      edges += std::min(from, to) <= row && row < std::max(from, to);
    }
    comparisons += edges * edges / 2;
  }
  return comparisons / 4;
}

}  // namespace tvn::test

// Halving of Bezier segments in wide integers, plain or with 14 fraction bits.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "geometry/curves/curve_types.h"

namespace tvn {

inline constexpr int kHalvingFractionBits = 14;

struct WidePoint {
  int64_t x;
  int64_t y;

  static constexpr WidePoint From(CPoint p, int fraction_bits) {
    return {int64_t{p.x} << fraction_bits, int64_t{p.y} << fraction_bits};
  }
  // Halves round up.
  constexpr WidePoint DropFraction(int fraction_bits) const {
    const int64_t half = (int64_t{1} << fraction_bits) >> 1;
    return {(x + half) >> fraction_bits, (y + half) >> fraction_bits};
  }
  constexpr CPoint ToPoint(int fraction_bits) const {
    const WidePoint whole = DropFraction(fraction_bits);
    return {Saturate(whole.x), Saturate(whole.y)};
  }

  friend constexpr WidePoint operator-(WidePoint a, WidePoint b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr WidePoint Average(WidePoint a, WidePoint b) {
    return {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
  }
};

// Never short, and at most 10 percent long.
inline int64_t ApproximateLength(WidePoint vector) {
  const int64_t larger = std::max(std::abs(vector.x), std::abs(vector.y));
  const int64_t smaller = std::min(std::abs(vector.x), std::abs(vector.y));
  return larger + (smaller >> 1) - (smaller >> 4);
}

inline int64_t ApproximateDistance(CPoint a, CPoint b) {
  return ApproximateLength(WidePoint::From(a, 0) - WidePoint::From(b, 0));
}

// De Casteljau's construction at 1/2: the first half replaces `points`, the second goes to `right`.
constexpr void SplitBezierHalf(std::span<WidePoint> points, std::span<WidePoint> right) {
  const size_t last = points.size() - 1;
  right[last] = points[last];
  for (size_t level = 1; level <= last; ++level) {
    for (size_t i = last; i >= level; --i) points[i] = Average(points[i - 1], points[i]);
    right[last - level] = points[last];
  }
}

using WideSegment = std::array<WidePoint, kMaxBezierDegree + 1>;

// Halves `points` `depth` times and calls `visit` with the points of each piece, in order.
template <class Visit>
void ForEachHalvedPiece(std::span<WidePoint> points, int depth, const Visit& visit) {
  if (depth == 0) return visit(points);
  WideSegment storage;
  const auto right = std::span(storage).first(points.size());
  SplitBezierHalf(points, right);
  ForEachHalvedPiece(points, depth - 1, visit);
  ForEachHalvedPiece(right, depth - 1, visit);
}

// The same from integer points; the pieces have kHalvingFractionBits.
template <class Visit>
void ForEachHalvedPiece(std::span<const CPoint> points, int depth, const Visit& visit) {
  WideSegment wide;
  std::ranges::transform(points, wide.begin(),
                         [](CPoint p) { return WidePoint::From(p, kHalvingFractionBits); });
  ForEachHalvedPiece(std::span(wide).first(points.size()), depth, visit);
}

}  // namespace tvn

// What the curve builders share. A "chain" is a PointArray of cubic Bezier segments: the first
// point, then two controls and an end point for each segment, so 3s + 1 points in all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "base/rect.h"

namespace tvn {

inline constexpr int kCubicDegree = 3;
inline constexpr int kMaxBezierDegree = 10;
// 1.0 as a curve parameter or a warp fraction.
inline constexpr int32_t kFractionOne = 1024;

using Cubic = std::array<CPoint, 4>;

// The four points from `first` on.
constexpr Cubic CubicAt(std::span<const CPoint> points, size_t first) {
  return {points[first], points[first + 1], points[first + 2], points[first + 3]};
}

// The point whose x is `formula` of the given points' x, and likewise y. The formula gets 64-bit
// integers; its result is truncated toward zero and clamped.
template <class Formula, class... Points>
constexpr CPoint PerAxis(Formula formula, Points... points) {
  const auto narrow = [](auto value) {
    if constexpr (std::is_floating_point_v<decltype(value)>) {
      return TruncToInt(value);
    } else {
      return Saturate(value);
    }
  };
  return {narrow(formula(int64_t{points.x}...)), narrow(formula(int64_t{points.y}...))};
}

// The point a third of the way from `from` to `to`, truncated toward zero.
constexpr CPoint ThirdPoint(CPoint from, CPoint to) {
  return PerAxis([](int64_t a, int64_t b) { return (2 * a + b) / 3; }, from, to);
}

constexpr CPoint MidPoint(CPoint from, CPoint to) {
  return PerAxis([](int64_t a, int64_t b) { return (a + b) / 2; }, from, to);
}

// Which of its outer points a smooth curve or spline runs to; one that it does not reach only
// shapes that end. The values are stored in files.
enum class CurveMode : uint8_t {
  ReachBothEnds = 0,
  ReachStart = 1,
  ReachEnd = 2,
  ReachNeitherEnd = 3,
};

constexpr bool ReachesStart(CurveMode mode) {
  return mode == CurveMode::ReachBothEnds || mode == CurveMode::ReachStart;
}
constexpr bool ReachesEnd(CurveMode mode) {
  return mode == CurveMode::ReachBothEnds || mode == CurveMode::ReachEnd;
}

// How curves become points.
struct Flattening {
  // Cubics are cut into at most 33 even steps, rather than subdivided until they are flat.
  bool stepped = false;
  // Cubics are stepped, and no point is merged with its neighbours.
  bool keep_all = false;
  // The deviation that subdivision accepts.
  int32_t tolerance = 1;
  // Where subdivision must follow the curve. A piece whose control points all lie outside `detail`,
  // or all inside `plain` with its ends apart, stands as its chord. Piece and chord both stay
  // within its control box, so the outline keeps its detail wherever it is inside `detail` and not
  // inside `plain`.
  CRect detail = kOpenRect;
  CRect plain = kEmptyRect;
};

}  // namespace tvn

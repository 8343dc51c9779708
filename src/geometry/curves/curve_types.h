// What the curve builders share. A "chain" is a PointArray of cubic Bezier segments: the first
// point, then two controls and an end point for each segment, so 3s + 1 points in all.
#pragma once

#include <array>
#include <cstdint>

#include "base/rect.h"

namespace tvn {

inline constexpr int kCubicDegree = 3;
inline constexpr int kMaxBezierDegree = 10;
// 1.0 as a curve parameter or a warp fraction.
inline constexpr int32_t kFractionOne = 1024;

using Cubic = std::array<CPoint, 4>;

// Which of its outer points a smooth curve or spline runs to; one that it does not reach only
// shapes that end. The values are stored in files.
enum class CurveMode : uint8_t {
  ReachBothEnds = 0,
  ReachStart = 1,
  ReachEnd = 2,
  ReachNeitherEnd = 3,
};

// How curves become points.
struct Flattening {
  // Cubics are cut into at most 33 even steps, rather than subdivided until they are flat.
  bool stepped = false;
  // Cubics are stepped, and no point is merged with its neighbours.
  bool keep_all = false;
  // The deviation that subdivision accepts.
  int32_t tolerance = 1;
};

}  // namespace tvn

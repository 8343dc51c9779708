// Integer distances, square roots and the crossing of two lines.
#pragma once

#include <cstdint>
#include <optional>

#include "base/rect.h"

namespace tvn {

// The distance between two points, rounded and clamped.
int32_t IntHypot(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
inline int32_t GetDistance(CPoint a, CPoint b) { return IntHypot(a.x, a.y, b.x, b.y); }

// The square root as 32.32 fixed point, rounded down.
uint64_t Isqrt64(uint64_t value);

struct FixedRoot {
  uint32_t whole;
  uint32_t fraction;
};
// The root of the number with these two halves, computed in floating point.
FixedRoot SqrtFixed32(uint32_t low, uint32_t high);
// The square root as 16.16 fixed point.
uint32_t FixedSqrt(uint32_t value);

// Where the line through a0 and a1 meets the one through b0 and b1, truncated toward zero; nothing
// for parallel lines.
std::optional<CPoint> IntersectLines(CPoint a0, CPoint a1, CPoint b0, CPoint b1);

}  // namespace tvn

#include "geometry/distance.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "geometry/wide_int.h"

namespace tvn {
namespace {

// x = origin.x when vertical, else y = slope * x + intercept.
struct Line {
  Line(CPoint from, CPoint to) : origin(from), vertical(from.x == to.x) {
    if (vertical) return;
    slope = (static_cast<double>(to.y) - from.y) / (static_cast<double>(to.x) - from.x);
    intercept = from.y - slope * from.x;
  }
  int32_t YAt(double x) const { return TruncToInt(slope * x + intercept); }

  CPoint origin;
  bool vertical;
  double slope = 0;
  double intercept = 0;
};

}  // namespace

int32_t IntHypot(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const uint64_t dx = std::abs(int64_t{x1} - x0);
  const uint64_t dy = std::abs(int64_t{y1} - y0);
  if (dx > kInt32Max || dy > kInt32Max) return kInt32Max;
  const uint64_t square = dx * dx + dy * dy;
  // The estimate is off by one at most, and only next to a perfect square, where the comparison
  // with (root + 1/2)^2 still rounds the right way.
  const auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(square)));
  return Saturate(root + (square > root * root + root));
}

uint64_t Isqrt64(uint64_t value) {
  constexpr int kResultBits = 64;
  uint64_t root = 0;
  WideInt remainder;
  for (int bit = 0; bit < kResultBits; ++bit) {
    remainder = (remainder << 2) + WideInt{0, value >> (kResultBits - 2)};
    value <<= 2;
    const WideInt trial = (WideInt{0, root} << 2) + WideInt{0, 1};
    root <<= 1;
    if (remainder >= trial) {
      remainder = remainder - trial;
      root |= 1;
    }
  }
  return root;
}

FixedRoot SqrtFixed32(uint32_t low, uint32_t high) {
  // One less than 2^32, as the weight of the high word and as the scale of the fraction alike.
  constexpr double kWordScale = 4294967295.0;
  const double root = std::sqrt(high * kWordScale + low);
  const double whole = std::floor(root);
  return {Saturate<uint32_t>(static_cast<int64_t>(whole)),
          static_cast<uint32_t>((root - whole) * kWordScale)};
}

uint32_t FixedSqrt(uint32_t value) {
  constexpr int kFractionBits = 16;
  constexpr int kWordBits = 32;
  const FixedRoot root = SqrtFixed32(value, 0);
  return root.whole << kFractionBits | root.fraction >> (kWordBits - kFractionBits);
}

std::optional<CPoint> IntersectLines(CPoint a0, CPoint a1, CPoint b0, CPoint b1) {
  Line first(a0, a1);
  Line second(b0, b1);
  if (first.vertical == second.vertical && first.slope == second.slope) return std::nullopt;
  // An axis-parallel line goes first, since it gives one coordinate exactly.
  if (second.vertical || (!first.vertical && second.slope == 0)) std::swap(first, second);
  if (first.vertical) return CPoint{first.origin.x, second.YAt(first.origin.x)};
  const double x = (second.intercept - first.intercept) / (first.slope - second.slope);
  return CPoint{TruncToInt(x), first.YAt(x)};
}

}  // namespace tvn

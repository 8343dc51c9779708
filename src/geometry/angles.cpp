/*
 * Integer trigonometry on angles in tenths of a degree. ReduceAngleTenths folds an angle into one
 * quadrant, SineTableLookup gives the magnitude in units of 1/16384, and CosTenths and SinTenths
 * add the sign. The polar functions and RotatePoints build on these two, while VectorAngleTenths
 * goes the other way through atan2.
 */
#include "geometry/angles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "geometry/wide_int.h"

namespace tvn {
namespace {

constexpr int kTenthsPerDegree = 10;
constexpr double kTenthsPerRadian = 572.9578;

// By whole degrees. Entry 47 is one more than the rounded sine, and drawings depend on it.
constexpr std::array<int16_t, 91> kSines = {
    0,     286,   572,   857,   1143,  1428,  1713,  1997,  2280,  2563,  2845,  3126,  3406,
    3686,  3964,  4240,  4516,  4790,  5063,  5334,  5604,  5872,  6138,  6402,  6664,  6924,
    7182,  7438,  7692,  7943,  8192,  8438,  8682,  8923,  9162,  9397,  9630,  9860,  10087,
    10311, 10531, 10749, 10963, 11174, 11381, 11585, 11786, 11983, 12176, 12365, 12551, 12733,
    12911, 13085, 13255, 13421, 13583, 13741, 13894, 14044, 14189, 14330, 14466, 14598, 14726,
    14849, 14968, 15082, 15191, 15296, 15396, 15491, 15582, 15668, 15749, 15826, 15897, 15964,
    16026, 16083, 16135, 16182, 16225, 16262, 16294, 16322, 16344, 16362, 16374, 16382, 16384};

// value / (16384 * factor), rounded half away from zero twice: to half units of 16384, and then to
// whole factors.
int32_t DivideRotated(WideInt value, int32_t factor) {
  constexpr int kHalfUnitBits = 13;
  const bool negative = value.IsNegative();
  const WideInt magnitude = negative ? WideInt() - value : value;
  // Adding 4096 rounds to the nearest half unit of 8192. The second rounding can therefore lift a
  // value below one half: 20480, which is 1.25 units, becomes 3 halves and then 2.
  const WideInt halves = (magnitude + WideInt{0, 1 << (kHalfUnitBits - 1)}) >> kHalfUnitBits;
  if (factor == 0) return static_cast<int32_t>(negative ? 0 - halves.low : halves.low);

  // Widened first, since the magnitude of the lowest int32_t does not fit in 32 bits.
  const uint64_t divisor = std::abs(int64_t{factor});
  const WideInt rounded = halves + WideInt{0, divisor};
  const uint64_t quotient = rounded.low / (2 * divisor);
  const bool result_negative = negative != (factor < 0);
  // The quotient comes from the low word alone, so it means nothing once the high word is in use;
  // such results are clamped by sign.
  if (rounded.high != 0 || quotient > kInt32Max) return result_negative ? kInt32Min : kInt32Max;
  return result_negative ? -static_cast<int32_t>(quotient) : static_cast<int32_t>(quotient);
}

}  // namespace

ReducedAngle ReduceAngleTenths(int angle) {
  // Positive whole turns count as the end of the fourth quadrant.
  angle = angle > 0 ? (angle - 1) % kFullTurn + 1 : AddAnglesTenths(angle, 0);
  int quadrant = 1;
  if (angle >= kHalfTurn) {
    angle -= kHalfTurn;
    quadrant = 3;
  }
  if (angle > kQuarterTurn) return {kHalfTurn - angle, quadrant + 1};
  return {angle, quadrant};
}

int32_t SineTableLookup(int angle) {
  angle = std::clamp(angle, 0, kQuarterTurn);
  const int degrees = angle / kTenthsPerDegree;
  const int tenths = angle % kTenthsPerDegree;
  // This also keeps 900 from reading past the last entry. For 305 the entries are 8192 and 8438,
  // so the result is 8192 + (246 * 5 + 5) / 10 = 8315.
  if (tenths == 0) return kSines[degrees];
  const int rise = kSines[degrees + 1] - kSines[degrees];
  return kSines[degrees] + (rise * tenths + kTenthsPerDegree / 2) / kTenthsPerDegree;
}

int32_t CosTenths(int angle) {
  const ReducedAngle reduced = ReduceAngleTenths(angle);
  const int32_t magnitude = SineTableLookup(kQuarterTurn - reduced.angle);
  return reduced.quadrant == 2 || reduced.quadrant == 3 ? -magnitude : magnitude;
}

int32_t SinTenths(int angle) {
  const ReducedAngle reduced = ReduceAngleTenths(angle);
  const int32_t magnitude = SineTableLookup(reduced.angle);
  return reduced.quadrant <= 2 ? -magnitude : magnitude;
}

int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  // The product is formed in double, where it cannot overflow. Halves go up for negative values
  // too: 5 / 2 gives 3, but -5 / 2 gives -2.
  return TruncToInt(std::floor(static_cast<double>(a) * b / c + 0.5));
}

int32_t PolarX(int angle, int32_t radius) {
  return MulDivRound(CosTenths(angle), radius, kTrigOne);
}

int32_t PolarY(int angle, int32_t radius) {
  return MulDivRound(SinTenths(angle), radius, kTrigOne);
}

CPoint PolarPoint(CPoint center, int angle, int32_t radius) {
  return center + CPoint{PolarX(angle, radius), PolarY(angle, radius)};
}

int VectorAngleTenths(int64_t dx, int64_t dy, int64_t width, int64_t height) {
  if (dx == 0 && dy == 0) return 0;
  const bool lower_half = dy > 0 || (dy == 0 && dx < 0);
  const int half_turns = lower_half ? kHalfTurn : 0;
  if (height == 0) return half_turns;
  if (width == 0) return half_turns + kQuarterTurn;
  // Multiplying by the opposite side compares dx / width with dy / height without dividing. In a
  // box of 200 by 100 the vector (100, -50) gives 10000 for both, so 450. The lower half is
  // measured from the -x axis and a half turn is added.
  const double across = static_cast<double>(height) * static_cast<double>(dx);
  const double up = static_cast<double>(width) * std::abs(static_cast<double>(dy));
  return half_turns + RoundToInt(std::atan2(up, lower_half ? -across : across) * kTenthsPerRadian);
}

CPoint RotatePoint(CPoint point, CPoint center, int angle, int32_t kx, int32_t ky) {
  RotatePoints({&point, 1}, center, angle, kx, ky);
  return point;
}

void RotatePoints(std::span<CPoint> points, CPoint center, int angle, int32_t kx, int32_t ky) {
  // Whole turns leave the points exactly as they are, with no rounding.
  if (angle % kFullTurn == 0) return;
  const int32_t cosine = CosTenths(angle);
  const int32_t sine = SinTenths(angle);
  for (CPoint& point : points) {
    // These products still fit in 64 bits, but the cosine's 14 more bits may not, hence WideInt.
    // The factors stretch the ellipse to a circle and are divided out after the turn: with kx 1
    // and ky 2, (20, 0) turned by 900 about the origin becomes (0, -10).
    const int64_t x = kx * (int64_t{point.x} - center.x);
    const int64_t y = ky * (int64_t{point.y} - center.y);
    point =
        center + CPoint{DivideRotated(WideInt::Product(x, cosine) - WideInt::Product(y, sine), kx),
                        DivideRotated(WideInt::Product(x, sine) + WideInt::Product(y, cosine), ky)};
  }
}

}  // namespace tvn

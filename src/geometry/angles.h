// Angles are tenths of a degree. 0 points along +x and they grow counter-clockwise as seen on the
// screen, so 900 points up, toward -y.
#pragma once

#include <cstdint>
#include <numbers>
#include <span>

#include "base/rect.h"

namespace tvn {

inline constexpr int kQuarterTurn = 900;
inline constexpr int kHalfTurn = 1800;
inline constexpr int kThreeQuarterTurn = 2700;  // Pointing down.
inline constexpr int kFullTurn = 3600;
// 1.0 as a sine or cosine.
inline constexpr int32_t kTrigOne = 16384;

constexpr double TenthsToRadians(double tenths) { return tenths * std::numbers::pi / kHalfTurn; }

// Radians from tenths by a factor near pi / 1800, angles beyond a half turn counting backward.
constexpr double FoldedRadians(int tenths, double radians_per_tenth) {
  return (tenths > kHalfTurn ? tenths - kFullTurn : tenths) * radians_per_tenth;
}

// The factor that symbols, tiles and line-end attributes turn by: a little more than pi / 1800,
// and drawings have been made with it.
inline constexpr double kSymbolRadiansPerTenth = 0.0017453292520882224;
// The markers of a plain pair of line ends turn by pi / 1800 cut to 14 figures.
inline constexpr double kPairRadiansPerTenth = 0.0017453292519943;

constexpr double SymbolRadians(int tenths) { return FoldedRadians(tenths, kSymbolRadiansPerTenth); }

// The sum, reduced to 0..3599.
constexpr int AddAnglesTenths(int a, int b) {
  return static_cast<int>(FloorMod(int64_t{a} + b, kFullTurn));
}

struct ReducedAngle {
  int angle;     // 0..900, measured from the x axis
  int quadrant;  // 1..4
};
ReducedAngle ReduceAngleTenths(int angle);

// The sine of 0..900 tenths, interpolated between whole degrees.
int32_t SineTableLookup(int angle);
int32_t CosTenths(int angle);
// MINUS the sine: the y factor on a plane whose y axis grows downward.
int32_t SinTenths(int angle);

// a * b / c with halves rounded up, clamped; 0 / 0 gives 0.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c);

// The offset of the point at `radius` in the direction `angle`.
int32_t PolarX(int angle, int32_t radius);
int32_t PolarY(int angle, int32_t radius);
// centre + (PolarX, PolarY).
CPoint PolarPoint(CPoint center, int angle, int32_t radius);

// The direction of a vector, 0..3600: 3600 is a vector just below the +x axis, and the zero vector
// gives 0. With the size of an ellipse's box as `width` and `height` it is the eccentric angle.
int VectorAngleTenths(int64_t dx, int64_t dy, int64_t width = 1, int64_t height = 1);
// The same for the vector from one point to another.
inline int DirectionTenths(CPoint from, CPoint to, int64_t width = 1, int64_t height = 1) {
  return VectorAngleTenths(int64_t{to.x} - from.x, int64_t{to.y} - from.y, width, height);
}

// Rotates counter-clockwise about `center`. With kx : ky as an ellipse's vertical : horizontal
// radius, a point of that ellipse moves along it by `angle` in eccentric angle.
[[nodiscard]] CPoint RotatePoint(CPoint point, CPoint center, int angle, int32_t kx = 1,
                                 int32_t ky = 1);
void RotatePoints(std::span<CPoint> points, CPoint center, int angle, int32_t kx = 1,
                  int32_t ky = 1);

}  // namespace tvn

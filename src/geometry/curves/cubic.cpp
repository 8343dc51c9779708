#include "geometry/curves/cubic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tvn {
namespace {

// One coordinate of a cubic in the power basis.
class Polynomial {
 public:
  Polynomial(double p0, double p1, double p2, double p3)
      : cubic_(p3 - p0 + 3 * (p1 - p2)),
        square_(3 * (p0 - 2 * p1 + p2)),
        linear_(3 * (p1 - p0)),
        constant_(p0) {}

  int32_t At(double t) const {
    return RoundToInt(((cubic_ * t + square_) * t + linear_) * t + constant_);
  }

 private:
  double cubic_;
  double square_;
  double linear_;
  double constant_;
};

// The roots of a t^2 + b t + c in 1024ths; 0 stands for none, and for a double root.
std::array<int32_t, 2> QuadraticRoots1024(double a, double b, double c) {
  if (a == 0) return {b == 0 ? 0 : TruncToInt(-kFractionOne * c / b + 0.5), 0};
  const double discriminant = b * b - 4 * a * c;
  if (discriminant <= 0) return {0, 0};
  const double root = std::sqrt(discriminant);
  return {TruncToInt((kFractionOne * (root - b) + a) / (2 * a)),
          TruncToInt((-kFractionOne * (root + b) + a) / (2 * a))};
}

// Widens low..high by the cubic's first point and by the places where `axis` turns.
void WidenByExtremes(const Cubic& cubic, int32_t CPoint::*axis, int32_t& low, int32_t& high) {
  const auto widen = [&](CPoint point) {
    low = std::min(low, point.*axis);
    high = std::max(high, point.*axis);
  };
  widen(cubic[0]);
  const double p0 = cubic[0].*axis;
  const double p1 = cubic[1].*axis;
  const double p2 = cubic[2].*axis;
  const double p3 = cubic[3].*axis;
  for (const int32_t root :
       QuadraticRoots1024(3 * (p1 - p2) - p0 + p3, 2 * (p0 - 2 * p1 + p2), p1 - p0)) {
    if (root >= 1 && root <= kFractionOne) widen(BezierPointAt(root, cubic));
  }
}

}  // namespace

CPoint BezierPointAt(int32_t fraction, CPoint p0, CPoint p1, CPoint p2, CPoint p3) {
  // The weights are single precision; their products with coordinates are not rounded.
  const float t = static_cast<float>(fraction) / kFractionOne;
  const float u = 1 - t;
  const auto mix = [t, u](CPoint from, CPoint to) {
    return PerAxis([t, u](double a, double b) { return a * u + b * t; }, from, to);
  };
  const CPoint middle = mix(p1, p2);
  return mix(mix(mix(p0, p1), middle), mix(middle, mix(p2, p3)));
}

int CountBezierSteps(const Cubic& cubic) {
  constexpr int kMaxHalvedSteps = 32;
  int64_t across = 0;
  int64_t down = 0;
  for (size_t i = 1; i < cubic.size(); ++i) {
    across += std::abs(int64_t{cubic[i].x} - cubic[i - 1].x);
    down += std::abs(int64_t{cubic[i].y} - cubic[i - 1].y);
  }
  int steps = 2;
  while (steps < kMaxHalvedSteps && steps < std::max(across, down)) steps *= 2;
  return steps + 1;
}

void FlattenBezier(PointArray& out, const Cubic& cubic, bool keep_all) {
  const Polynomial x(cubic[0].x, cubic[1].x, cubic[2].x, cubic[3].x);
  const Polynomial y(cubic[0].y, cubic[1].y, cubic[2].y, cubic[3].y);
  const double step = 1.0 / CountBezierSteps(cubic);
  for (double t = 0; t < 1; t += step) AppendPoint(out, {x.At(t), y.At(t)}, keep_all);
  AppendPoint(out, cubic[3], keep_all);
}

CRect BezierBounds(PointSpan chain) {
  CRect bounds = kEmptyRect;
  for (size_t i = 0; i + kCubicDegree < chain.size(); i += kCubicDegree) {
    // Evaluation truncates, so the two directions can find different extremes.
    Cubic cubic = CubicAt(chain, i);
    for (int direction = 0; direction < 2; ++direction) {
      WidenByExtremes(cubic, &CPoint::x, bounds.left, bounds.right);
      WidenByExtremes(cubic, &CPoint::y, bounds.top, bounds.bottom);
      ReversePoints(cubic);
    }
  }
  return bounds;
}

}  // namespace tvn

/*
 * Each sample adds to running sums of a two-by-two linear system, whose solution scales the two
 * fixed handles.
 */
#include "geometry/curves/handle_fit.h"

#include <cmath>

namespace tvn {
namespace {

double Dot(DoublePoint a, DoublePoint b) { return a.x * b.x + a.y * b.y; }

CPoint ControlPoint(CPoint end, DoublePoint handle, double length) {
  if (length < 0) return end;
  // The length multiplies a handle of any size: 0.5 along (30, 0) moves the control by 15.
  return {TruncToInt(end.x + length * handle.x), TruncToInt(end.y + length * handle.y)};
}

}  // namespace

void HandleFit::AddSample(double t, DoublePoint point) {
  const auto [b0, b1, b2, b3] = CubicWeights(t);
  // What the handles must still supply: at zero length both controls sit on their ends, so each
  // end takes two weights.
  const DoublePoint rest{point.x - (first_.x * (b0 + b1) + last_.x * (b2 + b3)),
                         point.y - (first_.y * (b0 + b1) + last_.y * (b2 + b3))};
  c11_ += Dot(first_handle_, first_handle_) * b1 * b1;
  c12_ += Dot(first_handle_, last_handle_) * b1 * b2;
  c22_ += Dot(last_handle_, last_handle_) * b2 * b2;
  x1_ += Dot(first_handle_, rest) * b1;
  x2_ += Dot(last_handle_, rest) * b2;
}

std::optional<Cubic> HandleFit::Solve(double epsilon) const {
  const double det = c11_ * c22_ - c12_ * c12_;
  // Without samples every sum is 0, so a positive `epsilon` stops the divisions below.
  if (std::abs(det) < epsilon || std::abs(c11_) < epsilon) return std::nullopt;
  const double last_length = (x2_ * c11_ - c12_ * x1_) / det;
  // Back-substitution into the first equation.
  const double first_length = (x1_ - last_length * c12_) / c11_;
  return Cubic{first_, ControlPoint(first_, first_handle_, first_length),
               ControlPoint(last_, last_handle_, last_length), last_};
}

}  // namespace tvn

// Finds, by least squares, the handle lengths of a cubic whose ends and end tangents are given.
#pragma once

#include <array>
#include <optional>

#include "geometry/curves/curve_types.h"
#include "geometry/matrix.h"

namespace tvn {

constexpr DoublePoint VectorBetween(CPoint from, CPoint to) {
  return {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
}

// The weights of a cubic's four points at `t`.
constexpr std::array<double, 4> CubicWeights(double t) {
  const double u = 1 - t;
  return {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
}

class HandleFit {
 public:
  // Each handle points from its end toward its control.
  HandleFit(CPoint first, DoublePoint first_handle, CPoint last, DoublePoint last_handle)
      : first_(first), last_(last), first_handle_(first_handle), last_handle_(last_handle) {}

  // The cubic should pass `point` at `t`.
  void AddSample(double t, DoublePoint point);
  // Nothing when the system is singular to within `epsilon`. A handle that comes out reversed gets
  // no length.
  std::optional<Cubic> Solve(double epsilon) const;

 private:
  CPoint first_;
  CPoint last_;
  DoublePoint first_handle_;
  DoublePoint last_handle_;
  // The normal equations: the symmetric matrix c times the two lengths gives x.
  double c11_ = 0;
  double c12_ = 0;
  double c22_ = 0;
  double x1_ = 0;
  double x2_ = 0;
};

}  // namespace tvn

/*
 * Rewrites a chain of Bezier segments of one degree as a chain of cubics. Lines and quadratics
 * convert directly and cubics are copied; a higher segment is halved twice, and each piece gets a
 * cubic fitted to points sampled along it. The first point goes out once, and each cubic then adds
 * three.
 */
#include "geometry/curves/bezier_degree.h"

#include <array>

#include "geometry/curves/bezier_chain.h"
#include "geometry/curves/halving.h"
#include "geometry/curves/handle_fit.h"

namespace tvn {
namespace {

DoublePoint PointOfSegment(PointSpan points, double t) {
  std::array<DoublePoint, kMaxBezierDegree + 1> p;
  std::ranges::transform(points, p.begin(), PointToVector);
  for (size_t count = points.size() - 1; count > 0; --count) {
    for (size_t i = 0; i < count; ++i) {
      // Works in place: p[i + 1] still holds the previous level's value when p[i] is overwritten.
      p[i] = {p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t};
    }
  }
  return p[0];
}

// The nearest cubic with the same ends and end tangents; a straight one when there is none.
Cubic FitCubicToSegment(PointSpan points) {
  constexpr double kSingular = 1e-13;
  const size_t count = points.size();
  const CPoint first = points.front();
  const CPoint last = points.back();
  HandleFit fit(first, VectorBetween(first, points[1]), last,
                VectorBetween(last, points[count - 2]));
  for (size_t i = 1; i <= count; ++i) {
    // Inner points only, as the ends are fixed: five control points sample t = 1/6 to 5/6.
    const double t = static_cast<double>(i) / static_cast<double>(count + 1);
    fit.AddSample(t, PointOfSegment(points, t));
  }
  return fit.Solve(kSingular).value_or(Cubic{first, first, last, last});
}

void ReduceSegmentToCubics(PointArray& out, PointSpan points) {
  constexpr int kHalvings = 2;
  ForEachHalvedPiece(points, kHalvings, [&](std::span<const WidePoint> piece) {
    std::array<CPoint, kMaxBezierDegree + 1> rounded;
    std::ranges::transform(piece, rounded.begin(),
                           [](WidePoint p) { return p.ToPoint(kHalvingFractionBits); });
    AppendBezierSegment(out, FitCubicToSegment(PointSpan(rounded).first(piece.size())));
  });
}

}  // namespace

Cubic RaiseQuadratic(CPoint p0, CPoint p1, CPoint p2) {
  // Both calls start at p1, as the handles lie a third of the way from it: x of 0, 9, 12 becomes
  // 0, 6, 10, 12.
  return {p0, StraightCubic(p1, p0)[1], StraightCubic(p1, p2)[1], p2};
}

void ReduceBezierDegree(PointArray& out, PointSpan points, int degree) {
  if (points.empty()) return;
  out.push_back(points[0]);
  ForEachBezierSegment(points, degree, [&](PointSpan segment) {
    // Size is tested before degree, so a short last segment is raised too: six points of degree 3
    // make one cubic and one quadratic.
    if (segment.size() == 2) {
      StraightBezierSegment(out, segment[0], segment[1]);
    } else if (segment.size() == 3) {
      AppendBezierSegment(out, RaiseQuadratic(segment[0], segment[1], segment[2]));
    } else if (EffectiveDegree(degree) == kCubicDegree) {
      AppendBezierSegment(out, CubicAt(segment, 0));
    } else {
      ReduceSegmentToCubics(out, segment);
    }
  });
}

}  // namespace tvn

#include "geometry/curves/curve_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/angles.h"
#include "geometry/curves/bezier_chain.h"
#include "geometry/curves/halving.h"
#include "geometry/curves/handle_fit.h"

namespace tvn {
namespace {

// A point is a corner when its edges open no wider than `turn` tenths of a degree, or when one is
// at least `ratio` (16.16) times as long as the other.
struct CornerLimits {
  int turn;
  int32_t ratio;
};
constexpr int64_t kRatioOne = 65536;

// By smoothing level. The first and the last level never look for corners.
constexpr std::array<CornerLimits, kMaxSmoothingLevel + 1> kCornerLimits = {{
    {1800, 65536},  {1400, 192512}, {1380, 200704}, {1357, 208896}, {1331, 217088}, {1301, 225280},
    {1268, 233472}, {1231, 241664}, {1191, 249856}, {1147, 258048}, {1100, 262144}, {1052, 266240},
    {998, 274432},  {938, 282624},  {872, 290816},  {800, 299008},  {722, 307200},  {638, 315392},
    {548, 323584},  {452, 331776},  {0, kInt32Max},
}};

// Runs of up to this many points are never split.
constexpr size_t kMaxUnsplitPoints = 7;

// Points to be fitted, and the directions of travel at their ends.
struct Run {
  PointSpan points;
  DoublePoint start_tangent;
  DoublePoint end_tangent;
};

// A longer estimate of an edge's length than ApproximateDistance; the parameters of a run are
// measured with it.
int64_t RoughLength(CPoint a, CPoint b) {
  const int64_t dx = std::abs(int64_t{b.x} - a.x);
  const int64_t dy = std::abs(int64_t{b.y} - a.y);
  return std::max(dx, dy) + std::min(dx, dy) / 2;
}

bool IsCorner(CPoint before, CPoint point, CPoint after, CornerLimits limits) {
  const int between = std::abs(DirectionTenths(point, before) - DirectionTenths(point, after));
  if (std::min(between, kFullTurn - between) <= limits.turn) return true;
  const int64_t arriving = ApproximateDistance(before, point);
  const int64_t leaving = ApproximateDistance(point, after);
  return kRatioOne * std::max(arriving, leaving) >= limits.ratio * std::min(arriving, leaving);
}

Cubic ChordCubic(CPoint from, CPoint to) {
  return {from, ThirdPoint(from, to), ThirdPoint(to, from), to};
}

class RunFitter {
 public:
  RunFitter(PointArray& chain, double tolerance) : chain_(chain), tolerance_(tolerance) {}

  // Appends the cubics of a run, splitting it at its worst point for as long as that is too far.
  void FitRun(const Run& whole) {
    pending_.push_back(whole);
    while (!pending_.empty()) {
      const Run run = pending_.back();
      pending_.pop_back();
      const Cubic cubic = FitCubicWithTangents(run);
      const size_t split = run.points.size() > kMaxUnsplitPoints ? FindSplit(run.points, cubic) : 0;
      if (split == 0) {
        AppendBezierSegment(chain_, cubic);
        continue;
      }
      const DoublePoint tangent = VectorBetween(run.points[split - 1], run.points[split + 1]);
      pending_.push_back({run.points.subspan(split), tangent, run.end_tangent});
      pending_.push_back({run.points.first(split + 1), run.start_tangent, tangent});
    }
  }

 private:
  // Gives each point its share of the run's length.
  void Parameterize(PointSpan points) {
    parameters_.assign(1, 0);
    for (size_t i = 1; i < points.size(); ++i) {
      parameters_.push_back(parameters_.back() + RoughLength(points[i - 1], points[i]));
    }
    const double total = std::max(parameters_.back(), 1.0);
    for (double& parameter : parameters_) parameter /= total;
  }

  Cubic FitCubicWithTangents(const Run& run) {
    constexpr double kSingular = 1e-10;
    PointSpan p = run.points;
    const Cubic chord = ChordCubic(p.front(), p.back());
    if (p.size() == 2) return chord;
    // One inner point cannot fix two handles.
    std::array<CPoint, 5> denser;
    if (p.size() == 3) {
      denser = {p[0], MidPoint(p[0], p[1]), p[1], MidPoint(p[1], p[2]), p[2]};
      p = denser;
    }
    Parameterize(p);
    HandleFit fit(p.front(), run.start_tangent, p.back(), {-run.end_tangent.x, -run.end_tangent.y});
    for (size_t i = 1; i + 1 < p.size(); ++i) fit.AddSample(parameters_[i], PointToVector(p[i]));
    return fit.Solve(kSingular).value_or(chord);
  }

  // The first of the points furthest from the cubic just fitted, leaving out two at each end; 0
  // when it is within the tolerance.
  size_t FindSplit(PointSpan points, const Cubic& cubic) const {
    size_t worst = 0;
    double max_error = tolerance_;
    for (size_t i = 2; i + 2 < points.size(); ++i) {
      const std::array<double, 4> weights = CubicWeights(parameters_[i]);
      DoublePoint on_curve;
      for (size_t k = 0; k < cubic.size(); ++k) {
        on_curve.x += weights[k] * cubic[k].x;
        on_curve.y += weights[k] * cubic[k].y;
      }
      const double dx = on_curve.x - points[i].x;
      const double dy = on_curve.y - points[i].y;
      if (const double error = std::sqrt(dx * dx + dy * dy); error > max_error) {
        max_error = error;
        worst = i;
      }
    }
    return worst;
  }

  PointArray& chain_;
  double tolerance_;
  std::vector<Run> pending_;
  std::vector<double> parameters_;
};

// `p` has at least two points.
void FitRunsBetweenCorners(PointArray& chain, PointSpan p, int level, int32_t tolerance) {
  const auto is_corner = [&](size_t before, size_t index) {
    return level < kMaxSmoothingLevel &&
           IsCorner(p[before], p[index], p[index + 1], kCornerLimits[level]);
  };
  const size_t last = p.size() - 1;
  const bool smooth_joint = p[0] == p[last] && !is_corner(last - 1, 0);
  const DoublePoint joint_tangent = VectorBetween(p[last - 1], p[1]);

  RunFitter fitter(chain, tolerance);
  size_t start = 0;
  for (size_t end = 1; end <= last; ++end) {
    if (end < last && !is_corner(end - 1, end)) continue;
    fitter.FitRun(
        {p.subspan(start, end - start + 1),
         smooth_joint && start == 0 ? joint_tangent : VectorBetween(p[start], p[start + 1]),
         smooth_joint && end == last ? joint_tangent : VectorBetween(p[end - 1], p[end])});
    start = end;
  }
}

}  // namespace

PointArray FitCurveToPoints(PointSpan points, int level, int32_t tolerance) {
  PointArray chain;
  if (points.size() == 1) {
    AppendBezierSegment(chain, ChordCubic(points[0], points[0]));
  } else if (level <= 0) {
    for (size_t i = 1; i < points.size(); ++i) {
      AppendBezierSegment(chain, ChordCubic(points[i - 1], points[i]));
    }
  } else if (!points.empty()) {
    FitRunsBetweenCorners(chain, points, level, tolerance);
  }
  return chain;
}

}  // namespace tvn

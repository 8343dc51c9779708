#include "geometry/curves/flatten.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/curves/bezier_chain.h"
#include "geometry/curves/cubic.h"
#include "geometry/curves/halving.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

// Cubics within this range are halved with fraction bits, others in plain coordinates.
constexpr CRect kFixedPointRange{-32768, -32768, 32768, 32768};
constexpr int kMaxDepth = 16;
// A huge segment gives up to 65,536 points. Past this many in one outline, which no real drawing
// reaches, or as many pieces of subdivision, merged or not, segments get about 32 each.
constexpr size_t kDensePointLimit = size_t{1} << 22;
constexpr int kCoarseDepth = 5;

using WideCubic = std::array<WidePoint, 4>;

WideCubic Widen(const Cubic& cubic, int fraction_bits) {
  WideCubic wide;
  std::ranges::transform(cubic, wide.begin(),
                         [=](CPoint p) { return WidePoint::From(p, fraction_bits); });
  return wide;
}

double Cross(WidePoint a, WidePoint b) {
  return static_cast<double>(a.x) * static_cast<double>(b.y) -
         static_cast<double>(a.y) * static_cast<double>(b.x);
}

// Whether the control polygon, in whole units, turns both ways.
bool HasInflection(const WideCubic& p, int fraction_bits) {
  const WidePoint middle = (p[2] - p[1]).DropFraction(fraction_bits);
  const double first_turn = Cross((p[1] - p[0]).DropFraction(fraction_bits), middle);
  const double second_turn = Cross(middle, (p[3] - p[2]).DropFraction(fraction_bits));
  return first_turn * second_turn < 0;
}

// Good only for cubics without an inflection.
bool IsFlat(const WideCubic& p, int64_t tolerance) {
  return ApproximateLength(Average(p[0], p[3]) - Average(p[1], p[2])) <= tolerance;
}

bool ControlsHugChord(const WideCubic& p, int64_t tolerance) {
  const WidePoint chord = p[3] - p[0];
  const double limit =
      static_cast<double>(tolerance) * static_cast<double>(ApproximateLength(chord));
  return std::abs(Cross(chord, p[1] - p[0])) <= limit &&
         std::abs(Cross(chord, p[2] - p[0])) <= limit;
}

// Halves cubics until they are flat. It counts the pieces that it ends with, merged or not, since
// merging can hide that work from the size of the outline.
class Subdivision {
 public:
  explicit Subdivision(PointArray& out, const Flattening& flattening = {})
      : out_(out),
        detail_(flattening.detail),
        plain_(flattening.plain),
        windowed_(detail_ != kOpenRect || plain_.IsValid()) {}

  void Append(const Cubic& cubic, int32_t tolerance) {
    const int64_t limit = std::max(tolerance, 1);
    out_.push_back(cubic[0]);
    if (std::ranges::all_of(cubic, [](CPoint p) { return kFixedPointRange.Contains(p); })) {
      Fixed(Widen(cubic, kHalvingFractionBits), limit << kHalvingFractionBits,
            /*may_inflect=*/true);
    } else {
      Deep(Widen(cubic, 0), limit, kMaxDepth, /*may_inflect=*/true);
    }
  }

  size_t pieces() const { return pieces_; }

 private:
  // Needs no depth limit: with a tolerance of a whole unit, halving in fixed point converges.
  void Fixed(WideCubic p, int64_t tolerance, bool may_inflect) {
    if (StandsAsChord(p, kHalvingFractionBits)) return End(p[3].ToPoint(kHalvingFractionBits));
    const bool inflects = may_inflect && HasInflection(p, kHalvingFractionBits);
    const bool done = inflects ? ApproximateLength(p[0] - p[1]) < tolerance &&
                                     ApproximateLength(p[3] - p[2]) < tolerance
                               : IsFlat(p, tolerance);
    if (done) return End(p[3].ToPoint(kHalvingFractionBits));
    WideCubic right;
    SplitBezierHalf(p, right);
    Fixed(p, tolerance, inflects);
    Fixed(right, tolerance, inflects);
  }

  void Deep(WideCubic p, int64_t tolerance, int depth, bool may_inflect) {
    if (StandsAsChord(p, 0)) return End(p[3].ToPoint(0));
    if (depth == 1) return End(p[3].ToPoint(0), /*keep_all=*/may_inflect);
    // Without fraction bits, rounding alone makes the controls of a straight piece zigzag.
    const bool inflects = may_inflect && HasInflection(p, 0) && !ControlsHugChord(p, tolerance);
    if (!inflects && IsFlat(p, tolerance)) return End(p[3].ToPoint(0));
    WideCubic right;
    SplitBezierHalf(p, right);
    Deep(p, tolerance, depth - 1, inflects);
    Deep(right, tolerance, depth - 1, inflects);
  }

  // Halving only averages, so every point that the piece ends with lies within its control box.
  bool StandsAsChord(const WideCubic& p, int fraction_bits) const {
    if (!windowed_) return false;
    std::array<CPoint, 4> whole;
    std::ranges::transform(p, whole.begin(), [=](WidePoint w) { return w.ToPoint(fraction_bits); });
    const CRect box = BoundsOfPoints(whole);
    return !RectsOverlap(box, detail_) || (whole[0] != whole[3] && plain_.Contains(box.TopLeft()) &&
                                           plain_.Contains(box.BottomRight()));
  }

  void End(CPoint point, bool keep_all = false) {
    ++pieces_;
    AppendPoint(out_, point, keep_all);
  }

  PointArray& out_;
  CRect detail_;
  CRect plain_;
  bool windowed_;
  size_t pieces_ = 0;
};

// A segment of degree 4 or more is halved evenly, once for each factor of 4 in its length.
int EvenHalvings(PointSpan points, int max_depth) {
  int64_t length = 0;
  for (size_t i = 1; i < points.size(); ++i)
    length += ApproximateDistance(points[i - 1], points[i]);
  int depth = 0;
  for (; length > 0 && depth < max_depth; length >>= 2) ++depth;
  return depth;
}

void FlattenSegment(PointArray& out, PointSpan points, int max_depth) {
  out.push_back(points[0]);
  ForEachHalvedPiece(points, EvenHalvings(points, max_depth),
                     [&](std::span<const WidePoint> piece) {
                       out.push_back(piece.back().ToPoint(kHalvingFractionBits));
                     });
}

Cubic CubicOfSegment(PointSpan points) {
  return points.size() == kCubicDegree + 1 ? CubicAt(points, 0)
                                           : RaiseQuadratic(points[0], points[1], points[2]);
}

void AppendSegment(Subdivision& subdivision, PointArray& out, PointSpan points,
                   const Flattening& flattening) {
  const bool coarse = std::max(out.size(), subdivision.pieces()) > kDensePointLimit;
  const size_t degree = points.size() - 1;
  if (degree < 2) {
    for (const CPoint point : points) AppendPoint(out, point, flattening.keep_all);
  } else if (degree > kCubicDegree) {
    FlattenSegment(out, points, coarse ? kCoarseDepth : kMaxDepth);
  } else {
    const Cubic cubic = CubicOfSegment(points);
    if (flattening.stepped || flattening.keep_all || coarse) {
      FlattenBezier(out, cubic, flattening.keep_all);
    } else {
      subdivision.Append(cubic, flattening.tolerance);
    }
  }
}

// Halving a cubic quarters the bends of its control polygon, and a piece is flat once they are
// within the tolerance: so the pieces go by the square root of the bend. Counts the first point.
uint64_t CountSubdivisions(const Cubic& cubic, int32_t tolerance) {
  const WideCubic p = Widen(cubic, 0);
  const int64_t limit = std::max(tolerance, 1);
  if (!HasInflection(p, 0) && IsFlat(p, limit)) return 2;
  const auto bend = [](WidePoint a, WidePoint b, WidePoint c) {
    return ApproximateLength(a - b - (b - c));
  };
  const double ratio =
      static_cast<double>(std::max(bend(p[0], p[1], p[2]), bend(p[1], p[2], p[3]))) / limit;
  constexpr double kMostPieces = double{1 << (kMaxDepth - 1)};
  return 1 + static_cast<uint64_t>(std::ceil(std::clamp(std::sqrt(ratio), 1.0, kMostPieces)));
}

uint64_t CountSegmentPoints(PointSpan points, const Flattening& flattening) {
  const size_t degree = points.size() - 1;
  if (degree < 2) return points.size();
  if (degree > kCubicDegree) return 1 + (uint64_t{1} << EvenHalvings(points, kMaxDepth));
  const Cubic cubic = CubicOfSegment(points);
  const uint64_t halved = CountSubdivisions(cubic, flattening.tolerance);
  if (flattening.keep_all) return CountBezierSteps(cubic) + 1;
  // The steps of a small curve fall on the same points, which are merged.
  return flattening.stepped ? std::min<uint64_t>(CountBezierSteps(cubic) + 1, halved) : halved;
}

PointArray SmoothCurveChain(PointSpan points, CurveMode mode) {
  PointArray chain;
  if (mode == CurveMode::ReachBothEnds) {
    SmoothCurveToBeziers(chain, points);
  } else {
    SmoothCurveToBeziersEnds(chain, points, mode);
  }
  return chain;
}

}  // namespace

uint64_t EstimateBezierPoints(PointSpan points, int degree, Flattening flattening) {
  if (degree == 1 || points.size() <= 1) return points.size();
  uint64_t count = 0;
  ForEachBezierSegment(
      points, degree, [&](PointSpan segment) { count += CountSegmentPoints(segment, flattening); });
  return count;
}

void AppendBezierPoints(PointArray& out, PointSpan points, int degree, Flattening flattening) {
  if (points.empty()) return;
  CPoint last_start = points.front();
  if (degree == 1 || points.size() == 1) {
    for (const CPoint point : points) AppendPoint(out, point, flattening.keep_all);
  } else {
    Subdivision subdivision(out, flattening);
    ForEachBezierSegment(points, degree, [&](PointSpan segment) {
      AppendSegment(subdivision, out, segment, flattening);
      last_start = segment.front();
    });
  }
  constexpr size_t kMinPolygonPoints = 3;
  if (points.front() == points.back() && out.size() < kMinPolygonPoints) {
    out.resize(kMinPolygonPoints, last_start);
  }
}

void SubdivideCubic(PointArray& out, const Cubic& cubic, int32_t tolerance) {
  Subdivision(out).Append(cubic, tolerance);
}

void AppendSmoothCurvePoints(PointArray& out, PointSpan points, bool controls_only, bool stepped,
                             CurveMode mode) {
  AppendBezierPoints(out, SmoothCurveChain(points, mode), controls_only ? 1 : kCubicDegree,
                     {.stepped = stepped});
}

uint64_t EstimateSmoothCurvePoints(PointSpan points, CurveMode mode) {
  return EstimateBezierPoints(SmoothCurveChain(points, mode), kCubicDegree);
}

}  // namespace tvn

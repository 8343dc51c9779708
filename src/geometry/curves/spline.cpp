#include "geometry/curves/spline.h"

#include <algorithm>
#include <array>

#include "geometry/curves/bezier_chain.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

// A span takes half of a parabola's parameter range.
constexpr int32_t kSpanLength = kFractionOne / 2;
// The step of the parameter between the points of the flat form.
constexpr int32_t kSampleStep = 11;
// A third and two thirds of a span, rounded: where its cubic is made to pass through the curve.
constexpr std::array<int32_t, 2> kSpanThirds = {171, 341};
// The weights of a parabola's three points add up to 2^19, which is divided out in two rounded
// steps.
constexpr int kFirstWeightShift = 3;
constexpr int kSecondWeightShift = 16;

// value / 2^bits, with halves rounded up.
constexpr int64_t RoundedShift(int64_t value, int bits) {
  return (value + (int64_t{1} << (bits - 1))) >> bits;
}

// A span and its two neighbouring points: the span runs from the second to the third.
using SpanPoints = std::array<CPoint, 4>;

// At the ends of a loop the neighbours wrap round, passing over the repeated point.
SpanPoints NeighborsOfSpan(PointSpan p, size_t span) {
  const size_t last = p.size() - 1;
  return {p[span == 0 ? last - 1 : span - 1], p[span], p[span + 1],
          p[span + 1 == last ? 1 : span + 2]};
}

// The blend of the span's two parabolas; `t` runs from 512 to 1024.
CPoint BlendPointInt(const SpanPoints& p, int32_t t) {
  return PerAxis(
      [t](int64_t a, int64_t b) {
        return (a * (kFractionOne - t) + b * (t - kSpanLength)) / kSpanLength;
      },
      SpanParabola(p[0], p[1], p[2], t), SpanParabola(p[1], p[2], p[3], t - kSpanLength));
}

// The same in floating point, with the parabolas in Lagrange's form.
CPoint BlendPoint(const SpanPoints& p, int32_t t) {
  const double s = static_cast<double>(t) / kFractionOne;
  const double a = 0.5 - s;
  const double b = 1 - s;
  const double c = 1.5 - s;
  const double d = s - 0.5;
  return PerAxis(
      [=](double p0, double p1, double p2, double p3) {
        return ((b * s * p1 * 2 - a * s * p2 + p0 * b * a) * b +
                (p2 * c * d * 2 - p3 * b * d + c * b * p1) * d) *
               4;
      },
      p[0], p[1], p[2], p[3]);
}

// The curve `offset` / 512 along a span. The outer spans of an open curve have one parabola only.
template <class Blend>
CPoint PointOfSpan(PointSpan p, bool loop, size_t span, int32_t offset, Blend blend) {
  if (!loop && span == 0) return SpanParabola(p[0], p[1], p[2], offset);
  if (!loop && span + 2 == p.size()) {
    return SpanParabola(p[span - 1], p[span], p[span + 1], kSpanLength + offset);
  }
  return blend(NeighborsOfSpan(p, span), kSpanLength + offset);
}

// The control next to `end` of the cubic that passes two points at its thirds.
CPoint ControlThrough(CPoint end, CPoint near_third, CPoint far_third, CPoint other_end) {
  return PerAxis([](int64_t p0, int64_t b1, int64_t b2,
                    int64_t p3) { return (18 * b1 - 5 * p0 - 9 * b2 + 2 * p3) / 6; },
                 end, near_third, far_third, other_end);
}

// The coordinate at which the parabola turns; that of `a` when it does not between its ends.
int32_t TurningCoordinate(CPoint a, CPoint b, CPoint c, int32_t CPoint::*axis) {
  const int64_t first = a.*axis;
  const int64_t middle = b.*axis;
  const int64_t last = c.*axis;
  const int64_t bend = first - 2 * middle + last;
  if (bend == 0) return a.*axis;
  const int64_t t = (bend / 2 + kFractionOne / 4 * (3 * first - 4 * middle + last)) / bend;
  if (t < 1 || t > kFractionOne) return a.*axis;
  return SpanParabola(a, b, c, static_cast<int32_t>(t)).*axis;
}

void ExtendByParabola(CRect& bounds, CPoint a, CPoint b, CPoint c) {
  const auto turns = [b](CPoint from, CPoint to) {
    return CPoint{TurningCoordinate(from, b, to, &CPoint::x),
                  TurningCoordinate(from, b, to, &CPoint::y)};
  };
  GetPointsBounds(bounds, std::array{a, b, c, turns(a, c), turns(c, a)});
}

}  // namespace

CPoint SpanParabola(CPoint a, CPoint b, CPoint c, int32_t t) {
  return PerAxis(
      [t](int64_t first, int64_t middle, int64_t last) {
        const int64_t sum = first * (kSpanLength - t) * (kFractionOne - t) +
                            middle * t * 2 * (kFractionOne - t) + last * t * (t - kSpanLength);
        return RoundedShift(RoundedShift(sum, kFirstWeightShift), kSecondWeightShift);
      },
      a, b, c);
}

void AppendBSplinePoints(PointArray& out, PointSpan points, bool keep_all, CurveMode mode) {
  if (points.size() < 3) {
    PointArrayAppendMerged(out, points);
    return;
  }
  const bool loop =
      mode == CurveMode::ReachBothEnds && points.size() > 3 && points.front() == points.back();
  const size_t last = points.size() - (ReachesEnd(mode) ? 1 : 2);
  for (size_t span = ReachesStart(mode) ? 0 : 1; span < last; ++span) {
    for (int32_t offset = 0; offset < kSpanLength; offset += kSampleStep) {
      AppendPoint(out, PointOfSpan(points, loop, span, offset, BlendPoint), keep_all);
    }
  }
  AppendPoint(out, points[last], keep_all);
}

uint64_t CountBSplinePoints(size_t points) {
  constexpr uint64_t kSamplesPerSpan = (kSpanLength + kSampleStep - 1) / kSampleStep;
  return points < 3 ? points : (points - 1) * kSamplesPerSpan + 1;
}

void BSplineToBeziers(PointArray& chain, PointSpan points, bool close) {
  if (points.size() < 3) {
    PolylineAsBeziers(chain, points);
    return;
  }
  const bool loop = points.front() == points.back();
  JoinBezierChain(chain, points[0]);
  for (size_t span = 0; span + 1 < points.size(); ++span) {
    const CPoint from = points[span];
    const CPoint to = points[span + 1];
    const CPoint first = PointOfSpan(points, loop, span, kSpanThirds[0], BlendPointInt);
    const CPoint second = PointOfSpan(points, loop, span, kSpanThirds[1], BlendPointInt);
    chain.insert(chain.end(), {ControlThrough(from, first, second, to),
                               ControlThrough(to, second, first, from), to});
  }
  if (close && !loop) LineToBezier(chain, points[0]);
}

CRect BSplineBounds(PointSpan points) {
  if (points.size() < 3) return BoundsOfPoints(points);
  CRect bounds = kEmptyRect;
  if (points.front() == points.back()) {
    ExtendByParabola(bounds, points[points.size() - 2], points[0], points[1]);
  }
  for (size_t i = 2; i < points.size(); ++i) {
    ExtendByParabola(bounds, points[i - 2], points[i - 1], points[i]);
  }
  return bounds;
}

}  // namespace tvn

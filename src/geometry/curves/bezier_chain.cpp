/*
 * Builds rectangles, rounded rectangles, polylines and smooth curves as chains of cubics that
 * share end points, and gives flat outlines for the two kinds of rectangle. Whole segments go
 * through AppendBezierSegment, which drops a cubic's first point once the chain has one, so the
 * chain must already end there; JoinBezierChain sees to this for point lists. A flat rounded
 * rectangle is built as a chain of its own and then flattened.
 */
#include "geometry/curves/bezier_chain.h"

#include <array>
#include <cstdlib>

#include "geometry/curves/arcs.h"
#include "geometry/curves/flatten.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

std::array<CPoint, 5> RectangleCorners(const CRect& rect) {
  return {{rect.TopLeft(),
           {rect.left, rect.bottom},
           rect.BottomRight(),
           {rect.right, rect.top},
           rect.TopLeft()}};
}

void AppendEdges(PointArray& chain, PointSpan points) {
  for (size_t i = 1; i < points.size(); ++i) StraightBezierSegment(chain, points[i - 1], points[i]);
}

// What the corners leave of a rounded rectangle's edge.
struct StraightPart {
  // Half of `corner_size` comes off either end. Edge 0..10 with corner 6 keeps 3..7; with corner
  // 14 the two radii of 7 would cross, so both ends fall on the middle, 5, and there is no
  // straight part.
  StraightPart(int32_t edge_low, int32_t edge_high, int32_t corner_size) {
    const int64_t radius = std::abs(int64_t{corner_size}) / 2;
    exists = edge_high - radius >= edge_low + radius;
    const int64_t middle = (int64_t{edge_low} + edge_high) / 2;
    low = static_cast<int32_t>(exists ? edge_low + radius : middle);
    high = static_cast<int32_t>(exists ? edge_high - radius : middle);
  }

  bool exists;
  int32_t low;
  int32_t high;
};

PointArray RoundRectChain(const CRect& rect, CSize corner) {
  constexpr size_t kMaxSegments = 8;
  PointArray chain;
  chain.reserve(kMaxSegments * kCubicDegree + 1);
  RoundRectBezierPoints(chain, rect, corner);
  return chain;
}

}  // namespace

void AppendBezierSegment(PointArray& chain, const Cubic& cubic) {
  chain.insert(chain.end(), cubic.begin() + (chain.empty() ? 0 : 1), cubic.end());
}

Cubic StraightCubic(CPoint a, CPoint b) {
  const auto thirds = [&](int count) {
    // Multiplies before dividing, and the division truncates toward zero: 0 to 10 gives 3 and 6,
    // but 10 to 0 gives 7 and 4, so direction matters.
    return PerAxis([count](int64_t from, int64_t to) { return from + count * (to - from) / 3; }, a,
                   b);
  };
  return {a, thirds(1), thirds(2), b};
}

void StraightBezierSegment(PointArray& chain, CPoint a, CPoint b) {
  AppendBezierSegment(chain, StraightCubic(a, b));
}

bool LineToBezier(PointArray& chain, CPoint point) {
  if (chain.empty()) return false;
  StraightBezierSegment(chain, chain.back(), point);
  return true;
}

void JoinBezierChain(PointArray& chain, CPoint start) {
  // The list copies the last point before the chain can reallocate. Doubled ends make the joint
  // straight: last, last, start, start.
  if (!chain.empty()) chain.insert(chain.end(), {chain.back(), start});
  chain.push_back(start);
}

void RectangleBezierPoints(PointArray& chain, const CRect& rect) {
  AppendEdges(chain, RectangleCorners(NormalizedRect(rect)));
}

void RoundRectBezierPoints(PointArray& chain, const CRect& rect, CSize corner) {
  const auto [left, top, right, bottom] = NormalizedRect(rect);
  const StraightPart x(left, right, corner.cx);
  const StraightPart y(top, bottom, corner.cy);
  const auto corner_and_edge = [&](CPoint from, CPoint to, const StraightPart& edge, CPoint next) {
    QuarterArcBezier(chain, from, to);
    // Without a straight part `to` and `next` are the same point, and the next arc starts right
    // there.
    if (edge.exists) StraightBezierSegment(chain, to, next);
  };
  corner_and_edge({x.low, top}, {left, y.low}, y, {left, y.high});
  corner_and_edge({left, y.high}, {x.low, bottom}, x, {x.high, bottom});
  corner_and_edge({x.high, bottom}, {right, y.high}, y, {right, y.low});
  corner_and_edge({right, y.low}, {x.high, top}, x, {x.low, top});
}

void PolylineAsBeziers(PointArray& chain, PointSpan points) {
  if (points.size() < 2) return;
  JoinBezierChain(chain, points[0]);
  AppendEdges(chain, points);
}

void SmoothCurveToBeziers(PointArray& chain, PointSpan points) {
  // Handled here because SmoothCurveToBeziersEnds would append bare points, not cubics.
  if (points.size() < 3) {
    PolylineAsBeziers(chain, points);
  } else {
    SmoothCurveToBeziersEnds(chain, points, CurveMode::ReachBothEnds);
  }
}

void SmoothCurveToBeziersEnds(PointArray& chain, PointSpan points, CurveMode mode) {
  if (points.size() < 3) {
    PointArrayAppendMerged(chain, points);
    return;
  }
  const auto knot = [&](size_t i) {
    if (i == 0 || i == points.size() - 1) return points[i];
    // Midway between the handles on either side, so adjoining cubics share a tangent here, up to
    // rounding.
    return MidPoint(ThirdPoint(points[i], points[i - 1]), ThirdPoint(points[i], points[i + 1]));
  };
  // Five points give four cubics with both ends, three with one and two with neither. Three points
  // with neither end give no cubic, just the middle knot.
  const size_t first = ReachesStart(mode) ? 0 : 1;
  const size_t last = points.size() - (ReachesEnd(mode) ? 1 : 2);
  JoinBezierChain(chain, knot(first));
  for (size_t i = first; i < last; ++i) {
    chain.insert(chain.end(), {ThirdPoint(points[i], points[i + 1]),
                               ThirdPoint(points[i + 1], points[i]), knot(i + 1)});
  }
}

void RectangleOutline(PointArray& out, const CRect& rect) {
  PointArrayAppend(out, RectangleCorners(rect));
}

bool AppendFlatBoxOutline(PointArray& out, const CRect& box) {
  if (!IsFlatBox(box)) return false;
  const CRect line = NormalizedRect(box);
  out.insert(out.end(), {line.TopLeft(), line.BottomRight(), line.TopLeft()});
  return true;
}

void RoundRectOutline(PointArray& out, const CRect& rect, CSize corner) {
  if (AppendFlatBoxOutline(out, rect)) return;
  AppendBezierPoints(out, RoundRectChain(rect, corner), kCubicDegree, {.stepped = true});
}

uint64_t EstimateRoundRectPoints(const CRect& rect, CSize corner) {
  // The flat test, chain and flattening match RoundRectOutline; change them together or the
  // estimate drifts.
  if (IsFlatBox(rect)) return kFlatBoxPoints;
  return EstimateBezierPoints(RoundRectChain(rect, corner), kCubicDegree, {.stepped = true});
}

}  // namespace tvn

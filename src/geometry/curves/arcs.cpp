#include "geometry/curves/arcs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geometry/angles.h"
#include "geometry/curves/bezier_chain.h"
#include "geometry/curves/flatten.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

// A part of an arc that spans less than this, in tenths of a degree, is drawn straight.
constexpr int kMinCurvedSweep = 100;
// Larger boxes are always flattened in even steps.
constexpr int32_t kMaxSubdividedSize = 256;
constexpr int kQuadrants = 4;
// Five pieces of arc, and the two edges of a pie.
constexpr size_t kMaxArcPoints = 7 * kCubicDegree + 1;

// Halves round away from zero; `divisor` is positive.
int64_t DivideRounded(int64_t value, int64_t divisor) {
  return (value + (value < 0 ? -divisor : divisor) / 2) / divisor;
}

// `factor` is in units of 1/16384.
int32_t Scaled(int64_t value, int64_t factor) {
  return Saturate(DivideRounded(value * factor, kTrigOne));
}

CPoint UnitPoint(int angle) { return {CosTenths(angle), SinTenths(angle)}; }

// Quadrants count counter-clockwise from the right axis point; each owns the axis it starts at.
int QuadrantOf(CPoint offset) {
  if (offset.x > 0 && offset.y <= 0) return 0;
  if (offset.x <= 0 && offset.y < 0) return 1;
  if (offset.x >= 0 && offset.y > 0) return 3;
  return 2;
}

bool IsOffAxis(CPoint offset) { return offset.x != 0 && offset.y != 0; }

struct Ellipse {
  // From the circle of radius 16384 about the origin.
  CPoint Map(CPoint unit) const { return center + CPoint{Scaled(rx, unit.x), Scaled(ry, unit.y)}; }
  Cubic Map(const Cubic& unit) const {
    return {Map(unit[0]), Map(unit[1]), Map(unit[2]), Map(unit[3])};
  }
  CPoint AxisPoint(int quadrant) const { return Map(UnitPoint(quadrant * kQuarterTurn)); }
  // How far into its quadrant the offset points, 0..900: next to an axis it rounds to either end.
  int AngleInQuadrant(CPoint offset) const {
    const int angle = VectorAngleTenths(offset.x, offset.y, rx, ry);
    return std::clamp(angle - QuadrantOf(offset) * kQuarterTurn, 0, kQuarterTurn);
  }

  CPoint center;
  int64_t rx;
  int64_t ry;
};

// The arc of the unit circle from the axis point of `quadrant` through `sweep`, -900..900. Its
// handles have the length that takes it through the middle of the arc.
Cubic ArcPartBezier(int quadrant, int sweep) {
  const int angle = quadrant * kQuarterTurn + sweep;
  const CPoint axis = UnitPoint(quadrant * kQuarterTurn);
  const CPoint end = UnitPoint(angle);
  if (std::abs(sweep) < kMinCurvedSweep) return {axis, axis, end, end};

  const CPoint middle = UnitPoint(angle - sweep / 2);
  const bool horizontal_axis = axis.x != 0;
  const int64_t bulge = horizontal_axis ? 2 * middle.y - end.y : 2 * middle.x - end.x;
  const int64_t depth = kTrigOne - std::abs(horizontal_axis ? end.x : end.y);
  const int32_t handle = Saturate(DivideRounded(4 * kTrigOne * bulge, 3 * depth));
  const CPoint first_control = horizontal_axis ? CPoint{axis.x, handle} : CPoint{handle, axis.y};
  // Positive when the arc runs clockwise.
  const int32_t turn = axis.x > 0 || axis.y < 0 ? handle : -handle;
  return {axis, first_control, end + CPoint{Scaled(turn, end.y), -Scaled(turn, end.x)}, end};
}

// Appends the part of an arc between an axis point and `sweep` from it, counter-clockwise.
void ArcQuadrantSegment(PointArray& chain, const Ellipse& ellipse, int quadrant, int sweep) {
  if (sweep == 0) return;
  if (std::abs(sweep) == kQuarterTurn) {
    const int first = sweep > 0 ? quadrant : quadrant - 1;
    return QuarterArcBezier(chain, ellipse.AxisPoint(first), ellipse.AxisPoint(first + 1));
  }
  Cubic cubic = ellipse.Map(ArcPartBezier(quadrant, sweep));
  if (sweep < 0) ReversePoints(cubic);
  AppendBezierSegment(chain, cubic);
}

// `to` follows `from` in the same quadrant; both are offsets from the centre.
void SingleQuadrantArcBezier(PointArray& chain, const Ellipse& ellipse, CPoint from, CPoint to) {
  const int quadrant = QuadrantOf(from);
  const int start = ellipse.AngleInQuadrant(from);
  const int end = ellipse.AngleInQuadrant(to);
  Cubic unit = ArcPartBezier(quadrant, end - start);
  RotatePoints(std::span(unit).subspan(1, 2), {}, start);
  unit.front() = UnitPoint(quadrant * kQuarterTurn + start);
  unit.back() = UnitPoint(quadrant * kQuarterTurn + end);
  AppendBezierSegment(chain, ellipse.Map(unit));
}

// The arc over any number of quadrants. Ends in one direction from the centre, whether equal or
// not, give the whole ellipse.
void MultiQuadrantArcBezier(PointArray& chain, const Ellipse& ellipse, CPoint from, CPoint to) {
  int quadrant = QuadrantOf(from);
  // Off the axes the walk round the quadrants finds this by itself.
  const bool on_one_axis = !IsOffAxis(from) && !IsOffAxis(to) && quadrant == QuadrantOf(to);
  if (IsOffAxis(from)) {
    ++quadrant;
    ArcQuadrantSegment(chain, ellipse, quadrant, ellipse.AngleInQuadrant(from) - kQuarterTurn);
  }
  for (bool whole = from == to || on_one_axis; whole || quadrant % kQuadrants != QuadrantOf(to);
       whole = false) {
    ArcQuadrantSegment(chain, ellipse, quadrant++, kQuarterTurn);
  }
  if (IsOffAxis(to)) ArcQuadrantSegment(chain, ellipse, quadrant, ellipse.AngleInQuadrant(to));
  if (chain.empty() && (IsOffAxis(from) || IsOffAxis(to))) {
    // Both ends round to the same axis point.
    chain.assign(Cubic().size(), ellipse.AxisPoint(quadrant));
  }
}

// The chain of the arc alone, counter-clockwise whatever its direction.
PointArray CounterClockwiseChain(const EllipticalArc& arc) {
  const CRect box = NormalizedRect(arc.box);
  const CPoint center = box.Center();
  const int64_t rx = int64_t{box.right} - center.x;
  const int64_t above = int64_t{center.y} - box.top;
  const int64_t below = int64_t{box.bottom} - center.y;
  const CPoint start = arc.clockwise ? arc.end : arc.start;
  const CPoint end = arc.clockwise ? arc.start : arc.end;
  const CPoint from = start - center;
  const CPoint to = end - center;

  PointArray chain;
  chain.reserve(kMaxArcPoints);
  if (QuadrantOf(from) == QuadrantOf(to) && IsOffAxis(from) && IsOffAxis(to) &&
      int64_t{to.y} * from.x < int64_t{to.x} * from.y) {
    SingleQuadrantArcBezier(chain, {center, rx, below}, from, to);
  } else {
    MultiQuadrantArcBezier(chain, {center, rx, std::min(above, below)}, from, to);
  }
  if (chain.empty()) {
    StraightBezierSegment(chain, start, end);
    return chain;
  }
  if (arc.pie) LineToBezier(chain, center);
  if (arc.closed) LineToBezier(chain, chain.front());
  return chain;
}

Flattening FlatteningFor(const CRect& box, bool stepped) {
  const CRect size = NormalizedRect(box);
  return {.stepped = stepped || std::max(size.Width(), size.Height()) > kMaxSubdividedSize};
}

CPoint HalfSize(const CRect& box) {
  return PerAxis([](int64_t low, int64_t high) { return (high - low) / 2; }, box.TopLeft(),
                 box.BottomRight());
}

}  // namespace

void QuarterArcBezier(PointArray& chain, CPoint from, CPoint to) {
  // 0.55224609375, a little short of the 4 (sqrt 2 - 1) / 3 of a true quarter circle.
  constexpr double kHandleFactor = 4 * 6786.0 / 49152;
  const CPoint handle = PerAxis(
      [](double a, double b) { return std::floor((b - a) * kHandleFactor + 0.5); }, from, to);
  const CPoint across{handle.x, 0};
  const CPoint down{0, handle.y};
  const bool leaves_vertically = (to.x < from.x) == (to.y < from.y);
  AppendBezierSegment(chain, leaves_vertically ? Cubic{from, from + down, to - across, to}
                                               : Cubic{from, from + across, to - down, to});
}

void EllipseBezierPoints(PointArray& chain, const CRect& box) {
  const auto [left, top, right, bottom] = NormalizedRect(box);
  const auto [x, y] = box.Center();
  const std::array<CPoint, kQuadrants> axes = {{{left, y}, {x, bottom}, {right, y}, {x, top}}};
  for (int i = 0; i < kQuadrants; ++i) QuarterArcBezier(chain, axes[i], axes[(i + 1) % kQuadrants]);
}

void ArcOutline(PointArray& chain, const EllipticalArc& arc) {
  PointArray own = CounterClockwiseChain(arc);
  if (arc.clockwise) ReversePoints(own);
  PointArrayAppend(chain, PointSpan(own).subspan(chain.empty() ? 0 : 1));
}

void EllipseOutline(PointArray& out, const CRect& box, bool stepped) {
  if (AppendFlatBoxOutline(out, box)) return;
  PointArray chain;
  chain.reserve(kQuadrants * kCubicDegree + 1);
  EllipseBezierPoints(chain, box);
  AppendBezierPoints(out, chain, kCubicDegree, FlatteningFor(box, stepped));
}

void AppendArcPoints(PointArray& out, const EllipticalArc& arc, bool stepped) {
  const CRect box = NormalizedRect(arc.box);
  // A clockwise arc is flattened apart, lest it merge with earlier points before it is reversed.
  PointArray reversed;
  PointArray& target = arc.clockwise ? reversed : out;
  if (box.Width() == 0 || box.Height() == 0) {
    PointArrayAppendMerged(target, std::array{box.TopLeft(), box.BottomRight()});
  } else {
    AppendBezierPoints(target, CounterClockwiseChain(arc), kCubicDegree,
                       FlatteningFor(box, stepped));
  }
  out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

uint64_t EstimateEllipsePoints(const CRect& box) {
  if (IsFlatBox(box)) return kFlatBoxPoints;
  PointArray chain;
  EllipseBezierPoints(chain, box);
  return EstimateBezierPoints(chain, kCubicDegree, FlatteningFor(box, false));
}

uint64_t EstimateArcPoints(const EllipticalArc& arc) {
  const CRect box = NormalizedRect(arc.box);
  constexpr uint64_t kEnds = 2;
  if (IsFlatBox(box)) return kEnds;
  return EstimateBezierPoints(CounterClockwiseChain(arc), kCubicDegree, FlatteningFor(box, false));
}

CPoint EllipseCenter(const CRect& box) {
  const CRect bounds = NormalizedRect(box);
  return bounds.TopLeft() + HalfSize(bounds);
}

CPoint EllipsePointAt(const CRect& box, int angle) {
  const CRect bounds = NormalizedRect(box);
  const CPoint radii = HalfSize(bounds);
  return bounds.TopLeft() + radii + CPoint{PolarX(angle, radii.x), PolarY(angle, radii.y)};
}

ArcAngles ProjectArcEnds(CPoint& start, CPoint& end, const CRect& box) {
  const CRect bounds = NormalizedRect(box);
  const CPoint center = EllipseCenter(bounds);
  const auto angle_of = [&](CPoint point, CPoint other) {
    return DirectionTenths(center, point == center ? other : point,
                           int64_t{bounds.right} - bounds.left,
                           int64_t{bounds.bottom} - bounds.top) %
           kFullTurn;
  };
  const ArcAngles angles{angle_of(start, end), angle_of(end, start)};
  start = EllipsePointAt(bounds, angles.start);
  end = EllipsePointAt(bounds, angles.end);
  return angles;
}

}  // namespace tvn

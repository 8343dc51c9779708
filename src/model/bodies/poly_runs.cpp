// A poly is drawn, and turned into a shape record, as runs of points of one kind of curve.
#include "base/hot_code.h"
#include "geometry/curves/bezier_chain.h"
#include "geometry/curves/flatten.h"
#include "geometry/curves/spline.h"
#include "model/bodies/poly_geometry.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

using PointFlags = std::span<const uint8_t>;

// Comparing the masked bits with one flag means that a point with both bits set counts as neither
// kind of control point.
constexpr uint8_t kControlMask = kBezierControl | kSmoothControl;
// Draw sets this limit and conversion sets none. Cubics share their joints, so a full run spans 3
// * 28 + 1 = 85 points; a longer chain is cut there and continues as the next run of the same
// path.
constexpr size_t kMostCubicsDrawnAtOnce = 28;
// A curve's first span is shaped by this many points before it.
constexpr int kLeadInPoints = 2;

enum class RunKind { Lines, Cubics, SmoothCurve, Spline };

// Points that make one kind of curve. The next run starts on the last of them.
struct Run {
  RunKind kind;
  size_t first;
  // Inclusive. RunFrom puts it beyond its starting point, so a walk from run to run moves forward
  // and ends.
  size_t last;
  CurveMode mode = CurveMode::ReachBothEnds;

  PointSpan Of(PointSpan points) const { return points.subspan(first, last - first + 1); }
};

// The kind is a number in two bits, not a set of bits. Both anchor kinds share a bit with
// kSplinePoint, so the whole field has to be compared.
bool IsSplinePoint(uint8_t flags) { return (flags & kNodeKindMask) == kSplinePoint; }
bool IsBezierControl(uint8_t flags) { return (flags & kControlMask) == kBezierControl; }
bool IsSmoothControl(uint8_t flags) { return (flags & kControlMask) == kSmoothControl; }

// A spline point has no control bit and would give Lines here, so callers test for splines first.
RunKind KindBefore(uint8_t next) {
  if (IsBezierControl(next)) return RunKind::Cubics;
  return IsSmoothControl(next) ? RunKind::SmoothCurve : RunKind::Lines;
}

// `first` is not the last point.
TVN_HOT Run RunFrom(PointFlags flags, size_t first, RunKind kind, size_t most_cubics = SIZE_MAX) {
  const size_t end = flags.size() - 1;
  size_t last = first + 1;
  switch (kind) {
    // The first point that is not a spline point still belongs to the run, as the curve's end:
    // flags 0, 3, 3, 0, 0 give points 0 to 3.
    case RunKind::Spline:
      while (last < end && IsSplinePoint(flags[last])) ++last;
      break;
    case RunKind::SmoothCurve:
      while (last < end && IsSmoothControl(flags[last])) ++last;
      break;
    // Looks one point ahead, because the point before a control point has to start the next curve.
    // With flags 0, 0, 0, 0x10, 0x10, 0 the lines take points 0 to 2 and the cubic 2 to 5.
    case RunKind::Lines:
      while (last < end && !(flags[last + 1] & kControlMask) && !IsSplinePoint(flags[last + 1]))
        ++last;
      break;
    case RunKind::Cubics:
      last = first + kCubicDegree;
      if (last > end) return {RunKind::Lines, first, end};  // Too few points for a cubic.
      // One cubic is already taken, hence the count goes down before the test: a limit of 28 lets
      // 27 more in. A last cubic with too few points stays out and becomes lines in the next run.
      while (--most_cubics > 0 && last + kCubicDegree <= end && IsBezierControl(flags[last + 1]))
        last += kCubicDegree;
      break;
  }
  return {kind, first, last};
}

// Takes in the control points before the run. Unless they reach back to where the curve began, they
// only shape its start.
Run WithLeadIn(Run run, PointFlags flags) {
  const bool spline = run.kind == RunKind::Spline;
  const uint8_t control = spline ? kSplinePoint : kSmoothControl;
  int steps = 0;
  // The whole byte is compared, so a control point that carries a further flag stops the walk
  // back.
  for (; steps < kLeadInPoints && run.first > 0 && flags[run.first] == control; ++steps)
    --run.first;
  const bool cut_short = steps == kLeadInPoints;

  const uint8_t reached = flags[run.first];
  const bool of_other_curve =
      reached != kPlainPoint && (spline ? !IsSplinePoint(reached) : !cut_short && run.first > 0);
  // Steps forward again off a point that belongs to something else. With flags 1, 3, 3, 0 a line
  // goes from 0 to 1; the spline run from 1 walks back to 0, finds a Bezier anchor and returns to
  // 1.
  if (of_other_curve) {
    ++run.first;
  } else if (cut_short) {
    run.mode = CurveMode::ReachEnd;
  }
  return run;
}

// Reads the flag after `first`, so `first` must not be the last point; Draw stops before that.
TVN_HOT Run RunToDraw(PointFlags flags, size_t first) {
  const uint8_t own = flags[first];
  const uint8_t next = flags[first + 1];
  if (IsSplinePoint(own) || (own == kPlainPoint && IsSplinePoint(next))) {
    return WithLeadIn(RunFrom(flags, first, RunKind::Spline), flags);
  }
  // A run that starts on a smooth control point goes on with that curve even if the next point is
  // plain, whose flag alone would give lines.
  const bool within_smooth_curve = IsSmoothControl(own) && !(next & kBezierControl);
  const RunKind kind = within_smooth_curve ? RunKind::SmoothCurve : KindBefore(next);
  const Run run = RunFrom(flags, first, kind, kMostCubicsDrawnAtOnce);
  return kind == RunKind::SmoothCurve ? WithLeadIn(run, flags) : run;
}

// Unlike RunToDraw, this takes no lead-in and no limit, and a spline point at either of the two
// places is enough for a spline.
Run RunToConvert(PointFlags flags, size_t first) {
  const bool spline = IsSplinePoint(flags[first]) || IsSplinePoint(flags[first + 1]);
  return RunFrom(flags, first, spline ? RunKind::Spline : KindBefore(flags[first + 1]));
}

// Of two or more points.
PointSpan WithoutDoubledEnd(PointSpan points) {
  // At most one point goes, and the end is tried before the start: A, A, B, B becomes A, A, B.
  if (points.back() == points[points.size() - 2]) return points.first(points.size() - 1);
  return points[0] == points[1] ? points.subspan(1) : points;
}

TVN_HOT bool DrawRun(CRenderContext& context, const Run& run, PointSpan points, bool closed) {
  switch (run.kind) {
    case RunKind::Cubics:
      return context.DrawBezier(points, closed);
    case RunKind::SmoothCurve:
      return context.DrawSmoothCurve(points, closed, run.mode);
    case RunKind::Spline:
      return context.DrawBSpline(WithoutDoubledEnd(points), closed, run.mode);
    default:
      return context.DrawPolyline(points, closed);
  }
}

PointArray AsCubics(RunKind kind, PointSpan points) {
  PointArray chain;
  if (kind == RunKind::Lines) PolylineAsBeziers(chain, points);
  if (kind == RunKind::Cubics) PointArrayAppend(chain, points);
  if (kind == RunKind::SmoothCurve) SmoothCurveToBeziers(chain, points);
  if (kind == RunKind::Spline) BSplineToBeziers(chain, points, /*close=*/false);
  return chain;
}

PointArray AsLines(RunKind kind, PointSpan points, int32_t flatness) {
  PointArray line;
  if (kind == RunKind::Lines) {
    PointArrayAppend(line, points);
  } else if (kind == RunKind::Spline) {
    // The flatness has no effect on splines; the other curves become cubics first and are then
    // flattened with it as the tolerance.
    AppendBSplinePoints(line, points, /*keep_all=*/false, CurveMode::ReachBothEnds);
  } else {
    AppendBezierPoints(line, AsCubics(kind, points), kCubicDegree, {.tolerance = flatness});
  }
  return line;
}

}  // namespace

TVN_HOT bool CPolyGeometry::Draw(CRenderContext& context, PaintFlags) const {
  if (points_.size() < 2) return true;
  const size_t end = points_.size() - 1;
  const bool closed = EndsWithClosingPoint();
  const ScopedDrawFlags line_ends(context, DrawFlag::LineEnds);

  Run run = RunToDraw(flags_, 0);
  // A single run can close itself. Several runs are drawn open inside a path, since closing each
  // would join the ends of a piece instead of those of the figure.
  if (run.last == end) return DrawRun(context, run, run.Of(points_), closed);

  ScopedPath path(context, closed ? kAreaPath : PathFlag::SeparateClosedShapes);
  for (;; run = RunToDraw(flags_, run.last)) {
    DrawRun(context, run, run.Of(points_), /*closed=*/false);
    if (run.last == end) return path.End();
  }
}

bool CPolyGeometry::BuildShapeRecords(CShapeList& shapes, bool to_bezier, int32_t flatness) const {
  PointArray outline;
  for (size_t first = 0; first + 1 < points_.size();) {
    const Run run = RunToConvert(flags_, first);
    const PointArray piece = to_bezier ? AsCubics(run.kind, run.Of(points_))
                                       : AsLines(run.kind, run.Of(points_), flatness);
    // Cubics share their joints; a polygon has each twice.
    const bool joins = to_bezier && !outline.empty() && !piece.empty();
    // A line as one cubic has 4 points; a cubic after it adds 3, which makes the 7 that two joined
    // cubics need.
    PointArrayAppend(outline, PointSpan(piece).subspan(joins ? 1 : 0));
    first = run.last;
  }
  // Tested before Add, so that a poly without runs leaves the list as it was.
  if (outline.empty()) return false;
  if (IsClosed() && outline.back() != outline.front()) outline.push_back(outline.front());
  shapes.Add().InitPoints(to_bezier ? ShapeKind::Bezier : ShapeKind::Polyline, outline, IsClosed());
  return true;
}

}  // namespace tvn

// Whole lines: solid, curved and dashed. Their corners and ends are in wide_line_corners.cpp.
#include "geometry/wide_line_stroker.h"

#include <algorithm>
#include <cstdlib>

#include "base/scope_guard.h"
#include "geometry/angles.h"
#include "geometry/curves/bezier_degree.h"
#include "geometry/curves/cubic.h"
#include "geometry/dash_patterns.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

int32_t HalfOf(int32_t size) { return std::max(1, Saturate((int64_t{size} + 1) / 2)); }

int32_t SharpestMiterTurn(uint32_t sharpest_corner) {
  constexpr uint32_t kDefaultCorner = 110;
  constexpr uint32_t kLeastCorner = 100;
  constexpr uint32_t kGreatestCorner = 600;
  return kHalfTurn - (sharpest_corner == 0
                          ? kDefaultCorner
                          : std::clamp(sharpest_corner, kLeastCorner, kGreatestCorner));
}

// A point of the line taken in, and a point of a curve made.
constexpr uint64_t kStepsPerLinePoint = WorkMeter::kStepsPerPoint;
constexpr uint64_t kStepsPerCurvePoint = WorkMeter::kStepsPerCurvePoint;

// The furthest that a miter reaches from its vertex, in half nibs.
constexpr int64_t kLongestMiter = 12;

// Curves are stroked on a finer grid, as fine as the coordinates leave room for. On whole units the
// 32 short steps of a curve point every which way, and its outline gets spikes and notches.
int32_t ScaleForCurve(PointSpan points, int32_t half_nib) {
  constexpr int64_t kFinestScale = 1024;
  constexpr int64_t kLargestCoordinate = 1 << 29;
  int64_t largest = 0;
  for (const auto [x, y] : points) {
    largest = std::max({largest, std::abs(int64_t{x}), std::abs(int64_t{y})});
  }
  const int64_t room = kLargestCoordinate / (largest + kLongestMiter * half_nib);
  return Saturate(std::clamp<int64_t>(room, 1, kFinestScale));
}

CPoint Scaled(CPoint point, int32_t scale) {
  return {SaturatingMul(point.x, scale), SaturatingMul(point.y, scale)};
}

CRect Unscaled(const CRect& rect, int32_t scale) {
  const auto unscaled = [scale](int32_t value) { return MulDivRound(value, 1, scale); };
  return {unscaled(rect.left), unscaled(rect.top), unscaled(rect.right), unscaled(rect.bottom)};
}

constexpr int32_t kCurveStep = 32;
constexpr uint64_t kCurvePointsPerSegment = kFractionOne / kCurveStep + 1;

// Two, three or four control points.
PointArray FlattenGroup(PointSpan group) {
  if (group.size() == 2) return {group[0], group[1]};
  const Cubic cubic =
      group.size() == 3 ? RaiseQuadratic(group[0], group[1], group[2]) : CubicAt(group, 0);
  if (cubic[0] == cubic[1] && cubic[2] == cubic[3]) return {cubic[0], cubic[2]};

  PointArray points;
  points.reserve(kFractionOne / kCurveStep + 1);
  for (int32_t fraction = 0; fraction <= kFractionOne; fraction += kCurveStep) {
    points.push_back(BezierPointAt(fraction, cubic));
  }
  return points;
}

// One polyline for each segment of the chain that has any length.
std::vector<PointArray> FlattenChain(PointSpan chain, bool closed) {
  std::vector<PointArray> ribbons;
  ForEachBezierSegment(chain, kCubicDegree, [&](PointSpan group) {
    PointArray ribbon = FlattenGroup(group);
    RemoveDuplicatePoints(ribbon);
    if (ribbon.size() > 1) ribbons.push_back(std::move(ribbon));
  });
  if (closed && chain.back() != chain.front()) ribbons.push_back({chain.back(), chain.front()});
  return ribbons;
}

// The length of a run of dash bits in half bits, a bit being as long as the nib is wide. Round
// dashes shrink and their gaps grow, to leave room for the caps; square dashes include theirs.
int64_t RunLength(CapKind cap, bool dash, int64_t bits) {
  if (cap == CapKind::Round) return dash ? bits - 1 : 4 * bits;
  if (cap == CapKind::Square && dash) return 2 * (bits + 1);
  return 2 * bits;
}

// The neighbours of a polyline's ends; a dot is its own.
CPoint Second(PointSpan points) { return points[points.size() > 1 ? 1 : 0]; }
CPoint SecondLast(PointSpan points) { return points[points.size() > 1 ? points.size() - 2 : 0]; }

}  // namespace

CWideLineStroker::CWideLineStroker(const StrokeStyle& style, bool output)
    : half_{HalfOf(style.nib.cx), HalfOf(style.nib.cy < 1 ? style.nib.cx : style.nib.cy)},
      nib_angle_(IsNibRound() ? 0 : AddAnglesTenths(style.nib_angle, 0)),
      join_(style.join <= JoinKind::Miter ? style.join : JoinKind::Round),
      cap_(style.cap <= CapKind::Square ? style.cap : CapKind::Round),
      miter_limit_(SharpestMiterTurn(style.miter)),
      dash_style_(style.dash_style),
      output_(output),
      visible_(output ? kOpenRect : kEmptyRect) {}

void CWideLineStroker::SetVisibleBox(const CRect& box) {
  // A software fill reaches a pixel beyond its outline.
  if (output_) visible_ = box.IsValid() ? InflatedRect(box, 1, 1) : kEmptyRect;
}

bool CWideLineStroker::IsWanted(PointSpan piece) const {
  return RectsOverlap(BoundsOfPoints(piece), visible_);
}

bool CWideLineStroker::PayFor(uint64_t steps) {
  if (!stopped_ && !Pay(meter_, steps)) stopped_ = true;
  return !stopped_;
}

bool CWideLineStroker::Stroke(PointSpan points, bool closed, bool curve) {
  bounds_ = kEmptyRect;
  reach_ = kEmptyRect;
  stopped_ = false;
  Clear();
  if (points.empty()) return true;
  const bool dashed = !DashBitTable(dash_style_).empty();
  curve = curve && points.size() >= 3;
  const uint64_t curve_segments = curve ? points.size() / kCubicDegree + 1 : 0;
  // Each segment that the dashes are cut along is measured as a corner is.
  const uint64_t per_point = kStepsPerLinePoint + (dashed ? kStepsPerCorner : 0);
  if (!PayFor(points.size() * per_point +
              curve_segments * kCurvePointsPerSegment * (kStepsPerCurvePoint + per_point))) {
    return false;
  }
  scale_ = curve ? ScaleForCurve(points, HalfLength()) : 1;

  PointArray line;
  for (const CPoint point : points) line.push_back(Scaled(point, scale_));
  if (curve) {
    const std::vector<PointArray> ribbons = FlattenChain(line, closed);
    if (!dashed && !ribbons.empty()) {
      StrokeRibbons(ribbons, closed);
      if (measures_reach_) {
        PointArray junctions;
        for (size_t i = closed ? 0 : 1; i < ribbons.size(); ++i) {
          junctions.push_back(ribbons[i].front());
        }
        reach_ = CornerReach(junctions);
      }
      return !stopped_;
    }
    line.resize(1);
    for (const PointArray& ribbon : ribbons) PointArrayAppend(line, ribbon);
  }
  if (closed) line.push_back(line.front());
  RemoveDuplicatePoints(line);
  closed = closed && line.size() > 1;

  if (dashed) {
    StrokeDashed(line, closed);
    if (measures_reach_) reach_ = MeasureReach(line, closed);
  } else if (closed) {
    StrokeClosed(line);
  } else {
    StrokeOpen(line, cap_, cap_);
  }
  if (measures_reach_ && line.size() > 2) {
    const PointSpan corners =
        PointSpan(line).subspan(closed ? 0 : 1, line.size() - (closed ? 1 : 2));
    UnionRects(reach_, reach_, CornerReach(corners));
  }
  return !stopped_;
}

void CWideLineStroker::StrokeOpen(PointSpan points, CapKind start_cap, CapKind end_cap) {
  AddCap(points.front(), Second(points), start_cap, /*at_start=*/true);
  for (size_t i = 1; i + 1 < points.size() && !stopped_; ++i) {
    AddJoin(points[i - 1], points[i], points[i + 1]);
  }
  AddCap(points.back(), SecondLast(points), end_cap, /*at_start=*/false);
  EndOutline(/*closing=*/false);
}

// The last point repeats the first.
void CWideLineStroker::StrokeClosed(PointSpan points) {
  for (size_t i = 0; i + 1 < points.size() && !stopped_; ++i) {
    AddJoin(i == 0 ? SecondLast(points) : points[i - 1], points[i], points[i + 1]);
  }
  EndOutline(/*closing=*/true);
}

void CWideLineStroker::StrokeRibbons(std::span<const PointArray> ribbons, bool closed) {
  if (!closed) AddCap(ribbons.front().front(), Second(ribbons.front()), cap_, /*at_start=*/true);
  for (size_t i = 0; i < ribbons.size() && !stopped_; ++i) {
    if (i > 0 || closed) {
      const PointArray& previous = i > 0 ? ribbons[i - 1] : ribbons.back();
      AddJoin(SecondLast(previous), ribbons[i].front(), Second(ribbons[i]));
    }
    AddRibbon(ribbons[i]);
  }
  if (!closed) AddCap(ribbons.back().back(), SecondLast(ribbons.back()), cap_, /*at_start=*/false);
  EndOutline(closed);
}

void CWideLineStroker::AddRibbon(PointSpan points) {
  AddCap(points.front(), Second(points), CapKind::Flat, /*at_start=*/true);
  for (size_t i = 1; i + 1 < points.size(); ++i) AddBend(points[i - 1], points[i], points[i + 1]);
  AddCap(points.back(), SecondLast(points), CapKind::Flat, /*at_start=*/false);
}

void CWideLineStroker::StrokeDashed(PointSpan points, bool closed) {
  // Only the line's own ends are ever square.
  const CapKind dash_cap = cap_ == CapKind::Round ? CapKind::Round : CapKind::Flat;
  const CapKind line_cap = closed ? dash_cap : cap_;
  // No point of a straight dash is further from its centre line than this, rounding included.
  const int32_t reach = Saturate(2 * int64_t{HalfLength()} + 2);
  const CRect near_view = InflatedRect(visible_, reach, reach);
  const auto [left, top] = Scaled(near_view.TopLeft(), scale_);
  const auto [right, bottom] = Scaled(near_view.BottomRight(), scale_);

  // A dash that turns a corner may have a miter, which is shorter than this.
  const int32_t cornered_reach = Saturate(kLongestMiter * int64_t{HalfLength()} + 2);
  // A dash that could neither be seen nor widen the bounds is not stroked.
  const auto matters = [&](PointSpan dash) {
    const CRect scaled = BoundsOfPoints(dash);
    const int32_t margin = dash.size() > 2 ? cornered_reach : reach;
    const CRect box = InflatedRect(Unscaled(scaled, scale_), margin, margin);
    return RectsOverlap(box, visible_) ||
           !(bounds_.Contains(box.TopLeft()) && bounds_.Contains(box.BottomRight()));
  };

  // Each dash is paid for before it is cut: the first here, and each next one as the last ends.
  CDashCutter cutter(DashRuns(), {left, top, right, bottom}, [&](const CDashCutter::Dash& dash) {
    if (matters(dash.points)) {
      StrokeDash(dash, dash.starts_line ? line_cap : dash_cap,
                 dash.ends_line ? line_cap : dash_cap);
    }
    return PayFor(kStepsPerDash);
  });
  if (PayFor(kStepsPerDash) && cutter.Cut(points) && cutter.InGap() &&
      line_cap == CapKind::Square) {
    AddCap(points.back(), SecondLast(points), CapKind::Flat, /*at_start=*/false);
    AddCap(points.back(), SecondLast(points), CapKind::Square, /*at_start=*/false);
    EndOutline(/*closing=*/false);
  }
}

// A dash runs along the line and turns its corners as the line does, and round dashes end in a
// half nib anywhere along it; a cut point may lie a unit off the line.
CRect CWideLineStroker::MeasureReach(PointSpan points, bool closed) {
  const ScopedValue kept_bounds(bounds_, kEmptyRect);
  const ScopedValue measuring(output_, false);
  if (closed) {
    StrokeClosed(points);
  } else {
    StrokeOpen(points, cap_, cap_);
  }
  CRect reach = bounds_;
  if (cap_ == CapKind::Round) {
    const CRect line = Unscaled(BoundsOfPoints(points), scale_);
    UnionRects(reach, reach, InflatedRect(line, HalfLength(), HalfLength()));
  }
  return InflatedRect(reach, 1, 1);
}

// No miter reaches further from its vertex than the longest that a nib of twice the half nib could
// make, which a device's rounding of a nib of a few pixels never exceeds.
CRect CWideLineStroker::CornerReach(PointSpan corners) const {
  if (join_ != JoinKind::Miter) return kEmptyRect;
  const int32_t margin = Saturate(2 * kLongestMiter * int64_t{HalfLength()} + 2);
  CRect reach = kEmptyRect;
  for (const CPoint corner : corners) {
    const CRect vertex = Unscaled({corner.x, corner.y, corner.x, corner.y}, scale_);
    UnionRects(reach, reach, InflatedRect(vertex, margin, margin));
  }
  return reach;
}

// A dash is capped along its own first and last pieces, and turns its corners as the line does,
// wherever a cut falls: a cut point close to a corner would give the corner a long miter.
void CWideLineStroker::StrokeDash(const CDashCutter::Dash& dash, CapKind start_cap,
                                  CapKind end_cap) {
  const PointSpan points = dash.points;
  if (points.size() < 2) return StrokeOpen(points, start_cap, end_cap);
  const size_t last = points.size() - 1;
  AddCap(points.front(), points[1], start_cap, /*at_start=*/true);
  for (size_t i = 1; i < last && !stopped_; ++i) {
    AddJoin(i == 1 ? dash.before : points[i - 1], points[i],
            i + 1 == last ? dash.after : points[i + 1]);
  }
  AddCap(points.back(), points[last - 1], end_cap, /*at_start=*/false);
  EndOutline(/*closing=*/false);
}

std::vector<int64_t> CWideLineStroker::DashRuns() const {
  const int64_t half_bit = HalfLength() * scale_;
  std::vector<int64_t> runs;
  for (std::string_view bits = DashBitTable(dash_style_); !bits.empty();) {
    const bool dash = bits.front() == '1';
    const size_t count = std::min(bits.find_first_not_of(bits.front()), bits.size());
    bits.remove_prefix(count);
    runs.push_back(half_bit * RunLength(cap_, dash, static_cast<int64_t>(count)));
  }
  return runs;
}

void CWideLineStroker::EndOutline(bool closing) {
  if (!stopped_) stopped_ = !Close(closing);
}

}  // namespace tvn

// The joins and caps of wide lines. Vectors, angles and offsets here are in the nib's frame.
#include <cstdlib>

#include "geometry/angles.h"
#include "geometry/distance.h"
#include "geometry/rects.h"
#include "geometry/wide_line_stroker.h"

namespace tvn {
namespace {

// In tenths of a degree: between the points of round joins and caps, and the least turn that
// gets a miter.
constexpr int kRoundStep = 150;
constexpr int kGentlestMiterTurn = 100;

CPoint Opposite(CPoint vector) { return CPoint{} - vector; }
// The normals to the left and to the right of a direction of travel.
CPoint LeftOf(CPoint direction) { return {direction.y, SaturatingSub(0, direction.x)}; }
CPoint RightOf(CPoint direction) { return Opposite(LeftOf(direction)); }

}  // namespace

struct CWideLineStroker::Corner {
  CPoint vertex;
  CPoint incoming{};  // directions of travel
  CPoint outgoing{};
  bool straight = false;
  bool turns_left = false;
  int turn = 0;  // 0 to a half turn
  // The nib's angles toward the outer side of the two segments.
  int first_normal = 0;
  int second_normal = 0;

  OutlineSide Outer() const { return turns_left ? OutlineSide::Front : OutlineSide::Back; }
  OutlineSide Inner() const { return turns_left ? OutlineSide::Back : OutlineSide::Front; }
  // For a round nib.
  int Bisector() const { return AddAnglesTenths(first_normal, (turns_left ? turn : -turn) / 2); }
};

CWideLineStroker::Corner CWideLineStroker::MeasureCorner(CPoint previous, CPoint vertex,
                                                         CPoint next) const {
  Corner corner{vertex, VectorInNibFrame(previous, vertex), VectorInNibFrame(vertex, next)};
  const int before = DirectionTenths({}, corner.incoming);
  const int after = DirectionTenths({}, corner.outgoing);
  const int left_turn = AddAnglesTenths(after, -before);
  corner.straight = before == after;
  corner.turns_left = left_turn < kHalfTurn;
  corner.turn = corner.turns_left ? left_turn : kFullTurn - left_turn;
  if (IsNibRound()) {
    const int outward = corner.turns_left ? -kQuarterTurn : kQuarterTurn;
    corner.first_normal = AddAnglesTenths(before, outward);
    corner.second_normal = AddAnglesTenths(after, outward);
  } else {
    const auto outward = corner.turns_left ? RightOf : LeftOf;
    corner.first_normal = NibAngleToward(outward(corner.incoming));
    corner.second_normal = NibAngleToward(outward(corner.outgoing));
  }
  return corner;
}

void CWideLineStroker::AddJoin(CPoint previous, CPoint vertex, CPoint next) {
  if (!PayFor(kStepsPerCorner)) return;
  const Corner corner = MeasureCorner(previous, vertex, next);
  if (!corner.straight) AddCorner(corner, join_);
}

// A point inside a flattened curve.
void CWideLineStroker::AddBend(CPoint previous, CPoint vertex, CPoint next) {
  if (!PayFor(kStepsPerCorner)) return;
  const Corner corner = MeasureCorner(previous, vertex, next);
  if (!IsNibRound()) return AddCorner(corner, JoinKind::Bevel);
  if (!PayFor(2 * kStepsPerOutlinePoint)) return;
  const CPoint offset = NibOffset(corner.Bisector());
  AddOffsetPoint(corner.Outer(), vertex, offset);
  AddOffsetPoint(corner.Inner(), vertex, Opposite(offset));
}

void CWideLineStroker::AddCorner(const Corner& corner, JoinKind kind) {
  // Two points on the inner side, and two or a miter's one on the outer; an arc pays for its own.
  if (!PayFor((kind == JoinKind::Round ? 2 : 4) * kStepsPerOutlinePoint)) return;
  const CPoint first = NibOffset(corner.first_normal);
  const CPoint second = NibOffset(corner.second_normal);
  AddOffsetPoint(corner.Inner(), corner.vertex, Opposite(first));
  AddOffsetPoint(corner.Inner(), corner.vertex, Opposite(second));
  if (kind == JoinKind::Round) {
    AddArc(corner.Outer(), corner.vertex, corner.first_normal, corner.second_normal);
  } else if (kind == JoinKind::Bevel || !AddMiter(corner)) {
    AddOffsetPoint(corner.Outer(), corner.vertex, first);
    AddOffsetPoint(corner.Outer(), corner.vertex, second);
  }
}

// False when the corner gets none.
bool CWideLineStroker::AddMiter(const Corner& corner) {
  if (corner.turn < kGentlestMiterTurn || corner.turn > miter_limit_) return false;
  std::optional<CPoint> tip;
  if (IsNibRound()) {
    const int32_t sine = SineTableLookup((kHalfTurn - corner.turn) / 2);
    tip = PolarPoint({}, corner.Bisector(), MulDivTrunc(half_.cx * scale_, kTrigOne, sine));
  } else {
    const CPoint first = NibOffset(corner.first_normal);
    const CPoint second = NibOffset(corner.second_normal);
    tip = IntersectLines(first, first - corner.incoming, second, second + corner.outgoing);
  }
  if (tip) AddOffsetPoint(corner.Outer(), corner.vertex, *tip);
  return tip.has_value();
}

void CWideLineStroker::AddCap(CPoint end, CPoint neighbour, CapKind kind, bool at_start) {
  if (end != neighbour) return AddCapAlong(end, VectorInNibFrame(end, neighbour), kind, at_start);
  // A dot is taken to run along the nib's x axis.
  if (!at_start && kind == CapKind::Flat) end = end + CPoint{scale_, 0};
  AddCapAlong(end, {at_start ? 1 : -1, 0}, kind, at_start);
}

// `inward` points from the end into the line, in the nib's frame.
void CWideLineStroker::AddCapAlong(CPoint end, CPoint inward, CapKind kind, bool at_start) {
  const int left = NibAngleToward(LeftOf(inward));
  const int right = NibAngleToward(RightOf(inward));
  if (kind == CapKind::Round) return AddArc(OutlineSide::Front, end, left, right);
  if (!PayFor(2 * kStepsPerOutlinePoint)) return;
  const CPoint beyond = kind == CapKind::Square ? NibOffset(left + kQuarterTurn) : CPoint{};
  AddOffsetPoint(at_start ? OutlineSide::Back : OutlineSide::Front, end, NibOffset(left) + beyond);
  AddOffsetPoint(at_start ? OutlineSide::Front : OutlineSide::Back, end, NibOffset(right) + beyond);
}

// Counter-clockwise on the front, clockwise on the back.
void CWideLineStroker::AddArc(OutlineSide side, CPoint center, int32_t from_angle,
                              int32_t to_angle) {
  const int sense = side == OutlineSide::Front ? 1 : -1;
  const int sweep = AddAnglesTenths(sense * (to_angle - from_angle), 0);
  const uint64_t points = static_cast<uint64_t>(sweep + kRoundStep - 1) / kRoundStep + 1;
  if (!PayFor(points * kStepsPerOutlinePoint)) return;
  for (int swept = 0; swept < sweep; swept += kRoundStep) {
    AddOffsetPoint(side, center, NibOffset(from_angle + sense * swept));
  }
  AddOffsetPoint(side, center, NibOffset(to_angle));
}

// Only its direction counts, so one that is too long to hold or to turn is shortened.
CPoint CWideLineStroker::VectorInNibFrame(CPoint from, CPoint to) const {
  const int64_t dx = int64_t{to.x} - from.x;
  const int64_t dy = int64_t{to.y} - from.y;
  constexpr int kShortening = 4;
  const int divisor = std::abs(dx) + std::abs(dy) > kInt32Max ? kShortening : 1;
  const CPoint vector{Saturate(dx / divisor), Saturate(dy / divisor)};
  return nib_angle_ == 0 ? vector : RotatePoint(vector, {}, kFullTurn - nib_angle_);
}

// The angle of the nib's outermost point in that direction.
int32_t CWideLineStroker::NibAngleToward(CPoint direction) const {
  return DirectionTenths({}, direction, half_.cy, half_.cx);
}

CPoint CWideLineStroker::NibOffset(int32_t angle) const {
  angle = AddAnglesTenths(angle, 0);
  return {PolarX(angle, half_.cx * scale_), PolarY(angle, half_.cy * scale_)};
}

void CWideLineStroker::AddOffsetPoint(OutlineSide side, CPoint vertex, CPoint offset) {
  CPoint point = vertex + (nib_angle_ == 0 ? offset : RotatePoint(offset, {}, nib_angle_));
  if (scale_ != 1) point = {MulDivRound(point.x, 1, scale_), MulDivRound(point.y, 1, scale_)};
  ExtendRect(bounds_, point);
  if (output_ && !stopped_) stopped_ = !AddPoint(side, point);
}

}  // namespace tvn

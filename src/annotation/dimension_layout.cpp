/*
 * Computes the lines, label placement and measured value of a dimension from its two anchors and
 * its label point. The dimension line runs through the label point, and extension lines join it to
 * the anchors. Vertical dimensions are solved as horizontal ones with x and y swapped; slanted
 * ones use perpendicular feet on a parallel line. The side tests and outward pieces expect the
 * anchors in the order that AnchorsAreReversed checks.
 */
#include "annotation/dimension_layout.h"

#include <algorithm>
#include <tuple>

#include "geometry/angles.h"
#include "geometry/distance.h"

namespace tvn {
namespace {

enum class LabelSide { BeforeFirst, Between, AfterSecond };

// Coinciding anchors of an aligned dimension pass both this test and IsVertical, so the order in
// which a caller asks decides; the label methods ask this one first.
bool IsHorizontal(DimensionKind kind, CPoint a, CPoint b) {
  return kind == DimensionKind::Horizontal || (kind == DimensionKind::Aligned && a.y == b.y);
}

bool IsVertical(DimensionKind kind, CPoint a, CPoint b) {
  return kind == DimensionKind::Vertical || (kind == DimensionKind::Aligned && a.x == b.x);
}

// Of a line that is not vertical.
double Slope(CPoint from, CPoint to) {
  // The differences are taken in 64 bits, since those of far-apart 32-bit coordinates could
  // overflow.
  return static_cast<double>(int64_t{to.y} - from.y) / static_cast<double>(int64_t{to.x} - from.x);
}

CPoint Transposed(CPoint point) { return {point.y, point.x}; }
LineSegment Transposed(LineSegment line) { return {Transposed(line.start), Transposed(line.end)}; }

// Moves `point` by `distance` in the direction from `from` to `to`.
CPoint Moved(CPoint point, int32_t distance, CPoint from, CPoint to) {
  if (from == to) return point;
  const int32_t sine = from.y == to.y ? 0 : SinTenths(DirectionTenths(from, to));
  // A direction that rounds to the horizontal, within a twentieth of a degree, has no sine to scale
  // by: the point moves the whole distance along it, as it would at any other angle.
  if (sine == 0) return to.x > from.x ? point + CPoint{distance, 0} : point - CPoint{distance, 0};
  // `step` is the y part of the move, and the x part follows from the ratio dx / dy. For a
  // distance of 100 from (0, 0) towards (10, 10), both are about 70.7 and are truncated to 70.
  const double step = static_cast<double>(distance) * sine / kTrigOne;
  const auto dx = static_cast<double>(int64_t{to.x} - from.x);
  const auto dy = static_cast<double>(int64_t{to.y} - from.y);
  return point + CPoint{TruncToInt(step * dx / dy), TruncToInt(step)};
}

// The foot of the perpendicular from `point` on the slanted line through `through`.
CPoint Foot(CPoint point, CPoint through, double slope) {
  // Intersects two lines written as y = m x - k, where `first` and `second` are the k values. The
  // slope must not be 0, so callers handle level lines beforehand; the determinant is then at
  // least 2 in size. For point (0, 0), through (0, 10) and slope 1, the foot is (-5, 5).
  const double across = -1 / slope;
  const double first = across * point.x - point.y;
  const double second = slope * through.x - through.y;
  const double determinant = slope - across;
  return {TruncToInt((second - first) / determinant),
          TruncToInt((across * second - slope * first) / determinant)};
}

// Where the extension lines of an aligned dimension cross its line, and where they end.
struct Feet {
  LineSegment crossings;
  LineSegment tips;
};

Feet ComputeFeet(CPoint a, CPoint b, CPoint label, int32_t overshoot) {
  // Catches coinciding anchors too, which keeps Slope below from dividing by zero. With a = (0,
  // 0), b = (0, 100), label (30, 50) and overshoot 5, the crossings lie at x = 30 and the tips at
  // x = 35.
  if (a.x == b.x) {
    const int32_t tip =
        label.x >= a.x ? SaturatingAdd(label.x, overshoot) : SaturatingSub(label.x, overshoot);
    return {{{label.x, a.y}, {label.x, b.y}}, {{tip, a.y}, {tip, b.y}}};
  }
  if (a.y == b.y) {
    const Feet feet = ComputeFeet(Transposed(a), Transposed(b), Transposed(label), overshoot);
    return {Transposed(feet.crossings), Transposed(feet.tips)};
  }
  const CPoint first = Foot(a, label, Slope(a, b));
  const CPoint second = Foot(b, label, Slope(a, b));
  return {{first, second},
          {Moved(first, overshoot, a, first), Moved(second, overshoot, b, second)}};
}

// A label exactly level with an end counts as Between. The sides go by coordinate, so BeforeFirst
// means the start of the line only if `first` is not the greater.
LabelSide GetLabelSide(int32_t label, int32_t first, int32_t second) {
  if (label < std::min(first, second)) return LabelSide::BeforeFirst;
  return label > std::max(first, second) ? LabelSide::AfterSecond : LabelSide::Between;
}

// All but the extension lines. `outer` holds the far ends of the pieces outside the line, and
// `leader_end` is the end that a label beyond the line is joined to.
DimensionLines DimensionLine(LineSegment line, LineSegment outer, CPoint label, LabelSide side,
                             CPoint leader_end, const DimensionStyle& style) {
  DimensionLines lines;
  // With outside arrows the span between the crossings gets no line. For a line from x = 0 to 100,
  // an outside length of 20 and a label at 130, `main` runs from -20 to 0 and `extra` from 100 to
  // 130. With inside arrows, `extra` is set only as a leader to a label beyond the line.
  if (style.arrows_outside) {
    lines.main = {side == LabelSide::BeforeFirst ? label : outer.start, line.start};
    lines.extra = {line.end, side == LabelSide::AfterSecond ? label : outer.end};
  } else {
    lines.main = line;
    if (side != LabelSide::Between) lines.extra = {label, leader_end};
  }
  return lines;
}

DimensionLines HorizontalLines(CPoint a, CPoint b, CPoint label, const DimensionStyle& style) {
  const auto extension = [&](CPoint anchor) {
    const CPoint gap{0, style.gap};
    const CPoint overshoot{0, style.overshoot};
    const CPoint crossing{anchor.x, label.y};
    // Starts a gap away from the anchor and ends past the dimension line: for anchor y 0, label y
    // 50, gap 3 and overshoot 5, it runs from 3 to 55.
    return LineSegment{label.y > anchor.y ? anchor + gap : anchor - gap,
                       label.y < anchor.y ? crossing - overshoot : crossing + overshoot};
  };
  const LineSegment line{{a.x, label.y}, {b.x, label.y}};
  const CPoint outward{style.outside_length, 0};
  const LabelSide side = GetLabelSide(label.x, a.x, b.x);
  DimensionLines lines =
      DimensionLine(line, {line.start - outward, line.end + outward}, label, side,
                    side == LabelSide::AfterSecond ? line.end : line.start, style);
  lines.extension_a = extension(a);
  lines.extension_b = extension(b);
  return lines;
}

DimensionLines VerticalLines(CPoint a, CPoint b, CPoint label, const DimensionStyle& style) {
  const DimensionLines lines =
      HorizontalLines(Transposed(a), Transposed(b), Transposed(label), style);
  return {Transposed(lines.extension_a), Transposed(lines.extension_b), Transposed(lines.main),
          lines.extra ? std::optional(Transposed(*lines.extra)) : std::nullopt};
}

DimensionLines AlignedLines(CPoint a, CPoint b, CPoint label, const DimensionStyle& style) {
  const auto [line, tips] = ComputeFeet(a, b, label, style.overshoot);
  const auto [first, second] = line;
  // Feet that share an x after truncation can be told apart only by y.
  const LabelSide side = first.x != second.x ? GetLabelSide(label.x, first.x, second.x)
                                             : GetLabelSide(label.y, first.y, second.y);
  const LineSegment outer{Moved(first, style.outside_length, second, first),
                          Moved(second, style.outside_length, first, second)};
  const CPoint nearer = GetDistance(label, first) <= GetDistance(label, second) ? first : second;
  DimensionLines lines = DimensionLine(line, outer, label, side, nearer, style);
  // Moved leaves its point alone when the tip coincides with the anchor, as there is no direction
  // to follow.
  lines.extension_a = {Moved(a, style.gap, a, tips.start), tips.start};
  lines.extension_b = {Moved(b, style.gap, b, tips.end), tips.end};
  return lines;
}

}  // namespace

// The main axis is compared first and the other breaks ties. Anchors (0, 9) and (4, 2) are
// reversed for a vertical dimension, but not for the other kinds; equal anchors never are.
bool DimensionLayout::AnchorsAreReversed() const {
  return kind == DimensionKind::Vertical ? std::tie(a.y, a.x) > std::tie(b.y, b.x)
                                         : std::tie(a.x, a.y) > std::tie(b.x, b.y);
}

LabelDirection DimensionLayout::GetLabelDirection(TextAngleMode mode) const {
  const auto turned = [](int angle, bool flipped) {
    return LabelDirection{static_cast<uint16_t>(flipped ? angle + kHalfTurn : angle), flipped};
  };
  if (IsHorizontal(kind, a, b)) return turned(0, a.y < label.y);
  if (IsVertical(kind, a, b)) {
    return a.x >= label.x ? LabelDirection{kQuarterTurn, true}
                          : LabelDirection{kThreeQuarterTurn, false};
  }
  const double run = static_cast<double>(int64_t{a.x} - label.x);
  // The height, at a's x, of the parallel line through the label. For a = (0, 0), b = (100, 100)
  // and label (50, 80) it is 30, so the line passes below a and the text gets a half turn, unless
  // the mode is Readable.
  const int32_t line_y_at_a = SaturatingAdd(label.y, TruncToInt(Slope(a, b) * run));
  return turned(DirectionTenths(a, b), line_y_at_a >= a.y && mode != TextAngleMode::Readable);
}

CPoint DimensionLayout::GetAutoLabelPoint(const LabelOptions& options, bool flipped,
                                          LineSegment stored) const {
  // The label only slides along its dimension line, which keeps its distance from the anchors.
  if (options.position == LabelPosition::Centered) {
    const CPoint middle = CRect{a.x, a.y, b.x, b.y}.Center();
    if (IsHorizontal(kind, a, b)) return {middle.x, label.y};
    if (IsVertical(kind, a, b)) return {label.x, middle.y};
    return Foot(middle, label, Slope(a, b));
  }
  const auto pick = [&](LineSegment line, bool reads_backward) {
    // Text that reads backward swaps the two ends, so FirstEnd then picks the line's end instead
    // of its start.
    const LabelPosition at_a = reads_backward ? LabelPosition::SecondEnd : LabelPosition::FirstEnd;
    return options.position == at_a ? line.start : line.end;
  };
  const TextAngleMode mode = options.angle_mode;
  const bool follows_line = mode != TextAngleMode::Horizontal && mode != TextAngleMode::Fixed;
  // `stored` only chooses the case, while the coordinates come from a and b.
  if (IsHorizontal(kind, stored.start, stored.end)) {
    const bool upright = mode == TextAngleMode::Readable || mode == TextAngleMode::VerticalOnly;
    return pick({{a.x, label.y}, {b.x, label.y}}, flipped && follows_line && !upright);
  }
  if (IsVertical(kind, stored.start, stored.end)) {
    return pick({{label.x, a.y}, {label.x, b.y}},
                mode == TextAngleMode::Readable || (flipped && follows_line));
  }
  // The current anchors may still be level or upright here, which ComputeFeet handles and Foot
  // alone would not. The overshoot is 0 because only the crossings are used.
  return pick(ComputeFeet(a, b, label, 0).crossings, flipped);
}

DimensionLines DimensionLayout::GetLines(const DimensionStyle& style) const {
  if (kind == DimensionKind::Horizontal) return HorizontalLines(a, b, label, style);
  if (kind == DimensionKind::Vertical) return VerticalLines(a, b, label, style);
  return AlignedLines(a, b, label, style);
}

int32_t DimensionLayout::GetMeasuredValue() const {
  // Zeroing the other coordinate leaves the extent along one axis: anchors (0, 0) and (30, 40)
  // measure 30 horizontally, 40 vertically and 50 aligned.
  if (kind == DimensionKind::Horizontal) return GetDistance({a.x, 0}, {b.x, 0});
  if (kind == DimensionKind::Vertical) return GetDistance({0, a.y}, {0, b.y});
  return GetDistance(a, b);
}

}  // namespace tvn

// Sizing and drawing the markers of a CLineEndAttr, and the room that they take from the line.
#include <algorithm>
#include <array>
#include <cmath>

#include "attributes/marker_figures.h"
#include "attributes/wide_pen.h"
#include "geometry/angles.h"
#include "geometry/shape_ends.h"
#include "model/paint/line_end_attr.h"
#include "model/paint/motif_budget.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

// 3/32 inch: what the additive sizing adds to two pen thicknesses.
constexpr double kAdditiveSize = 2381;
// The frame's unit as a share of a marker's size, 1 / 200 as this double: the insets are worked
// with it, and a quotient by 200 truncates to one unit less for some sizes.
constexpr double kUnitMarkerLength = 0.005;
// In the marker frame: where a barbed arrow's notch lies, and the bar beyond a wide pen's arrow.
constexpr int32_t kNotchX = -100;
constexpr int32_t kWidePenBarX = 50;

// This relies on the order of MarkerKind: whatever is declared between these two kinds counts as
// an arrow, and gets an arrow's insets and allowances.
bool IsArrow(MarkerKind kind) {
  return kind >= MarkerKind::BarbedArrow && kind <= MarkerKind::OpenArrowWithBar;
}

bool IsBarbed(MarkerKind kind) {
  return kind == MarkerKind::BarbedArrow || kind == MarkerKind::BarbedArrowWithBar;
}

bool IsOpenArrow(MarkerKind kind) {
  return kind == MarkerKind::OpenArrow || kind == MarkerKind::OpenArrowWithBar;
}

// One missing direction is enough to suppress the markers and insets of both ends.
bool HasBothEnds(const ShapeEnds& ends) {
  return ends.start_angle != ShapeEnds::kNoAngle && ends.end_angle != ShapeEnds::kNoAngle;
}

// A base size of 12700 gives 2 * 12700 + 2381 = 27781.
double GetAdditiveSize(double base_size) { return 2 * base_size + kAdditiveSize; }

// The cast is unchecked, so callers must have tested IsWide() first.
const CWidePen& AsWide(const CPenAttr& pen) { return static_cast<const CWidePen&>(pen); }

// The line's pen without dashes, and with its nib as it is on the page.
std::unique_ptr<CPenAttr> MakePagePen(const CRenderContext& context, const CPenAttr& line_pen) {
  std::unique_ptr<CPenAttr> pen = line_pen.Clone();
  pen->SetDashStyle(kSolidLineStyle);
  if (!pen->ScalesWithObject()) return pen;

  // The rotation is taken out before the nib is mapped. Otherwise an object turned by a quarter
  // would swap the nib's width and height.
  CLinearMatrix upright = context.stack_matrix().Linear();
  int angle = 0;
  upright.GetRotation(angle);
  if (angle != 0) upright.Rotate(SymbolRadians(AddAnglesTenths(0, -angle)));
  // A mirror must not turn the markers round.
  const CPoint nib = upright.TransformPoint({pen->GetNib().cx, pen->GetNib().cy});
  // The absolute value is taken in 64 bits because that of the least 32-bit integer does not fit
  // in 32.
  pen->SetNib({Saturate(std::abs(int64_t{nib.x})), Saturate(std::abs(int64_t{nib.y}))});
  // The nib is in page units by now. With the flag still set, GetArrowBaseSize would scale it a
  // second time.
  static_cast<CWidePen&>(*pen).SetScalesWithObject(false);
  return pen;
}

// The distance from an arrow's tip at which it is as wide as the line.
int32_t GetArrowInset(const LineMarker& marker, double base_size, int32_t nib_height) {
  // Narrower arrows are treated as this wide, which also keeps the divisions below from dividing
  // by zero.
  constexpr uint32_t kLeastWidthPercent = 25;
  if (!IsArrow(marker.kind)) return 0;
  const double scale = GetAdditiveSize(base_size) * kUnitMarkerLength;
  const int64_t thickness = TruncToInt(std::abs(static_cast<double>(nib_height)) / scale);
  const int64_t length = marker.length_percent;
  const int64_t width = std::max(marker.width_percent, kLeastWidthPercent);
  // With a base size and nib height of 12700, scale is 138.905 and thickness is 91. At 100 percent
  // both ways a barbed arrow gets 9100 / 200 + 100 = 145 units, or 20141 on the page; another
  // arrow gets 91 units, or 12640. The barbed form adds its length because its notch lies that far
  // behind the tip.
  const int64_t depth = IsBarbed(marker.kind) ? thickness * length / (2 * width) + length
                                              : thickness * length / width;
  return TruncToInt(static_cast<double>(depth) * scale);
}

int32_t GetCapInset(const LineMarker& marker, CapKind cap, double base_size) {
  if (!IsArrow(marker.kind) || !marker.use_pen) return 0;
  if (cap == CapKind::Round) return TruncToInt(base_size / 2);
  if (cap == CapKind::Flat) return TruncToInt(base_size / 4);
  if (cap != CapKind::Square) return 0;
  // The tip's half angle has the tangent width / (2 * length). At 100 percent both ways that is
  // about 26.6 degrees, twice its sine is about 0.89, and the inset is about 1.12 times the base
  // size. A sine of zero gives no inset instead of a division by zero.
  const int half_tip = VectorAngleTenths(int64_t{2} * marker.length_percent, marker.width_percent);
  const double twice_sine = 2.0 * SinTenths(half_tip) / kTrigOne;
  return twice_sine == 0 ? 0 : TruncToInt(base_size / twice_sine);
}

// How far additive sizing moves a marker outward.
double ArrowheadJoinAllowance(MarkerKind kind, double base_size, const CPenAttr& pen) {
  if (!pen.IsWide()) return 0;
  // For a base size of 12700, an arrow moves by 19050 with a join other than a bevel and by 12700
  // with a bevel. Other markers move by 6350 or not at all.
  return (IsArrow(kind) ? base_size : 0) +
         (AsWide(pen).GetJoin() == JoinKind::Bevel ? 0 : base_size / 2);
}

// To the page. The directions follow whatever shears or mirrors the object.
ShapeEnds TransformShapeEnds(const ShapeEnds& ends, const CRenderContext& context) {
  // Gives a second point a little way back from the end, against its angle. Mapping both points
  // and taking the direction between them afterwards is what carries the angle through a shear or
  // mirror, which adding a rotation could not do.
  const auto inward = [](CPoint end, int angle) {
    return end - CPoint{CosTenths(angle), SinTenths(angle)};
  };
  std::array points{ends.start, inward(ends.start, ends.start_angle),
                    inward(ends.end, ends.end_angle), ends.end};
  if (context.IsObjectSpace()) {
    context.ObjectToPagePoints(points);
  } else {
    // Outside object space the ends are taken as device coordinates, so the way to the page is the
    // inverse mapping.
    context.page_to_device().InverseTransformPoints(points);
  }
  return EndTangentsFromPoints(points[0], points[1], points[2], points[3]);
}

// The frame moves the points, but does not distort the pen.
void DrawPolylineUntransformed(CRenderContext& context, const CAffineMatrix& frame,
                               std::span<const CPoint> points, bool closed) {
  PointArray mapped(points.begin(), points.end());
  frame.TransformPoints(mapped);
  context.DrawPolyline(mapped, closed);
}

void DrawArrowhead(CRenderContext& context, const CAffineMatrix& frame, MarkerKind kind,
                   const CPenAttr& pen) {
  const MarkerFigure figure = GetMarkerFigure(kind);
  const std::unique_ptr<CFillAttr> fill = MakeMarkerFill(figure, pen);
  const ScopedAttributes attributes(context, *fill, pen);
  if (figure.form == MarkerFigure::Form::CircleOnDiameter) {
    context.DrawCircleOnDiameter(frame.TransformPoint(figure.points[0]),
                                 frame.TransformPoint(figure.points[1]));
  } else if (!figure.points.empty()) {
    DrawPolylineUntransformed(context, frame, figure.points,
                              figure.form == MarkerFigure::Form::ClosedLine);
  }
  // The bar is drawn apart from the figure's points, so a marker may consist of the bar alone.
  if (!figure.has_bar) return;
  const int32_t x = pen.IsWide() && IsArrow(kind) ? kWidePenBarX : 0;
  const CPoint bar[] = {{x, kMarkerUnitBox.top}, {x, kMarkerUnitBox.bottom}};
  DrawPolylineUntransformed(context, frame, bar, /*closed=*/false);
}

// Draws the markers of one line, on a context whose object space is the page.
struct MarkerPainter {
  CRenderContext& context;
  // The pen as Render got it, with its nib not yet mapped to the page.
  const CPenAttr& line_pen;
  const CPenAttr& pen;  // See MakePagePen.
  double base_size;
  // Multiplies base_size, unless it is kAdditiveMarkerSizing, which selects the other formula.
  uint32_t size_factor;
  bool shortened;

  // A shape takes precedence over the kind, and is drawn even when the kind is None.
  void Draw(const LineMarker& marker, const Motif& shape, const PathEnd& end, int32_t inset) const {
    if (shape) {
      DrawCustomEnd(marker, shape, end);
    } else if (marker.kind != MarkerKind::None) {
      DrawBuiltIn(marker, end, inset);
    }
  }

  bool IsAdditive() const { return size_factor == kAdditiveMarkerSizing; }

  double GetScale(const CRect& box) const {
    const double size = IsAdditive() ? GetAdditiveSize(base_size) : size_factor * base_size;
    // The smaller ratio makes the box fit both ways without changing its proportions. A size of
    // 38100 and a box of 200 by 100 give 190.5, not 381. Both sides of the box must be positive.
    return std::min(size / box.Width(), size / box.Height());
  }

  // An arrow's own outline reaches beyond its tip by about this much.
  int32_t GetWideInset(const LineMarker& marker) const {
    if (!shortened || !marker.use_pen || !IsArrow(marker.kind)) return 0;
    // A marker twice as long as wide, with a nib 12700 across, is drawn back by 25400. The caller
    // subtracts this from the outward shift.
    return MulDivTrunc(Saturate(marker.length_percent), line_pen.GetNib().cx,
                       Saturate(marker.width_percent));
  }

  void DrawBuiltIn(const LineMarker& marker, const PathEnd& end, int32_t inset) const {
    const double allowance = IsAdditive() ? ArrowheadJoinAllowance(marker.kind, base_size, pen) : 0;
    const MarkerFit fit{.scale = GetScale(kMarkerUnitBox),
                        .outward_shift = allowance - GetWideInset(marker)};
    // The filler goes first, so that the arrowhead is painted over it. Only barbed and open arrows
    // need one, since their figures leave a gap behind the tip.
    if (shortened && pen.IsWide() && (IsBarbed(marker.kind) || IsOpenArrow(marker.kind))) {
      DrawNotchFiller(marker, end, fit, inset);
    }
    DrawArrowhead(context, PlaceMarker(marker, end, fit), marker.kind,
                  marker.use_pen ? pen : EngineBlackPen());
  }

  // Closes the gap between the shortened line and the inner edges of its arrow.
  void DrawNotchFiller(LineMarker marker, const PathEnd& end, MarkerFit fit, int32_t inset) const {
    // Both values are divisors below.
    if (marker.length_percent == 0 || fit.scale == 0) return;
    const bool barbed = IsBarbed(marker.kind);
    // Turns the inset back into frame units, negative because the line lies behind the tip, and
    // divides out the marker's length percentage. At whole length, an inset of 20141 and a scale
    // of 138.905 give -144.
    const int32_t line_end =
        MulDivTrunc(TruncToInt(-(inset / fit.scale)), LineMarker::kWholePercent,
                    Saturate(marker.length_percent));
    const int32_t back = SaturatingSub(line_end, 1);
    const int32_t front = SaturatingAdd(line_end, 1);
    // The corners follow the arrow's inner edges. For a barbed arrow with line_end at -144, top is
    // -44 and bottom 44, and the filler's point is in the notch at -100. For an open arrow with
    // line_end at -90, back is -91 and top -45, and the point is at the tip.
    const int32_t top = barbed ? SaturatingSub(line_end, kNotchX) : back / 2;
    const int32_t bottom = SaturatingSub(0, top);
    const CPoint filler[] = {
        {back, top}, {back, bottom}, {front, bottom}, {barbed ? kNotchX : 0, 0}, {front, top}};

    // It stays with the line when the marker is moved.
    marker.offset_along = marker.offset_across = 0;
    // Makes the sum of the end's x and the shift a whole number: an x of 100 and a shift of 37.6
    // leave a shift of 37.
    fit.outward_shift = std::trunc(end.point.x + fit.outward_shift) - end.point.x;
    const ScopedFill fill(context, AsWide(pen).GetStrokeFill());
    DrawPolylineUntransformed(context, PlaceMarker(marker, end, fit), filler, /*closed=*/true);
  }

  void DrawCustomEnd(const LineMarker& marker, const Motif& shape, const PathEnd& end) const {
    const bool output = context.HasFlag(DrawFlag::Output);
    ScopedMotifBudget budget(context, shape);
    // Past the depth limit the shape is not even measured, which ends the recursion of motifs
    // within motifs. The empty box then makes the next line return.
    const CRect box = budget.IsTooDeep() ? kEmptyRect : MeasureAside(shape);
    if (box.Width() <= 0 || box.Height() <= 0) return;

    const MarkerFit fit{.box = box,
                        .scale = GetScale(box),
                        .turned = !shape.capabilities().Has(Capability::NotTurned)};
    const ScopedTransform frame(context, PlaceMarker(marker, end, fit));
    // Without use_pen the surrounding attributes are invisible, and no flags are imposed on the
    // group, so what shows is what the shape brings itself.
    const std::unique_ptr<CFillAttr> fill =
        marker.use_pen ? MakeMarkerFill({}, pen) : EngineInvisibleFill().Clone();
    const ScopedAttributes attributes(context, *fill, marker.use_pen ? pen : EngineInvisiblePen());
    // The group cannot keep its own against the line's pen and colour, though its members can.
    const PaintFlags imposed = marker.use_pen ? kPenMask | kFillMask : PaintFlags{};
    // Copies of a motif share one group, so its word has to be restored on the way out or the
    // change would show wherever else the group is used.
    const ScopedValue word(shape->attribute_word());
    shape->attribute_word().SetFamily(imposed, {});
    const PaintFlags flags = imposed | PaintFlag::LineEnds;

    if (context.HasFlag(DrawFlag::CollectBounds)) {
      // Measuring and drawing are paid for separately, as each walks through the group. When the
      // budget will not cover the measuring, the mapped box plus a margin stands in for it.
      const bool exact = budget.PayForCopy();
      context.UniteAccumulatedBounds(exact ? MeasureInPlace(shape, flags) : EstimateBounds(box));
    }
    if (output && budget.PayForCopy()) shape->Draw(context, flags);
  }

  // In the shape's own space. The context that measures it may be this very one.
  CRect MeasureAside(const Motif& shape) const {
    const ScopedAccumulatedBounds aside(context, kEmptyRect);
    // A shape of no width or height gets a side of 1, so a lone straight line still has a box that
    // can be scaled.
    return shape.GetBox(1);
  }

  CRect MeasureInPlace(const Motif& shape, PaintFlags flags) const {
    const ScopedAccumulatedBounds aside(context, kEmptyRect);
    return shape->ComputeBounds(context, flags);
  }

  CRect EstimateBounds(const CRect& box) const {
    // The zero keeps a negative nib from shrinking the box.
    const int32_t margin = std::max({pen.GetNib().cx, pen.GetNib().cy, 0});
    return InflatedRect(context.ObjectToPageRect(box), margin, margin);
  }
};

}  // namespace

double CLineEndAttr::GetArrowBaseSize(const CPenAttr& pen, const CRenderContext& context) const {
  if (pen.ScalesWithObject()) {
    const CRect nib = context.ObjectToPageRectLinear({0, 0, pen.GetNib().cx, pen.GetNib().cy});
    // A mirrored object can give a negative height.
    return std::abs(static_cast<double>(nib.Height()));
  }
  if (pen.IsWide()) return pen.GetNib().cy;
  const bool additive = markers_.size_factor == kAdditiveMarkerSizing;
  // With a result of 0 the additive size is still 2381, whereas a size factor multiplies it to 0.
  return pen.type() == PenType::Color && !additive ? markers_.GetHairlineBaseSize() : 0;
}

std::optional<LineInsets> CLineEndAttr::GetLineInsets(CRenderContext& context,
                                                      const ShapeEnds& ends,
                                                      const CPenAttr& pen) const {
  // Render dereferences the result unchecked, so this method must return zero insets here, not
  // nullopt.
  if (!HasBothEnds(ends) || !pen.IsWide()) return LineInsets{};
  const double base_size = GetArrowBaseSize(*MakePagePen(context, pen), context);
  const auto inset = [&](const LineMarker& marker, const Motif& shape) {
    // A custom shape takes no room from the line.
    return shape ? 0 : GetArrowInset(marker, base_size, pen.GetNib().cy);
  };
  return LineInsets{inset(markers_.start, start_shape_), inset(markers_.end, end_shape_)};
}

std::optional<LineInsets> CLineEndAttr::GetCapInsets(const CPenAttr& pen,
                                                     const CRenderContext& context) const {
  if (!pen.IsWide()) return std::nullopt;
  const double base_size = GetArrowBaseSize(pen, context);
  const auto inset = [&](const LineMarker& marker, const Motif& shape) {
    return shape ? 0 : GetCapInset(marker, AsWide(pen).GetCap(), base_size);
  };
  const LineInsets insets{inset(markers_.start, start_shape_), inset(markers_.end, end_shape_)};
  return insets == LineInsets{} ? std::nullopt : std::optional(insets);
}

bool CLineEndAttr::Render(CRenderContext& context, const ShapeEnds& ends, const CPenAttr& pen,
                          bool shortened) const {
  if (!HasBothEnds(ends)) return true;
  // The insets, the page pen and the mapped ends must be worked out before the transform stack is
  // emptied below, since they depend on the object's transform. From then on object space is the
  // page.
  const LineInsets insets = shortened ? *GetLineInsets(context, ends, pen) : LineInsets{};
  const std::unique_ptr<CPenAttr> page_pen = MakePagePen(context, pen);
  const ShapeEnds on_page = TransformShapeEnds(ends, context);

  const ScopedAttributes nothing(context, EngineInvisibleFill());
  const ScopedEmptyTransformStack page_space(context);
  const ScopedDeviceSpace object_space(context, false);
  const MarkerPainter painter{.context = context,
                              .line_pen = pen,
                              .pen = *page_pen,
                              .base_size = GetArrowBaseSize(*page_pen, context),
                              .size_factor = markers_.size_factor,
                              .shortened = shortened};
  painter.Draw(markers_.start, start_shape_,
               {on_page.start, on_page.start_angle, /*is_start=*/true}, insets.start);
  // The end marker is drawn last and so covers the start marker where they overlap.
  painter.Draw(markers_.end, end_shape_, {on_page.end, on_page.end_angle, /*is_start=*/false},
               insets.end);
  return true;
}

void PullBackSegmentEnds(CPoint& first, int32_t first_distance, CPoint& second,
                         int32_t second_distance) {
  const auto pulled = [](CPoint end, CPoint other, int32_t distance) {
    const int outward = DirectionTenths(other, end);
    return end - CPoint{MulDivTrunc(CosTenths(outward), distance, kTrigOne),
                        MulDivTrunc(SinTenths(outward), distance, kTrigOne)};
  };
  // Both results come from the original points, so second is not overwritten until new_first is
  // known. A segment from x 0 to 1000 with distances of 100 and 200 becomes 100 to 800.
  const CPoint new_first = pulled(first, second, first_distance);
  second = pulled(second, first, second_distance);
  first = new_first;
}

}  // namespace tvn

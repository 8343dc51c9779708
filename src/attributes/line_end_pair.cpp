/*
 * Draws a marker on each end of a path, sized from the pen that drew the line. Render brings the
 * end points into object space, turns the pen's thickness into a scale, and places each marker
 * through a transform of its own before DrawArrowhead draws the figure. Sizes and markers live in
 * one LineMarkers value, which also does the reading and writing.
 */
#include "attributes/line_end_pair.h"

#include <array>
#include <optional>

#include "archive/doc_archive.h"
#include "attributes/marker_figures.h"
#include "attributes/wide_pen.h"
#include "geometry/angles.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

// The line's pen, with a nib that the marker's own scale will not enlarge.
std::unique_ptr<CPenAttr> MakeMarkerPen(const CRenderContext& context, const CPenAttr& pen) {
  // The cast below relies on CWidePen being the only pen that reports scaling with the object.
  if (!pen.ScalesWithObject()) return pen.Clone();
  auto fixed = std::make_unique<CWidePen>(static_cast<const CWidePen&>(pen));
  // The nib is converted to page size once, here. With the scaling flag then cleared, the
  // transform that places the marker has no further effect on it.
  const CRect nib = context.ObjectToPageRectLinear({0, 0, pen.GetNib().cx, pen.GetNib().cy});
  fixed->SetNib({nib.Width(), nib.Height()});
  fixed->SetScalesWithObject(false);
  return fixed;
}

}  // namespace

CLineEndPair::CLineEndPair(MarkerKind start, MarkerKind end)
    : CLineEndAttrBase(LineEndType::Pair), markers_{{.kind = start}, {.kind = end}} {}

void CLineEndPair::SetSizes(uint32_t hairline_size, uint32_t size_factor) {
  markers_.hairline_size = hairline_size;
  markers_.size_factor = size_factor;
}

// For a wide pen this is the vertical extent of the turned nib, whatever the line's direction: a
// nib of 300 by 50 gives 50 at angle 0 and 300 at 900 tenths. Pens that are neither wide nor of
// the Color type give 0, which shrinks their markers to a point.
double CLineEndPair::GetArrowBaseSize(const CPenAttr& pen) const {
  if (const auto* wide = dynamic_cast<const CWidePen*>(&pen)) {
    const auto share = [](int32_t factor, int32_t length) {
      return std::abs(static_cast<double>(MulDivTrunc(factor, length, kTrigOne)));
    };
    return share(SinTenths(wide->GetNibAngle()), wide->GetNib().cx) +
           share(CosTenths(wide->GetNibAngle()), wide->GetNib().cy);
  }
  return pen.type() == PenType::Color ? markers_.GetHairlineBaseSize() : 0;
}

std::unique_ptr<CLineEndAttrBase> CLineEndPair::Clone() const {
  return std::make_unique<CLineEndPair>(*this);
}

bool CLineEndPair::IsEqual(const CLineEndAttrBase& other) const {
  const auto* pair = dynamic_cast<const CLineEndPair*>(&other);
  return pair && markers_ == pair->markers_;
}

bool CLineEndPair::Render(CRenderContext& context, const ShapeEnds& ends, const CPenAttr& pen,
                          bool /*shortened*/) const {
  std::array points{ends.start, ends.end};
  // The marker frame needs the transform stack, so ends in device pixels are taken to the page.
  std::optional<ScopedEmptyTransformStack> page_space;
  // The guard sits in an optional so that the emptied stack lasts until both markers are drawn,
  // and not just to the end of this block.
  if (!context.IsObjectSpace()) {
    page_space.emplace(context);
    context.DeviceToObjectPoints(points);
  }
  const ScopedDeviceSpace object_space(context, false);

  // For a Color pen the size factor cancels out: with the defaults, 4 * (3175 / 4) = 3175, and
  // over the 200 units of the box the scale is 15.875.
  const double scale = markers_.size_factor * GetArrowBaseSize(pen) / kMarkerUnitBox.Width();
  const std::unique_ptr<CPenAttr> marker_pen = MakeMarkerPen(context, pen);
  const auto draw = [&](const LineMarker& marker, const PathEnd& end) {
    if (marker.kind == MarkerKind::None || end.angle == ShapeEnds::kNoAngle) return;
    // The transform ends with each call, so the second marker is not placed relative to the first.
    const ScopedTransform frame(
        context,
        PlaceMarker(marker, end, {.scale = scale, .radians_per_tenth = kPairRadiansPerTenth}));
    DrawArrowhead(context, marker.kind, *marker_pen, marker.use_pen != 0);
  };
  draw(start(), {points[0], ends.start_angle, /*is_start=*/true});
  draw(end(), {points[1], ends.end_angle, /*is_start=*/false});
  return true;
}

void CLineEndPair::DrawArrowhead(CRenderContext& context, MarkerKind kind, const CPenAttr& pen,
                                 bool use_pen) {
  // An unknown kind yields a figure with neither points nor a bar, so nothing below draws.
  const MarkerFigure figure = GetMarkerFigure(kind);
  const CPenAttr& outline = use_pen ? pen : EngineBlackPen();
  const std::unique_ptr<CFillAttr> fill = MakeMarkerFill(figure, outline);
  // The shadow of the line has markers of its own, so these cast none.
  const ScopedAttributes attributes(context, *fill, outline);
  if (figure.form == MarkerFigure::Form::CircleOnDiameter) {
    context.DrawCircleOnDiameter(figure.points[0], figure.points[1]);
  } else if (!figure.points.empty()) {
    context.DrawPolyline(figure.points, figure.form == MarkerFigure::Form::ClosedLine);
  }
  if (figure.has_bar) context.DrawLine({0, kMarkerUnitBox.top}, {0, kMarkerUnitBox.bottom});
}

uint32_t CLineEndPair::GetRiffSize() const {
  return CLineEndAttrBase::GetRiffSize() + LineMarkers::kRiffSize;
}

// WriteRiff puts the base class's part first, and it is not read here, so the archive must already
// stand behind it.
bool CLineEndPair::ReadRiff(CDocArchive& in) { return markers_.ReadRiff(in); }

bool CLineEndPair::WriteRiff(CDocArchive& out) const {
  return CLineEndAttrBase::WriteRiff(out) && markers_.WriteRiff(out);
}

bool CLineEndPair::ReadStream(CDocArchive& in) {
  uint8_t flags;
  return markers_.ReadStream(in, flags);
}

}  // namespace tvn

#include "attributes/line_end_pair.h"

#include <array>
#include <optional>

#include "archive/doc_archive.h"
#include "attributes/wide_pen.h"
#include "geometry/angles.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

constexpr double kPercent = 0.01;
constexpr uint32_t kRiffValueCount = 18;

// One end of a path.
struct PathEnd {
  CPoint point;
  int angle;
  // The start's frame is mirrored, so that both markers lean to the same side of the path.
  bool is_start;
};

// Maps the marker frame onto a path's end. `size` is the side of the marker at 100 percent.
CAffineMatrix PlaceMarker(const LineMarker& marker, const PathEnd& end, double size) {
  const double side = end.is_start ? -1 : 1;
  const double flip_x = marker.mirror.Has(MarkerMirror::Along) ? -1 : 1;
  const double flip_y = marker.mirror.Has(MarkerMirror::Across) ? -side : side;
  const double scale = size / kMarkerUnitBox.Width() * kPercent;
  CAffineMatrix matrix(flip_x, 0, 0, flip_y, 0, 0);
  matrix.ScaleAbout({}, marker.length_percent * scale, marker.width_percent * scale);

  const CPoint extent = matrix.TransformPoint(kMarkerUnitBox.BottomRight()) -
                        matrix.TransformPoint(kMarkerUnitBox.TopLeft());
  const DoublePoint at = PointToVector(end.point);
  MatrixTranslate(matrix, {at.x + flip_x * marker.offset_along * extent.x * kPercent,
                           at.y - side * flip_y * marker.offset_across * extent.y * kPercent});
  matrix.RotateAbout(at, TenthsToRadians(end.angle));
  matrix.RotateAbout({matrix.tx, matrix.ty}, TenthsToRadians(marker.angle));
  return matrix;
}

// The line's pen, with a nib that the marker's own scale will not enlarge.
std::unique_ptr<CPenAttr> MakeMarkerPen(const CRenderContext& context, const CPenAttr& pen) {
  if (!pen.ScalesWithObject()) return pen.Clone();
  auto fixed = std::make_unique<CWidePen>(static_cast<const CWidePen&>(pen));
  const CRect nib = context.ObjectToPageRectLinear({0, 0, pen.GetNib().cx, pen.GetNib().cy});
  fixed->SetNib({nib.Width(), nib.Height()});
  fixed->SetScalesWithObject(false);
  return fixed;
}

// Both forms store these five in this order.
bool ReadPlacement(CDocArchive& in, LineMarker& marker) {
  return in.ReadAs<uint16_t>(marker.length_percent) && in.ReadAs<uint16_t>(marker.width_percent) &&
         in.ReadAs<int16_t>(marker.offset_along) && in.ReadAs<int16_t>(marker.offset_across) &&
         in.Read(marker.angle);
}

bool ReadMarkerRiff(CDocArchive& in, LineMarker& marker) {
  return in.ReadAs<uint16_t>(marker.kind) && ReadPlacement(in, marker) &&
         in.Read(marker.mirror, marker.use_pen);
}

bool WriteMarkerRiff(CDocArchive& out, const LineMarker& marker) {
  return out.Write(
      static_cast<uint16_t>(marker.kind), static_cast<uint16_t>(marker.length_percent),
      static_cast<uint16_t>(marker.width_percent), static_cast<int16_t>(marker.offset_along),
      static_cast<int16_t>(marker.offset_across), marker.angle, marker.mirror, marker.use_pen);
}

}  // namespace

CLineEndPair::CLineEndPair(MarkerKind start, MarkerKind end)
    : CLineEndAttrBase(LineEndType::Pair), start_{.kind = start}, end_{.kind = end} {}

void CLineEndPair::SetSizes(uint32_t hairline_size, uint32_t size_factor) {
  hairline_size_ = hairline_size;
  size_factor_ = size_factor;
}

double CLineEndPair::GetArrowBaseSize(const CPenAttr& pen) const {
  if (const auto* wide = dynamic_cast<const CWidePen*>(&pen)) {
    const auto share = [](int32_t factor, int32_t length) {
      return std::abs(static_cast<double>(MulDivTrunc(factor, length, kTrigOne)));
    };
    return share(SinTenths(wide->GetNibAngle()), wide->GetNib().cx) +
           share(CosTenths(wide->GetNibAngle()), wide->GetNib().cy);
  }
  if (pen.type() != PenType::Color || size_factor_ == 0) return 0;
  return static_cast<double>(hairline_size_) / size_factor_;
}

std::unique_ptr<CLineEndAttrBase> CLineEndPair::Clone() const {
  return std::make_unique<CLineEndPair>(*this);
}

bool CLineEndPair::IsEqual(const CLineEndAttrBase& other) const {
  const auto* pair = dynamic_cast<const CLineEndPair*>(&other);
  return pair && start_ == pair->start_ && end_ == pair->end_ &&
         hairline_size_ == pair->hairline_size_ && size_factor_ == pair->size_factor_;
}

bool CLineEndPair::Render(CRenderContext& context, const ShapeEnds& ends, const CPenAttr& pen,
                          bool /*shortened*/) const {
  std::array points{ends.start, ends.end};
  // The marker frame needs the transform stack, so ends in device pixels are taken to the page.
  std::optional<ScopedEmptyTransformStack> page_space;
  if (!context.IsObjectSpace()) {
    page_space.emplace(context);
    context.DeviceToObjectPoints(points);
  }
  const ScopedDeviceSpace object_space(context, false);

  const double size = size_factor_ * GetArrowBaseSize(pen);
  const std::unique_ptr<CPenAttr> marker_pen = MakeMarkerPen(context, pen);
  const auto draw = [&](const LineMarker& marker, const PathEnd& end) {
    if (marker.kind == MarkerKind::None || end.angle == ShapeEnds::kNoAngle) return;
    const ScopedTransform frame(context, PlaceMarker(marker, end, size));
    DrawArrowhead(context, marker.kind, *marker_pen, marker.use_pen != 0);
  };
  draw(start_, {points[0], ends.start_angle, /*is_start=*/true});
  draw(end_, {points[1], ends.end_angle, /*is_start=*/false});
  return true;
}

void CLineEndPair::DrawArrowhead(CRenderContext& context, MarkerKind kind, const CPenAttr& pen,
                                 bool use_pen) {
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
  return CLineEndAttrBase::GetRiffSize() + kRiffValueCount * sizeof(uint16_t);
}

bool CLineEndPair::ReadRiff(CDocArchive& in) {
  return ReadMarkerRiff(in, start_) && ReadMarkerRiff(in, end_) &&
         in.ReadAs<uint16_t>(hairline_size_) && in.ReadAs<uint16_t>(size_factor_);
}

bool CLineEndPair::WriteRiff(CDocArchive& out) const {
  return CLineEndAttrBase::WriteRiff(out) && WriteMarkerRiff(out, start_) &&
         WriteMarkerRiff(out, end_) &&
         out.Write(static_cast<uint16_t>(hairline_size_), static_cast<uint16_t>(size_factor_));
}

bool CLineEndPair::ReadStream(CDocArchive& in) {
  uint8_t use_pen_bits;  // Bit 0 for the start, bit 1 for the end.
  uint8_t start_mirror;
  uint8_t end_mirror;
  if (!in.Read(use_pen_bits) || !in.ReadAs<uint8_t>(start_.kind) ||
      !in.ReadAs<uint8_t>(end_.kind) || !in.Read(start_mirror, end_mirror)) {
    return false;
  }
  start_.use_pen = use_pen_bits & 1;
  end_.use_pen = use_pen_bits >> 1 & 1;
  start_.mirror = Flags<MarkerMirror>::FromBits(start_mirror);
  end_.mirror = Flags<MarkerMirror>::FromBits(end_mirror);
  return ReadPlacement(in, start_) && ReadPlacement(in, end_) &&
         in.ReadAs<uint16_t>(hairline_size_) && in.ReadAs<uint16_t>(size_factor_);
}

}  // namespace tvn

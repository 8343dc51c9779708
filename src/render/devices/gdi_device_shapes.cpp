// Shape records as GDI primitives.
#include <algorithm>
#include <utility>

#include "base/hot_code.h"
#include "geometry/rects.h"
#include "geometry/shape_list.h"
#include "geometry/simplify_polyline.h"
#include "geometry/work_meter.h"
#include "render/attributes/pen_attr.h"
#include "render/devices/gdi_device.h"
#include "render/devices/gdi_points.h"
#include "render/engine_settings.h"

namespace tvn {
namespace {

constexpr int32_t kBezierPolyMode = 2;

// A figure with more polygons and more points than these is thinned, and drawn as a path.
constexpr size_t kManyPolygons = 100;
constexpr size_t kManyPoints = 20000;
// A metafile's record counts its points in 15 bits, and GDI overruns its memory when given more.
constexpr size_t kMostRecordedPoints = 32000;

// Boxes and Beziers are not clipped, but metafiles and drivers keep only 16 bits of a coordinate.
bool FitsIn16Bits(const CRect& rect) {
  constexpr CRect kReach{INT16_MIN, INT16_MIN, INT16_MAX - 2, INT16_MAX - 2};
  return kReach.Contains(rect.TopLeft()) && kReach.Contains(rect.BottomRight());
}

// A hatch needs an opaque background and a dashed line a transparent one.
bool NeedsTwoPasses(const CFillAttr* fill, const CPenAttr* pen) {
  return fill && fill->type() == FillType::Hatch && pen && pen->type() == PenType::Color &&
         pen->GetDashStyle() != kSolidLineStyle;
}

bool IsHuge(const PolygonList& polygons) {
  size_t points = 0;
  for (const PointArray& polygon : polygons) points += polygon.size();
  return polygons.size() > kManyPolygons && points > kManyPoints;
}

size_t MostPointsPerCall(const DeviceCaps& caps) {
  return caps.IsMetafile() ? kMostRecordedPoints : kInt32Max;
}

// The last point stays, too.
PointArray EveryNthPoint(PointSpan points, size_t n) {
  PointArray kept;
  for (size_t i = 0; i + 1 < points.size(); i += n) kept.push_back(points[i]);
  if (!points.empty()) kept.push_back(points.back());
  return kept;
}

// Of a record of so many points, in so many polygons after their counts; or of one figure.
uint64_t BytesOfPointsRecord(size_t points, size_t polygons = 0) {
  return BytesOfRecord(uint64_t{1} + polygons + 2 * uint64_t{points});
}

// The cost of a round figure, which GDI traces pixel by pixel, all of it whatever the surface
// shows: some 6 ms for an ellipse 60,000 pixels across.
uint64_t StepsOfCurve(const CRect& box) {
  constexpr uint64_t kStepsPerSide = 6;
  return uint64_t{1} + kStepsPerSide * static_cast<uint64_t>(std::max(
                                           int64_t{box.Width()} + box.Height(), int64_t{0}));
}

}  // namespace

TVN_HOT void CGdiDevice::FillPolygons(const CShapeList& shapes) {
  const CFillAttr* fill = state().fill;
  const CPenAttr* pen = state().pen;
  if (!shapes.IsClosed()) {
    PrepareDC();
    // GDI fills a box even when its record is open.
    if (!shapes.empty() && shapes[0].IsBoxKind()) SelectFill(nullptr);
    SelectPen(pen);
  } else if (NeedsTwoPasses(fill, pen)) {
    PrepareDC(fill, nullptr);
    DrawShapes(shapes);
    PrepareDC(nullptr, pen);
  } else {
    PrepareDC(fill, pen);
  }
  DrawShapes(shapes);
}

void CGdiDevice::DrawPolygon(std::span<const CPoint> points, bool closed) {
  PrepareDC();
  if (closed) SelectFill(state().fill);
  SelectPen(state().pen);
  DrawClipped(points, closed);
}

void CGdiDevice::DrawShapes(const CShapeList& shapes) {
  if (shapes.size() == 1) {
    DrawRecord(shapes[0]);
  } else {
    DrawPolyPolygon(shapes);
  }
}

TVN_HOT void CGdiDevice::DrawRecord(const CShapeRecord& record) {
  if (record.kind == ShapeKind::Polyline) {
    DrawClipped(record.points, record.closed);
  } else if (record.kind == ShapeKind::Arc) {
    if (!DrawArc(record)) DrawFlattened(record);
  } else if (!record.IsBoxKind() || !DrawBoxPrimitive(record)) {
    DrawCurve(record);
  }
}

bool CGdiDevice::DrawArc(const CShapeRecord& arc) {
  if ((arc.pie && caps().IsDisplay()) || !FitsIn16Bits(arc.box)) return false;
  const CRect& box = arc.box;
  CPoint start = arc.arc_start;
  CPoint end = arc.arc_end;
  if (arc.clockwise) std::swap(start, end);
  const uint64_t curve = StepsOfCurve(box);
  const bool paid = arc.pie || arc.closed ? PayForFigure(box, curve, curve)
                                          : pen_draws_ && PayForCall(kEmptyRect, curve);
  if (!paid || !PayForRecord(BytesOfRecord(8))) return true;
  // The pie flag gives the edges to the centre even where the record is open; its fill is left
  // out then, as for every open record.
  const auto draw = arc.pie ? ::Pie : arc.closed ? ::Chord : ::Arc;
  draw(dc_, box.left, box.top, box.right + 1, box.bottom + 1, start.x, start.y, end.x, end.y);
  return true;
}

bool CGdiDevice::DrawBoxPrimitive(const CShapeRecord& record) {
  const CRect& box = record.box;
  if (!FitsIn16Bits(box)) return false;
  // GDI leaves out the right and bottom edges, and draws nothing of a box that is one pixel thin.
  const int right = box.right + (box.left == box.right ? 2 : 1);
  const int bottom = box.bottom + (box.top == box.bottom ? 2 : 1);
  const bool round = record.kind != ShapeKind::Rectangle;
  const CPoint corners[] = {
      box.TopLeft(), {box.right, box.top}, box.BottomRight(), {box.left, box.bottom}};
  const uint64_t outline = round ? StepsOfCurve(box) : StepsOfOutline(corners, /*closed=*/true);
  if (!PayForFigure(box, round ? StepsOfCurve(box) : 0, outline) ||
      !PayForRecord(BytesOfRecord(6))) {
    return true;
  }
  if (record.kind == ShapeKind::Ellipse) return ::Ellipse(dc_, box.left, box.top, right, bottom);
  if (record.kind == ShapeKind::Rectangle) {
    return ::Rectangle(dc_, box.left, box.top, right, bottom);
  }
  return ::RoundRect(dc_, box.left, box.top, right, bottom, Saturate<int16_t>(record.corner.cx),
                     Saturate<int16_t>(record.corner.cy));
}

void CGdiDevice::DrawCurve(const CShapeRecord& record) {
  if (caps().Has(DeviceCap::PolyMode) ||
      (!record.closed && GetEngineSettings().enable_poly_bezier)) {
    DrawBeziers(record);
  } else {
    DrawFlattened(record);
  }
}

void CGdiDevice::DrawFlattened(const CShapeRecord& record) {
  if (!PayForFlattening({&record, 1})) return;
  flattened_.clear();
  record.AppendFlattened(flattened_);
  // A pie has both edges to the centre, as GDI draws it, even where its record is open.
  const bool pie = record.kind == ShapeKind::Arc && record.pie;
  DrawClipped(flattened_, record.closed || pie);
}

void CGdiDevice::DrawBeziers(CShapeRecord record) {
  record.ToBezier();
  PointArray& chain = record.points;
  if (chain.size() < (record.closed ? 3u : 2u)) return;
  if (!FitsIn16Bits(BoundsOfPoints(chain))) return DrawFlattened(record);
  CompleteBezierChain(chain);
  if (!record.closed) {
    // A curve is no longer than the lines through its control points.
    const uint64_t steps = chain.size() * WorkMeter::kStepsPerDeviceCall +
                           CountLinePixels(chain, false, surface_) / WorkMeter::kLinePixelsPerStep;
    if (!pen_draws_ || !PayForCall(kEmptyRect, steps) ||
        !PayForRecord(BytesOfPointsRecord(chain.size()))) {
      return;
    }
    ::PolyBezier(dc_, AsGdiPoints(chain), Saturate(chain.size()));
    return;
  }
  const int previous = driver_->EscapeWithNumber(dc_, DriverEscape::SetPolyMode, kBezierPolyMode);
  SendPoints(chain, true);
  driver_->EscapeWithNumber(dc_, DriverEscape::SetPolyMode, previous);
}

// A polygon that is too tangled to fill keeps its outline.
TVN_HOT void CGdiDevice::SendPoints(PointSpan points, bool closed) {
  if (points.size() < (closed ? 3u : 2u)) return;
  PointArray thinned;
  if (closed && points.size() > MostPointsPerCall(caps())) {
    points = thinned = EveryNthPoint(points, 1 + points.size() / kMostRecordedPoints);
  }
  if (closed) {
    const FigureSteps steps = StepsOfPolygon(points);
    if (PayForFigure(steps.box, steps.filling, steps.outline) &&
        PayForRecord(BytesOfPointsRecord(points.size()))) {
      ::Polygon(dc_, AsGdiPoints(points), Saturate(points.size()));
    }
    return;
  }
  if (!pen_draws_ || !PayForCall(kEmptyRect, StepsOfOutline(points, false))) return;
  while (points.size() > 1) {
    const size_t count = std::min(points.size(), MostPointsPerCall(caps()));
    if (!PayForRecord(BytesOfPointsRecord(count))) return;
    ::Polyline(dc_, AsGdiPoints(points), Saturate(count));
    points = points.subspan(count - 1);
  }
}

TVN_HOT void CGdiDevice::DrawClipped(PointSpan points, bool closed) {
  gdi_points_.clear();
  // Of the points that are cut away, nothing more is heard.
  if (!Pay(state().work_meter, points.size())) return;
  ClipToGdiWindow(gdi_points_, points, closed);
  SendPoints(gdi_points_, closed);
}

void CGdiDevice::DrawPolyPolygon(const CShapeList& shapes) {
  if (!PayForFlattening({shapes.begin(), shapes.end()})) return;
  PolygonList polygons;
  shapes.ToPolygonList(polygons);
  const bool huge = IsHuge(polygons);
  GatherPolygons(polygons, huge);
  if (polygon_sizes_.size() <= 1) return SendPoints(gdi_points_, true);

  // Polygons that do not fit into one call cannot cut holes into each other.
  if (gdi_points_.size() > MostPointsPerCall(caps())) return SendGatheredPolygons();
  uint64_t outline = 0;
  PointSpan rest = gdi_points_;
  for (const INT size : polygon_sizes_) {
    outline += StepsOfOutline(rest.first(size), /*closed=*/true);
    rest = rest.subspan(size);
  }
  if (!PayForFigure(BoundsOfPoints(gdi_points_), StepsOfFilling(gdi_points_, polygon_sizes_),
                    outline) ||
      !PayForRecord(BytesOfPointsRecord(gdi_points_.size(), polygon_sizes_.size()))) {
    return;
  }
  const bool as_path = huge && ::BeginPath(dc_);
  ::PolyPolygon(dc_, AsGdiPoints(gdi_points_), polygon_sizes_.data(),
                Saturate(polygon_sizes_.size()));
  if (as_path && ::EndPath(dc_)) ::StrokeAndFillPath(dc_);
}

// What is left of a polygon with fewer than three points goes out at once, as a line.
void CGdiDevice::GatherPolygons(const PolygonList& polygons, bool thin) {
  gdi_points_.clear();
  polygon_sizes_.clear();
  for (const PointArray& polygon : polygons) {
    flattened_.clear();
    if (ClipToGdiWindow(flattened_, polygon, polygon.size() > 2) <= 2) {
      SendPoints(flattened_, false);
      continue;
    }
    if (thin) SimplifyPolyline(flattened_, false, 1);
    PointArrayAppend(gdi_points_, flattened_);
    polygon_sizes_.push_back(Saturate(flattened_.size()));
  }
}

void CGdiDevice::SendGatheredPolygons() {
  PointSpan rest = gdi_points_;
  for (const INT size : polygon_sizes_) {
    SendPoints(rest.first(size), /*closed=*/true);
    rest = rest.subspan(size);
  }
}

}  // namespace tvn

/*
 * Turns the shape part of a legacy record into geometry in drawing units. BuildLegacyGeometry goes
 * by the kind of part the record holds, and the record's type then picks the variant, such as pie
 * or chord, rounded or plain, open or closed. Point shapes all pass through BuildPolyFromPoints,
 * while a compound has its children converted as a ring of their own.
 */
#include "import/legacy/shapes.h"

#include <vector>

#include "import/legacy/converter.h"
#include "model/bodies/compound_geometry.h"
#include "model/bodies/ellipse_geometry.h"
#include "model/bodies/line_geometry.h"
#include "model/bodies/rect_geometry.h"

namespace tvn {
namespace {

// Two control points and an end point; the start is the end of the curve before.
constexpr size_t kPointsPerCubic = 3;

EllipseSubtype ArcSubtype(LegacyType type) {
  switch (type) {
    case LegacyType::ClockwiseArc:
      return EllipseSubtype::ClockwiseArc;
    case LegacyType::Pie:
      return EllipseSubtype::Pie;
    case LegacyType::Chord:
      return EllipseSubtype::Chord;
    default:
      return EllipseSubtype::Arc;
  }
}

CRefPtr<CShapeGeometry> BuildRectangleShape(const CLegacyFileParser& parser, LegacyType type,
                                            const LegacyRectangle& shape) {
  const CRect rect = parser.ScaleLegacyRect(shape.rect);
  if (type == LegacyType::Ellipse) return MakeRef<CEllipseGeometry>(rect);
  const bool rounded = type == LegacyType::RoundedRectangle;
  // The radius is stored for plain rectangles too, and is ignored there.
  return MakeRef<CRectGeometry>(rect, rounded ? parser.Scaled(shape.corner_radius) : 0);
}

// Takes the points by value because a Bezier may have to be padded, and the record's own list
// stays as it was read.
CRefPtr<CShapeGeometry> BuildPointShape(const CLegacyFileParser& parser, LegacyType type,
                                        std::vector<CPoint> points) {
  using enum LegacyType;
  // BuildPolyFromPoints needs a last point, so an empty list must not get that far.
  if (points.empty()) return nullptr;
  uint8_t flag_pattern = type == Polygon || type == Polyline ? kPlainPoint : kSplinePoint;
  if (type == OpenBezier || type == ClosedBezier) {
    // A chain of cubics has one start point and three for each curve, so the count must leave 1
    // when divided by 3. Five points leave 2; the last is repeated twice, making seven, or two
    // whole curves.
    flag_pattern = kBezierControl;
    while (points.size() % kPointsPerCubic != 1) points.push_back(points.back());
  }
  return BuildPolyFromPoints(parser, points, flag_pattern, LegacyTypeIsClosed(type));
}

}  // namespace

CRefPtr<CPolyGeometry> BuildPolyFromPoints(const CLegacyFileParser& parser,
                                           std::span<const CPoint> points, uint8_t flag_pattern,
                                           bool closed) {
  std::vector<CPoint> scaled;
  scaled.reserve(points.size());
  for (const CPoint point : points) scaled.push_back(parser.ScaleLegacyPoint(point));
  auto poly = MakeRef<CPolyGeometry>(flag_pattern, scaled, /*close=*/false);

  // The type alone decides, wherever the points end.
  const size_t last = scaled.size() - 1;
  const uint8_t flags = poly->GetPointFlags(last);
  // The bit is cleared as well as set, so an open shape stays open even if the last point already
  // carries it.
  poly->SetPointFlags(last, closed ? flags | kClosingPoint : flags & ~kClosingPoint);
  return poly;
}

CRefPtr<CShapeGeometry> BuildLegacyGeometry(CLegacyFileParser& parser, LegacyRecord& record) {
  if (const LegacyArc* arc = record.Get<LegacyArc>()) {
    return MakeRef<CEllipseGeometry>(parser.ScaleLegacyRect(arc->ellipse),
                                     parser.ScaleLegacyPoint(arc->start),
                                     parser.ScaleLegacyPoint(arc->end), ArcSubtype(record.type));
  }
  if (const LegacyLine* line = record.Get<LegacyLine>()) {
    return MakeRef<CLineGeometry>(parser.ScaleLegacyPoint(line->start),
                                  parser.ScaleLegacyPoint(line->end));
  }
  if (const LegacyRectangle* shape = record.Get<LegacyRectangle>()) {
    return BuildRectangleShape(parser, record.type, *shape);
  }
  if (const LegacyPoints* shape = record.Get<LegacyPoints>()) {
    return BuildPointShape(parser, record.type, shape->points);
  }
  // A plain Group holds the same kind of part but has no outline of its own, so it falls through
  // to null.
  if (auto* compound = record.Get<LegacyGroup>(); compound && record.type != LegacyType::Group) {
    return MakeRef<CCompoundGeometry>(LegacyTypeIsClosed(record.type),
                                      ConvertLegacyRing(parser, compound->children));
  }
  return nullptr;
}

}  // namespace tvn

/*
 * Holds the outlines of the built-in markers, and works out where a marker goes and how it is
 * filled. A kind selects a row of a constant table, whose points lie in the marker frame.
 * PlaceMarker builds the matrix that carries this frame to the path's end, and MakeMarkerFill
 * derives a fill from the pen.
 */
#include "attributes/marker_figures.h"

#include "attributes/wide_pen.h"
#include "geometry/angles.h"
#include "render/attributes/solid_fill.h"
#include "render/engine_defaults.h"

namespace tvn {
namespace {

// Arrows have their tip on the line's end; the other figures are centred on it.
constexpr CPoint kArrow[] = {{-200, -100}, {0, 0}, {-200, 100}};
// The fourth point notches the back of the arrow halfway to its tip.
constexpr CPoint kBarbedArrow[] = {{-200, -100}, {0, 0}, {-200, 100}, {-100, 0}};
constexpr CPoint kSlash[] = {{-100, -100}, {100, 100}};
constexpr CPoint kSquare[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
// The two ends of a diameter and not a line to draw, for a circle of radius 100.
constexpr CPoint kDiameter[] = {{-100, 0}, {100, 0}};
constexpr CPoint kTriangle[] = {{0, -100}, {100, 100}, {-100, 100}};

using enum MarkerFigure::Form;

// In the order of MarkerKind.
constexpr MarkerFigure kArrowheadShapes[] = {
    {},
    {.points = kBarbedArrow, .form = ClosedLine},
    {.points = kArrow, .form = ClosedLine},
    {.points = kArrow, .form = OpenLine},
    {.points = kBarbedArrow, .form = ClosedLine, .has_bar = true},
    {.points = kArrow, .form = ClosedLine, .has_bar = true},
    {.points = kArrow, .form = OpenLine, .has_bar = true},
    {.has_bar = true},
    {.points = kSlash, .form = OpenLine},
    {.points = kSquare, .form = ClosedLine, .hollow = true},
    {.points = kSquare, .form = ClosedLine},
    {.points = kDiameter, .form = CircleOnDiameter, .hollow = true},
    {.points = kDiameter, .form = CircleOnDiameter},
    {.points = kTriangle, .form = ClosedLine, .hollow = true},
    {.points = kTriangle, .form = ClosedLine},
};

// Both forms store these five in this order.

}  // namespace

CAffineMatrix PlaceMarker(const LineMarker& marker, const PathEnd& end, const MarkerFit& fit) {
  constexpr double kFactorPerPercent = 1.0 / LineMarker::kWholePercent;
  const double side = end.is_start ? -1 : 1;
  const double flip_x = marker.mirror.Has(MarkerMirror::Along) ? -1 : 1;
  const double flip_y = marker.mirror.Has(MarkerMirror::Across) ? -side : side;
  CAffineMatrix matrix(flip_x, 0, 0, flip_y, 0, 0);
  matrix.ScaleAbout({}, marker.length_percent * fit.scale * kFactorPerPercent,
                    marker.width_percent * fit.scale * kFactorPerPercent);

  // The extent is negative along a mirrored axis, and the flip factor below cancels that, so
  // mirroring a marker does not reverse its offset. An extent of 200 or -200 with `offset_along`
  // 50 moves the marker 100 outward.
  const CPoint extent =
      matrix.TransformPoint(fit.box.BottomRight()) - matrix.TransformPoint(fit.box.TopLeft());
  const DoublePoint at = PointToVector(end.point);
  MatrixTranslate(
      matrix,
      {at.x + flip_x * marker.offset_along * extent.x * kFactorPerPercent + fit.outward_shift,
       at.y - side * flip_y * marker.offset_across * extent.y * kFactorPerPercent});
  if (!fit.turned) return matrix;
  // The first turn swings the marker, offset included, around the path's end. The second is about
  // the tip where it has landed, read back from the matrix, so the marker's own angle leaves the
  // tip in place.
  matrix.RotateAbout(at, FoldedRadians(static_cast<int16_t>(end.angle), fit.radians_per_tenth));
  matrix.RotateAbout({matrix.tx, matrix.ty}, FoldedRadians(marker.angle, fit.radians_per_tenth));
  return matrix;
}

MarkerFigure GetMarkerFigure(MarkerKind kind) {
  // As an unsigned number a negative kind becomes very large, so one comparison covers both ends
  // of the table.
  const auto index = static_cast<uint32_t>(kind);
  return index < std::size(kArrowheadShapes) ? kArrowheadShapes[index] : MarkerFigure{};
}

std::unique_ptr<CFillAttr> MakeMarkerFill(const MarkerFigure& figure, const CPenAttr& pen) {
  if (figure.hollow || !pen.IsVisible()) return EngineInvisibleFill().Clone();
  // The wide pen may paint with more than a plain colour, so its whole fill is cloned. The caller
  // owns the result in each case.
  if (pen.IsWide()) return static_cast<const CWidePen&>(pen).GetStrokeFill().Clone();
  return std::make_unique<CSolidFill>(pen.GetForeColor());
}

}  // namespace tvn

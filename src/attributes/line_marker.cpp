#include "attributes/line_marker.h"

#include "attributes/wide_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/engine_defaults.h"

namespace tvn {
namespace {

// Arrows have their tip on the line's end; the other figures are centred on it.
constexpr CPoint kArrow[] = {{-200, -100}, {0, 0}, {-200, 100}};
constexpr CPoint kBarbedArrow[] = {{-200, -100}, {0, 0}, {-200, 100}, {-100, 0}};
constexpr CPoint kSlash[] = {{-100, -100}, {100, 100}};
constexpr CPoint kSquare[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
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

}  // namespace

MarkerFigure GetMarkerFigure(MarkerKind kind) {
  const auto index = static_cast<uint32_t>(kind);
  return index < std::size(kArrowheadShapes) ? kArrowheadShapes[index] : MarkerFigure{};
}

std::unique_ptr<CFillAttr> MakeMarkerFill(const MarkerFigure& figure, const CPenAttr& pen) {
  if (figure.hollow || !pen.IsVisible()) return EngineInvisibleFill().Clone();
  if (pen.IsWide()) return static_cast<const CWidePen&>(pen).GetStrokeFill().Clone();
  return std::make_unique<CSolidFill>(pen.GetForeColor());
}

}  // namespace tvn

#include "interface/hit_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/object_lock.h"
#include "geometry/rects.h"
#include "interface/symbol_walk.h"
#include "model/attribute_installation.h"
#include "model/bodies/shape_geometry.h"
#include "model/symbols/group_symbol.h"

namespace tvn {
namespace {

constexpr int32_t kFlatness = 200;  // Drawing units.
constexpr int32_t kSlackPixels = 1;
// A node of an outline becomes as many as three points of its Bezier form.
constexpr uint64_t kPointsPerNode = 3;

// A hit test makes outlines from what a symbol stores, and a few numbers can ask for a star of
// 65,535 tips or a curve of millions of pieces. So what it makes is paid for from the allowance on
// the context's meter before it is made. A shape that the allowance cannot test exactly counts as
// hit, as the point lies within its bounds; the walk then ends there, and a file of many such
// shapes cannot multiply the work. No sound drawing comes near the allowance, so its hits are
// exact.
bool CanPayFor(WorkMeter& meter, uint64_t steps) {
  return meter.remaining() > 0 && meter.Pay(steps);
}

bool CanPayToBuild(CRenderContext& context, const CShapeGeometry& geometry) {
  const auto nodes = static_cast<uint64_t>(std::max(geometry.GetNodeCount(), 0));
  return CanPayFor(context.work_meter(),
                   WorkMeter::kStepsPerShape + nodes * kPointsPerNode * WorkMeter::kStepsPerPoint);
}

// Their points, and the pieces that flattening their curves makes.
bool CanPayToFlatten(CRenderContext& context, const CShapeList& shapes) {
  uint64_t points = 0;
  for (const CShapeRecord& shape : shapes) points += shape.points.size();
  return CanPayFor(context.work_meter(), points * WorkMeter::kStepsPerPoint +
                                             StepsOfFlattening({shapes.begin(), shapes.end()}));
}

bool IsInBounds(const CRenderContext& context, CSymbol& symbol, CPoint point) {
  const CRect box = symbol.GetBounds(kFillMask);
  if (!box.IsValid()) return false;
  std::array<CPoint, 4> corners{
      {box.TopLeft(), {box.right, box.top}, box.BottomRight(), {box.left, box.bottom}}};
  context.ObjectToDevicePoints(corners);
  return InflatedRect(BoundsOfPoints(corners), kSlackPixels, kSlackPixels).Contains(point);
}

// Whether a ray from the point to the right crosses an odd number of edges.
bool Encloses(const PointArray& polygon, CPoint point) {
  bool inside = false;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const DoublePoint from = PointToVector(polygon[i]);
    const DoublePoint to = PointToVector(polygon[(i + 1) % polygon.size()]);
    if ((from.y > point.y) == (to.y > point.y)) continue;
    inside ^= point.x < from.x + (point.y - from.y) * (to.x - from.x) / (to.y - from.y);
  }
  return inside;
}

// Nothing when the allowance cannot pay for finding out.
std::optional<bool> IsInArea(CRenderContext& context, const CShapeGeometry& geometry,
                             CPoint point) {
  CShapeList shapes;
  if (!CanPayToBuild(context, geometry)) return std::nullopt;
  if (!geometry.BuildShapeRecords(shapes, /*to_bezier=*/false, kFlatness)) return false;
  if (!CanPayToFlatten(context, shapes)) return std::nullopt;
  PolygonList polygons;
  shapes.ToPolygonList(polygons);
  context.DeviceToObjectPoints({&point, 1});
  const auto around = std::ranges::count_if(
      polygons, [&](const PointArray& polygon) { return Encloses(polygon, point); });
  return context.GetFill().IsWinding() ? around > 0 : around % 2 == 1;
}

// How far from the outline the current pen counts as hit, in pixels.
int32_t PenReach(const CRenderContext& context) {
  const CPenAttr& pen = context.GetPen();
  const CAffineMatrix& m =
      pen.ScalesWithObject() ? context.object_to_device() : context.page_to_device();
  const double width = pen.GetNib().cx * std::hypot(m.a, m.b);
  const double height = pen.GetNib().cy * std::hypot(m.c, m.d);
  return RoundToInt(std::max({width, height, 0.0})) / 2 + kSlackPixels;
}

// With the shape's transform and attributes installed.
bool IsShapeHit(CRenderContext& context, const CShapeGeometry& geometry, CPoint point) {
  const bool filled = geometry.IsClosed() && context.GetFill().IsVisible();
  if (filled && !context.IsWarping()) {
    if (IsInArea(context, geometry, point).value_or(true)) return true;
    if (!context.GetPen().IsWide()) return false;
  }
  CShapeList shapes;
  if (!CanPayToBuild(context, geometry)) return true;
  if (!geometry.BuildShapeRecords(shapes, /*to_bezier=*/true, kFlatness)) return false;
  // The warps pay for the points that they make.
  context.DrawAsOneShape([&] {
    context.TransformShapes(shapes);
    return true;
  });
  if (!CanPayToFlatten(context, shapes)) return true;
  return shapes.HitTest(point, filled ? ShapeHitMode::Area : ShapeHitMode::Outline,
                        context.GetFill().IsWinding(), PenReach(context));
}

}  // namespace

bool IsSymbolHit(CRenderContext& context, CSymbol& symbol, CPoint point, PaintFlags flags) {
  const ScopedObjectLock lock;
  if (!IsInBounds(context, symbol, point)) return false;
  const CGroupSymbol* group = AsGroup(&symbol);
  if (!group && symbol.GetKind() != SymbolKind::Shape) return true;

  const ScopedTransform transform(context, symbol.GetTransform());
  const AttrSaveBlock attributes = PushSymbolAttributes(symbol, context, flags);
  if (group) {
    return WalkSymbols(group->children(), WalkFlag::Reverse, [&](CSymbol& member) {
      return IsSymbolHit(context, member, point, attributes.mask());
    });
  }
  const CShapeGeometry* geometry = symbol.GetShapeGeometry();
  return geometry && IsShapeHit(context, *geometry, point);
}

std::optional<SymbolHit> FindSymbolAt(CRenderContext& context, const CPage& page, bool all_layers,
                                      CPoint point, const CSymbol* previous) {
  std::optional<SymbolHit> topmost;
  bool below_previous = !previous;
  for (auto index = static_cast<int32_t>(page.layers.size()); index-- > 0;) {
    if (!all_layers && index != page.current_layer) continue;
    CSymbol* next = WalkSymbols(*page.layers[index], WalkFlag::Reverse, [&](CSymbol& symbol) {
      if (below_previous) return IsSymbolHit(context, symbol, point);
      below_previous = &symbol == previous;
      if (!topmost && IsSymbolHit(context, symbol, point)) topmost = {&symbol, index};
      return false;
    });
    if (next) return SymbolHit{next, index};
  }
  return topmost;
}

}  // namespace tvn

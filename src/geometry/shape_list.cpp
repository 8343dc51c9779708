#include "geometry/shape_list.h"

#include <algorithm>

#include "base/hot_code.h"
#include "geometry/curves/curve_fit.h"
#include "geometry/rects.h"
#include "geometry/span_outliner.h"
#include "geometry/span_sink.h"
#include "geometry/transform.h"

namespace tvn {
namespace {

// How warped shapes are turned back into cubics.
constexpr int kRefitLevel = 10;
constexpr int32_t kRefitTolerance = 800;

PolygonList PolygonsOf(const CShapeList& shapes) {
  PolygonList polygons;
  shapes.ToPolygonList(polygons);
  return polygons;
}

// The flat form, in full detail only around the border of the square, and within it too unless
// `any_edge_hits` there. Whether an edge or a span meets the square is as in the whole flat form.
// The margin takes in the next column, which a sloped edge covers on its row.
CShapeList FlatNear(const CShapeList& shapes, const CRect& square, bool any_edge_hits) {
  constexpr int32_t kMargin = 2;
  const Flattening near_square{.detail = InflatedRect(square, kMargin, kMargin),
                               .plain = any_edge_hits ? square : kEmptyRect};
  CShapeList flat = shapes;
  for (CShapeRecord& record : flat) {
    if (!BezierToPolygon(record, near_square)) record.ToPolygon();
  }
  return flat;
}

}  // namespace

CShapeList& CShapeList::operator=(const CShapeList& other) {
  if (this == &other) return *this;
  Clear();
  for (const CShapeRecord& record : other) Add(record);
  return *this;
}

TVN_HOT CShapeList& CShapeList::operator=(CShapeList&& other) noexcept {
  if (this == &other) return *this;
  single_ = std::move(other.single_);
  several_ = std::move(other.several_);
  count_ = std::exchange(other.count_, 0);
  return *this;
}

TVN_HOT CShapeRecord& CShapeList::Add() {
  if (several_.empty() && count_ == 1) {
    several_.resize(2);
    several_[0] = std::move(single_);
  } else if (count_ > 0 && count_ == several_.size()) {
    several_.emplace_back();
  }
  CShapeRecord& record = begin()[count_++];
  record.Reset();
  return record;
}

void CShapeList::GetBounds(CRect& bounds) const {
  for (const CShapeRecord& record : *this) record.GetBounds(bounds);
}

CRect CShapeList::Bounds() const {
  CRect bounds = kEmptyRect;
  GetBounds(bounds);
  return bounds;
}

ShapeEnds CShapeList::GetEndTangents() const {
  const CShapeRecord* open = std::ranges::find(*this, false, &CShapeRecord::closed);
  return open == end() ? ShapeEnds() : ShapeGetEndTangents(*open);
}

void CShapeList::ToPolygons(bool stepped, bool keep_all) {
  for (CShapeRecord& record : *this) record.ToPolygon(stepped, keep_all);
}

void CShapeList::Transform(const CAffineMatrix& matrix) {
  for (CShapeRecord& record : *this) ShapeTransform(record, matrix);
}

void CShapeList::ApplyTransform(const CTransform& transform, bool first, bool refit) {
  for (CShapeRecord& record : *this) record.ApplyTransform(transform, first);
  if (refit && transform.Warps()) FitCurves(kRefitLevel, kRefitTolerance);
}

void CShapeList::FitCurves(int level, int32_t tolerance) {
  for (CShapeRecord& record : *this) {
    RemoveDuplicatePoints(record.points);
    if (record.points.empty()) continue;
    record.SetBezier(FitCurveToPoints(record.points, level, tolerance), record.closed);
  }
}

void CShapeList::ToPolygonList(PolygonList& out) const {
  for (const CShapeRecord& record : *this) {
    if (record.kind == ShapeKind::Polyline) {
      AddPolygonCopy(out, record.points);
    } else {
      record.AppendFlattened(out.emplace_back());
    }
  }
}

bool CShapeList::ScanConvert(const std::function<bool(const CRect&)>& callback, bool winding,
                             bool exclusive, RowRange rows) const {
  return ScanPolygonListToSpans(PolygonsOf(*this), callback, winding, exclusive, rows);
}

bool CShapeList::ScanConvertEx(const std::function<bool(PointSpan)>& callback, bool winding,
                               bool exclusive, RowRange rows) const {
  return ScanPolygonListToOutlines(PolygonsOf(*this), callback, winding, exclusive, rows);
}

bool CShapeList::ForEachEdge(const LineRunSink& sink, const CRect& window) const {
  PointArray outline;
  for (const CShapeRecord& record : *this) {
    outline.clear();
    record.AppendFlattened(outline);
    if (record.closed && !outline.empty()) outline.push_back(outline.front());
    if (!ForEachPolylineEdge(outline, sink, window)) return false;
  }
  return true;
}

bool CShapeList::HitTest(CPoint point, ShapeHitMode mode, bool winding, int32_t tolerance) const {
  const CRect square = InflatedRect({point.x, point.y, point.x, point.y}, tolerance, tolerance);
  if (mode == ShapeHitMode::Bounds) return RectsOverlap(Bounds(), square);

  // An area that meets a large square, but not in its middle rows, has an edge in it.
  constexpr int32_t kMostScannedReach = 8;
  const int32_t reach = std::min(tolerance, kMostScannedReach);
  const CShapeList flat =
      FlatNear(*this, square, mode == ShapeHitMode::Outline || tolerance > reach);
  if (!RectsOverlap(flat.Bounds(), square)) return false;
  // Each walk stops, and so fails, at its first hit.
  const auto meets_edge = [&] {
    return !flat.ForEachEdge([](const LineRun&) { return false; }, square);
  };
  if (mode != ShapeHitMode::Area) return mode == ShapeHitMode::Outline && meets_edge();
  return !flat.ScanConvert([&](const CRect& span) { return !RectsOverlap(span, square); }, winding,
                           /*exclusive=*/false,
                           {SaturatingSub(point.y, reach), SaturatingAdd(point.y, reach)}) ||
         (tolerance > reach && meets_edge());
}

}  // namespace tvn

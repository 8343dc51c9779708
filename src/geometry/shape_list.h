// The shape records of one drawing operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/line_runs.h"
#include "geometry/polygon_list.h"
#include "geometry/polygon_scanner.h"
#include "geometry/shape_ends.h"
#include "geometry/shape_record.h"

namespace tvn {

enum class ShapeHitMode : uint8_t { Bounds = 0, Area = 1, Outline = 2 };

// A list of one record needs no allocation of its own. Clear and assignment keep the storage of the
// records and of their points, so a list that is reused from shape to shape stops allocating.
class CShapeList {
 public:
  CShapeList() = default;
  CShapeList(const CShapeList& other) { *this = other; }
  CShapeList(CShapeList&& other) noexcept { *this = std::move(other); }
  CShapeList& operator=(const CShapeList& other);
  CShapeList& operator=(CShapeList&& other) noexcept;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  CShapeRecord* begin() { return several_.empty() ? &single_ : several_.data(); }
  CShapeRecord* end() { return begin() + count_; }
  const CShapeRecord* begin() const { return several_.empty() ? &single_ : several_.data(); }
  const CShapeRecord* end() const { return begin() + count_; }
  CShapeRecord& operator[](size_t index) { return begin()[index]; }
  const CShapeRecord& operator[](size_t index) const { return begin()[index]; }

  // Appends an empty open polyline, to be built in place. Adding may move the other records.
  CShapeRecord& Add();
  // `record` must not belong to this list.
  CShapeRecord& Add(const CShapeRecord& record) { return Add() = record; }
  CShapeRecord& Add(CShapeRecord&& record) { return Add() = std::move(record); }
  void Clear() { count_ = 0; }

  // Any two records count as closed.
  bool IsClosed() const { return count_ > 1 || (count_ == 1 && begin()->closed); }
  // Extends `bounds`, which usually starts as kEmptyRect.
  void GetBounds(CRect& bounds) const;
  CRect Bounds() const;
  // The ends of the first open record.
  ShapeEnds GetEndTangents() const;

  void ToPolygons(bool stepped = false, bool keep_all = false);
  void Transform(const CAffineMatrix& matrix);
  // With `refit`, warped shapes are turned back into cubics.
  void ApplyTransform(const CTransform& transform, bool first, bool refit);
  // Replaces the points of every record by cubics fitted to them; see FitCurveToPoints.
  void FitCurves(int level, int32_t tolerance);

  // Appends the flattened records to `out`.
  void ToPolygonList(PolygonList& out) const;
  // Pass the area on as rectangles, or as rectilinear outlines; false when the callback stopped it.
  // For the other arguments see CPolygonScanner.
  bool ScanConvert(const std::function<bool(const CRect&)>& callback, bool winding, bool exclusive,
                   RowRange rows = {}) const;
  bool ScanConvertEx(const std::function<bool(PointSpan)>& callback, bool winding, bool exclusive,
                     RowRange rows = {}) const;
  // Walks the flattened outlines, with the closing edge of every closed record.
  bool ForEachEdge(const LineRunSink& sink, const CRect& window = kOpenRect) const;
  // Whether the shapes meet the square that reaches `tolerance` each way from `point`. The area is
  // found by the nonzero rule with `winding`, else by the even-odd rule.
  bool HitTest(CPoint point, ShapeHitMode mode, bool winding, int32_t tolerance) const;

 private:
  // The records are in `single_` until a second one is added, and in `several_` from then on.
  CShapeRecord single_;
  std::vector<CShapeRecord> several_;
  size_t count_ = 0;
};

// A list that starts with its one record.
class CSingleShapeList : public CShapeList {
 public:
  CSingleShapeList() { Add(); }
  explicit CSingleShapeList(CShapeRecord record) { Add(std::move(record)); }

  CShapeRecord& record() { return *begin(); }
  const CShapeRecord& record() const { return *begin(); }
};

}  // namespace tvn

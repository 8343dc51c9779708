// Span rectangles become outline polygons, for devices that draw a few polygons faster than many
// rectangles.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "geometry/clip/line_coverage.h"
#include "geometry/polygon_list.h"
#include "geometry/polygon_scanner.h"

namespace tvn {

// Outlines run along pixel boundaries, so they end one past the last column and row. Every result
// here is false when an OutputPolygon asked to stop.
class CSpanOutliner {
 public:
  // With ScanAxis::Columns the rectangles are those of a column-by-column scan: outlines grow to
  // the right, and not downward.
  explicit CSpanOutliner(ScanAxis axis = ScanAxis::Rows) : axis_(axis) {}
  virtual ~CSpanOutliner() = default;

  // `rect` includes all four edges; `row` is its last scan line.
  bool AddRect(CRect rect, int32_t row);
  // Outputs the outlines that were still growing; due after the last rectangle.
  bool FlushAll();

 protected:
  ScanAxis axis() const { return axis_; }
  // A closed polygon whose first point is not repeated. Returns whether to go on.
  virtual bool OutputPolygon(std::span<const CPoint> points) = 0;

 private:
  // One growing outline: its two sides, each from top to bottom.
  struct Bucket {
    std::vector<CPoint> left_side;
    std::vector<CPoint> right_side;

    bool IsFree() const { return left_side.empty(); }
    int32_t Bottom() const { return left_side.back().y; }
    bool IsContinuedBy(const CRect& boundaries) const;
    void Absorb(Bucket& other);
  };

  Bucket* JoinBucketsAbove(const CRect& boundaries);
  Bucket* FindFreeBucket();
  bool Extend(Bucket& bucket, const CRect& boundaries);
  bool Close(Bucket& bucket);
  void RestoreAxes(std::span<CPoint> points) const;

  ScanAxis axis_;
  std::vector<Bucket> buckets_;
};

// Passes the area to `callback` as outlines; false when the callback stopped it.
bool ScanPolygonListToOutlines(const PolygonList& polygons,
                               const std::function<bool(std::span<const CPoint>)>& callback,
                               bool winding, bool exclusive, RowRange rows = {});

}  // namespace tvn

// Scan conversion: polygons become horizontal spans.
#pragma once

#include <cstdint>

#include "base/rect.h"
#include "geometry/polygon_list.h"

namespace tvn {

// Whole rows, both ends included.
struct RowRange {
  int32_t first = kInt32Min;
  int32_t last = kInt32Max;
};

// Whole columns, both ends included.
struct ColumnRange {
  int32_t left = 0;
  int32_t right = 0;

  friend constexpr bool operator==(ColumnRange, ColumnRange) = default;
};

// The columns that a segment covers on one of its rows. A sloped edge covers two, its own and the
// next; but unless `inclusive`, a shallow one covers the run that it takes along the row.
ColumnRange SegmentSpanOnRow(CPoint from, CPoint to, int32_t row, bool inclusive);

// Polygons are taken as closed.
class CPolygonScanner {
 public:
  // `winding` chooses the nonzero rule over the even-odd one. `exclusive` leaves out the last row
  // of the whole list and the last column of each span.
  CPolygonScanner(bool winding, bool exclusive) : winding_(winding), exclusive_(exclusive) {}
  virtual ~CPolygonScanner() = default;

  // Emits the spans from top to bottom and from left to right; false when EmitSpan stopped it.
  // Rows outside `rows` cost nothing, and the others come out as they do in a whole scan.
  bool Scan(const PolygonList& polygons, RowRange rows = {});

 protected:
  // Both ends are included. Returns whether to go on.
  virtual bool EmitSpan(int32_t left, int32_t right, int32_t row) = 0;

 private:
  class Sweep;

  bool winding_;
  bool exclusive_;
};

}  // namespace tvn

// Equal spans of consecutive rows become rectangles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/rect.h"
#include "geometry/polygon_list.h"
#include "geometry/polygon_scanner.h"

namespace tvn {

// Every result here is false when an Output asked to stop.
class CSpanSink {
 public:
  virtual ~CSpanSink() = default;

  // Spans come row by row, and from left to right within a row.
  bool AddSpan(int32_t left, int32_t right, int32_t row);
  // Outputs the rectangles that were still growing; due after the last span.
  bool Flush();

 protected:
  // All four edges are included. Returns whether to go on.
  virtual bool Output(const CRect& rect) = 0;

 private:
  static constexpr size_t kCapacity = 10;

  bool Retire(size_t index);

  std::array<CRect, kCapacity> growing_;  // from left to right
  size_t count_ = 0;
};

// A scanner that feeds its own sink: a derived class receives the area as rectangles.
class CSpanFiller : public CPolygonScanner, public CSpanSink {
 public:
  using CPolygonScanner::CPolygonScanner;

  bool Fill(const PolygonList& polygons, RowRange rows = {}) {
    return Scan(polygons, rows) && Flush();
  }

 private:
  bool EmitSpan(int32_t left, int32_t right, int32_t row) final {
    return AddSpan(left, right, row);
  }
};

// Passes the area to `callback` as rectangles; false when the callback stopped it.
bool ScanPolygonListToSpans(const PolygonList& polygons,
                            const std::function<bool(const CRect&)>& callback, bool winding,
                            bool exclusive, RowRange rows = {});

}  // namespace tvn

// What a scan line has in common with an area.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"

namespace tvn {

// Scan lines are rows or columns.
enum class ScanAxis { Rows, Columns };

// Page coordinates to scan coordinates, where y is the line and x the position along it; and back.
constexpr CPoint InScanAxes(CPoint point, ScanAxis axis) {
  return axis == ScanAxis::Rows ? point : CPoint{point.y, point.x};
}
constexpr CRect InScanAxes(const CRect& rect, ScanAxis axis) {
  return axis == ScanAxis::Rows ? rect : CRect{rect.top, rect.left, rect.bottom, rect.right};
}

// Pixels of one line, both ends included.
struct LineInterval {
  int32_t first = 0;
  int32_t last = 0;
};

// Intervals in rising order, with a gap between any two.
using LineCoverage = std::vector<LineInterval>;
using LineCoverageView = std::span<const LineInterval>;

enum class ClipOperator {
  Intersection = 1,
  Union = 2,
  ExclusiveUnion = 3,
  Difference = 4,  // the first less the second
  Copy = 5,        // the first alone
};

// `result` must be neither operand.
void CombineCoverage(LineCoverageView first, LineCoverageView second, ClipOperator op,
                     LineCoverage& result);

}  // namespace tvn

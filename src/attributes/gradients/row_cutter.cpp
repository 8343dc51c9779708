#include "attributes/gradients/row_cutter.h"

#include <cmath>

namespace tvn {

RowExtent ColumnsLeftOf(CPoint from, CPoint to, int32_t y) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  // As in a filled polygon, a pixel on the line belongs to the area below or to the right of it.
  if (dy == 0) return (dx > 0) == (y < from.y) ? RowExtent{} : kNoColumns;
  const int64_t crossing =
      TruncToInt(std::ceil(from.x + dx * (static_cast<double>(y) - from.y) / dy));
  return dy > 0 ? RowExtent{.left = crossing} : RowExtent{.right = crossing - 1};
}

}  // namespace tvn

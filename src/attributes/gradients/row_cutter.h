// Every gradient is a sequence of convex zones, each containing the one before it. A pixel takes
// the colour of the first zone that holds it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/rect.h"

namespace tvn {

// Columns of one row, both ends included; by default all of them.
struct RowExtent {
  int64_t left = INT64_MIN;
  int64_t right = INT64_MAX;

  bool IsEmpty() const { return left > right; }
  bool Contains(int64_t x) const { return left <= x && x <= right; }
  RowExtent Meet(const RowExtent& other) const {
    return {std::max(left, other.left), std::min(right, other.right)};
  }
};

inline constexpr RowExtent kNoColumns{0, -1};

// The columns of row `y` that lie to the left of the way from `from` to `to`, as seen on the
// screen.
RowExtent ColumnsLeftOf(CPoint from, CPoint to, int32_t y);

// Cuts the columns `left` to `right` into runs, and passes them on from the left as
// `output(left, right, zone)` until that returns false. `extent(zone)` is a zone's share of the
// row; zone `last` takes whatever the others leave. Only the zones that are crossed cost time.
template <class Extent, class Output>
bool CutRowIntoZones(int32_t left, int32_t right, int64_t last, Extent extent, Output output) {
  int64_t zone = 0;
  for (int64_t holder = last; zone < holder;) {
    const int64_t middle = zone + (holder - zone) / 2;
    if (extent(middle).Contains(left)) {
      holder = middle;
    } else {
      zone = middle + 1;
    }
  }

  int64_t x = left;
  const auto run_to = [&](int64_t end) {
    if (end < x) return true;
    const int64_t start = std::exchange(x, end + 1);
    return output(static_cast<int32_t>(start), static_cast<int32_t>(end), zone);
  };
  for (; zone > 0; --zone) {
    const RowExtent inner = extent(zone - 1).Meet({x, right});
    if (inner.IsEmpty()) break;
    if (!run_to(inner.left - 1)) return false;
  }
  for (; zone < last && x <= right; ++zone) {
    const RowExtent own = extent(zone).Meet({x, right});
    if (!own.IsEmpty() && !run_to(own.right)) return false;
  }
  return run_to(right);
}

}  // namespace tvn

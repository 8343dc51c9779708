// Steps line segments as runs of pixels along their major axis.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/polygon_list.h"

namespace tvn {

// The pixels `from` to `to`, both included and in the direction of travel, of row `at`, or of
// column `at` when `vertical`.
struct LineRun {
  int32_t from = 0;
  int32_t to = 0;
  int32_t at = 0;
  bool vertical = false;
  // The first run of its segment.
  bool first = false;

  friend constexpr bool operator==(const LineRun&, const LineRun&) = default;
};

// Returns false to stop the walk, which then returns false too.
using LineRunSink = std::function<bool(const LineRun&)>;

// A segment of no length has no run. A sloped one covers its end point only when its last run is
// longer than that point. Runs that do not meet `window` are passed over at no cost; the others
// are reported whole.
bool StepLineRuns(CPoint from, CPoint to, const LineRunSink& sink, const CRect& window = kOpenRect);
// No edge leads from the last point back to the first.
bool ForEachPolylineEdge(PointSpan points, const LineRunSink& sink,
                         const CRect& window = kOpenRect);
bool ForEachPolygonEdge(const PolygonList& list, const LineRunSink& sink,
                        const CRect& window = kOpenRect);

}  // namespace tvn

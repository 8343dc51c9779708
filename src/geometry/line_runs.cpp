#include "geometry/line_runs.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tvn {
namespace {

// One coordinate of a segment, counted in steps from its start.
struct Axis {
  Axis(int32_t from, int32_t to, int32_t window_low, int32_t window_high)
      : origin(from), sign(to < from ? -1 : 1), length(std::abs(int64_t{to} - from)) {
    first_visible = std::max<int64_t>(0, sign > 0 ? window_low - origin : origin - window_high);
    last_visible = std::min(length, sign > 0 ? window_high - origin : origin - window_low);
  }
  bool IsVisible() const { return first_visible <= last_visible; }
  int32_t At(int64_t steps) const { return static_cast<int32_t>(origin + sign * steps); }

  int64_t origin;
  int64_t sign;
  int64_t length;
  int64_t first_visible;
  int64_t last_visible;
};

// Bresenham's stepping in closed form. The error term starts at `error`, loses `minor` with each
// step and gains `major` with each run; a run ends before the step that uses it up.
struct RunSteps {
  // The step on which the run after `run` begins.
  int64_t StartOfNext(uint64_t run) const {
    if (minor == 0) return major + 1;
    return std::min((error + run * major + minor - 1) / minor, major + 1);
  }
  int64_t RunAt(uint64_t step) const {
    return step * minor < error ? 0 : (step * minor - error) / major + 1;
  }

  uint64_t major;
  uint64_t minor;
  uint64_t error;
};

}  // namespace

bool StepLineRuns(CPoint from, CPoint to, const LineRunSink& sink, const CRect& window) {
  Axis major(from.x, to.x, window.left, window.right);
  Axis minor(from.y, to.y, window.top, window.bottom);
  if (from == to || !major.IsVisible() || !minor.IsVisible()) return true;
  const bool vertical = minor.length >= major.length;
  if (vertical) std::swap(major, minor);

  const int64_t error = std::max<int64_t>(1, (major.length + (to.y < from.y)) / 2);
  const RunSteps steps{static_cast<uint64_t>(major.length), static_cast<uint64_t>(minor.length),
                       static_cast<uint64_t>(error)};
  int64_t run = std::max(minor.first_visible, steps.RunAt(major.first_visible));
  int64_t start = run == 0 ? 0 : steps.StartOfNext(run - 1);
  for (; run <= minor.last_visible && start <= major.last_visible && start < major.length; ++run) {
    const int64_t next = steps.StartOfNext(run);
    if (!sink({major.At(start), major.At(next - 1), minor.At(run), vertical, run == 0})) {
      return false;
    }
    start = next;
  }
  return true;
}

bool ForEachPolylineEdge(PointSpan points, const LineRunSink& sink, const CRect& window) {
  for (size_t i = 1; i < points.size(); ++i) {
    if (!StepLineRuns(points[i - 1], points[i], sink, window)) return false;
  }
  return true;
}

bool ForEachPolygonEdge(const PolygonList& list, const LineRunSink& sink, const CRect& window) {
  return std::ranges::all_of(
      list, [&](const PointArray& polygon) { return ForEachPolylineEdge(polygon, sink, window); });
}

}  // namespace tvn

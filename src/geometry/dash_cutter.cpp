#include "geometry/dash_cutter.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "geometry/angles.h"
#include "geometry/distance.h"

namespace tvn {
namespace {

// Fewer periods than this are simply walked.
constexpr int64_t kFewestSkippedPeriods = 32;

// Distances along a ray.
struct Stretch {
  int64_t begin;
  int64_t end;
};

// Keeps the distances d for which low <= origin + d * factor / kTrigOne <= high.
void CutToSlab(Stretch& stretch, int64_t origin, int64_t factor, int64_t low, int64_t high) {
  if (factor < 0) return CutToSlab(stretch, -origin, -factor, -high, -low);
  if (factor > 0) {
    stretch.begin = std::max(stretch.begin, FloorDiv((low - origin) * kTrigOne, factor));
    stretch.end = std::min(stretch.end, CeilDiv((high - origin) * kTrigOne, factor));
  } else if (origin < low || origin > high) {
    stretch.end = -1;
  }
}

// The part of a ray inside a box; its very end when it misses the box.
Stretch StretchInside(const CRect& box, CPoint origin, int angle, int64_t length) {
  Stretch stretch{0, length};
  CutToSlab(stretch, origin.x, CosTenths(angle), box.left, box.right);
  CutToSlab(stretch, origin.y, SinTenths(angle), box.top, box.bottom);
  return box.IsValid() && stretch.begin <= stretch.end ? stretch : Stretch{length, length};
}

}  // namespace

CDashCutter::CDashCutter(std::vector<int64_t> runs, const CRect& wanted, DashSink sink)
    : runs_(std::move(runs)),
      period_(std::accumulate(runs_.begin(), runs_.end(), int64_t{0})),
      wanted_(wanted),
      sink_(std::move(sink)) {}

bool CDashCutter::Cut(PointSpan points) {
  run_ = 0;
  left_ = runs_.front();
  dash_ = {points.front()};
  dash_before_ = dash_after_ = points.front();
  first_dash_ = true;
  for (size_t i = 1; i < points.size(); ++i) {
    if (!CutSegment(points[i - 1], points[i])) return false;
  }
  return InGap() || EndDash(/*ends_line=*/true);
}

bool CDashCutter::CutSegment(CPoint from, CPoint to) {
  const int64_t length = GetDistance(from, to);
  const int angle = DirectionTenths(from, to);
  const Stretch inside = StretchInside(wanted_, from, angle, length);
  int64_t walked = 0;
  while (length - walked > left_) {
    walked += left_;
    const CPoint cut = PolarPoint(from, angle, static_cast<int32_t>(walked));
    if (InGap()) {
      dash_ = {cut};
    } else {
      ExtendDash(cut, from, to);
      if (!EndDash(/*ends_line=*/false)) return false;
      if (walked > period_) {
        walked += WholePeriods(walked, walked > inside.end ? length : inside.begin);
      }
    }
    run_ = (run_ + 1) % runs_.size();
    left_ = runs_[run_];
  }
  left_ -= length - walked;
  if (!InGap()) ExtendDash(to, from, to);
  return true;
}

// How far the pattern can jump without a change of phase, staying a period short of `to`.
int64_t CDashCutter::WholePeriods(int64_t from, int64_t to) const {
  if (to - from <= kFewestSkippedPeriods * period_) return 0;
  return ((to - from) / period_ - 1) * period_;
}

void CDashCutter::ExtendDash(CPoint point, CPoint from, CPoint to) {
  if (point == dash_.back()) return;
  dash_.push_back(point);
  if (dash_.size() == 2) dash_before_ = from;
  dash_after_ = to;
}

bool CDashCutter::EndDash(bool ends_line) {
  return sink_({.points = dash_,
                .before = dash_before_,
                .after = dash_after_,
                .starts_line = std::exchange(first_dash_, false),
                .ends_line = ends_line});
}

}  // namespace tvn

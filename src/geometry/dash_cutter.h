// Cuts a polyline into the dashes of a wide line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/rect.h"
#include "geometry/point_array.h"

namespace tvn {

class CDashCutter {
 public:
  struct Dash {
    PointSpan points;  // without equal neighbours
    // The vertices of the line where the segment under the dash's first piece begins and where the
    // one under its last piece ends, which give the line's directions at the dash's ends. A cut
    // point is rounded, and so gives them poorly when it lies close to a vertex.
    CPoint before;
    CPoint after;
    bool starts_line = false;
    bool ends_line = false;
  };
  // Returns whether to go on.
  using DashSink = std::function<bool(const Dash& dash)>;

  // `runs` are the lengths of dashes and gaps in turn, starting with a dash and ending with a gap;
  // their sum is positive. Long series of dashes outside `wanted` are left out, though never the
  // first or the last dash of a segment.
  CDashCutter(std::vector<int64_t> runs, const CRect& wanted, DashSink sink);

  // `points` must not be empty. False when the sink stopped it.
  bool Cut(PointSpan points);
  // Whether the line cut last ended between two dashes.
  bool InGap() const { return run_ % 2 != 0; }

 private:
  bool CutSegment(CPoint from, CPoint to);
  int64_t WholePeriods(int64_t from, int64_t to) const;
  // By a point of the segment `from` to `to`.
  void ExtendDash(CPoint point, CPoint from, CPoint to);
  bool EndDash(bool ends_line);

  std::vector<int64_t> runs_;
  int64_t period_;
  CRect wanted_;
  DashSink sink_;

  size_t run_ = 0;
  int64_t left_ = 0;  // of that run
  PointArray dash_;
  CPoint dash_before_;
  CPoint dash_after_;
  bool first_dash_ = true;
};

}  // namespace tvn

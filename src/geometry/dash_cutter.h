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
  // Receives a dash, without equal neighbours among its points, and whether it is at the start and
  // at the end of the line. Returns whether to go on.
  using DashSink = std::function<bool(PointSpan dash, bool starts_line, bool ends_line)>;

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
  void ExtendDash(CPoint point);
  bool EndDash(bool ends_line);

  std::vector<int64_t> runs_;
  int64_t period_;
  CRect wanted_;
  DashSink sink_;

  size_t run_ = 0;
  int64_t left_ = 0;  // of that run
  PointArray dash_;
  bool first_dash_ = true;
};

}  // namespace tvn

// One filled area of a clip region, converted to scan lines as they are asked for.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/rect.h"
#include "geometry/clip/line_coverage.h"
#include "geometry/polygon_list.h"
#include "geometry/work_meter.h"

namespace tvn {

// Filled polygons that can be asked for any scan line, in any order. A pixel belongs to the area
// when its exact position is inside or on an edge, so rows and columns give the same pixels.
class CClipArea {
 public:
  // The polygons are taken as closed. `winding` chooses the nonzero rule over the even-odd one.
  CClipArea(const PolygonList& polygons, bool winding);

  const CRect& box() const { return box_; }
  // Valid until the next call. A line that the meter cannot pay for is empty.
  LineCoverageView Line(ScanAxis axis, int32_t line, WorkMeter* meter = nullptr);

 private:
  struct Edge {
    CPoint from;
    CPoint to;
  };
  // Lines are converted a band at a time and kept, since a region is asked for the same lines by
  // every object drawn through it.
  struct Band {
    std::vector<LineInterval> intervals;
    std::vector<uint32_t> line_starts;  // into `intervals`; one more than there are lines
  };

  std::optional<Band> ConvertBand(ScanAxis axis, int32_t first_line, WorkMeter* meter) const;

  std::vector<Edge> edges_;
  bool winding_;
  CRect box_ = kEmptyRect;
  std::array<std::map<int32_t, Band>, 2> bands_;  // by axis, then by first line
  size_t kept_intervals_ = 0;
};

}  // namespace tvn

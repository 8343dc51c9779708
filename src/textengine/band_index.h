// The bands of a region, indexed so that the search for a line's place need not walk them one by
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "textengine/band_region.h"

namespace tvn {

// Made once for the many lines of a composition; the region must not change while it is in use.
// Bands are numbered from the top. Most bands of a shape hold one span, and a run of them that all
// hold a line at some x is passed over at once.
class BandIndex {
 public:
  static constexpr size_t kNone = SIZE_MAX;

  explicit BandIndex(const BandRegion& region);

  const BandRegion& region() const { return region_; }
  size_t BandCount() const { return band_y_.size(); }
  // The band that holds the span at this place of the region's spans.
  size_t BandOfSpan(size_t span_index) const;
  std::span<const BandSpan> Band(size_t band) const;
  int64_t BandY(size_t band) const { return band_y_[band]; }
  // Whether the band just above this one is missing.
  bool FollowsGap(size_t band) const;
  // The first band from `band` on whose top is at or below `y`; BandCount() when none.
  size_t FirstBandFrom(size_t band, int64_t y) const;

  // From `band` on: the end of the run of bands of one span each, without a gap between them,
  // whose spans hold left..right. `band` itself must be of one span.
  size_t EndOfRunHolding(size_t band, size_t end, int64_t left, int64_t right) const;
  // The first band of first..end - 1 of one span that ends before `right`; `end` when none.
  size_t FirstOfOneSpanEndingBefore(size_t first, size_t end, int64_t right) const;
  // The least right end among the bands of one span of first..end - 1.
  int64_t LeastRightOfOneSpan(size_t first, size_t end) const;
  // Whether the band holds one span only, which is then its span.
  bool HasOneSpan(size_t band) const { return band_start_[band + 1] - band_start_[band] == 1; }

 private:
  static constexpr int64_t kLeast = INT64_MIN;
  static constexpr int64_t kMost = INT64_MAX;

  // The first band of the node's range first..end - 1 at or after `from`, before `to`, whose span
  // starts right of `left` or ends before `right`.
  size_t FindOutside(size_t node, size_t first, size_t end, size_t from, size_t to, int64_t left,
                     int64_t right) const;
  int64_t LeastRight(size_t node, size_t first, size_t end, size_t from, size_t to) const;

  const BandRegion& region_;
  std::vector<size_t> band_start_;  // into the spans, one for each band and one past the last
  std::vector<int64_t> band_y_;
  std::vector<size_t> next_multiple_;  // the first band from each on of more than one span
  std::vector<size_t> next_gap_;       // the first band from each on that follows a gap
  // A tree over the bands, its leaves from `leaves_` on. Bands of several spans stand in it with
  // a span without ends, which the tree never finds.
  size_t leaves_ = 1;
  std::vector<int64_t> most_left_;
  std::vector<int64_t> least_right_;
};

}  // namespace tvn

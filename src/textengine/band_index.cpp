/*
 * Turns a region's sorted spans into numbered bands and answers searches over them. The
 * constructor does all the work: it finds where each band starts, notes the next gap and the next
 * band of several spans, and builds a tree of extreme span ends. The queries only read these
 * tables, and the region is held by reference, so it must outlive the index.
 */
#include "textengine/band_index.h"

#include <algorithm>

namespace tvn {

BandIndex::BandIndex(const BandRegion& region) : region_(region) {
  const std::vector<BandSpan>& spans = region.data().spans;
  const int64_t band_height = region.BandHeight();
  for (size_t i = 0; i < spans.size(); ++i) {
    // Spans of one band must be neighbours: tops 0, 0, 10 give the starts 0 and 2, and the closing
    // entry 3.
    if (i == 0 || spans[i].y != spans[i - 1].y) {
      band_start_.push_back(i);
      band_y_.push_back(spans[i].y);
    }
  }
  band_start_.push_back(spans.size());
  const size_t bands = band_y_.size();

  next_multiple_.assign(bands + 1, bands);
  next_gap_.assign(bands + 1, bands);
  for (size_t band = bands; band-- > 0;) {
    next_multiple_[band] = HasOneSpan(band) ? next_multiple_[band + 1] : band;
    // With a band height of 10 and tops 0, 10, 30, only band 2 follows a gap, since 30 is not 20.
    const bool gap = band > 0 && band_y_[band] != band_y_[band - 1] + band_height;
    next_gap_[band] = gap ? band : next_gap_[band + 1];
  }

  while (leaves_ < bands) leaves_ *= 2;
  most_left_.assign(2 * leaves_, kLeast);
  least_right_.assign(2 * leaves_, kMost);
  for (size_t band = 0; band < bands; ++band) {
    if (!HasOneSpan(band)) continue;
    const BandSpan& span = spans[band_start_[band]];
    most_left_[leaves_ + band] = span.left;
    least_right_[leaves_ + band] = span.right;
  }
  for (size_t node = leaves_ - 1; node > 0; --node) {
    most_left_[node] = std::max(most_left_[2 * node], most_left_[2 * node + 1]);
    least_right_[node] = std::min(least_right_[2 * node], least_right_[2 * node + 1]);
  }
}

size_t BandIndex::BandOfSpan(size_t span_index) const {
  return static_cast<size_t>(
             std::upper_bound(band_start_.begin(), band_start_.end() - 1, span_index) -
             band_start_.begin()) -
         1;
}

std::span<const BandSpan> BandIndex::Band(size_t band) const {
  const std::vector<BandSpan>& spans = region_.data().spans;
  return {spans.begin() + band_start_[band], spans.begin() + band_start_[band + 1]};
}

bool BandIndex::FollowsGap(size_t band) const { return next_gap_[band] == band; }

size_t BandIndex::FirstBandFrom(size_t band, int64_t y) const {
  return static_cast<size_t>(std::lower_bound(band_y_.begin() + band, band_y_.end(), y) -
                             band_y_.begin());
}

size_t BandIndex::EndOfRunHolding(size_t band, size_t end, int64_t left, int64_t right) const {
  // The gap is looked up from the next band on, since one above `band` itself does not break the
  // run.
  end = std::min({end, next_multiple_[band], next_gap_[band + 1]});
  const size_t outside = FindOutside(1, 0, leaves_, band, end, left, right);
  return outside == kNone ? end : outside;
}

size_t BandIndex::FirstOfOneSpanEndingBefore(size_t first, size_t end, int64_t right) const {
  // No left end exceeds kMost, so only the right ends decide.
  const size_t found = FindOutside(1, 0, leaves_, first, end, kMost, right);
  return found == kNone ? end : found;
}

int64_t BandIndex::LeastRightOfOneSpan(size_t first, size_t end) const {
  return LeastRight(1, 0, leaves_, first, end);
}

size_t BandIndex::FindOutside(size_t node, size_t first, size_t end, size_t from, size_t to,
                              int64_t left, int64_t right) const {
  if (end <= from || to <= first || (most_left_[node] <= left && least_right_[node] >= right)) {
    return kNone;
  }
  // A leaf that gets this far lies in the range and fails the test. Searching the left half first
  // makes it the lowest such band.
  if (node >= leaves_) return first;
  const size_t middle = first + (end - first) / 2;
  const size_t found = FindOutside(2 * node, first, middle, from, to, left, right);
  return found != kNone ? found : FindOutside(2 * node + 1, middle, end, from, to, left, right);
}

int64_t BandIndex::LeastRight(size_t node, size_t first, size_t end, size_t from, size_t to) const {
  // An empty range, or one with only bands of several spans, gives kMost.
  if (end <= from || to <= first) return kMost;
  if (from <= first && end <= to) return least_right_[node];
  const size_t middle = first + (end - first) / 2;
  return std::min(LeastRight(2 * node, first, middle, from, to),
                  LeastRight(2 * node + 1, middle, end, from, to));
}

}  // namespace tvn

// The search for a line's place in a band region.
#include <algorithm>
#include <cstdlib>

#include "textengine/band_region.h"

namespace tvn {
namespace {

using Spans = std::span<const BandSpan>;

// The spans of the band that the first of `spans` lies in.
Spans FirstBand(Spans spans) {
  const auto in_band = [&](const BandSpan& span) { return span.y == spans.front().y; };
  return {spans.begin(), std::ranges::partition_point(spans, in_band)};
}

// Coordinates are relative to the region's origin.
class SlotSearch {
 public:
  SlotSearch(const BandRegionData& data, int32_t min_width, int32_t height, int32_t step)
      : data_(data), min_width_(min_width), height_(height), step_(std::abs(int64_t{step})) {}

  std::optional<TeRect> Run(int64_t y, int64_t x) {
    const int64_t top = int64_t{data_.span_box.y} - data_.origin.y;
    y_ = step_ == 0 ? top : y;
    x_ = x;
    if (y_ < top) MoveDownTo(top);
    while (true) {
      const auto above = [&](const BandSpan& s) { return int64_t{s.y} + data_.band_height <= y_; };
      const Spans spans{std::ranges::partition_point(data_.spans, above), data_.spans.end()};
      if (spans.empty()) return std::nullopt;
      const std::optional<int64_t> retry_y = spans.front().y > y_ ? spans.front().y : TryAt(spans);
      if (!retry_y) return Slot();
      if (step_ == 0) return std::nullopt;
      MoveDownTo(*retry_y);
    }
  }

 private:
  int64_t Left() const { return int64_t{data_.span_box.x} - data_.origin.x; }

  TeRect Slot() const {
    return {Saturate(x_ + data_.origin.x), Saturate(y_ + data_.origin.y), Saturate(right_ - x_),
            Saturate(height_)};
  }

  // By whole steps, at least one.
  void MoveDownTo(int64_t y) {
    y_ += std::max<int64_t>(CeilDiv(y - y_, step_), 1) * step_;
    x_ = Left();
  }

  // The first span of the band that has room for the line at or right of `x`.
  const BandSpan* SpanWithRoom(Spans band, int64_t x) const {
    const auto left_of_x = [&](const BandSpan& span) { return span.right < x + min_width_; };
    const auto span = std::find_if(
        std::ranges::partition_point(band, left_of_x), band.end(),
        [&](const BandSpan& s) { return std::max<int64_t>(s.left, x) + min_width_ <= s.right; });
    return span == band.end() ? nullptr : &*span;
  }

  // Looks along y_, which lies in the first band of `spans`. Without a slot there, gives the least
  // y at which another try can succeed.
  std::optional<int64_t> TryAt(Spans spans) {
    const bool from_left = x_ <= Left();
    Spans rest = spans;
    for (int64_t band_y = spans.front().y;;) {
      if (rest.empty()) return int64_t{spans.back().y} + data_.band_height;
      if (rest.front().y != band_y) return rest.front().y;
      const Spans band = FirstBand(rest);
      const bool first = rest.size() == spans.size();
      const int64_t band_bottom = band_y + data_.band_height;
      const BandSpan* span = SpanWithRoom(band, x_);
      if (!span) {
        if (first || !SpanWithRoom(band, Left())) return band_bottom;
        return from_left ? int64_t{spans.front().y} + data_.band_height : y_;
      }
      const bool moved = span->left > x_;
      x_ = std::max<int64_t>(x_, span->left);
      if (moved && !first) {
        rest = spans;
        band_y = spans.front().y;
        continue;
      }
      right_ = first ? span->right : std::min<int64_t>(right_, span->right);
      if (band_bottom >= y_ + height_) return std::nullopt;
      rest = rest.subspan(band.size());
      band_y = band_bottom;
    }
  }

  const BandRegionData& data_;
  const int64_t min_width_;
  const int64_t height_;
  const int64_t step_;
  int64_t x_ = 0;
  int64_t y_ = 0;
  int64_t right_ = 0;
};

}  // namespace

std::optional<TeRect> BandRegion::FindLineSlot(int32_t min_width, int32_t height, int32_t y,
                                               int32_t x, int32_t step) const {
  return SlotSearch(data_, min_width, height, step)
      .Run(int64_t{y} - data_.origin.y, int64_t{x} - data_.origin.x);
}

}  // namespace tvn

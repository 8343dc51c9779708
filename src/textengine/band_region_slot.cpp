// The search for a line's place in a band region.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "textengine/band_index.h"
#include "textengine/band_region.h"

namespace tvn {
namespace {

using Spans = std::span<const BandSpan>;

// The spans of the band that the first of `spans` lies in.
Spans FirstBand(Spans spans) {
  const auto in_band = [&](const BandSpan& span) { return span.y == spans.front().y; };
  return {spans.begin(), std::ranges::partition_point(spans, in_band)};
}

// For every x, how many bands of a window can hold a line of some width starting there; a tree
// over the x range, made as it is needed, with each node's count added to all of its range.
class CoverCounts {
 public:
  CoverCounts(int64_t left, int64_t right) : left_(left), right_(std::max(left, right)) {
    nodes_.emplace_back();
  }

  // Over left..right, both included.
  void Add(int64_t left, int64_t right, int32_t count) {
    Add(0, left_, right_, std::max(left, left_), std::min(right, right_), count);
  }

  int32_t Most() const { return nodes_.front().most; }

 private:
  struct Node {
    int32_t added = 0;              // to every x of the node's range
    int32_t most = 0;               // of its range, `added` included
    uint32_t children[2] = {0, 0};  // 0: none, so nothing added there
  };

  static int64_t Middle(int64_t left, int64_t right) { return left + (right - left) / 2; }
  int32_t MostOf(uint32_t node) const { return node == 0 ? 0 : nodes_[node].most; }

  void Add(uint32_t node, int64_t left, int64_t right, int64_t from, int64_t to, int32_t count) {
    if (from > to) return;
    if (from <= left && right <= to) {
      nodes_[node].added += count;
      nodes_[node].most += count;
      return;
    }
    const int64_t middle = Middle(left, right);
    for (const int side : {0, 1}) {
      const int64_t child_left = side == 0 ? left : middle + 1;
      const int64_t child_right = side == 0 ? middle : right;
      if (to < child_left || child_right < from) continue;
      if (nodes_[node].children[side] == 0) {
        nodes_[node].children[side] = static_cast<uint32_t>(nodes_.size());
        nodes_.emplace_back();
      }
      Add(nodes_[node].children[side], child_left, child_right, from, to, count);
    }
    nodes_[node].most = nodes_[node].added + std::max(MostOf(nodes_[node].children[0]),
                                                      MostOf(nodes_[node].children[1]));
  }

  int64_t left_;
  int64_t right_;
  std::vector<Node> nodes_;
};

// The right ends of the spans where the bands of a try that hold several spans hold a line, by
// band from the top of the try.
class RightEnds {
 public:
  static constexpr size_t kNotFound = std::numeric_limits<size_t>::max();

  void Clear() {
    for (const size_t band : set_) Put(band, kNone);
    set_.clear();
    count_ = 0;
  }

  void Set(size_t band, int64_t right) {
    if (band >= leaves_) Grow(band + 1);
    if (tree_[leaves_ + band] == kNone) set_.push_back(band);
    count_ = std::max(count_, band + 1);
    Put(band, right);
  }

  int64_t Least() const { return tree_.empty() ? kNone : tree_[1]; }

  // The first band from `from` on whose right end lies before `x`; kNotFound if none.
  size_t FirstBelow(size_t from, int64_t x) const {
    return tree_.empty() ? kNotFound : Find(1, 0, leaves_, from, x);
  }

 private:
  static constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

  void Put(size_t band, int64_t right) {
    size_t node = leaves_ + band;
    tree_[node] = right;
    for (node /= 2; node > 0; node /= 2) {
      tree_[node] = std::min(tree_[2 * node], tree_[2 * node + 1]);
    }
  }

  void Grow(size_t bands) {
    constexpr size_t kLeastLeaves = 16;  // enough for the lines of most areas
    size_t leaves = std::max(leaves_, kLeastLeaves);
    while (leaves < bands) leaves *= 2;
    std::vector<int64_t> tree(2 * leaves, kNone);
    for (size_t i = 0; i < count_; ++i) tree[leaves + i] = tree_[leaves_ + i];
    for (size_t node = leaves - 1; node > 0; --node) {
      tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
    }
    tree_ = std::move(tree);
    leaves_ = leaves;
  }

  // Node `node` covers the bands first..end - 1.
  size_t Find(size_t node, size_t first, size_t end, size_t from, int64_t x) const {
    if (end <= from || tree_[node] >= x) return kNotFound;
    if (node >= leaves_) return first;
    const size_t middle = first + (end - first) / 2;
    const size_t band = Find(2 * node, first, middle, from, x);
    return band != kNotFound ? band : Find(2 * node + 1, middle, end, from, x);
  }

  std::vector<int64_t> tree_;  // leaves from leaves_ on; each node the least of its two below
  size_t leaves_ = 0;
  size_t count_ = 0;
  std::vector<size_t> set_;  // the bands that hold a right end
};

// Coordinates are relative to the region's origin.
class SlotSearch {
 public:
  SlotSearch(const BandIndex& index, int32_t min_width, int32_t height, int32_t step)
      : data_(index.region().data()),
        index_(index),
        min_width_(min_width),
        height_(height),
        step_(std::abs(int64_t{step})) {}

  std::optional<TeRect> Run(int64_t y, int64_t x) {
    const int64_t top = int64_t{data_.span_box.y} - data_.origin.y;
    y_ = step_ == 0 ? top : y;
    x_ = x;
    if (y_ < top) MoveDownTo(top);
    for (int tries = 0;; ++tries) {
      if (tries == kWalksBeforeSweep && CanSweep()) {
        if (const std::optional<SweepEnd> end = Sweep(); !end) {
          return std::nullopt;
        } else if (!end->irregular) {
          x_ = Left();
          const Spans spans{data_.spans.begin() + end->first_span, data_.spans.end()};
          const std::optional<int64_t> retry_y = TryAt(spans);
          if (!retry_y) return Slot();
          MoveDownTo(*retry_y);
        }
      }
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

  // A line that fails in one place after another, far taller than a band, would walk the same
  // bands again at every try; past a few tries the search sweeps a window down the bands instead.
  static constexpr int kWalksBeforeSweep = 4;

  struct SweepEnd {
    size_t first_span;  // of the window where a line fits
    bool irregular;     // bands off the grid: the window was not looked at
  };

  int64_t Right() const { return int64_t{data_.span_box.Right()} - data_.origin.x; }

  bool CanSweep() const { return step_ != 0 && min_width_ >= 1 && height_ > data_.band_height; }

  void AddBand(CoverCounts& counts, Spans band, int32_t count) const {
    for (const BandSpan& span : band) {
      if (int64_t{span.left} + min_width_ <= span.right) {
        counts.Add(span.left, span.right - min_width_, count);
      }
    }
  }

  // Moves down to the first window of bands where a line fits from the left, as TryAt would find
  // it, and gives that window; or gives nothing when there is none. A window is every band from
  // the one holding y_ down to the one that reaches y_ + height_, without a gap; a line fits where
  // every one of them can hold it.
  std::optional<SweepEnd> Sweep() {
    const std::vector<BandSpan>& all = data_.spans;
    const int64_t band_height = data_.band_height;
    const auto band_end = [&](size_t first) {
      return static_cast<size_t>(FirstBand(Spans{all}.subspan(first)).size()) + first;
    };
    CoverCounts counts(Left(), Right());
    size_t first = 0, end = 0;  // the spans of the window
    int32_t bands = 0;
    while (true) {
      while (first < end && all[first].y + band_height <= y_) {
        const size_t next = band_end(first);
        AddBand(counts, Spans{all}.subspan(first, next - first), -1);
        first = next;
        --bands;
      }
      if (first == end) {
        while (end < all.size() && all[end].y + band_height <= y_) end = band_end(end);
        first = end;
      }
      while (end < all.size() && all[end].y < y_ + height_) {
        if (bands > 0 && (int64_t{all[end].y} - all[end - 1].y) % band_height != 0) {
          return SweepEnd{first, true};
        }
        const size_t next = band_end(end);
        AddBand(counts, Spans{all}.subspan(end, next - end), 1);
        end = next;
        ++bands;
      }
      if (first == end) {
        if (end == all.size()) return std::nullopt;
        MoveDownTo(all[end].y);
        continue;
      }
      const int64_t first_top = all[first].y;
      const int64_t last_bottom = all[end - 1].y + band_height;
      if (end == all.size() && last_bottom < y_ + height_) return std::nullopt;
      if (first_top <= y_ && last_bottom >= y_ + height_ &&
          (last_bottom - first_top) / band_height == bands && counts.Most() == bands) {
        return SweepEnd{first, false};
      }
      int64_t next_y = first_top > y_ ? first_top : first_top + band_height;
      if (end < all.size()) next_y = std::min(next_y, all[end].y - height_ + 1);
      MoveDownTo(next_y);
    }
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
  //
  // The bands are looked at from the top; where one of them moves x, the look starts again from
  // the first band. A band that was looked at before still holds the line in the same span unless
  // that span now ends too soon, so the look passes straight on to the first such band. A run of
  // bands of one span that all hold the line where it is is looked at in one go.
  std::optional<int64_t> TryAt(Spans spans) {
    const bool from_left = x_ <= Left();
    first_band_ = index_.BandOfSpan(static_cast<size_t>(spans.data() - data_.spans.data()));
    const size_t bands = index_.BandCount();
    const size_t reaching = index_.FirstBandFrom(first_band_, y_ + height_ - data_.band_height);
    looked_at_ = 0;
    rights_.Clear();
    for (size_t i = 0;;) {
      if (i < looked_at_) {
        i = FirstBelow(i, x_ + min_width_);
        if (i == looked_at_ && Reaches(first_band_ + i - 1)) return Found();
      }
      const size_t band = first_band_ + i;
      if (i == looked_at_) {
        if (band == bands) return index_.BandY(bands - 1) + data_.band_height;
        if (i > 0 && index_.FollowsGap(band)) return index_.BandY(band);
        if (band < reaching && index_.HasOneSpan(band) && Holds(index_.Band(band).front())) {
          i = looked_at_ =
              index_.EndOfRunHolding(band, reaching, x_, x_ + min_width_) - first_band_;
          continue;
        }
        ++looked_at_;
      }
      const Spans spans_of_band = index_.Band(band);
      const bool first = i == 0;
      const BandSpan* span = SpanWithRoom(spans_of_band, x_);
      if (!span) {
        if (first || !SpanWithRoom(spans_of_band, Left())) return BandBottom(band);
        return from_left ? BandBottom(first_band_) : y_;
      }
      const bool moved = span->left > x_;
      x_ = std::max<int64_t>(x_, span->left);
      if (spans_of_band.size() > 1) rights_.Set(i, span->right);
      if (moved && !first) {
        i = 0;
        continue;
      }
      if (i + 1 == looked_at_ && Reaches(band)) return Found();
      ++i;
    }
  }

  bool Holds(const BandSpan& span) const {
    return span.left <= x_ && x_ + min_width_ <= span.right;
  }

  // The first band of the try from `from` on whose span ends before `x`; looked_at_ if none.
  size_t FirstBelow(size_t from, int64_t x) const {
    const size_t of_one_span =
        index_.FirstOfOneSpanEndingBefore(first_band_ + from, first_band_ + looked_at_, x) -
        first_band_;
    return std::min(of_one_span, rights_.FirstBelow(from, x));
  }

  int64_t BandBottom(size_t band) const { return index_.BandY(band) + data_.band_height; }
  bool Reaches(size_t band) const { return BandBottom(band) >= y_ + height_; }

  std::nullopt_t Found() {
    right_ = std::min(rights_.Least(),
                      index_.LeastRightOfOneSpan(first_band_, first_band_ + looked_at_));
    return std::nullopt;
  }

  const BandRegionData& data_;
  const BandIndex& index_;
  const int64_t min_width_;
  const int64_t height_;
  const int64_t step_;
  int64_t x_ = 0;
  int64_t y_ = 0;
  int64_t right_ = 0;
  size_t first_band_ = 0;  // of the try
  size_t looked_at_ = 0;   // bands of the try, from the top
  RightEnds rights_;       // of the span where each of them holds the line
};

}  // namespace

std::optional<TeRect> BandRegion::FindLineSlot(int32_t min_width, int32_t height, int32_t y,
                                               int32_t x, int32_t step) const {
  return FindLineSlot(BandIndex(*this), min_width, height, y, x, step);
}

std::optional<TeRect> BandRegion::FindLineSlot(const BandIndex& index, int32_t min_width,
                                               int32_t height, int32_t y, int32_t x, int32_t step) {
  const BandRegionData& data = index.region().data();
  return SlotSearch(index, min_width, height, step)
      .Run(int64_t{y} - data.origin.y, int64_t{x} - data.origin.x);
}

}  // namespace tvn

// A region's construction, queries and set operations.
#include "textengine/band_region.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace tvn {
namespace {

bool Precedes(const BandSpan& a, const BandSpan& b) {
  return std::tie(a.y, a.left) < std::tie(b.y, b.left);
}

bool IsEmptySpan(const BandSpan& span) { return span.right <= span.left; }

BandSpan Moved(const BandSpan& span, CPoint by) {
  return {SaturatingAdd(span.left, by.x), SaturatingAdd(span.right, by.x),
          SaturatingAdd(span.y, by.y)};
}

// Adds a span that does not precede the last one, joining the two when they touch.
void AppendSpan(std::vector<BandSpan>& spans, const BandSpan& span) {
  if (IsEmptySpan(span)) return;
  if (!spans.empty() && spans.back().y == span.y && span.left <= spans.back().right) {
    spans.back().right = std::max(spans.back().right, span.right);
  } else {
    spans.push_back(span);
  }
}

std::vector<BandSpan> Joined(std::span<const BandSpan> sorted) {
  std::vector<BandSpan> spans;
  for (const BandSpan& span : sorted) AppendSpan(spans, span);
  return spans;
}

// Visits the left and right ends of a region's spans in order, in outside coordinates.
class EndCursor {
 public:
  using Place = std::pair<int64_t, int64_t>;  // y, x
  static constexpr Place kPastTheEnd{INT64_MAX, 0};

  explicit EndCursor(const BandRegionData& data) : data_(data) {}

  Place Next() const {
    if (index_ == data_.spans.size()) return kPastTheEnd;
    const BandSpan& span = data_.spans[index_];
    return {int64_t{span.y} + data_.origin.y,
            int64_t{inside_ ? span.right : span.left} + data_.origin.x};
  }
  // Steps over the ends up to `place`; tells whether what lies right of it is covered.
  bool Pass(Place place) {
    while (Next() <= place) {
      if (inside_) ++index_;
      inside_ = !inside_;
    }
    return inside_;
  }

 private:
  const BandRegionData& data_;
  size_t index_ = 0;
  bool inside_ = false;
};

TeRect Hull(const BandRegion& a, const BandRegion& b) {
  const TeRect& p = a.data().bounds;
  const TeRect& q = b.data().bounds;
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() ? q : p;
  return TeRect::FromEdges(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.Right(), q.Right()),
                           std::max(p.Bottom(), q.Bottom()));
}

}  // namespace

int32_t BandGridRound(int32_t value, int32_t step, int direction) {
  return Saturate((direction < 0 ? FloorDiv(value, step) : CeilDiv(value, step)) * step);
}

int32_t BandRoundToBand(int32_t value, int32_t step) {
  const int64_t size = (std::abs(int64_t{value}) + step / 2) / step * step;
  return Saturate(value < 0 ? -size : size);
}

BandRegion::BandRegion(int32_t band_height) { data_.band_height = std::max(band_height, 1); }

std::optional<BandRegion> BandRegion::FromData(BandRegionData data) {
  if (data.band_height < 1 || data.capacity > kMaxSpans ||
      std::cmp_greater(data.spans.size() + data.unused_slots.size(), data.capacity)) {
    return std::nullopt;
  }
  // Spans out of order would mislead every search by band; a sound file has them in order, and
  // stays as it was.
  std::ranges::stable_sort(data.spans, Precedes);
  BandRegion region;
  region.data_ = std::move(data);
  return region;
}

int32_t BandRegion::LocalY(int32_t y) const {
  return Saturate(int64_t{data_.span_box.y} - data_.origin.y + y);
}

bool operator==(const BandRegion& a, const BandRegion& b) {
  if (a.IsEmpty() && b.IsEmpty()) return true;
  return a.BandHeight() == b.BandHeight() && a.data_.span_box == b.data_.span_box &&
         std::ranges::equal(a.data_.spans, b.data_.spans, [&](BandSpan p, BandSpan q) {
           return Moved(p, a.data_.origin) == Moved(q, b.data_.origin);
         });
}

bool BandRegion::ContainsPoint(CPoint point) const {
  const CPoint local = point - data_.origin;
  auto span = std::ranges::partition_point(
      data_.spans, [&](const BandSpan& s) { return int64_t{s.y} + BandHeight() <= local.y; });
  for (; span != data_.spans.end() && span->y <= local.y; ++span) {
    if (span->left <= local.x && local.x < span->right) return true;
  }
  return false;
}

bool BandRegion::TouchesRect(const TeRect& rect) const {
  return !IsEmpty() && TeRectIntersection(rect, data_.span_box);
}

void BandRegion::Reset() { *this = BandRegion(BandHeight()); }

bool BandRegion::SetRect(const TeRect& rect) {
  const int64_t first = FloorDiv(rect.y, BandHeight());
  const int64_t end = CeilDiv(rect.Bottom(), BandHeight());
  if (end <= first || end - first > kMaxSpans) return false;
  // A rectangle of no width still has its bands, as spans that hold no point. One of negative
  // width gets none, since a span whose ends are swapped would upset every merge.
  std::vector<BandSpan> spans;
  for (int64_t band = first; band < end && rect.width >= 0; ++band) {
    spans.push_back({rect.x, rect.Right(), Saturate(band * BandHeight())});
  }
  data_.spans = std::move(spans);
  data_.origin = {};
  data_.bounds = rect;
  // A rectangle that needs more slots than there are gets a whole step to spare.
  const int32_t bands = static_cast<int32_t>(end - first);
  if (bands > data_.capacity) {
    const int32_t step = BandRegionData::kCapacityStep;
    data_.capacity = std::min(bands / step * step + step, kMaxSpans);
  }
  SpansChanged();
  return true;
}

bool BandRegion::AddSpan(int32_t left, int32_t right, int32_t y) {
  const BandSpan span = Moved({left, right, y}, CPoint{} - data_.origin);
  if (IsEmptySpan(span)) return true;
  if (SpanCount() == kMaxSpans) return false;
  data_.spans.insert(std::ranges::upper_bound(data_.spans, span, Precedes), span);
  data_.spans = Joined(data_.spans);
  SpansChanged();
  return true;
}

void BandRegion::Offset(int32_t dx, int32_t dy) {
  dy = BandRoundToBand(dy, BandHeight());
  data_.origin = data_.origin + CPoint{dx, dy};
  for (TeRect* rect : {&data_.bounds, &data_.span_box}) {
    rect->x = SaturatingAdd(rect->x, dx);
    rect->y = SaturatingAdd(rect->y, dy);
  }
}

bool BandRegion::Intersect(const BandRegion& other) {
  const TeRect& p = data_.bounds;
  const TeRect& q = other.data_.bounds;
  return Combine(
      other, [](bool a, bool b) { return a && b; },
      TeRect::FromEdges(std::max(p.x, q.x), std::max(p.y, q.y), std::min(p.Right(), q.Right()),
                        std::min(p.Bottom(), q.Bottom())));
}

bool BandRegion::Union(const BandRegion& other) {
  return Combine(
      other, [](bool a, bool b) { return a || b; }, Hull(*this, other));
}

bool BandRegion::Subtract(const BandRegion& other) {
  return Combine(
      other, [](bool a, bool b) { return a && !b; }, data_.bounds);
}

bool BandRegion::Xor(const BandRegion& other) {
  return Combine(
      other, [](bool a, bool b) { return a != b; }, Hull(*this, other));
}

// One merge of both regions' span ends. The rule never covers what neither region does, so every
// span of the result ends in the band where it began.
bool BandRegion::Combine(const BandRegion& other, CoverRule rule, const TeRect& bounds) {
  if (BandHeight() != other.BandHeight()) return false;
  std::vector<BandSpan> spans;
  EndCursor a(data_);
  EndCursor b(other.data_);
  std::optional<int32_t> left;
  for (EndCursor::Place place; (place = std::min(a.Next(), b.Next())) != EndCursor::kPastTheEnd;) {
    const bool in_a = a.Pass(place);
    const bool covered = rule(in_a, b.Pass(place));
    const int32_t x = Saturate(place.second);
    if (covered && !left) left = x;
    if (!covered && left) AppendSpan(spans, {*std::exchange(left, {}), x, Saturate(place.first)});
  }
  if (spans.size() > kMaxSpans) return false;
  data_.spans = std::move(spans);
  data_.origin = {};
  data_.bounds = bounds;
  SpansChanged();
  FitBoundsToSpans();
  return true;
}

void BandRegion::SpansChanged() {
  const int32_t slots =
      std::min(BandGridRound(SpanCount(), BandRegionData::kCapacityStep, 1), kMaxSpans);
  data_.capacity = std::max(data_.capacity, slots);
  data_.unused_slots.clear();
  data_.span_box = {};
  if (IsEmpty()) return;
  const int64_t left = std::ranges::min(data_.spans, {}, &BandSpan::left).left;
  const int64_t right = std::ranges::max(data_.spans, {}, &BandSpan::right).right;
  const int64_t top = data_.spans.front().y;
  const int64_t bottom = int64_t{data_.spans.back().y} + BandHeight();
  const CPoint origin = data_.origin;
  data_.span_box =
      TeRect::FromEdges(left + origin.x, top + origin.y, right + origin.x, bottom + origin.y);
}

// A bottom that lies within the last band is more exact than the box's, and stays.
void BandRegion::FitBoundsToSpans() {
  const int32_t old_bottom = Bottom();
  const TeRect& box = data_.span_box;
  data_.bounds = box;
  if (!IsEmpty() && old_bottom <= box.Bottom() &&
      box.Bottom() <= int64_t{old_bottom} + BandHeight()) {
    data_.bounds.height = SaturatingSub(old_bottom, box.y);
  }
}

void BandRegion::InsetHorizontally(int32_t distance) {
  std::vector<BandSpan> spans;
  for (const BandSpan& span : data_.spans) {
    AppendSpan(spans,
               {SaturatingAdd(span.left, distance), SaturatingSub(span.right, distance), span.y});
  }
  data_.spans = std::move(spans);
  SpansChanged();
}

}  // namespace tvn

/*
 * Merges rectangles that arrive in scan order into outline polygons. AddRect looks for growing
 * outlines that end where the rectangle begins, joins them into one and extends it, or else starts
 * a new outline in a free bucket. Close turns the two sides of a bucket into one loop, thins it
 * and hands it to OutputPolygon. Points in the buckets are in scan axes, and FlushAll has to
 * follow the last rectangle.
 */
#include "geometry/span_outliner.h"

#include <algorithm>
#include <array>
#include <utility>

#include "geometry/rects.h"
#include "geometry/simplify_polyline.h"
#include "geometry/span_sink.h"

namespace tvn {
namespace {

// Outlines growing at once; a rectangle that finds no room goes out by itself.
constexpr size_t kMaxBuckets = 64;
// An outline with more points goes out, and the next rectangle below starts another.
constexpr size_t kMaxOutlinePoints = 4096;

void AppendReversed(PointArray& out, PointSpan points) {
  out.insert(out.end(), points.rbegin(), points.rend());
}

class OutlineFiller final : public CSpanFiller, public CSpanOutliner {
 public:
  OutlineFiller(const std::function<bool(PointSpan)>& callback, bool winding, bool exclusive)
      : CSpanFiller(winding, exclusive), callback_(callback) {}

 private:
  bool Output(const CRect& rect) override { return AddRect(rect, rect.bottom); }
  bool OutputPolygon(PointSpan points) override { return callback_(points); }

  const std::function<bool(PointSpan)>& callback_;
};

}  // namespace

// The test for a free bucket comes first, as Bottom() needs a point. Touching at a corner is
// enough: a bottom from 0 to 5 is continued by a rectangle that starts at 5.
bool CSpanOutliner::Bucket::IsContinuedBy(const CRect& boundaries) const {
  return !IsFree() && Bottom() == boundaries.top && right_side.back().x >= boundaries.left &&
         left_side.back().x <= boundaries.right;
}

// The side that faces `other` goes on up its near side and down its far side.
void CSpanOutliner::Bucket::Absorb(Bucket& other) {
  // With this bottom at 10 to 12 and the other at 0 to 4, the left side goes from 10 to 4, up the
  // right side of the other and down its left side, and ends at 0.
  if (other.left_side.back().x < left_side.back().x) {
    AppendReversed(left_side, other.right_side);
    PointArrayAppend(left_side, other.left_side);
  } else {
    AppendReversed(right_side, other.left_side);
    PointArrayAppend(right_side, other.right_side);
  }
  other = {};
}

bool CSpanOutliner::AddRect(CRect rect, int32_t row) {
  rect = InScanAxes(rect, axis_);
  rect = WithExclusiveEnds(rect);

  if (Bucket* target = JoinBucketsAbove(rect)) return Extend(*target, rect);
  if (Bucket* free = FindFreeBucket()) return Extend(*free, rect);
  // No bucket is free here, so Bottom() is defined for each.
  const auto ended =
      std::ranges::find_if(buckets_, [row](const Bucket& bucket) { return bucket.Bottom() < row; });
  if (ended != buckets_.end()) return Close(*ended) && Extend(*ended, rect);

  std::array<CPoint, 4> corners{
      rect.TopLeft(), {rect.left, rect.bottom}, rect.BottomRight(), {rect.right, rect.top}};
  RestoreAxes(corners);
  return OutputPolygon(corners);
}

bool CSpanOutliner::FlushAll() {
  // The first refusal ends the output, and the outlines left are dropped.
  const bool finished = std::ranges::all_of(
      buckets_, [this](Bucket& bucket) { return bucket.IsFree() || Close(bucket); });
  buckets_.clear();
  return finished;
}

CSpanOutliner::Bucket* CSpanOutliner::JoinBucketsAbove(const CRect& boundaries) {
  Bucket* target = nullptr;
  for (Bucket& bucket : buckets_) {
    if (!bucket.IsContinuedBy(boundaries)) continue;
    if (target) {
      target->Absorb(bucket);
    } else {
      target = &bucket;
    }
  }
  return target;
}

CSpanOutliner::Bucket* CSpanOutliner::FindFreeBucket() {
  // The emplace_back below can move the buckets, so no pointer to one may be held across this
  // call.
  const auto last = std::find_if(buckets_.rbegin(), buckets_.rend(), std::mem_fn(&Bucket::IsFree));
  if (last != buckets_.rend()) return &*last;
  return buckets_.size() < kMaxBuckets ? &buckets_.emplace_back() : nullptr;
}

// Adds four points for each rectangle, so without joins 1024 rectangles fit and one more closes
// the outline.
bool CSpanOutliner::Extend(Bucket& bucket, const CRect& boundaries) {
  for (const int32_t y : {boundaries.top, boundaries.bottom}) {
    bucket.left_side.push_back({boundaries.left, y});
    bucket.right_side.push_back({boundaries.right, y});
  }
  return bucket.left_side.size() + bucket.right_side.size() <= kMaxOutlinePoints || Close(bucket);
}

bool CSpanOutliner::Close(Bucket& bucket) {
  // The bucket is emptied before the output, so it can be reused whatever OutputPolygon answers.
  auto [loop, right_side] = std::exchange(bucket, {});
  AppendReversed(loop, right_side);
  RestoreAxes(loop);
  SmoothStaircases(loop);
  return OutputPolygon(loop);
}

void CSpanOutliner::RestoreAxes(std::span<CPoint> points) const {
  for (CPoint& point : points) point = InScanAxes(point, axis_);
}

bool ScanPolygonListToOutlines(const PolygonList& polygons,
                               const std::function<bool(PointSpan)>& callback, bool winding,
                               bool exclusive, RowRange rows) {
  OutlineFiller filler(callback, winding, exclusive);
  // Fill flushes its last rectangles into the outlines, so FlushAll has to come after it.
  return filler.Fill(polygons, rows) && filler.FlushAll();
}

}  // namespace tvn

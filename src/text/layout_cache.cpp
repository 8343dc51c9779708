/*
 * Flattens the outlines of a frame's shape and moves them through its warps, keeping results so
 * that equal input is not worked out twice. A ScopedTextLayoutCache makes its cache the current
 * one of its thread; without one, everything is computed afresh. FlattenOutlines and WarpOutline
 * turn their whole input into a key of integers, look it up, and pay for their work from the meter
 * that CallAllowance gives. When a payment is refused they settle for less: stepped polygons, or
 * just the bounds of the warped outline.
 */
#include "text/layout_cache.h"

#include <bit>
#include <utility>

#include "geometry/rects.h"
#include "geometry/work_meter.h"
#include "model/measuring_context.h"

namespace tvn {
namespace {

// Null on a thread until a ScopedTextLayoutCache is made there.
thread_local TextLayoutCache* current_cache = nullptr;

std::vector<int32_t> KeyOfVertices(std::span<const BandVertex> vertices, bool vertical,
                                   int32_t width) {
  // Two numbers lead and each vertex adds three, so 4 vertices make a key of 14.
  std::vector<int32_t> key{vertical, width};
  key.reserve(key.size() + 3 * vertices.size());
  for (const BandVertex& vertex : vertices) {
    key.insert(key.end(), {vertex.x, vertex.y, static_cast<int32_t>(vertex.kind)});
  }
  return key;
}

}  // namespace

TextLayoutCache* TextLayoutCache::Current() { return current_cache; }

// Null means that nothing was kept for this input. A pointer to an empty optional is an answer
// too: the area was scanned and gave no region.
const std::optional<BandRegion>* TextLayoutCache::FindRegion(std::span<const BandVertex> vertices,
                                                             bool vertical, int32_t width) const {
  const auto found = regions_.find(KeyOfVertices(vertices, vertical, width));
  return found == regions_.end() ? nullptr : &found->second;
}

void TextLayoutCache::KeepRegion(std::span<const BandVertex> vertices, bool vertical, int32_t width,
                                 std::optional<BandRegion> region) {
  regions_.insert_or_assign(KeyOfVertices(vertices, vertical, width), std::move(region));
}

TextLayoutCache::Key TextLayoutCache::KeyOf(const CShapeRecord& curve, bool stepped) {
  const auto word = [](uint32_t value) { return static_cast<int32_t>(value); };
  // Holds 17 numbers and then two for each point, so 5 points make 27. Whatever influences the
  // flattening has to be in here, or two different curves would share one result. `stepped` keeps
  // fine and coarse polygons of the same curve apart.
  Key key{stepped,
          static_cast<int32_t>(curve.kind),
          word(curve.closed),
          word(curve.pie),
          curve.clockwise,
          static_cast<int32_t>(curve.curve_mode),
          curve.degree,
          curve.box.left,
          curve.box.top,
          curve.box.right,
          curve.box.bottom,
          curve.corner.cx,
          curve.corner.cy,
          curve.arc_start.x,
          curve.arc_start.y,
          curve.arc_end.x,
          curve.arc_end.y};
  key.reserve(key.size() + 2 * curve.points.size());
  for (const CPoint point : curve.points) key.insert(key.end(), {point.x, point.y});
  return key;
}

const CShapeRecord* TextLayoutCache::FindPolyline(const CShapeRecord& curve, bool stepped) const {
  const auto found = polylines_.find(KeyOf(curve, stepped));
  return found == polylines_.end() ? nullptr : &found->second;
}

const CShapeRecord& TextLayoutCache::KeepPolyline(const CShapeRecord& curve, bool stepped,
                                                  CShapeRecord polyline) {
  return polylines_.insert_or_assign(KeyOf(curve, stepped), std::move(polyline)).first->second;
}

TextLayoutCache::Key TextLayoutCache::KeyOf(const CShapeList& curves, bool stepped) {
  // Each curve's key is preceded by its length, so that the numbers of one curve cannot be taken
  // for those of the next. Two curves of 5 and 4 points give 2, 27, the first key, 25, the second
  // key.
  Key key{static_cast<int32_t>(curves.size())};
  for (const CShapeRecord& curve : curves) {
    const Key own = KeyOf(curve, stepped);
    key.push_back(static_cast<int32_t>(own.size()));
    key.insert(key.end(), own.begin(), own.end());
  }
  return key;
}

const CShapeList* TextLayoutCache::FindOutlines(const CShapeList& curves, bool stepped) const {
  const auto found = outlines_.find(KeyOf(curves, stepped));
  return found == outlines_.end() ? nullptr : &found->second;
}

const CShapeList& TextLayoutCache::KeepOutlines(const CShapeList& curves, bool stepped,
                                                CShapeList outlines) {
  return outlines_.insert_or_assign(KeyOf(curves, stepped), std::move(outlines)).first->second;
}

TextLayoutCache::Key TextLayoutCache::KeyOf(const CShapeRecord& polygon,
                                            const CTransform& transform) {
  Key key = KeyOf(polygon, false);
  const CAffineMatrix& m = transform.matrix;
  for (const double value : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
    // The exact bits are compared, split into two halves, so no rounding can make two matrices
    // look equal. Zero and minus zero differ here, which costs at most a second computation.
    const auto bits = std::bit_cast<uint64_t>(value);
    key.insert(key.end(), {static_cast<int32_t>(bits), static_cast<int32_t>(bits >> 32)});
  }
  for (const CEnvelopeWarp& warp : transform.envelopes) {
    // The count of control points stands before them, so that one warp's points cannot run into
    // the next warp.
    key.insert(key.end(), {static_cast<int32_t>(warp.across), static_cast<int32_t>(warp.down),
                           warp.bicubic, warp.width, warp.height, warp.left, warp.top,
                           static_cast<int32_t>(warp.control_points.size())});
    for (const CPoint point : warp.control_points) key.insert(key.end(), {point.x, point.y});
  }
  return key;
}

const CShapeRecord* TextLayoutCache::FindWarped(const CShapeRecord& polygon,
                                                const CTransform& transform) const {
  const auto found = warped_.find(KeyOf(polygon, transform));
  return found == warped_.end() ? nullptr : &found->second;
}

const CShapeRecord& TextLayoutCache::KeepWarped(const CShapeRecord& polygon,
                                                const CTransform& transform, CShapeRecord warped) {
  return warped_.insert_or_assign(KeyOf(polygon, transform), std::move(warped)).first->second;
}

const CRect* TextLayoutCache::FindWarpedBounds(const CShapeRecord& polygon,
                                               const CTransform& transform) const {
  const auto found = warped_bounds_.find(KeyOf(polygon, transform));
  return found == warped_bounds_.end() ? nullptr : &found->second;
}

void TextLayoutCache::KeepWarpedBounds(const CShapeRecord& polygon, const CTransform& transform,
                                       CRect bounds) {
  warped_bounds_.insert_or_assign(KeyOf(polygon, transform), bounds);
}

namespace {

// What flattening adds to the points of the curves: each of their segments ends at a stored point,
// which the reading of the shape has paid for, so a polygon in the form of cubics adds nothing.
uint64_t StepsOfFlatteningCurves(const CShapeList& curves) {
  uint64_t added = 0;
  for (const CShapeRecord& curve : curves) {
    if (curve.kind == ShapeKind::Polyline) continue;
    // A cubic curve of 12 points has 12 / 3 + 1 = 5 ends; if 80 flattened points are estimated, 75
    // are charged. The min keeps the unsigned difference from wrapping when the estimate is below
    // the ends, and the test of the degree avoids a division by zero.
    const uint64_t points = curve.EstimateFlattenedPoints();
    const uint64_t ends = curve.kind == ShapeKind::Bezier && curve.degree > 0
                              ? curve.points.size() / curve.degree + 1
                              : 0;
    added += points - std::min(points, ends);
  }
  return added * WorkMeter::kStepsPerCurvePoint;
}

// A frame's own work on each point of the outlines of its shape: copying them, transforming them,
// turning them into the vertices of its area and finding that area's scan among those kept.
constexpr uint64_t kStepsPerOutlinePoint = 16;

uint64_t PointsOf(const CShapeList& outlines) {
  uint64_t points = 0;
  for (const CShapeRecord& outline : outlines) points += outline.points.size();
  return points;
}

}  // namespace

// Returns the full outlines if the meter can pay for them, and the stepped ones otherwise.
// `flatten` is called only after its cost has been paid.
CShapeList FlattenOutlines(const CShapeList& curves, const std::function<CShapeList()>& flatten) {
  WorkMeter* meter = CallAllowance();
  const auto pay_to_flatten = [&] { return Pay(meter, StepsOfFlatteningCurves(curves)); };
  const auto stepped = [&] {
    CShapeList outlines = curves;
    outlines.ToPolygons(/*stepped=*/true);
    return outlines;
  };
  TextLayoutCache* cache = TextLayoutCache::Current();
  if (!cache) return pay_to_flatten() ? flatten() : stepped();
  // Outlines found in the cache are not charged for flattening again.
  const CShapeList* full = cache->FindOutlines(curves, false);
  if (!full && pay_to_flatten()) full = &cache->KeepOutlines(curves, false, flatten());
  // Every use pays for the later work on the points, even if they came from the cache: 100 points
  // cost 1600 steps. If that is refused, the full outlines stay in the cache and this call goes on
  // to the stepped ones.
  if (full && Pay(meter, PointsOf(*full) * kStepsPerOutlinePoint)) return *full;
  // The stepped outlines are the last resort, so making them asks nothing of the meter.
  const CShapeList* coarse = cache->FindOutlines(curves, true);
  return coarse ? *coarse : cache->KeepOutlines(curves, true, stepped());
}

namespace {

// Moved by the warps as they move a shape, each paying from `meter` before it moves the points;
// empty when one could not be paid for.
std::optional<CShapeRecord> Warped(CShapeRecord polygon, const CTransform& transform, bool first,
                                   WorkMeter* meter) {
  // No points afterwards is the sign of a refused payment, so `polygon` must have some to begin
  // with; WarpOutline sees to that.
  polygon.ApplyTransform(transform, first, meter);
  if (polygon.points.empty()) return std::nullopt;
  polygon.ToPolygon();
  return polygon;
}

// Where a frame whose warps could not be paid for in full lays its text.
CRect CoarseWarpedBounds(const CShapeRecord& polygon, const CTransform& transform,
                         WorkMeter* meter) {
  // Tries the cheaper warp with `first` off. If that cannot be paid for either, the matrix alone
  // moves the polygon and the envelopes are ignored.
  if (const auto corners = Warped(polygon, transform, /*first=*/false, meter)) {
    return BoundsOfPoints(corners->points);
  }
  CShapeRecord moved = polygon;
  ShapeTransform(moved, transform.matrix);
  return BoundsOfPoints(moved.points);
}

}  // namespace

// `bounds` is written only when nothing is returned; with an outline in hand, the caller must not
// read it as a result.
std::optional<CShapeRecord> WarpOutline(const CShapeRecord& polygon, const CTransform& transform,
                                        CRect& bounds) {
  // Returned as it is, since Warped would take an empty polygon for a refused payment.
  if (polygon.points.empty()) return polygon;
  WorkMeter* meter = CallAllowance();
  TextLayoutCache* cache = TextLayoutCache::Current();
  if (!cache) {
    std::optional<CShapeRecord> warped = Warped(polygon, transform, /*first=*/true, meter);
    if (!warped) bounds = CoarseWarpedBounds(polygon, transform, meter);
    return warped;
  }
  const CShapeRecord* full = cache->FindWarped(polygon, transform);
  if (!full) {
    if (auto warped = Warped(polygon, transform, /*first=*/true, meter)) {
      full = &cache->KeepWarped(polygon, transform, std::move(*warped));
    }
  }
  // As in FlattenOutlines, a kept outline still costs 16 steps a point each time it is used.
  if (full && Pay(meter, full->points.size() * kStepsPerOutlinePoint)) return *full;
  // The first bounds found for this input are used again, so the text does not move when a later
  // call has more or less left to spend.
  if (const CRect* kept = cache->FindWarpedBounds(polygon, transform)) {
    bounds = *kept;
  } else {
    // An outline that was made but could not be paid for in use still gives exact bounds.
    bounds = full ? BoundsOfPoints(full->points) : CoarseWarpedBounds(polygon, transform, meter);
    cache->KeepWarpedBounds(polygon, transform, bounds);
  }
  return std::nullopt;
}

// The previous cache is remembered, so scopes can be nested; they must end in reverse order, on
// the thread that began them.
ScopedTextLayoutCache::ScopedTextLayoutCache() : saved_(std::exchange(current_cache, &cache_)) {}

ScopedTextLayoutCache::~ScopedTextLayoutCache() { current_cache = saved_; }

}  // namespace tvn

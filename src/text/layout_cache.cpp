#include "text/layout_cache.h"

namespace tvn {
namespace {

thread_local TextLayoutCache* current_cache = nullptr;

std::vector<int32_t> KeyOfVertices(std::span<const BandVertex> vertices, bool vertical,
                                   int32_t width) {
  std::vector<int32_t> key{vertical, width};
  key.reserve(key.size() + 3 * vertices.size());
  for (const BandVertex& vertex : vertices) {
    key.insert(key.end(), {vertex.x, vertex.y, static_cast<int32_t>(vertex.kind)});
  }
  return key;
}

}  // namespace

TextLayoutCache* TextLayoutCache::Current() { return current_cache; }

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

ScopedTextLayoutCache::ScopedTextLayoutCache() : saved_(std::exchange(current_cache, &cache_)) {}

ScopedTextLayoutCache::~ScopedTextLayoutCache() { current_cache = saved_; }

}  // namespace tvn

// What frames make of their shapes, kept for the length of a load.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "base/scope_guard.h"
#include "geometry/shape_list.h"
#include "geometry/shape_record.h"
#include "geometry/transform.h"
#include "textengine/band_region.h"

namespace tvn {

// The band regions that frames scan from their shapes and the polylines that paths are flattened
// into, kept by what they were made from. A drawing can lay a hundred frames into one stored shape,
// or run a hundred texts along one curve: each is then scanned or flattened, and paid for, once.
class TextLayoutCache {
 public:
  // The cache of the innermost scope on this thread; null outside one.
  static TextLayoutCache* Current();

  // What the scan of the polygon gave: null when it was never scanned, and an empty optional when
  // the scan failed.
  const std::optional<BandRegion>* FindRegion(std::span<const BandVertex> vertices, bool vertical,
                                              int32_t width) const;
  void KeepRegion(std::span<const BandVertex> vertices, bool vertical, int32_t width,
                  std::optional<BandRegion> region);

  // The polyline of the curve, flattened in full or in even steps.
  const CShapeRecord* FindPolyline(const CShapeRecord& curve, bool stepped) const;
  const CShapeRecord& KeepPolyline(const CShapeRecord& curve, bool stepped, CShapeRecord polyline);

  // The outlines that a shape of these curves is flattened into, in full or in even steps.
  const CShapeList* FindOutlines(const CShapeList& curves, bool stepped) const;
  const CShapeList& KeepOutlines(const CShapeList& curves, bool stepped, CShapeList outlines);

  // The polygon that a frame's polygon becomes under a transform that warps it; and the bounds
  // that a frame is laid in when that could not be paid for.
  const CShapeRecord* FindWarped(const CShapeRecord& polygon, const CTransform& transform) const;
  const CShapeRecord& KeepWarped(const CShapeRecord& polygon, const CTransform& transform,
                                 CShapeRecord warped);
  const CRect* FindWarpedBounds(const CShapeRecord& polygon, const CTransform& transform) const;
  void KeepWarpedBounds(const CShapeRecord& polygon, const CTransform& transform, CRect bounds);

 private:
  using Key = std::vector<int32_t>;
  static Key KeyOf(const CShapeRecord& curve, bool stepped);
  static Key KeyOf(const CShapeList& curves, bool stepped);
  static Key KeyOf(const CShapeRecord& polygon, const CTransform& transform);

  std::map<Key, std::optional<BandRegion>> regions_;
  std::map<Key, CShapeRecord> polylines_;
  std::map<Key, CShapeList> outlines_;
  std::map<Key, CShapeRecord> warped_;
  std::map<Key, CRect> warped_bounds_;
};

// The outlines of a frame's shape, whose curves are `curves`: those that `flatten` makes, when the
// call's allowance can pay for what flattening the curves adds to their points, once for a shape
// that many frames share while a cache is kept. Else each cubic of the curves is cut into a few
// even steps, which follow its stored points, so that the text still fills about the shape's area.
// Each frame pays for its copy of the points of kept outlines.
CShapeList FlattenOutlines(const CShapeList& curves, const std::function<CShapeList()>& flatten);

// The polygon of a frame's shape under `transform`, which warps. The warps move its points, a
// bicubic one first cutting its edges densely so that they bend; that is paid for from the call's
// allowance before it is done, once for a shape and transform that many frames share while a cache
// is kept, and each frame pays for its copy of the points. Empty when it cannot be paid for: the
// text is then laid in `bounds`, those of the polygon's own points as the warps move them, or when
// even that cannot be paid for, as the transform's matrix alone does.
std::optional<CShapeRecord> WarpOutline(const CShapeRecord& polygon, const CTransform& transform,
                                        CRect& bounds);

// For the length of a load on this thread, what frames make of their shapes is kept.
class [[nodiscard]] ScopedTextLayoutCache : Pinned {
 public:
  ScopedTextLayoutCache();
  ~ScopedTextLayoutCache();

 private:
  TextLayoutCache cache_;
  TextLayoutCache* saved_;
};

}  // namespace tvn

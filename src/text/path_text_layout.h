// Places characters along a polyline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/shape_record.h"
#include "geometry/transform.h"

namespace tvn {

// Bits 0 and 1 of a placement word: where on the path the text is held.
enum class PathAnchorKind : uint32_t { FirstPoint = 0, LastPoint = 1, Middle = 2, Fitted = 3 };
// Bits 4 and 5: how each character follows the path.
enum class PathOrientation : uint32_t {
  Upright = 0x00,
  Rotated = 0x10,
  SkewedVertically = 0x20,
  SkewedHorizontally = 0x30,
};

inline constexpr uint32_t kPathAnchorKindBits = 0x3;
inline constexpr uint32_t kPathOrientationBits = 0x30;

constexpr PathAnchorKind AnchorKindOf(uint32_t placement) {
  return static_cast<PathAnchorKind>(placement & kPathAnchorKindBits);
}
constexpr PathOrientation OrientationOf(uint32_t placement) {
  return static_cast<PathOrientation>(placement & kPathOrientationBits);
}

inline constexpr CPoint kNoPathAnchor{kInt32Max, kInt32Max};

double PointDistance(CPoint p, CPoint q);

// Prepare, then FindNearestSegment if wanted, SetAdvances and Layout.
class CPathTextLayout {
 public:
  CPathTextLayout(CShapeRecord path, uint32_t placement, int32_t baseline_offset = 0);

  const CShapeRecord& path() const { return path_; }
  // Of every character's origin from the path, to the right of its direction.
  void SetBaselineOffset(int32_t offset) { baseline_offset_ = offset; }

  // Flattens, maps and measures the path. False when it has no points.
  bool Prepare(const CTransform* transform = nullptr);
  // Holds the text at the place of the path nearest to the point; kNoPathAnchor changes nothing.
  void FindNearestSegment(CPoint point);
  // Fitted text normally ends at the path's end; with `fit_whole` the origins divide it evenly.
  void SetAdvances(std::span<const int32_t> advances, bool fit_whole = false);
  // A matrix for each character, which takes its origin onto the path; none unless prepared.
  std::vector<CAffineMatrix> Layout() const;

 private:
  // A point, and the segment that it lies on.
  struct Place {
    CPoint point;
    size_t segment = 0;
  };

  size_t LastSegment() const { return segment_lengths_.size() - 1; }
  void SettleAtThePathsEnds(CPoint reference);
  bool HasStartDistance() const;
  void LayoutForward(std::span<CAffineMatrix> placements, std::span<const int32_t> advances) const;
  void LayoutBackward(std::span<CAffineMatrix> placements, std::span<const int32_t> advances) const;
  void LayoutFitted(std::span<CAffineMatrix> placements) const;
  Place PointForward(Place from, double distance, size_t last_segment) const;
  Place PointBackward(Place from, double distance) const;
  Place PointAtArcLength(size_t segment, double& length_before, double target) const;
  CAffineMatrix Orient(CPoint from, CPoint& to) const;

  CShapeRecord path_;
  PathAnchorKind anchor_kind_;
  PathOrientation orientation_;
  int32_t baseline_offset_;

  std::vector<double> segment_lengths_;  // Empty until prepared.
  double path_length_ = 0;
  size_t anchor_segment_ = 0;
  double start_distance_ = 0;  // Along the anchor segment.
  bool use_reference_ = false;

  std::vector<int32_t> advances_;
  size_t anchor_char_ = 0;
  int64_t mid_remainder_ = 0;  // What lies before the centre of the middle character's advance.
  double spacing_ = 0;         // Between the origins of fitted text.
};

}  // namespace tvn

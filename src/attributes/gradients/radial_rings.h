#pragma once

#include <cstdint>
#include <vector>

#include "attributes/gradients/band_canvas.h"
#include "attributes/gradients/row_cutter.h"

namespace tvn {

// The circles of a radial gradient that cross the job's visible area, however many there are in
// all. They are numbered from the inside, and neighbours may have the same colour.
class RadialRings {
 public:
  explicit RadialRings(const GradientJob& job);

  // Of the whole gradient.
  int64_t total_count() const { return total_count_; }
  CPoint center() const { return center_; }

  size_t size() const { return rings_.size(); }
  int32_t GetRadius(size_t ring) const { return rings_[ring].radius; }
  const ColorRecord& GetColor(size_t ring) const { return rings_[ring].color; }
  CRect GetBox(size_t ring) const;
  // In pixels along x, like the radii.
  int32_t GetDistanceTo(CPoint point) const;

  // Passes on the runs of one row as `output(left, right, ring)`, until that returns false. Rings
  // of equal colour make one run.
  template <class Output>
  bool CutRow(int32_t left, int32_t right, int32_t y, Output output) const {
    const int64_t dy = ScaledRise(y);
    const auto ring_of = [this](int64_t zone) { return zone_ends_[static_cast<size_t>(zone)]; };
    return CutRowIntoZones(
        left, right, std::ssize(zone_ends_) - 1,
        [&](int64_t zone) { return GetExtent(GetRadius(ring_of(zone)), dy); },
        [&](int32_t from, int32_t to, int64_t zone) { return output(from, to, ring_of(zone)); });
  }

 private:
  struct Ring {
    int32_t radius;
    ColorRecord color;
  };

  int32_t ScaledRise(int32_t y) const;
  RowExtent GetExtent(int64_t radius, int64_t dy) const;

  CPoint center_;
  CSize aspect_;
  int64_t total_count_ = 1;
  std::vector<Ring> rings_;
  // The outermost ring of each sequence of one colour.
  std::vector<size_t> zone_ends_;
};

}  // namespace tvn

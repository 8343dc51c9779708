// What GDI's sorting of a polygon's edges costs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace tvn {

// GDI fills polygons row by row, within the rows of the device (not of its clip), keeping the
// edges that cross the row in a list. On every row it takes each edge of the list in turn and
// walks the list from its start to the edge's place, however little their order changed; a new
// edge is put in its place the same way. So a row of e edges costs e * e / 2 comparisons, and the
// list is no longer in the cache once it holds a few thousand edges: a comparison costs some 2 ns
// among 300 edges and 9 ns among 5,000.
//
// This counts the edges that cross each band of rows, for all the polygons of one call, and
// prices every row of a band as if all the band's edges crossed it, which no polygon can exceed.
// It takes no memory, since it runs within GDI's callbacks too.
class EdgeRows {
 public:
  // The rows, inclusive, that the polygons cover within the device.
  EdgeRows(int64_t top, int64_t bottom)
      : top_(top),
        rows_(bottom < top ? 0 : bottom - top + 1),
        band_rows_(std::max<int64_t>(1, (rows_ + kBands - 1) / kBands)),
        bands_(static_cast<size_t>((rows_ + band_rows_ - 1) / band_rows_)) {}

  // An edge from one row to another. GDI leaves out horizontal edges, and counts an edge on its
  // upper row but not on its lower.
  void Add(int64_t from, int64_t to) {
    if (from == to || rows_ == 0) return;
    const int64_t upper = std::max(std::min(from, to) - top_, int64_t{0});
    const int64_t lower = std::min(std::max(from, to) - top_ - 1, rows_ - 1);
    if (upper > lower) return;
    const auto first = static_cast<size_t>(upper / band_rows_);
    const auto beyond = static_cast<size_t>(lower / band_rows_) + 1;
    Clear(beyond);
    ++crossing_[first];
    --crossing_[beyond];
    ++starting_[first];
  }

  // Steps of 10 ns.
  double SortingSteps() const {
    constexpr double kComparisonsPerStep = 4;
    // How much longer a comparison takes for each edge that the list holds, from the cache.
    constexpr double kEdgesPerMissedStep = 8192;
    double steps = 0, edges = 0;
    // Beyond the bands in use no edge crosses.
    const auto used = static_cast<int64_t>(std::min(bands_, used_));
    for (int64_t band = 0; band < used; ++band) {
      edges += crossing_[static_cast<size_t>(band)];
      const auto rows = static_cast<double>(std::min(band_rows_, rows_ - band * band_rows_));
      const double comparisons = edges * (rows * edges / 2 + starting_[static_cast<size_t>(band)]);
      steps += comparisons * (1 / kComparisonsPerStep + edges / kEdgesPerMissedStep);
    }
    return steps;
  }

 private:
  static constexpr int64_t kBands = 512;

  // Only the bands in use are cleared: a small polygon takes little more than its edges.
  void Clear(size_t through) {
    if (through < used_) return;
    std::fill(crossing_.begin() + used_, crossing_.begin() + through + 1, 0);
    std::fill(starting_.begin() + std::min(used_, bands_),
              starting_.begin() + std::min(through + 1, bands_), 0u);
    used_ = through + 1;
  }

  int64_t top_, rows_, band_rows_;
  size_t bands_;
  size_t used_ = 0;  // The entries of `crossing_` that are cleared, from the first.
  std::array<int32_t, kBands + 1> crossing_;  // Changes in the edges that cross, at each band.
  std::array<uint32_t, kBands> starting_;     // Edges that first cross each band.
};

}  // namespace tvn

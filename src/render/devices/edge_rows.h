// What GDI's sorting of a polygon's edges costs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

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
// It allocates nothing, since it runs within GDI's callbacks too: its owner keeps the table, which
// is clear between counts, and `SortingStepsOfEdges` counts.
class EdgeRows {
 public:
  EdgeRows() {
    crossing_.fill(0);
    starting_.fill(0);
  }
  EdgeRows(const EdgeRows&) : EdgeRows() {}
  EdgeRows& operator=(const EdgeRows&) { return *this; }

  // Prices the edges that `for_each_edge` gives its visitor, as the rows that each joins, for
  // polygons that cover the rows `top` to `bottom` of the device, inclusive.
  template <typename ForEachEdge>
  double SortingStepsOfEdges(int64_t top, int64_t bottom, const ForEachEdge& for_each_edge) {
    Begin(top, bottom);
    for_each_edge([&](int64_t from, int64_t to) { Add(from, to); });
    return TakeSortingSteps();
  }

  // The same sum for one polygon whose edges fall from its top row to its bottom row and rise back
  // again, whose rows all lie within the device, of which `sloped` edges are not horizontal: each
  // of its rows but the last is crossed by two edges, and each sloped edge first crosses one row.
  // None for a polygon of more rows than bands.
  static std::optional<double> SortingStepsOfMonotone(int64_t top, int64_t bottom,
                                                      uint64_t sloped) {
    if (bottom < top || bottom - top >= kBands) return std::nullopt;
    constexpr double kEdges = 2;
    const double comparisons =
        kEdges * (static_cast<double>(bottom - top) * kEdges / 2 + static_cast<double>(sloped));
    return comparisons * (1 / kComparisonsPerStep + kEdges / kEdgesPerMissedStep);
  }

 private:
  static constexpr double kComparisonsPerStep = 4;
  // How much longer a comparison takes for each edge that the list holds, from the cache.
  static constexpr double kEdgesPerMissedStep = 8192;

  void Begin(int64_t top, int64_t bottom) {
    top_ = top;
    rows_ = bottom < top ? 0 : bottom - top + 1;
    band_rows_ = std::max<int64_t>(1, (rows_ + kBands - 1) / kBands);
    bands_ = static_cast<size_t>(band_rows_ == 1 ? rows_ : (rows_ + band_rows_ - 1) / band_rows_);
  }

  // An edge from one row to another. GDI leaves out horizontal edges, and counts an edge on its
  // upper row but not on its lower.
  void Add(int64_t from, int64_t to) {
    if (from == to || rows_ == 0) return;
    const int64_t upper = std::max(std::min(from, to) - top_, int64_t{0});
    const int64_t lower = std::min(std::max(from, to) - top_ - 1, rows_ - 1);
    if (upper > lower) return;
    const size_t first = BandOf(upper);
    const size_t beyond = BandOf(lower) + 1;
    ++crossing_[first];
    --crossing_[beyond];
    ++starting_[first];
  }

  // Steps of 10 ns; clears the table as it reads it.
  double TakeSortingSteps() {
    double steps = 0, edges = 0;
    for (int64_t band = 0; band < static_cast<int64_t>(bands_); ++band) {
      edges += std::exchange(crossing_[static_cast<size_t>(band)], 0);
      const auto rows = static_cast<double>(std::min(band_rows_, rows_ - band * band_rows_));
      const double starting = std::exchange(starting_[static_cast<size_t>(band)], 0u);
      const double comparisons = edges * (rows * edges / 2 + starting);
      steps += comparisons * (1 / kComparisonsPerStep + edges / kEdgesPerMissedStep);
    }
    crossing_[bands_] = 0;
    return steps;
  }

  static constexpr int64_t kBands = 512;

  // A polygon of fewer rows than there are bands, the most common, has a band for each row.
  size_t BandOf(int64_t row) const {
    return static_cast<size_t>(band_rows_ == 1 ? row : row / band_rows_);
  }

  int64_t top_ = 0, rows_ = 0, band_rows_ = 1;
  size_t bands_ = 0;
  std::array<int32_t, kBands + 1> crossing_;  // Changes in the edges that cross, at each band.
  std::array<uint32_t, kBands> starting_;     // Edges that first cross each band.
};

// Follows one polygon's edges to tell whether they fall once from its top row to its bottom row
// and rise back again, as most shapes' do, with all of its rows within the device: then
// EdgeRows::SortingStepsOfMonotone prices it without the table.
class FallAndRise {
 public:
  void Add(int64_t from, int64_t to) {
    highest_ = std::min(highest_, to);
    lowest_ = std::max(lowest_, to);
    travel_ += static_cast<uint64_t>(std::abs(to - from));
    sloped_ += from != to;
  }

  // None for edges that turn more often, or reach beyond the device's rows.
  std::optional<double> SortingSteps(int64_t device_top, int64_t device_bottom) const {
    return SortingSteps(highest_, lowest_, travel_, sloped_, device_top, device_bottom);
  }
  // The same for the edges of a polygon whose highest and lowest rows are those given, which travel
  // so many rows down and up, of which `sloped` are not horizontal.
  static std::optional<double> SortingSteps(int64_t highest, int64_t lowest, uint64_t travel,
                                            uint64_t sloped, int64_t device_top,
                                            int64_t device_bottom) {
    // Edges that fall and rise once go down and up the rows between the top and the bottom once
    // each; every other turn adds to that.
    if (highest >= lowest || travel != 2 * static_cast<uint64_t>(lowest - highest) ||
        highest < device_top || lowest > device_bottom) {
      return std::nullopt;
    }
    return EdgeRows::SortingStepsOfMonotone(highest, lowest, sloped);
  }

 private:
  int64_t highest_ = INT64_MAX, lowest_ = INT64_MIN;  // Rows.
  uint64_t travel_ = 0;                               // Rows, down and up.
  uint64_t sloped_ = 0;                               // Edges that are not horizontal.
};

}  // namespace tvn

#pragma once

#include <cstdint>
#include <functional>

#include "geometry/matrix.h"
#include "model/paint/tile_arrangement.h"

namespace tvn {

// The cells into which a tile fill divides an area. Each has its place whatever part is in view.
class TileGrid {
 public:
  // Given what maps the tile into its cell; false stops the walk.
  using Visitor = std::function<bool(const CAffineMatrix&)>;

  // Only cells whose tile can reach into `view` count. It is in the area's coordinates.
  TileGrid(const TileArrangement& arrangement, const CRect& tile_box, const CRect& area,
           const CRect& view);

  // Of the part of the grid that is walked, in square units.
  double GetVisibleArea() const;
  // Leaves the tiles as they are when at most `affordable` of them are in view. Otherwise doubles
  // them until about `count` are, or until that no longer helps.
  void EnlargeUnlessAffordable(uint64_t affordable, uint64_t count);

  // In painting order. `next_line` is asked before each row or column; false stops the walk.
  void ForEachCell(const Visitor& visit, const std::function<bool()>& next_line) const;

 private:
  struct IndexRange {
    int64_t first;
    int64_t last;
  };

  // The grid along x or along y. Cell 0 starts at the phase, from the area's near edge.
  struct Axis {
    int64_t size;  // Of a cell.
    int64_t step;
    int64_t phase;
    int64_t area_start, area_end;
    // Where a cell must start for its tile to be in view.
    int64_t view_start, view_end;

    IndexRange GetCells(int64_t shift) const;
    double CountCells() const;
    double GetCenter(int64_t index, int64_t shift) const;
  };

  struct Axes {
    Axis x, y;
  };

  Axes MakeAxes() const;
  // About the cell's centre, and before the whole grid is turned.
  CRect GetTileReach() const;
  CAffineMatrix PlaceTile(DoublePoint center, bool mirrored) const;
  CAffineMatrix PlaceInGrid(DoublePoint center, bool mirrored) const;
  CAffineMatrix PlaceSingleTile() const;
  bool IsMirrored(int64_t line, int64_t index) const;

  TileArrangement tiles_;
  CRect tile_box_;
  CSize cell_;
  // Both as the grid sees them, before it is turned.
  CRect area_;
  CRect view_;
  DoublePoint grid_center_;
  int32_t enlargement_ = 1;
};

}  // namespace tvn

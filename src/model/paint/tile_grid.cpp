/*
 * Divides an area into cells and yields, for each cell that may show, the matrix that puts the
 * tile there. For a grid that is turned as a whole, the constructor turns area and view back, so
 * that counting is done on upright axes, and PlaceInGrid turns each place forward again. The axes
 * are worked out anew from the current enlargement, so EnlargeUnlessAffordable has to come before
 * ForEachCell to have an effect on it.
 */
#include "model/paint/tile_grid.h"

#include <algorithm>

#include "geometry/angles.h"
#include "geometry/rects.h"
#include "geometry/work_meter.h"

namespace tvn {
namespace {

constexpr int32_t kWholePercent = TileArrangement::kWholePercent;
constexpr double kFactorPerPercent = 1.0 / kWholePercent;

CRect Turned(CRect rect, DoublePoint center, int angle) {
  CAffineMatrix turn;
  turn.RotateAbout(center, SymbolRadians(angle));
  turn.TransformRect(rect);
  return rect;
}

// A percentage that counts from 100, of `size`, as a remainder with the sign of the difference.
int64_t GetPhase(int32_t percent, int64_t size) {
  // 130 percent of a 200-unit cell gives 60, 250 gives 100 and 70 gives -60; whole multiples of
  // 100 give 0.
  return (int64_t{percent} - kWholePercent) % kWholePercent * size / kWholePercent;
}

}  // namespace

TileGrid::TileGrid(const TileArrangement& arrangement, const CRect& tile_box, const CRect& area,
                   const CRect& view)
    : tiles_(arrangement),
      tile_box_(tile_box),
      area_(area),
      view_(view),
      grid_center_(PointToVector(area.Center())) {
  CRect cell = tile_box;
  if (tiles_.rotation == TileRotation::WholeGrid) {
    area_ = Turned(area, grid_center_, -tiles_.angle);
    view_ = Turned(view, grid_center_, -tiles_.angle);
  } else {
    cell = Turned(cell, PointToVector(cell.Center()), tiles_.angle);
  }
  CAffineMatrix scaling;
  scaling.ScaleAbout(PointToVector(cell.Center()), tiles_.scale_x * kFactorPerPercent,
                     tiles_.scale_y * kFactorPerPercent);
  scaling.TransformRect(cell);
  cell_ = {cell.Width(), cell.Height()};
}

// A phase beyond the area's edge would leave a bare strip, so the cells then begin before cell 0.
TileGrid::IndexRange TileGrid::Axis::GetCells(int64_t shift) const {
  const int64_t origin = area_start + phase + shift;
  // With an area from 0 to 100, a phase of 30 and steps of 40, cell 0 starts at 30, so the range
  // runs from -1 to 1, with starts at -10, 30 and 70. The step must be above 0, which callers
  // check first, and last may come out below first when nothing is in view.
  const int64_t first = std::min<int64_t>(0, FloorDiv(area_start - origin, step));
  return {std::max(first, CeilDiv(view_start - origin, step)),
          FloorDiv(std::min(area_end, view_end) - origin, step)};
}

double TileGrid::Axis::CountCells() const {
  const IndexRange cells = GetCells(0);
  return static_cast<double>(std::max<int64_t>(cells.last - cells.first + 1, 1));
}

double TileGrid::Axis::GetCenter(int64_t index, int64_t shift) const {
  return static_cast<double>(area_start + phase + shift + index * step + size / 2);
}

// A tile that is not centred on its origin, or is both turned and stretched, leaves its cell.
CRect TileGrid::GetTileReach() const {
  CRect reach = kEmptyRect;
  // Mirroring swaps the sides on which an off-centre tile sticks out, so both states count.
  for (const bool mirrored : {false, tiles_.mirror_pattern != TileMirrorPattern::None}) {
    CAffineMatrix matrix = PlaceTile({}, mirrored);
    if (tiles_.rotation == TileRotation::EachTile) {
      matrix.RotateAbout({}, SymbolRadians(tiles_.angle));
    }
    CRect box = tile_box_;
    matrix.TransformRect(box);
    UnionRects(reach, reach, box);
  }
  return reach;
}

TileGrid::Axes TileGrid::MakeAxes() const {
  const CRect reach = GetTileReach();
  const auto make = [&](int32_t cell, int16_t gap, int32_t offset, auto near, auto far) {
    const int64_t size = SaturatingMul(cell, enlargement_);
    // A cell that starts at s has its centre at s + size / 2, and its tile spans the reach around
    // that. With a view from 1000, a size of 200 and a reach of -100 to 100, cells that start from
    // 800 on can show.
    return Axis{.size = size,
                .step = size + size * gap / kWholePercent,
                .phase = GetPhase(offset, size),
                .area_start = area_.*near,
                .area_end = area_.*far,
                .view_start = view_.*near - size / 2 - reach.*far,
                .view_end = view_.*far - size / 2 - reach.*near};
  };
  return {make(cell_.cx, tiles_.gap_x, tiles_.offset_x, &CRect::left, &CRect::right),
          make(cell_.cy, tiles_.gap_y, tiles_.offset_y, &CRect::top, &CRect::bottom)};
}

double TileGrid::GetVisibleArea() const {
  CRect part;
  IntersectRects(part, area_, view_);
  return static_cast<double>(CountPixels(part));
}

void TileGrid::EnlargeUnlessAffordable(uint64_t affordable, uint64_t count) {
  if (tiles_.layout == TileLayout::Single) return;
  if (const auto [x, y] = MakeAxes();
      x.step <= 0 || y.step <= 0 || x.CountCells() * y.CountCells() <= affordable) {
    return;
  }
  // Once a step spans the visible part both ways, doubling has next to nothing left to remove.
  const int64_t width = std::min(area_.Width(), view_.Width());
  const int64_t height = std::min(area_.Height(), view_.Height());
  // 1,600 cells with a count of 300 become about 400 at twice the size and 100 at four times,
  // where it stops. The bound keeps the doubled value within 32 bits.
  for (; enlargement_ <= kInt32Max / 2; enlargement_ *= 2) {
    const auto [x, y] = MakeAxes();
    if (x.step <= 0 || y.step <= 0 || (x.step >= width && y.step >= height)) return;
    if (x.CountCells() * y.CountCells() <= static_cast<double>(count)) return;
  }
}

// Scaled and mirrored, but not turned.
CAffineMatrix TileGrid::PlaceTile(DoublePoint center, bool mirrored) const {
  const auto factor = [&](uint16_t percent, TileFlip flip) {
    return percent * kFactorPerPercent * enlargement_ *
           (mirrored && tiles_.flip.Has(flip) ? -1 : 1);
  };
  return {factor(tiles_.scale_x, TileFlip::Horizontal), 0,        0,
          factor(tiles_.scale_y, TileFlip::Vertical),   center.x, center.y};
}

CAffineMatrix TileGrid::PlaceInGrid(DoublePoint center, bool mirrored) const {
  CAffineMatrix matrix = PlaceTile(center, mirrored);
  const bool whole_grid = tiles_.rotation == TileRotation::WholeGrid;
  if (tiles_.angle != 0 && (whole_grid || tiles_.rotation == TileRotation::EachTile)) {
    // About the grid's centre, the turn also carries the tile to its place in the area; about its
    // own centre, the tile stays in its cell.
    matrix.RotateAbout(whole_grid ? grid_center_ : center, SymbolRadians(tiles_.angle));
  }
  return matrix;
}

CAffineMatrix TileGrid::PlaceSingleTile() const {
  // Here offsets count from 0 and not from 100: 25 percent of an area 400 wide moves the centre by
  // 100.
  const DoublePoint center = PointToVector(
      area_.Center() + CPoint{MulDivTrunc(area_.Width(), tiles_.offset_x, kWholePercent),
                              MulDivTrunc(area_.Height(), tiles_.offset_y, kWholePercent)});
  CAffineMatrix matrix = PlaceTile(center, tiles_.mirror_pattern != TileMirrorPattern::None);
  if (tiles_.angle != 0) matrix.RotateAbout(center, SymbolRadians(tiles_.angle));
  return matrix;
}

bool TileGrid::IsMirrored(int64_t line, int64_t index) const {
  switch (tiles_.mirror_pattern) {
    case TileMirrorPattern::All:
      return true;
    case TileMirrorPattern::Checkerboard:
      // Cells can lie before 0, and -1 % 2 is -1 in C++, so the test is for not 0 rather than for
      // 1.
      return (line + index) % 2 != 0;
    case TileMirrorPattern::EveryOtherLine:
      return line % 2 != 0;
    default:
      return false;
  }
}

void TileGrid::ForEachCell(const Visitor& visit, const std::function<bool()>& next_line) const {
  if (tiles_.layout == TileLayout::Single) {
    visit(PlaceSingleTile());
    return;
  }
  const Axes axes = MakeAxes();
  if (axes.x.step <= 0 || axes.y.step <= 0) return;
  const bool columns = tiles_.layout == TileLayout::Columns;
  const Axis& across = columns ? axes.x : axes.y;
  const Axis& along = columns ? axes.y : axes.x;
  // The shift counts from 100 as the phase does: 150 percent with a size of 200 gives 100, so
  // every other line is offset by half a cell.
  const int64_t shift_per_line =
      (tiles_.shift - kWholePercent) * along.size / kWholePercent % along.size;

  const IndexRange lines = across.GetCells(0);
  for (int64_t line = lines.first; line <= lines.last && next_line(); ++line) {
    // Reducing the line number first keeps the product small; whole multiples of the size do not
    // matter to the remainder.
    const int64_t shift = line % along.size * shift_per_line % along.size;
    const IndexRange cells = along.GetCells(shift);
    for (int64_t index = cells.first; index <= cells.last; ++index) {
      DoublePoint center{along.GetCenter(index, shift), across.GetCenter(line, 0)};
      if (columns) std::swap(center.x, center.y);
      if (!visit(PlaceInGrid(center, IsMirrored(line, index)))) return;
    }
  }
}

}  // namespace tvn

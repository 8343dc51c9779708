#include "geometry/envelope_warp.h"

#include <algorithm>
#include <array>

#include "geometry/curves/cubic.h"
#include "geometry/shape_record.h"

namespace tvn {
namespace {

uint64_t GridLines(uint32_t cells, bool bicubic) {
  return cells == 0 ? 0 : uint64_t{cells} * (bicubic ? kCubicDegree : 1) + 1;
}

struct CellPosition {
  size_t cell;
  int32_t fraction;
};

// Coordinates outside the reference box count as lying on its edge.
CellPosition Locate(int32_t coordinate, int32_t box_start, int32_t box_size, uint32_t cells) {
  const int64_t extent = std::max(box_size, 0);
  const int64_t offset = std::clamp<int64_t>(int64_t{coordinate} - box_start, 0, extent);
  const int64_t cell = offset * cells / (extent + 1);
  const int64_t cell_size = extent / cells;
  const int64_t within = std::clamp<int64_t>(offset - cell * extent / cells, 0, cell_size);
  const int64_t fraction = cell_size == 0 ? 0 : (cell_size / 2 + within * kFractionOne) / cell_size;
  return {static_cast<size_t>(cell), static_cast<int32_t>(fraction)};
}

CPoint Interpolate(int32_t fraction, const std::array<CPoint, 2>& line) {
  const auto lerp = [fraction](int64_t a, int64_t b) {
    return Saturate(a + ((b - a) * fraction + kFractionOne / 2) / kFractionOne);
  };
  return {lerp(line[0].x, line[1].x), lerp(line[0].y, line[1].y)};
}

CPoint Interpolate(int32_t fraction, const Cubic& cubic) { return BezierPointAt(fraction, cubic); }

// A cell has kOrder x kOrder control points: first down each column, then across the results.
template <size_t kOrder>
void MapThroughCells(const CEnvelopeWarp& warp, std::span<CPoint> points,
                     const CAffineMatrix& matrix) {
  const auto columns = static_cast<size_t>(warp.Columns());
  const bool moved = !matrix.IsIdentity();
  for (CPoint& point : points) {
    const CellPosition x = Locate(point.x, warp.left, warp.width, warp.across);
    const CellPosition y = Locate(point.y, warp.top, warp.height, warp.down);
    const size_t corner = (y.cell * columns + x.cell) * (kOrder - 1);
    std::array<CPoint, kOrder> row;
    for (size_t c = 0; c < kOrder; ++c) {
      std::array<CPoint, kOrder> column;
      for (size_t r = 0; r < kOrder; ++r) column[r] = warp.control_points[corner + r * columns + c];
      if (moved) matrix.TransformPoints(column);
      row[c] = Interpolate(y.fraction, column);
    }
    point = Interpolate(x.fraction, row);
  }
}

}  // namespace

uint64_t CEnvelopeWarp::Columns() const { return GridLines(across, bicubic); }

uint64_t CEnvelopeWarp::Rows() const { return GridLines(down, bicubic); }

void CEnvelopeWarp::MapPoints(std::span<CPoint> points, const CAffineMatrix& matrix) const {
  const bool has_grid = across != 0 && down != 0 && control_points.size() / Columns() >= Rows();
  if (!has_grid) {
    matrix.TransformPoints(points);
  } else if (bicubic) {
    MapThroughCells<4>(*this, points, matrix);
  } else {
    MapThroughCells<2>(*this, points, matrix);
  }
}

void CEnvelopeWarp::TransformControlPoints(const CAffineMatrix& matrix) {
  matrix.TransformPoints(control_points);
}

void CEnvelopeWarp::ApplyToShape(CShapeRecord& record, const CAffineMatrix& matrix,
                                 bool first) const {
  if (IsEmpty()) {
    ShapeTransform(record, matrix);
    return;
  }
  if (bicubic && first) {
    record.ToBezier();
    record.ToPolygon(/*stepped=*/true, /*keep_all=*/true);
    RemoveDuplicatePoints(record.points);
  } else {
    record.MakeEditable();
  }
  MapPoints(record.points, matrix);
}

CEnvelopeWarp& CEnvelopeList::GetAt(size_t index) {
  return index < warps_.size() ? warps_[index] : warps_.emplace_back();
}

bool CEnvelopeList::HasControlPoints() const {
  return !std::ranges::all_of(warps_, &CEnvelopeWarp::IsEmpty);
}

void CEnvelopeList::ApplyToShape(CShapeRecord& record, const CAffineMatrix& matrix,
                                 bool first) const {
  if (warps_.empty()) ShapeTransform(record, matrix);
  for (const CEnvelopeWarp& warp : warps_) {
    warp.ApplyToShape(record, matrix, std::exchange(first, false));
  }
}

void CEnvelopeList::ApplyToPoints(std::span<CPoint> points, const CAffineMatrix& matrix) const {
  if (warps_.empty()) matrix.TransformPoints(points);
  for (const CEnvelopeWarp& warp : warps_) warp.MapPoints(points, matrix);
}

}  // namespace tvn

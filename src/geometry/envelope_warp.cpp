/*
 * Carries points from a reference box onto a grid of control points: each point is located in a
 * cell, whose control points are blended down the columns and then across the results. A list
 * passes shapes and points through its warps in order, so the output of one is the input of the
 * next. The matrix moves the control points, or the points themselves where a warp has no usable
 * grid. Warps are read from two stream forms and written in one, and the number of points follows
 * from the cell counts instead of being stored.
 */
#include "geometry/envelope_warp.h"

#include <algorithm>
#include <array>
#include <utility>

#include "archive/doc_archive.h"
#include "geometry/curves/cubic.h"
#include "geometry/shape_record.h"
#include "geometry/work_meter.h"

namespace tvn {
namespace {

// The RIFF form's across, down, bicubic and extra, and the reference box.
constexpr uint32_t kWarpHeaderSize = 4 * sizeof(uint16_t) + 2 * kRiffPointSize;
// Of the flags byte of the compound-stream form.
constexpr uint8_t kBicubicFlag = 1;
// The control points along each side of a cell.
constexpr size_t kBilinearOrder = 2;
constexpr size_t kBicubicOrder = kCubicDegree + 1;

// Moving a point finds its cell and blends the control points there: it counts as a device call,
// or as four through a bicubic patch, which blends sixteen of them in five cubics rather than four.
constexpr uint64_t kBilinearPointSteps = WorkMeter::kStepsPerDeviceCall;
constexpr uint64_t kBicubicPointSteps = 4 * WorkMeter::kStepsPerDeviceCall;

// Neighbouring cells share the points on their common edge, hence one line more than the steps
// between them: 2 bicubic cells need 2 * 3 + 1 = 7 lines, 2 bilinear ones 3. No cells means no
// lines, which gives the empty warp a grid of 0 points.
uint64_t GridLines(uint32_t cells, bool bicubic) {
  return cells == 0 ? 0 : uint64_t{cells} * (bicubic ? kCubicDegree : 1) + 1;
}

// Where a coordinate falls along one axis: the index of the cell, and the way through it from 0 to
// kFractionOne.
struct CellPosition {
  size_t cell;
  int32_t fraction;
};

// Coordinates outside the reference box count as lying on its edge.
CellPosition Locate(int32_t coordinate, int32_t box_start, int32_t box_size, uint32_t cells) {
  const int64_t extent = std::max(box_size, 0);
  const int64_t offset = std::clamp<int64_t>(int64_t{coordinate} - box_start, 0, extent);
  // Dividing by extent + 1 keeps the far edge in the last cell: with 2 cells over 100 units,
  // offset 100 gives 200 / 101 = 1. `cells` must not be zero here, which MapPoints checks
  // beforehand.
  const int64_t cell = offset * cells / (extent + 1);
  const int64_t cell_size = extent / cells;
  // The start of a cell and its size are rounded down separately, so the remainder can stray
  // outside the cell and has to be clamped before it becomes a fraction.
  const int64_t within = std::clamp<int64_t>(offset - cell * extent / cells, 0, cell_size);
  // Rounds to nearest. A cell narrower than one unit has size 0 and takes its near edge, which
  // also avoids dividing by zero.
  const int64_t fraction = cell_size == 0 ? 0 : (cell_size / 2 + within * kFractionOne) / cell_size;
  return {static_cast<size_t>(cell), static_cast<int32_t>(fraction)};
}

CPoint Interpolate(int32_t fraction, const std::array<CPoint, 2>& line) {
  const auto lerp = [fraction](int64_t a, int64_t b) {
    // The sum is formed in 64 bits, since b - a may not fit 32.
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
    // The factor kOrder - 1 turns cell numbers into grid lines for both axes at once. With 7
    // columns, bicubic cell (1, 1) starts at (1 * 7 + 1) * 3 = 24, which is row 3, column 3.
    const size_t corner = (y.cell * columns + x.cell) * (kOrder - 1);
    std::array<CPoint, kOrder> row;
    for (size_t c = 0; c < kOrder; ++c) {
      std::array<CPoint, kOrder> column;
      for (size_t r = 0; r < kOrder; ++r) column[r] = warp.control_points[corner + r * columns + c];
      // Works on a copy of the control points, so the warp stays unchanged and can serve other
      // matrices.
      if (moved) matrix.TransformPoints(column);
      row[c] = Interpolate(y.fraction, column);
    }
    point = Interpolate(x.fraction, row);
  }
}

// The most points that flattening a cubic chain in even steps leaves.
uint64_t CountDensePoints(PointSpan chain) {
  if (chain.empty()) return 0;
  uint64_t count = 1;
  size_t start = 0;
  for (; start + kCubicDegree < chain.size(); start += kCubicDegree) {
    count += CountBezierSteps(CubicAt(chain, start)) + 1;
  }
  // Points after the last whole cubic count singly: a chain of 6 has one cubic and 6 - 1 - 3 = 2
  // left over.
  return count + (chain.size() - 1 - start);
}

bool ReadGrid(CDocArchive& in, CEnvelopeWarp& warp) {
  return ReadPoints(in, warp.Columns() * warp.Rows(), warp.control_points);
}

bool ReadWarps(CDocArchive& in, uint32_t count, CEnvelopeList& list,
               bool (CEnvelopeWarp::*read)(CDocArchive&)) {
  // An empty warp is a single byte of the stream form, so its size is no useful bound.
  if (!std::in_range<uint16_t>(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    CEnvelopeWarp warp;
    // Warps read before a failure stay in the list.
    if (!(warp.*read)(in)) return false;
    list.Add(std::move(warp));
  }
  return true;
}

}  // namespace

uint64_t CEnvelopeWarp::Columns() const { return GridLines(across, bicubic); }

uint64_t CEnvelopeWarp::Rows() const { return GridLines(down, bicubic); }

void CEnvelopeWarp::MapPoints(std::span<CPoint> points, const CAffineMatrix& matrix) const {
  // Both counts are tested first, since Columns() is 0 without cells and would be a divisor.
  // Dividing the size, instead of multiplying the sides, avoids overflow for huge cell counts. A
  // grid with too few points is ignored and `matrix` applies alone, so MapThroughCells never reads
  // past the end.
  const bool has_grid = across != 0 && down != 0 && control_points.size() / Columns() >= Rows();
  if (!has_grid) {
    matrix.TransformPoints(points);
  } else if (bicubic) {
    MapThroughCells<kBicubicOrder>(*this, points, matrix);
  } else {
    MapThroughCells<kBilinearOrder>(*this, points, matrix);
  }
}

void CEnvelopeWarp::TransformControlPoints(const CAffineMatrix& matrix) {
  matrix.TransformPoints(control_points);
}

void CEnvelopeWarp::ApplyToShape(CShapeRecord& record, const CAffineMatrix& matrix, bool first,
                                 WorkMeter* meter) const {
  if (IsEmpty()) {
    ShapeTransform(record, matrix);
    return;
  }
  // A later warp in a list moves the points as it finds them instead of flattening the shape
  // again.
  const bool dense = bicubic && first;
  if (dense) {
    record.ToBezier();
  } else {
    record.MakeEditable();
  }
  // The dense count needs the cubic chain that ToBezier has just made. It is an upper bound, as
  // duplicates are removed after the payment.
  const uint64_t points = dense ? CountDensePoints(record.points) : record.points.size();
  if (!Pay(meter, points * (bicubic ? kBicubicPointSteps : kBilinearPointSteps))) {
    record.SetPolyline({}, record.closed);
    return;
  }
  if (dense) {
    // Flattening has to come before MapPoints: the curve is sampled in its unwarped shape, and
    // each sample is then bent by the grid.
    record.ToPolygon(/*stepped=*/true, /*keep_all=*/true);
    RemoveDuplicatePoints(record.points);
  }
  MapPoints(record.points, matrix);
}

CEnvelopeWarp& CEnvelopeList::GetAt(size_t index) {
  // The new warp goes directly behind the last one, whatever the index: GetAt(5) on a list of 2
  // returns element 2. Appending may move the others, so references taken earlier can become
  // invalid.
  return index < warps_.size() ? warps_[index] : warps_.emplace_back();
}

bool CEnvelopeList::HasControlPoints() const {
  return !std::ranges::all_of(warps_, &CEnvelopeWarp::IsEmpty);
}

void CEnvelopeList::ApplyToShape(CShapeRecord& record, const CAffineMatrix& matrix, bool first,
                                 WorkMeter* meter) const {
  if (warps_.empty()) ShapeTransform(record, matrix);
  for (const CEnvelopeWarp& warp : warps_) {
    // The exchange passes the caller's `first` to the leading warp and false to those behind it.
    warp.ApplyToShape(record, matrix, std::exchange(first, false), meter);
  }
}

void CEnvelopeList::ApplyToPoints(std::span<CPoint> points, const CAffineMatrix& matrix) const {
  if (warps_.empty()) matrix.TransformPoints(points);
  for (const CEnvelopeWarp& warp : warps_) warp.MapPoints(points, matrix);
}

uint32_t CEnvelopeWarp::GetStreamSize() const {
  return kWarpHeaderSize + control_points.size() * kRiffPointSize;
}

bool CEnvelopeWarp::Read(CDocArchive& in) {
  *this = {};
  return in.ReadAs<uint16_t>(across) && in.ReadAs<uint16_t>(down) && in.ReadAs<uint16_t>(bicubic) &&
         in.ReadAs<uint16_t>(extra) && in.Read(width, height, left, top) && ReadGrid(in, *this);
}

bool CEnvelopeWarp::Write(CDocArchive& out) const {
  // Read takes the number of points from the cell counts, so a grid of another size would put
  // everything after it out of step and is refused.
  return control_points.size() == Columns() * Rows() && WriteRiffCount(out, across) &&
         WriteRiffCount(out, down) &&
         out.Write(uint16_t{bicubic}, static_cast<uint16_t>(extra), width, height, left, top) &&
         WritePoints(out, control_points);
}

bool CEnvelopeWarp::ReadStream(CDocArchive& in) {
  *this = {};
  uint32_t present;
  if (!in.ReadLength(present)) return false;
  // A length of zero stands for the empty warp and ends it there, with the defaults set above;
  // this counts as success.
  if (present == 0) return true;
  uint8_t flags;
  if (!in.Read(flags, extra)) return false;
  bicubic = flags & kBicubicFlag;
  // Lengths have 30 bits, so the size of the grid fits 64.
  return in.ReadLength(across) && in.ReadLength(down) && in.Read(width, height, left, top) &&
         ReadGrid(in, *this);
}

uint32_t CEnvelopeList::GetStreamSize() const {
  uint32_t size = kRiffCountSize;
  for (const CEnvelopeWarp& warp : warps_) size += warp.GetStreamSize();
  return size;
}

bool CEnvelopeList::Read(CDocArchive& in) {
  Clear();
  uint16_t count;
  return in.Read(count) && ReadWarps(in, count, *this, &CEnvelopeWarp::Read);
}

bool CEnvelopeList::Write(CDocArchive& out) const {
  // Stops at the first warp that cannot be written, with the count already in the stream.
  return WriteRiffCount(out, size()) &&
         std::ranges::all_of(warps_, [&](const CEnvelopeWarp& warp) { return warp.Write(out); });
}

bool CEnvelopeList::ReadStream(CDocArchive& in) {
  Clear();
  uint32_t count;
  return in.ReadLength(count) && ReadWarps(in, count, *this, &CEnvelopeWarp::ReadStream);
}

}  // namespace tvn

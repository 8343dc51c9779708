// The stored forms of the geometric values. Read, Write and GetStreamSize are the RIFF form,
// ReadStream the compound stream's.
#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "archive/doc_archive.h"
#include "geometry/polygon_list.h"
#include "geometry/shape_record.h"
#include "geometry/transform.h"

namespace tvn {
namespace {

constexpr uint32_t kCountSize = sizeof(uint16_t);
constexpr uint32_t kPointSize = kStoredSize<int32_t, int32_t>;
// `across`, `down`, `bicubic` and `extra`, then the size and the position: 8 + 16 = 24 bytes
// before the grid.
constexpr uint32_t kWarpHeaderSize = 4 * sizeof(uint16_t) + 2 * kPointSize;
// Kind, closed, curve mode, degree, reserved and pie, then the box as two points, the corner and
// the two arc ends: 12 + 40 = 52 bytes.
constexpr uint32_t kShapeHeaderSize = 6 * sizeof(uint16_t) + 5 * kPointSize;
constexpr uint8_t kBicubicFlag = 1;

// In the order of their flag bits; a linear matrix has the first four.
constexpr std::array kComponents = {&CAffineMatrix::a, &CAffineMatrix::b,  &CAffineMatrix::c,
                                    &CAffineMatrix::d, &CAffineMatrix::tx, &CAffineMatrix::ty};
constexpr size_t kLinearComponents = 4;

// Components without a flag are not in the file and keep their identity value, so the reset has to
// come first. Flags 9, which is bits 0 and 3, read `a` and `d` only. Bits from `count` up are
// ignored.
bool ReadComponents(CDocArchive& in, CAffineMatrix& matrix, size_t count) {
  matrix.SetIdentity();
  uint8_t flags;
  if (!in.Read(flags)) return false;
  for (size_t i = 0; i < count; ++i) {
    if ((flags >> i & 1) && !in.Read(matrix.*kComponents[i])) return false;
  }
  return true;
}

// Fails before writing when the count does not fit 16 bits; a truncated count would make a reader
// stop too early and misread what follows.
bool WriteCount(CDocArchive& out, size_t count) {
  return std::in_range<uint16_t>(count) && out.Write(static_cast<uint16_t>(count));
}

bool ReadGrid(CDocArchive& in, CEnvelopeWarp& warp) {
  return ReadPoints(in, warp.Columns() * warp.Rows(), warp.control_points);
}

bool ReadWarps(CDocArchive& in, uint32_t count, CEnvelopeList& list,
               bool (CEnvelopeWarp::*read)(CDocArchive&)) {
  // An empty warp is a single byte of the stream form, so its size is no useful bound.
  if (!std::in_range<uint16_t>(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // A warp joins the list only when read in full; after a failure the list keeps those before
    // it.
    CEnvelopeWarp warp;
    if (!(warp.*read)(in)) return false;
    list.Add(std::move(warp));
  }
  return true;
}

}  // namespace

uint8_t CAffineMatrix::GetFlags() const {
  uint8_t flags = 0;
  for (size_t i = 0; i < kComponents.size(); ++i) {
    if (this->*kComponents[i] != kEngineIdentityMatrix.*kComponents[i]) flags |= 1 << i;
  }
  return flags;
}

// The flags byte and a double for each set bit, as Write puts them out. If only `a` and `d` differ
// from the identity, that is 1 + 2 * 8 = 17 bytes.
uint32_t CAffineMatrix::GetStreamSize() const {
  return sizeof(uint8_t) + std::popcount(GetFlags()) * sizeof(double);
}

bool CAffineMatrix::Read(CDocArchive& in) { return ReadComponents(in, *this, kComponents.size()); }

bool CAffineMatrix::Write(CDocArchive& out) const {
  const uint8_t flags = GetFlags();
  if (!out.Write(flags)) return false;
  for (size_t i = 0; i < kComponents.size(); ++i) {
    if ((flags >> i & 1) && !out.Write(this->*kComponents[i])) return false;
  }
  return true;
}

// The linear matrix goes through the affine form. Its `tx` and `ty` must be the identity's there,
// so that bits 4 and 5 stay clear: Read takes four components and would leave the other two in the
// archive.
uint8_t CLinearMatrix::GetFlags() const { return CAffineMatrix(*this).GetFlags(); }

uint32_t CLinearMatrix::GetStreamSize() const { return CAffineMatrix(*this).GetStreamSize(); }

bool CLinearMatrix::Read(CDocArchive& in) {
  CAffineMatrix matrix;
  const bool ok = ReadComponents(in, matrix, kLinearComponents);
  *this = matrix.Linear();
  return ok;
}

bool CLinearMatrix::Write(CDocArchive& out) const { return CAffineMatrix(*this).Write(out); }

bool ReadPointStream(CDocArchive& in, CPoint& point) { return in.Read(point.x, point.y); }

bool ReadRectStream(CDocArchive& in, CRect& rect) {
  return in.Read(rect.left, rect.top, rect.right, rect.bottom);
}

bool ReadPoints(CDocArchive& in, uint64_t count, PointArray& points) {
  return in.ReadArray(points, count);
}

bool WritePoints(CDocArchive& out, PointSpan points) {
  // The points go out as one block of memory, which this check ties to the stored size: a padded
  // CPoint would not compile.
  static_assert(sizeof(CPoint) == kPointSize);
  return points.empty() || out.WriteBytes(points.data(), points.size_bytes());
}

bool ReadPointArrayStream(CDocArchive& in, PointArray& points) {
  points.clear();
  uint32_t count;
  return in.ReadLength(count) && ReadPoints(in, count, points);
}

// Three points take 2 + 3 * 8 = 26 bytes.
uint32_t GetPolygonStreamSize(PointSpan points) { return kCountSize + points.size() * kPointSize; }

bool ReadPolygon(CDocArchive& in, PointArray& points) {
  points.clear();
  uint16_t count;
  return in.Read(count) && ReadPoints(in, count, points);
}

bool WritePolygon(CDocArchive& out, PointSpan points) {
  return WriteCount(out, points.size()) && WritePoints(out, points);
}

uint32_t GetPolygonListStreamSize(const PolygonList& list) {
  uint32_t size = kCountSize;
  for (const PointArray& polygon : list) size += GetPolygonStreamSize(polygon);
  return size;
}

bool ReadPolygonList(CDocArchive& in, PolygonList& list) {
  list.clear();
  uint16_t count;
  if (!in.Read(count)) return false;
  while (list.size() < count) {
    if (!ReadPolygon(in, list.emplace_back())) return false;
  }
  return true;
}

bool WritePolygonList(CDocArchive& out, const PolygonList& list) {
  return WriteCount(out, list.size()) &&
         std::ranges::all_of(list, [&](PointSpan polygon) { return WritePolygon(out, polygon); });
}

uint32_t CEnvelopeWarp::GetStreamSize() const {
  return kWarpHeaderSize + control_points.size() * kPointSize;
}

bool CEnvelopeWarp::Read(CDocArchive& in) {
  *this = {};
  return in.ReadAs<uint16_t>(across) && in.ReadAs<uint16_t>(down) && in.ReadAs<uint16_t>(bicubic) &&
         in.ReadAs<uint16_t>(extra) && in.Read(width, height, left, top) && ReadGrid(in, *this);
}

bool CEnvelopeWarp::Write(CDocArchive& out) const {
  // Read works out the number of points from the grid, so a warp with another number is refused
  // before a byte is written; otherwise what follows would be read from the wrong place.
  return control_points.size() == Columns() * Rows() && WriteCount(out, across) &&
         WriteCount(out, down) &&
         out.Write(uint16_t{bicubic}, static_cast<uint16_t>(extra), width, height, left, top) &&
         WritePoints(out, control_points);
}

bool CEnvelopeWarp::ReadStream(CDocArchive& in) {
  *this = {};
  uint32_t present;
  if (!in.ReadLength(present)) return false;
  // An empty warp ends after its length and stays as the reset above left it.
  if (present == 0) return true;
  uint8_t flags;
  if (!in.Read(flags, extra)) return false;
  bicubic = flags & kBicubicFlag;
  // Lengths have 30 bits, so the size of the grid fits 64.
  return in.ReadLength(across) && in.ReadLength(down) && in.Read(width, height, left, top) &&
         ReadGrid(in, *this);
}

uint32_t CEnvelopeList::GetStreamSize() const {
  uint32_t size = kCountSize;
  for (const CEnvelopeWarp& warp : warps_) size += warp.GetStreamSize();
  return size;
}

bool CEnvelopeList::Read(CDocArchive& in) {
  Clear();
  uint16_t count;
  return in.Read(count) && ReadWarps(in, count, *this, &CEnvelopeWarp::Read);
}

bool CEnvelopeList::Write(CDocArchive& out) const {
  return WriteCount(out, size()) &&
         std::ranges::all_of(warps_, [&](const CEnvelopeWarp& warp) { return warp.Write(out); });
}

bool CEnvelopeList::ReadStream(CDocArchive& in) {
  Clear();
  uint32_t count;
  return in.ReadLength(count) && ReadWarps(in, count, *this, &CEnvelopeWarp::ReadStream);
}

uint32_t CTransform::GetStreamSize() const {
  return matrix.GetStreamSize() + envelopes.GetStreamSize();
}

// The matrix comes first in the file. If the envelopes fail, the new matrix stays.
bool CTransform::Read(CDocArchive& in) { return matrix.Read(in) && envelopes.Read(in); }

bool CTransform::Write(CDocArchive& out) const { return matrix.Write(out) && envelopes.Write(out); }

bool CTransform::ReadStream(CDocArchive& in) {
  return matrix.ReadStream(in) && envelopes.ReadStream(in);
}

uint32_t CShapeRecord::GetStreamSize() const {
  // A box kind writes its point list too; with no points the record takes 52 + 2 = 54 bytes.
  return kShapeHeaderSize + GetPolygonStreamSize(points);
}

bool CShapeRecord::Read(CDocArchive& in) {
  points.clear();
  // The fields are read into a new record, so a failure leaves this one unchanged except for
  // `points`, which is already empty.
  CShapeRecord stored;
  uint16_t stored_kind;
  uint16_t stored_mode;
  const bool ok = in.Read(stored_kind) && in.ReadAs<uint16_t>(stored.closed) &&
                  in.Read(stored_mode, stored.degree, stored.reserved) &&
                  in.ReadAs<uint16_t>(stored.pie) && ReadRectStream(in, stored.box) &&
                  in.Read(stored.corner.cx, stored.corner.cy) &&
                  ReadPointStream(in, stored.arc_start) && ReadPointStream(in, stored.arc_end) &&
                  ReadPolygon(in, stored.points);
  // Checked as plain numbers, before the casts: a kind above 7 is refused.
  if (!ok || stored_kind > static_cast<int>(ShapeKind::RoundRect) ||
      stored_mode > static_cast<int>(CurveMode::ReachNeitherEnd)) {
    return false;
  }
  stored.kind = static_cast<ShapeKind>(stored_kind);
  stored.curve_mode = static_cast<CurveMode>(stored_mode);
  // Not in the file; without this line the move would reset it to 0.
  stored.user_word = user_word;
  *this = std::move(stored);
  return true;
}

bool CShapeRecord::Write(CDocArchive& out) const {
  const bool swap_ends = kind == ShapeKind::Arc && clockwise;
  const CPoint start = swap_ends ? arc_end : arc_start;
  const CPoint end = swap_ends ? arc_start : arc_end;
  // The order must match Read field by field. The points come last, so a list too long for its
  // count fails after the header has been written.
  return out.Write(static_cast<uint16_t>(kind), uint16_t{closed}, static_cast<uint16_t>(curve_mode),
                   degree, reserved, uint16_t{pie}) &&
         out.Write(box.left, box.top, box.right, box.bottom, corner.cx, corner.cy) &&
         out.Write(start.x, start.y, end.x, end.y) && WritePolygon(out, points);
}

}  // namespace tvn

// Envelope warps bend the plane through a grid of control points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/point_array.h"

namespace tvn {

struct CShapeRecord;
class WorkMeter;

// Takes points from a reference box to where the grid lies.
struct CEnvelopeWarp {
  // Columns() * Rows() points, row by row; none in the empty warp, which moves nothing.
  PointArray control_points;
  // The number of cells or patches.
  uint32_t across = 0;
  uint32_t down = 0;
  // Bezier patches of 4 x 4 points, rather than bilinear cells.
  bool bicubic = false;
  // Kept and stored, never used.
  uint32_t extra = 0;
  // The reference box.
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t top = 0;

  friend bool operator==(const CEnvelopeWarp&, const CEnvelopeWarp&) = default;

  bool IsEmpty() const { return control_points.empty(); }
  uint64_t Columns() const;
  uint64_t Rows() const;

  // Maps by the grid as `matrix` moves it; the empty warp maps by `matrix` alone.
  void MapPoints(std::span<CPoint> points,
                 const CAffineMatrix& matrix = kEngineIdentityMatrix) const;
  void TransformControlPoints(const CAffineMatrix& matrix);
  // With `first`, a bicubic warp flattens the shape densely beforehand, so that its edges bend.
  // With a meter, the points are paid for before they are made and moved; a shape that cannot be
  // paid for is left without points, and so draws nothing.
  void ApplyToShape(CShapeRecord& record, const CAffineMatrix& matrix, bool first,
                    WorkMeter* meter = nullptr) const;

  // RIFF form.
  uint32_t GetStreamSize() const;
  bool Read(CDocArchive& in);
  bool Write(CDocArchive& out) const;
  // Compound-stream form.
  bool ReadStream(CDocArchive& in);
};

// Warps that apply one after the other.
class CEnvelopeList {
 public:
  friend bool operator==(const CEnvelopeList&, const CEnvelopeList&) = default;

  size_t size() const { return warps_.size(); }
  bool empty() const { return warps_.empty(); }
  auto begin() const { return warps_.begin(); }
  auto end() const { return warps_.end(); }
  auto begin() { return warps_.begin(); }
  auto end() { return warps_.end(); }

  void Add(CEnvelopeWarp warp) { warps_.push_back(std::move(warp)); }
  void Clear() { warps_.clear(); }
  // An index past the end appends one empty warp and returns that.
  CEnvelopeWarp& GetAt(size_t index);
  // Whether no warp has control points.
  bool IsIdentity() const { return warps_.empty() || !HasControlPoints(); }

  // Every warp gets `matrix`; an empty list maps by `matrix` alone. `first` goes to the first warp.
  void ApplyToShape(CShapeRecord& record, const CAffineMatrix& matrix, bool first,
                    WorkMeter* meter = nullptr) const;
  void ApplyToPoints(std::span<CPoint> points,
                     const CAffineMatrix& matrix = kEngineIdentityMatrix) const;

  // RIFF form.
  uint32_t GetStreamSize() const;
  bool Read(CDocArchive& in);
  bool Write(CDocArchive& out) const;
  // Compound-stream form.
  bool ReadStream(CDocArchive& in);

 private:
  bool HasControlPoints() const;

  std::vector<CEnvelopeWarp> warps_;
};

}  // namespace tvn

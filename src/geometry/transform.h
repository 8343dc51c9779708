// The transform of a symbol, and the stack of them in force while nested symbols draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/envelope_warp.h"
#include "geometry/matrix.h"

namespace tvn {

// Maps by the matrix and then by the warps, in list order.
struct CTransform {
  CAffineMatrix matrix;
  CEnvelopeList envelopes;

  CTransform() = default;
  explicit CTransform(const CAffineMatrix& matrix) : matrix(matrix) {}
  friend bool operator==(const CTransform&, const CTransform&) = default;

  bool Warps() const { return !envelopes.IsIdentity(); }
  bool IsIdentity() const { return matrix.IsIdentity() && !Warps(); }

  // Becomes this transform followed by `other`.
  void Concat(const CTransform& other);
  void Concat(const CAffineMatrix& other);
  // This transform followed by `other`.
  [[nodiscard]] CTransform Combine(const CTransform& other) const;
  void TransformPoints(std::span<CPoint> points) const;

  // RIFF form.
  uint32_t GetStreamSize() const;
  bool Read(CDocArchive& in);
  bool Write(CDocArchive& out) const;
  // Compound-stream form.
  bool ReadStream(CDocArchive& in);
};

// For callers that must refer to some transform.
const CTransform& EngineIdentityTransform();

// The transform pushed last applies first. Pushing one without warps allocates nothing once the
// stack has been that deep.
class CTransformStack {
 public:
  friend bool operator==(const CTransformStack&, const CTransformStack&) = default;

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Index 0 was pushed first.
  const CTransform& operator[](size_t index) const { return items_[index]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  // The transform pushed last; the identity when there is none.
  const CTransform& Top() const;
  // How many of the transforms warp.
  size_t warp_count() const { return warp_count_; }

  void Push(const CTransform& transform);
  // False when the stack is empty.
  bool Pop();
  void Clear();

  // The product of the matrices, without the warps.
  CAffineMatrix GetMatrix() const;
  void TransformPoints(std::span<CPoint> points) const;

 private:
  std::vector<CTransform> items_;
  size_t warp_count_ = 0;
};

}  // namespace tvn

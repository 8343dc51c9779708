/*
 * Composes transforms, each a matrix followed by warps, and keeps a stack of them for nested
 * drawing. Appending folds a matrix into the last non-empty warp, or into the matrix when there is
 * none. The stack applies its items from the last pushed to the first, and Push, Pop and Clear
 * keep its warp count in step with them.
 */
#include "geometry/transform.h"

#include <utility>

#include "archive/doc_archive.h"
#include "base/hot_code.h"

namespace tvn {

void CTransform::Concat(const CAffineMatrix& other) {
  if (other.IsIdentity()) return;
  // What follows a warp moves the grid that it lands on.
  for (size_t i = envelopes.size(); i-- > 0;) {
    CEnvelopeWarp& warp = envelopes.GetAt(i);
    if (warp.IsEmpty()) continue;
    warp.TransformControlPoints(other);
    return;
  }
  matrix.MultiplyInPlace(other);
}

void CTransform::Concat(const CTransform& other) {
  // Copied first, since `other` may be this transform.
  CEnvelopeList further = other.Warps() ? other.envelopes : CEnvelopeList();
  // The other's matrix goes in before its warps are added, as it acts before them; added first,
  // they would be moved by it.
  Concat(other.matrix);
  for (CEnvelopeWarp& warp : further) envelopes.Add(std::move(warp));
}

CTransform CTransform::Combine(const CTransform& other) const {
  CTransform combined = *this;
  combined.Concat(other);
  return combined;
}

void CTransform::TransformPoints(std::span<CPoint> points) const {
  matrix.TransformPoints(points);
  if (Warps()) envelopes.ApplyToPoints(points);
}

uint32_t CTransform::GetStreamSize() const {
  return matrix.GetStreamSize() + envelopes.GetStreamSize();
}

// The matrix comes first in the stream; if it fails, the envelopes are neither read nor changed.
bool CTransform::Read(CDocArchive& in) { return matrix.Read(in) && envelopes.Read(in); }

bool CTransform::Write(CDocArchive& out) const { return matrix.Write(out) && envelopes.Write(out); }

bool CTransform::ReadStream(CDocArchive& in) {
  return matrix.ReadStream(in) && envelopes.ReadStream(in);
}

const CTransform& EngineIdentityTransform() {
  static const CTransform identity;
  return identity;
}

// The reference may dangle after a later Push, Pop or Clear.
TVN_HOT const CTransform& CTransformStack::Top() const {
  return items_.empty() ? EngineIdentityTransform() : items_.back();
}

TVN_HOT void CTransformStack::Push(const CTransform& transform) {
  // The stored copy is examined below, since `transform` may lie in this vector and dangle once it
  // grows.
  items_.push_back(transform);
  if (items_.back().Warps()) ++warp_count_;
}

TVN_HOT bool CTransformStack::Pop() {
  if (items_.empty()) return false;
  if (items_.back().Warps()) --warp_count_;
  items_.pop_back();
  return true;
}

void CTransformStack::Clear() {
  items_.clear();
  warp_count_ = 0;
}

TVN_HOT CAffineMatrix CTransformStack::GetMatrix() const {
  CAffineMatrix product;
  // With A pushed and then B, the product maps by B first and then by A.
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    product.MultiplyInPlace(item->matrix);
  }
  return product;
}

void CTransformStack::TransformPoints(std::span<CPoint> points) const {
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) item->TransformPoints(points);
}

}  // namespace tvn

/*
 * Declares a geometry made of other symbols: it answers most questions by asking its member list,
 * and adds only whether the joined outline is closed. Copying it copies the list, so symbols are
 * shared until Offset or Transform makes them unique.
 */
#pragma once

#include "model/bodies/shape_geometry.h"
#include "model/symbol_list.h"

namespace tvn {

inline constexpr uint32_t kCompoundGeometryTag = 0x80000078;

// The outlines of whole symbols, drawn as one path with the owner's attributes. A copy shares the
// members until it moves them.
class CCompoundGeometry final : public CShapeGeometry {
 public:
  // The defaults matter to reading: the factory makes an empty, closed compound, and the reader
  // then changes only what the record holds.
  explicit CCompoundGeometry(bool closed = true, CSymbolList members = {})
      : CShapeGeometry(GeometryKind::Compound), members_(std::move(members)), closed_(closed) {}

  // The symbols reached here may be shared with a copy, so call MakeUnique on one before changing
  // it.
  CSymbolList& members() { return members_; }
  const CSymbolList& members() const { return members_; }
  void SetClosed(bool closed) { closed_ = closed; }

  bool IsClosed() const override { return closed_; }
  Capabilities GetCapabilities() const override { return members_.GetCapabilities(); }
  int32_t GetMemberPrimitiveCount() const override { return members_.GetPrimitiveCount(); }
  CRefPtr<CShapeGeometry> Copy() const override { return MakeRef<CCompoundGeometry>(*this); }
  bool Draw(CRenderContext& context, PaintFlags flags) const override;
  // Passes the caller's flags on to the members, unlike Draw, which ignores them for a fixed set.
  CRect GetBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) const override {
    return members_.GetBoundsUnion(context, mode, flags);
  }
  bool BuildShapeRecords(CShapeList& shapes, bool to_bezier, int32_t flatness) const override;
  int32_t GetNodeCount() const override;
  int32_t GetControlPointCount() const override { return 0; }
  std::vector<CPoint> GetControlPoints(int32_t) const override { return {}; }
  void Offset(CPoint vector) override;
  void Transform(const CTransform& transform) override;

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in, uint32_t remaining) override;

 private:
  CSymbolList members_;
  bool closed_;
};

}  // namespace tvn

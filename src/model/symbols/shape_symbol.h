#pragma once

#include "model/bodies/shape_geometry.h"
#include "model/symbol.h"
#include "model/symbols/clip_rectangle.h"

namespace tvn {

// An outline with its attributes. Without a geometry it draws nothing and has no bounds.
class CShapeSymbol : public CStyledSymbol {
 public:
  explicit CShapeSymbol(CRefPtr<CShapeGeometry> geometry = nullptr)
      : CStyledSymbol(SymbolKind::Shape), geometry_(std::move(geometry)) {}

  CShapeGeometry* GetShapeGeometry() const override { return geometry_.GetPtr(); }
  void SetGeometry(CRefPtr<CShapeGeometry> geometry);
  // The geometry, no longer shared, for a change that is about to be made to it.
  CShapeGeometry* EditGeometry();

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CShapeSymbol>(*this); }
  Capabilities GetCapabilities() const override;
  int32_t GetPrimitiveCount() const override;

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override { return ReadStreamBody(in, nullptr); }

 protected:
  StoredBody GetStoredBody() const override;
  bool DrawContents(CRenderContext& context, PaintFlags flags) override;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;
  // A closed figure takes no line ends, and an open one no fill.
  bool AcceptsFamily(PaintFlags family) const override;

  bool ReadShapeField(CDocArchive& in, uint32_t tag);
  bool WriteShapeFields(CDocArchive& out) const;
  // A clip rectangle lies between the flags and the geometry.
  bool ReadStreamBody(CDocArchive& in, CRect* clip);

 private:
  CRefPtr<CShapeGeometry> geometry_;
};

class CClipShapeSymbol : public CShapeSymbol {
 public:
  explicit CClipShapeSymbol(CRefPtr<CShapeGeometry> geometry = nullptr,
                            const CRect& clip = kEmptyRect)
      : CShapeSymbol(std::move(geometry)), clip_{clip} {}

  const CRect& clip_rect() const { return clip_.rect; }

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CClipShapeSymbol>(*this); }
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override { return ReadStreamBody(in, &clip_.rect); }

 protected:
  bool DrawContents(CRenderContext& context, PaintFlags flags) override;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;

 private:
  ClipRectangle clip_;
};

}  // namespace tvn

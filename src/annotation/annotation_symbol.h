// Symbols that derive their geometry from a few parameters and lay it out on the page, so that
// gaps, arrowheads and labels keep their sizes under any transform.
#pragma once

#include "model/symbols/group_symbol.h"

namespace tvn {

class CAnnotationSymbol : public CStyledSymbol {
 public:
  // Both lay out first: a rebuild may replace the attributes that are then installed.
  bool Draw(CRenderContext& context, PaintFlags flags) override;
  CRect GetBoundsOn(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;
  Capabilities GetCapabilities() const override;
  void InvalidateBounds() override;

  // The same picture made of plain symbols, in the space of what holds the annotation.
  virtual CRefPtr<CGroupSymbol> ToGroup() const = 0;

  bool ReadStream(CDocArchive& in) override;

 protected:
  static constexpr uint32_t kAnnotationTag = 0x800000b0;

  CAnnotationSymbol() : CStyledSymbol(SymbolKind::Annotation) {}

  // Rebuilds, unless the geometry is up to date for this matrix from the symbol to the page.
  void LayOutFor(const CAffineMatrix& to_page);
  void RequestRebuild() { needs_rebuild_ = true; }
  virtual void RebuildGeometry(const CAffineMatrix& to_page) = 0;

  // Both run with up-to-date geometry and no transform in force.
  virtual bool DrawOnPage(CRenderContext& context, PaintFlags flags) = 0;
  virtual CRect MeasureOnPage(CRenderContext& context, BoundsMode mode, PaintFlags flags) = 0;

  // The reader comes after kAnnotationTag; the writer writes the whole group.
  bool ReadAnnotationGroup(CDocArchive& in);
  bool WriteAnnotationGroup(CDocArchive& out) const;

 private:
  // Its points and label are its own.
  StoredBody GetStoredBody() const final { return {this}; }
  void LayOutOn(CRenderContext& context);
  bool DrawContents(CRenderContext& context, PaintFlags flags) final;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) final;

  bool needs_rebuild_ = true;
  CAffineMatrix captured_matrix_;  // Without the warps and without the view.
};

}  // namespace tvn

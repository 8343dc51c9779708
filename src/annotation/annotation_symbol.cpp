/*
 * Keeps an annotation's geometry laid out for the page and rebuilds it only when the matrix to the
 * page has changed or a rebuild was requested. Draw and GetBoundsOn lay out first and then
 * continue in CStyledSymbol. DrawContents and CalcBounds run with the transform stack emptied,
 * because the geometry already includes the symbol's transform.
 */
#include "annotation/annotation_symbol.h"

#include "base/object_lock.h"
#include "render/context_guards.h"

namespace tvn {

Capabilities CAnnotationSymbol::GetCapabilities() const {
  constexpr uint32_t kAnnotationCapabilities = 0x10;
  return Capabilities::FromBits(kAnnotationCapabilities);
}

void CAnnotationSymbol::InvalidateBounds() {
  CStyledSymbol::InvalidateBounds();
  RequestRebuild();
}

void CAnnotationSymbol::LayOutFor(const CAffineMatrix& to_page) {
  if (!needs_rebuild_ && to_page == captured_matrix_) return;
  // Set before the rebuild, so that one left by an exception is tried again. Clearing it last also
  // drops requests that the rebuild itself makes through InvalidateBounds.
  needs_rebuild_ = true;
  captured_matrix_ = to_page;
  RebuildGeometry(captured_matrix_);
  needs_rebuild_ = false;
}

void CAnnotationSymbol::LayOutOn(CRenderContext& context) {
  // In force only while the matrix is read, so the base class does not meet it twice.
  const ScopedTransform own(context, GetTransform());
  LayOutFor(context.stack_matrix());
}

bool CAnnotationSymbol::Draw(CRenderContext& context, PaintFlags flags) {
  const ScopedObjectLock lock;
  LayOutOn(context);
  return CStyledSymbol::Draw(context, flags);
}

CRect CAnnotationSymbol::GetBoundsOn(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  const ScopedObjectLock lock;
  LayOutOn(context);
  return CStyledSymbol::GetBoundsOn(context, mode, flags);
}

bool CAnnotationSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  const ScopedEmptyTransformStack on_page(context);
  return DrawOnPage(context, flags);
}

CRect CAnnotationSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  const ScopedEmptyTransformStack on_page(context);
  return MeasureOnPage(context, mode, flags);
}

bool CAnnotationSymbol::ReadAnnotationGroup(CDocArchive& in) {
  // Tags other than these two are skipped, so an unknown field does not fail the load.
  return in.ReadGroup(FieldTag(kAnnotationTag).EndTag(), [&](uint32_t tag) {
    if (tag == kSymbolBaseTag) return ReadBaseGroup(in);
    return tag == kAttributeSetTag ? ReadAttributesRiff(in) : in.SkipTaggedField(tag);
  });
}

bool CAnnotationSymbol::WriteAnnotationGroup(CDocArchive& out) const {
  return out.Write(kAnnotationTag) && WriteBaseGroup(out) && WriteAttributesRiff(out) &&
         out.Write(FieldTag(kAnnotationTag).EndTag());
}

bool CAnnotationSymbol::ReadStream(CDocArchive& in) {
  return CSymbol::ReadStream(in) && ReadAttributesStream(in);
}

}  // namespace tvn

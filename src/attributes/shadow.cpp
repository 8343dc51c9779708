/*
 * Casts a shadow by drawing the shape again under a matrix, with a fill and pen of its own.
 * Missing ones are replaced by engine defaults in GetFill and GetPen, which drawing, comparing and
 * writing all go through.
 */
#include "attributes/shadow.h"

#include "archive/doc_archive.h"
#include "attributes/attribute_factories.h"
#include "attributes/wide_pen.h"
#include "geometry/rects.h"
#include "render/context_guards.h"

namespace tvn {

CShadow::CShadow(const CAffineMatrix& matrix, uint16_t anchor)
    : CShadowAttr(ShadowType::Cast), anchor_(anchor), matrix_(matrix) {}

const CFillAttr& CShadow::GetFill() const { return fill_.Or(EngineBlackFill()); }

const CPenAttr& CShadow::GetPen() const { return pen_.Or(EngineInvisiblePen()); }

std::unique_ptr<CShadowAttr> CShadow::Clone() const { return std::make_unique<CShadow>(*this); }

bool CShadow::IsEqual(const CShadowAttr& other) const {
  const auto* shadow = dynamic_cast<const CShadow*>(&other);
  // Comparing what is drawn makes a shadow without a fill equal to one that holds a black fill
  // like the engine's.
  return shadow && anchor_ == shadow->anchor_ && matrix_ == shadow->matrix_ &&
         GetFill().IsEqual(shadow->GetFill()) && GetPen().IsEqual(shadow->GetPen());
}

bool CShadow::Render(CRenderContext& context, const CShapeList& shapes) const {
  const DoublePoint anchor =
      PointToVector(AlignPointInRect(shapes.Bounds(), static_cast<uint8_t>(anchor_)));
  // Moves the anchor to the origin, applies the matrix and moves back. Halving about (100, 200)
  // takes (300, 200) to (200, 0), then (100, 0), then (200, 200).
  CAffineMatrix about_anchor;
  MatrixTranslate(about_anchor, {-anchor.x, -anchor.y});
  about_anchor.MultiplyInPlace(matrix_);
  MatrixTranslate(about_anchor, anchor);

  const ScopedPen pen(context, GetPen());
  const ScopedFill fill(context, GetFill());
  const ScopedTransform transform(context, about_anchor);
  // The caller's list is const, so DrawShape gets a copy.
  CShapeList cast = shapes;
  return context.DrawShape(cast);
}

uint32_t CShadow::GetRiffSize() const {
  return CShadowAttr::GetRiffSize() + sizeof anchor_ + matrix_.GetStreamSize() +
         GetFill().GetRiffSize() + GetPen().GetRiffSize();
}

bool CShadow::ReadRiff(CDocArchive& in) {
  return in.Read(anchor_) && matrix_.Read(in) && ReadFillAttrRiff(in, fill_.slot()) &&
         ReadPenAttrRiff(in, pen_.slot());
}

bool CShadow::WriteRiff(CDocArchive& out) const {
  const auto* wide_pen = dynamic_cast<const CWidePen*>(pen_.get());
  // Checked before the first write, so that a refusal leaves the archive untouched.
  if (GetFill().IsSelfTagged() || (wide_pen && wide_pen->GetStrokeFill().IsSelfTagged())) {
    return false;
  }
  return CShadowAttr::WriteRiff(out) && out.Write(anchor_) && matrix_.Write(out) &&
         GetFill().WriteRiff(out) && GetPen().WriteRiff(out);
}

bool CShadow::ReadStream(CDocArchive& in) {
  // The anchor takes one byte here and two in the RIFF form.
  return in.ReadAs<uint8_t>(anchor_) && matrix_.ReadStream(in) &&
         ReadFillAttrStream(in, fill_.slot()) && ReadPenAttrStream(in, pen_.slot());
}

}  // namespace tvn

/*
 * Decides which of an owner's attributes become current in the render context and which stay as
 * inherited from above. The constructor derives the inherited flags from the mask and the
 * attribute word, then installs the rest through scoped guards that undo themselves when the block
 * ends. Where only part of a pen or fill is inherited, or the flags ask for solid colour, a
 * temporary replacement is built and installed, so the owner's own attributes are never changed.
 */
#include "model/attribute_installation.h"

#include "attributes/wide_pen.h"
#include "base/hot_code.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"

namespace tvn {
namespace {

TVN_HOT bool GivesWayToSolid(const CFillAttr& fill, PaintFlags flags) {
  switch (fill.type()) {
    case FillType::Tile:
      return flags.Has(PaintFlag::SolidForTile);
    case FillType::Hatch:
      return flags.Has(PaintFlag::SolidForHatch);
    case FillType::Image:
      return flags.Has(PaintFlag::SolidForImage);
    case FillType::Gradient:
      return flags.Has(PaintFlag::SolidForGradient);
    default:
      return false;
  }
}

std::unique_ptr<CFillAttr> SolidFillOf(const CFillAttr& fill) {
  return std::make_unique<CSolidFill>(fill.GetForeColor());
}

template <class Attr>
void TakeColors(Attr& attribute, const Attr& current) {
  // An invisible attribute has no colour to hand down, so the copy keeps its own.
  if (!current.IsVisible()) return;
  attribute.SetBackColor(current.GetBackColor());
  attribute.SetForeColor(current.GetForeColor());
}

// Null when the pen serves as it is.
std::unique_ptr<CPenAttr> WithSolidStroke(const CPenAttr& pen, PaintFlags flags) {
  // The cast below is valid only for a wide pen.
  if (!pen.IsWide()) return nullptr;
  const auto& wide = static_cast<const CWidePen&>(pen);
  if (!GivesWayToSolid(wide.GetStrokeFill(), flags)) return nullptr;
  // The pen belongs to the owner, so the solid fill goes into a copy.
  auto solid = std::make_unique<CWidePen>(wide);
  solid->SetStrokeFill(SolidFillOf(wide.GetStrokeFill()));
  return solid;
}

}  // namespace

TVN_HOT AttrSaveBlock::AttrSaveBlock(CRenderContext& context, PaintFlags mask, AttributeWord word,
                                     const AttributeRefs& attributes) {
  // What the word keeps is taken out of what comes from above. If the mask has PenColor and Shadow
  // and the word keeps Shadow, only PenColor is inherited and the owner's shadow is installed.
  const PaintFlags inherited = (mask & kAttributeMask).Without(word.Kept());
  // Flags that are not about attributes pass through unchanged. This must be set before the pen
  // and fill are installed, as both read the SolidFor flags from it.
  mask_ = mask.Without(kAttributeMask) | inherited | word.HandedOn();

  InstallPen(context, attributes.pen, inherited);
  if (!inherited.Has(PaintFlag::LineEnds)) line_ends_.emplace(context, attributes.line_ends);
  // A missing fill or character format leaves the current one in place, whereas missing line ends
  // or a missing shadow are still passed to their guards.
  if (attributes.fill && !inherited.HasAll(kFillMask))
    InstallFill(context, *attributes.fill, inherited);
  if (!inherited.Has(PaintFlag::Shadow)) shadow_.emplace(context, attributes.shadow);
  if (attributes.char_format && !inherited.Has(PaintFlag::CharFormat))
    char_format_.emplace(context, *attributes.char_format);
}

TVN_HOT void AttrSaveBlock::InstallPen(CRenderContext& context, const CPenAttr* pen,
                                       PaintFlags inherited) {
  // Past this line, a pen of which any part is inherited is not null; the branches below rely on
  // that.
  if (inherited.HasAll(kPenMask) || (!pen && inherited.Has(kPenMask))) return;
  if (inherited.Has(PaintFlag::PenColor)) {
    temporary_pen_ = pen->Clone();
    TakeColors(*temporary_pen_, context.GetPen());
  } else if (inherited.Has(PaintFlag::PenStyle)) {
    // With the style inherited, a wide pen is reduced to a plain solid line in its own colour.
    // Other pens are installed as they are.
    if (pen->IsWide())
      temporary_pen_ = std::make_unique<CColorPen>(kSolidLineStyle, pen->GetForeColor());
  } else if (pen && !inherited.Has(kFillMask)) {
    temporary_pen_ = WithSolidStroke(*pen, mask_);
  }
  // The guard refers to the temporary pen, which is declared before it in the class and so is
  // destroyed after it. The fill pair depends on the same order.
  pen_.emplace(context, temporary_pen_ ? temporary_pen_.get() : pen);
}

TVN_HOT void AttrSaveBlock::InstallFill(CRenderContext& context, const CFillAttr& fill,
                                        PaintFlags inherited) {
  const bool patterned = fill.IsVisible() && fill.type() != FillType::Solid;
  // An inherited style makes any visible pattern solid; otherwise only the fill types named by the
  // SolidFor flags are replaced.
  if (inherited.Has(PaintFlag::FillStyle) ? patterned : GivesWayToSolid(fill, mask_))
    temporary_fill_ = SolidFillOf(fill);
  if (inherited.Has(PaintFlag::FillColor)) {
    // The solid replacement can take the colours itself; without one a clone is needed, as the
    // owner's fill must not be recoloured.
    if (!temporary_fill_) temporary_fill_ = fill.Clone();
    TakeColors(*temporary_fill_, context.GetFill());
  }
  fill_.emplace(context, temporary_fill_ ? temporary_fill_.get() : &fill);
}

}  // namespace tvn

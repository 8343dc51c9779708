/*
 * Joins a gradient descriptor to the general fill interface: the stored forms hold the base
 * class's part first and the descriptor after it, and painting is handed to RenderGradientFill.
 */
#include "attributes/gradient_fill.h"

#include "attributes/gradients/render_gradient.h"
#include "render/context_guards.h"

namespace tvn {

CGradientFill::CGradientFill(GradientDescriptor descriptor, FillMode mode)
    : CFillAttr(FillType::Gradient, mode), descriptor_(std::move(descriptor)) {}

std::unique_ptr<CFillAttr> CGradientFill::Clone() const {
  return std::make_unique<CGradientFill>(*this);
}

bool CGradientFill::IsEqual(const CFillAttr& other) const {
  // The cast needs `other` to be a gradient fill, so the base comparison has to come first.
  return CFillAttr::IsEqual(other) &&
         descriptor_.IsEqual(static_cast<const CGradientFill&>(other).descriptor_);
}

bool CGradientFill::Render(CRenderContext& context, const CShapeList& shapes) const {
  // Without the output flag nothing is painted, and that counts as success.
  if (!context.HasFlag(DrawFlag::Output)) return true;
  const ScopedFill own_rule(context, this);
  return RenderGradientFill(descriptor_, context, shapes);
}

bool CGradientFill::SetForeColor(const ColorRecord& color) {
  descriptor_.start_color = color;
  return true;
}

bool CGradientFill::SetBackColor(const ColorRecord& color) {
  descriptor_.end_color = color;
  return true;
}

uint32_t CGradientFill::GetRiffSize() const {
  // Has to add up the same two parts that WriteRiff writes.
  return CFillAttr::GetRiffSize() + descriptor_.GetRiffSize();
}

bool CGradientFill::ReadRiff(CDocArchive& in) {
  return CFillAttr::ReadRiff(in) && descriptor_.ReadRiff(in);
}

bool CGradientFill::WriteRiff(CDocArchive& out) const {
  return CFillAttr::WriteRiff(out) && descriptor_.WriteRiff(out);
}

bool CGradientFill::ReadStream(CDocArchive& in) {
  return CFillAttr::ReadStream(in) && descriptor_.ReadStream(in);
}

}  // namespace tvn

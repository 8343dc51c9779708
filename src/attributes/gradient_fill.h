/*
 * Declares a fill that keeps its whole appearance in one gradient descriptor, whose start and end
 * colours answer for the fore and back colours of the general fill interface.
 */
#pragma once

#include "attributes/gradient_descriptor.h"
#include "render/attributes/fill_attr.h"

namespace tvn {

class CGradientFill final : public CFillAttr {
 public:
  explicit CGradientFill(GradientDescriptor descriptor = {}, FillMode mode = FillMode::Alternate);

  const GradientDescriptor& descriptor() const { return descriptor_; }
  // Changes made through this reference bypass SetStops and its limit; WriteRiff then fails if
  // there are more than 255 stops.
  GradientDescriptor& descriptor() { return descriptor_; }

  std::unique_ptr<CFillAttr> Clone() const override;
  bool IsEqual(const CFillAttr& other) const override;
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;

  ColorRecord GetForeColor() const override { return descriptor_.start_color; }
  ColorRecord GetBackColor() const override { return descriptor_.end_color; }
  bool SetForeColor(const ColorRecord& color) override;
  bool SetBackColor(const ColorRecord& color) override;

  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  GradientDescriptor descriptor_;
};

}  // namespace tvn

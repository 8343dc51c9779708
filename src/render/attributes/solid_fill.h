#pragma once

#include "render/attributes/fill_attr.h"

namespace tvn {

class CSolidFill final : public CFillAttr {
 public:
  constexpr explicit CSolidFill(const ColorRecord& color = EngineColorBlack,
                                FillMode mode = FillMode::Alternate)
      : CFillAttr(FillType::Solid, mode), color_(color) {}

  const ColorRecord& color() const { return color_; }

  std::unique_ptr<CFillAttr> Clone() const override;
  bool IsEqual(const CFillAttr& other) const override;
  // Hands the spans to the device, whose current fill this must be.
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;

  // The one colour serves in both roles.
  ColorRecord GetForeColor() const override { return color_; }
  ColorRecord GetBackColor() const override { return color_; }
  bool SetForeColor(const ColorRecord& color) override;
  bool SetBackColor(const ColorRecord& color) override { return SetForeColor(color); }

  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  ColorRecord color_;
};

}  // namespace tvn

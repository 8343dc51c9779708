#pragma once

#include "render/attributes/pen_attr.h"

namespace tvn {

// A hairline of one colour, solid or dashed.
class CColorPen final : public CPenAttr {
 public:
  constexpr explicit CColorPen(uint32_t dash_style = kSolidLineStyle,
                               const ColorRecord& color = EngineColorBlack)
      : CPenAttr(PenType::Color), color_(color), dash_style_(dash_style) {}

  const ColorRecord& color() const { return color_; }

  std::unique_ptr<CPenAttr> Clone() const override;
  bool IsEqual(const CPenAttr& other) const override;
  // Steps along the edges pixel by pixel, for the styles that a device has no pen for.
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;

  uint32_t GetDashStyle() const override { return dash_style_; }
  void SetDashStyle(uint32_t style) override { dash_style_ = style; }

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
  uint32_t dash_style_;
};

}  // namespace tvn

#pragma once

#include <cstdint>
#include <memory>

#include "attributes/owned_attribute.h"
#include "geometry/wide_line_stroker.h"
#include "render/attributes/fill_attr.h"
#include "render/attributes/pen_attr.h"

namespace tvn {

// A stroke of any width, drawn with an elliptical nib and painted with a fill of its own.
class CWidePen final : public CPenAttr {
 public:
  explicit CWidePen(CSize nib = {}, std::unique_ptr<CFillAttr> fill = nullptr);

  // The engine's black fill when the pen has none.
  const CFillAttr& GetStrokeFill() const;
  bool HasStrokeFill() const { return static_cast<bool>(fill_); }
  void SetStrokeFill(std::unique_ptr<CFillAttr> fill) { fill_ = std::move(fill); }

  // In drawing units.
  CSize GetNib() const override { return nib_; }
  void SetNib(CSize nib) override { nib_ = nib; }
  // In tenths of a degree; it matters when the nib is not round.
  uint16_t GetNibAngle() const { return nib_angle_; }
  void SetNibAngle(uint16_t angle) { nib_angle_ = angle; }
  uint32_t GetDashStyle() const override { return dash_style_; }
  void SetDashStyle(uint32_t style) override { dash_style_ = style; }

  // Three bits of each are kept; the numbers without a name stroke as round.
  JoinKind GetJoin() const;
  void SetJoin(JoinKind join);
  CapKind GetCap() const;
  void SetCap(CapKind cap);
  bool ScalesWithObject() const override;
  void SetScalesWithObject(bool scales);
  bool IsBehindFill() const override;
  void SetBehindFill(bool behind);

  std::unique_ptr<CPenAttr> Clone() const override;
  bool IsEqual(const CPenAttr& other) const override;
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;

  // The colours are those of the stroke fill; a pen without one has none.
  ColorRecord GetForeColor() const override;
  ColorRecord GetBackColor() const override;
  bool SetForeColor(const ColorRecord& color) override;
  bool SetBackColor(const ColorRecord& color) override;

  // A self-tagged stroke fill is left out of the RIFF form: the attribute set stores it next.
  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  // The earlier form, which always holds the fill and has no flag before it.
  bool ReadRiffWithFill(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  bool ReadRiffStroke(CDocArchive& in);
  void SetFlagBits(uint8_t mask, uint8_t bits);

  OwnedAttribute<CFillAttr> fill_;
  CSize nib_;
  uint16_t nib_angle_ = 0;
  uint32_t dash_style_ = kSolidLineStyle;
  // As stored: bits 0-2 join, 3-5 cap, 6 scale with object, 7 behind fill.
  uint8_t flags_ = 0;
};

}  // namespace tvn

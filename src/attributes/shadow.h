#pragma once

#include <cstdint>
#include <memory>

#include "attributes/owned_attribute.h"
#include "geometry/matrix.h"
#include "render/attributes/fill_attr.h"
#include "render/attributes/pen_attr.h"
#include "render/attributes/shadow_attr.h"

namespace tvn {

// The shape drawn once more behind itself, transformed about a point of its bounds.
class CShadow final : public CShadowAttr {
 public:
  static constexpr uint8_t kBottomLeftAnchor = 0x02;

  // The anchor is an alignment code of AlignPointInRect.
  explicit CShadow(const CAffineMatrix& matrix = {}, uint16_t anchor = kBottomLeftAnchor);

  uint16_t anchor() const { return anchor_; }
  const CAffineMatrix& matrix() const { return matrix_; }
  // The engine's black fill and invisible pen when the shadow has none.
  const CFillAttr& GetFill() const;
  const CPenAttr& GetPen() const;
  void SetFill(std::unique_ptr<CFillAttr> fill) { fill_ = std::move(fill); }
  void SetPen(std::unique_ptr<CPenAttr> pen) { pen_ = std::move(pen); }

  std::unique_ptr<CShadowAttr> Clone() const override;
  bool IsEqual(const CShadowAttr& other) const override;
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;

  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  // Fails when the shadow holds a self-tagged fill, for which this form has no place.
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  uint16_t anchor_;
  CAffineMatrix matrix_;
  OwnedAttribute<CFillAttr> fill_;
  OwnedAttribute<CPenAttr> pen_;
};

}  // namespace tvn

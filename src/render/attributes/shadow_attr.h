#pragma once

#include <cstdint>
#include <memory>

#include "render/attributes/attribute.h"

namespace tvn {

enum class ShadowType : uint16_t { Cast = 2, None = 4 };

// Draws a second copy of a shape behind it.
class CShadowAttr : public CAttribute {
 public:
  constexpr ShadowType type() const { return ShadowType(type_code()); }
  constexpr bool IsVisible() const { return type() != ShadowType::None; }

  virtual std::unique_ptr<CShadowAttr> Clone() const = 0;
  virtual bool IsEqual(const CShadowAttr& other) const { return type() == other.type(); }

  // The shapes are in object coordinates, and the context's own shadow is off meanwhile.
  virtual bool Render(CRenderContext&, const CShapeList&) const { return true; }

 protected:
  constexpr explicit CShadowAttr(ShadowType type) : CAttribute(static_cast<uint16_t>(type)) {}
};

}  // namespace tvn

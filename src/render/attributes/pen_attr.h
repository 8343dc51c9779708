#pragma once

#include <cstdint>
#include <memory>

#include "base/rect.h"
#include "render/attributes/attribute.h"

namespace tvn {

class CFillAttr;

enum class PenType : uint16_t { Color = 2, Wide = 4, Invisible = 5 };

// Dash styles 1 to 43 are patterns; this and every other number is a solid line.
inline constexpr uint32_t kSolidLineStyle = 0;

// Draws the outline of shapes.
class CPenAttr : public CColoredAttribute {
 public:
  constexpr PenType type() const { return PenType(type_code()); }
  constexpr bool IsVisible() const { return type() != PenType::Invisible; }
  constexpr bool IsWide() const { return type() == PenType::Wide; }

  virtual std::unique_ptr<CPenAttr> Clone() const = 0;
  virtual bool IsEqual(const CPenAttr& other) const { return type() == other.type(); }

  // Strokes shapes that are in device coordinates; false when stopped or failed.
  virtual bool Render(CRenderContext&, const CShapeList&) const { return true; }

  // A pen that draws nothing has no dash style and ignores a new one.
  virtual uint32_t GetDashStyle() const { return kSolidLineStyle; }
  virtual void SetDashStyle(uint32_t) {}

  // What the render context needs of a wide pen. Other pens have no nib and ignore a new one.
  virtual CSize GetNib() const { return {}; }
  virtual void SetNib(CSize) {}
  // The nib is mapped from object coordinates, and not just from page coordinates.
  virtual bool ScalesWithObject() const { return false; }
  // The stroke is painted before the fill, which covers its inner half.
  virtual bool IsBehindFill() const { return false; }

 protected:
  constexpr explicit CPenAttr(PenType type) : CColoredAttribute(static_cast<uint16_t>(type)) {}
};

}  // namespace tvn

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "render/attributes/attribute.h"

namespace tvn {

class CPenAttr;
struct ShapeEnds;

enum class LineEndType : uint16_t {
  Custom = 0,  // CLineEndAttr, whose markers may be symbols.
  None = 1,
  Pair = 2,
};

// How far an open polyline is shortened under its markers, in object units.
struct LineInsets {
  int32_t start = 0;
  int32_t end = 0;

  friend constexpr bool operator==(LineInsets, LineInsets) = default;
};

// Marks the two ends of open paths.
class CLineEndAttrBase : public CColoredAttribute {
 public:
  constexpr LineEndType type() const { return LineEndType(type_code()); }
  constexpr bool IsVisible() const { return type() != LineEndType::None; }

  virtual std::unique_ptr<CLineEndAttrBase> Clone() const = 0;
  virtual bool IsEqual(const CLineEndAttrBase& other) const { return type() == other.type(); }

  // The ends are in object coordinates. Nothing means failure.
  virtual std::optional<LineInsets> GetLineInsets(CRenderContext&, const ShapeEnds&,
                                                  const CPenAttr&) const {
    return LineInsets{};
  }
  // `shortened` tells that the line was drawn shorter by its insets.
  virtual bool Render(CRenderContext&, const ShapeEnds&, const CPenAttr&,
                      [[maybe_unused]] bool shortened) const {
    return true;
  }

 protected:
  constexpr explicit CLineEndAttrBase(LineEndType type)
      : CColoredAttribute(static_cast<uint16_t>(type)) {}
};

}  // namespace tvn

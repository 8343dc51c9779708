#pragma once

#include <cstdint>
#include <memory>

#include "base/rect.h"
#include "render/attributes/attribute.h"

namespace tvn {

class CImageHolder;
class CPenAttr;

enum class FillType : uint16_t {
  Tile = 0,
  Solid = 2,
  Hatch = 3,
  Image = 4,
  Gradient = 5,
  Invisible = 6,
};

// GDI's polygon fill modes. Files may hold other numbers, which fill as Alternate.
enum class FillMode : uint16_t { Alternate = 1, Winding = 2 };

// The first six are GDI's hatch styles, with GDI's numbers.
enum class HatchStyle : uint16_t {
  Horizontal = 0,
  Vertical = 1,
  FallingRight = 2,
  FallingLeft = 3,
  Cross = 4,
  DiagonalCross = 5,
  Custom = 6,  // Parallel lines of any angle, spacing and width.
};

// Paints the inside of closed shapes.
class CFillAttr : public CColoredAttribute {
 public:
  constexpr FillType type() const { return FillType(type_code()); }
  constexpr bool IsVisible() const { return type() != FillType::Invisible; }
  constexpr FillMode fill_mode() const { return fill_mode_; }
  constexpr bool IsWinding() const { return fill_mode_ == FillMode::Winding; }
  void SetFillMode(FillMode mode) { fill_mode_ = mode; }

  virtual std::unique_ptr<CFillAttr> Clone() const = 0;
  virtual bool IsEqual(const CFillAttr& other) const;

  // Paints shapes that are in device coordinates; false when stopped or failed.
  virtual bool Render(CRenderContext&, const CShapeList&) const { return true; }
  // Paints a sample in a rectangle of device pixels, outlined with `pen` (null: a black hairline).
  virtual bool DrawSwatch(CRenderContext& context, const CRect& rect, const CPenAttr* pen) const;

  // What a device needs to turn a fill into a brush of its own.
  // The style that all line sets of a hatch fill share; Custom for every other fill.
  virtual HatchStyle GetCommonHatchStyle() const { return HatchStyle::Custom; }
  // Whether a hatch fill paints its back colour between the lines.
  virtual bool PaintsBackground() const { return false; }
  // The image of an image fill, else null.
  virtual const CImageHolder* GetImage() const { return nullptr; }
  // Whether a device may repeat that image pixel for pixel, as a pattern brush.
  virtual bool AllowsPatternBrush() const { return false; }

  // The fill mode follows the type code: as u16 in the RIFF form, as u8 in the stream form.
  uint32_t GetRiffSize() const override { return 2 * sizeof(uint16_t); }
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 protected:
  constexpr CFillAttr(FillType type, FillMode mode)
      : CColoredAttribute(static_cast<uint16_t>(type)), fill_mode_(mode) {}

  // The two corners of a swatch in object coordinates.
  static CRect GetSwatchBox(const CRenderContext& context, const CRect& rect);

 private:
  FillMode fill_mode_;
};

}  // namespace tvn

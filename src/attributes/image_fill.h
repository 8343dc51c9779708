#pragma once

#include <cstdint>
#include <memory>

#include "render/attributes/fill_attr.h"
#include "render/images/image_holder.h"

namespace tvn {

// Tiles an area with an image.
class CImageFill final : public CFillAttr {
 public:
  // `scale_percent` is the size of a tile relative to the image's natural size. With
  // `scales_with_object` the tile follows the object's mapping, and not just the page's.
  explicit CImageFill(bool allows_pattern_brush = true, uint32_t scale_percent = 0,
                      bool scales_with_object = true);

  void SetImage(CImageHolder image) { image_ = std::move(image); }
  // Never null, though the holder may be empty.
  const CImageHolder* GetImage() const override { return &image_; }
  bool AllowsPatternBrush() const override { return allows_pattern_brush_; }
  uint32_t scale_percent() const { return scale_percent_; }
  bool scales_with_object() const { return scales_with_object_; }

  std::unique_ptr<CFillAttr> Clone() const override;
  bool IsEqual(const CFillAttr& other) const override;
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;

  // The two colours of a monochrome image; black and white for any other.
  ColorRecord GetForeColor() const override;
  ColorRecord GetBackColor() const override;
  bool SetForeColor(const ColorRecord& color) override;
  bool SetBackColor(const ColorRecord& color) override;

  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  // Images cannot be written: fails without writing anything.
  bool WriteRiff(CDocArchive&) const override { return false; }
  bool ReadStream(CDocArchive& in) override;

 private:
  ColorRecord GetMonochromeColor(uint32_t index, const ColorRecord& fallback) const;
  bool SetMonochromeColor(uint32_t index, const ColorRecord& color);
  CSize GetTileStep(const CRenderContext& context) const;
  bool PaintTiles(CRenderContext& context, const CRect& box) const;

  bool allows_pattern_brush_;
  bool scales_with_object_;
  uint32_t scale_percent_;
  CImageHolder image_;
};

}  // namespace tvn

#pragma once

#include "model/bodies/image_ref.h"
#include "model/symbol.h"

namespace tvn {

// Shows a part of an image in a rectangle. Of the attributes it has only a fill.
class CBitmapSymbol final : public CSymbol {
 public:
  // `source` is in the image's pixels, and `rop` a ternary raster operation.
  explicit CBitmapSymbol(CRefPtr<CImageRef> image = nullptr, const CRect& source = {},
                         const CRect& destination = {}, uint32_t rop = SRCCOPY)
      : CSymbol(SymbolKind::Bitmap),
        image_(std::move(image)),
        source_(source),
        destination_(destination),
        rop_(rop) {}

  CImageRef* image() const { return image_.GetPtr(); }
  const CRect& source() const { return source_; }
  const CRect& destination() const { return destination_; }
  uint32_t rop() const { return rop_; }
  void SetImage(CRefPtr<CImageRef> image);

  const CFillAttr* GetFill() const override { return fill_.get(); }
  void SetFill(const CFillAttr* fill, AttributeWord word = {}) override;

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CBitmapSymbol>(*this); }
  Capabilities GetCapabilities() const override;

  // Where these would mirror the image, it goes to the same place unmirrored.
  void Scale(DoublePoint center, double sx, double sy) override;
  // A transform that rotates, shears or warps is ignored.
  void SetTransform(const CTransform& transform) override;

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  StoredBody GetStoredBody() const override { return {image_.GetPtr()}; }
  bool DrawContents(CRenderContext& context, PaintFlags flags) override;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;

  void FitToMappedBounds(const CAffineMatrix& matrix);
  bool ReadFill(CDocArchive& in, bool (*read_set)(CDocArchive&, AttributeFamilies, AttributeSet&));
  bool ReadImageRiff(CDocArchive& in);
  bool ReadImageStream(CDocArchive& in);

  CRefPtr<CImageRef> image_;
  CRect source_;
  CRect destination_;
  uint32_t rop_;
  OwnedAttribute<CFillAttr> fill_;
};

}  // namespace tvn

#pragma once

#include "archive/doc_archive.h"
#include "render/images/image_holder.h"

namespace tvn {

class CRenderContext;

inline constexpr uint32_t kImageRecordTag = 0xc0000060;

// The image that bitmap symbols share. It does not change once it is made or read.
class CImageRef final : public CRefObject {
 public:
  CImageRef() = default;
  explicit CImageRef(CFrameImage image) : holder_(std::move(image)) {}
  explicit CImageRef(CDibImage image) : holder_(std::move(image)) {}

  CRefPtr<CRefObject> Clone() const override { return MakeRef<CImageRef>(*this); }
  const CImageHolder& holder() const { return holder_; }

  // `source` is in the image's pixels, and `rop` a ternary raster operation.
  bool Draw(CRenderContext& context, const CRect& source, const CRect& destination,
            uint32_t rop) const;
  // In page coordinates; kEmptyRect when the holder is empty.
  CRect GetDrawnBounds(CRenderContext& context, const CRect& source, const CRect& destination,
                       uint32_t rop) const;

  // The reader comes after kImageRecordTag. The writer writes the whole record, and fails unless
  // that is a mere reference, since images cannot be saved.
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in) { return holder_.ReadStream(in); }

 private:
  CImageHolder holder_;
};

}  // namespace tvn

// The member of each family that draws nothing. ReadRiff reads the form with an extra word; the
// factories know the shorter one.
#pragma once

#include "render/attributes/fill_attr.h"
#include "render/attributes/line_end_attr_base.h"
#include "render/attributes/pen_attr.h"
#include "render/attributes/shadow_attr.h"

namespace tvn {

class CInvisibleFill final : public CFillAttr {
 public:
  constexpr explicit CInvisibleFill(uint16_t extra_word = 0)
      : CFillAttr(FillType::Invisible, FillMode::Alternate), extra_word_(extra_word) {}

  std::unique_ptr<CFillAttr> Clone() const override;
  // A crossed white box. Leaves the context with the white fill and the black pen.
  bool DrawSwatch(CRenderContext& context, const CRect& rect, const CPenAttr* pen) const override;

  uint16_t GetExtraWord() const override { return extra_word_; }
  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;

 private:
  uint16_t extra_word_;
};

class CInvisiblePen final : public CPenAttr {
 public:
  constexpr explicit CInvisiblePen(uint16_t extra_word = 0)
      : CPenAttr(PenType::Invisible), extra_word_(extra_word) {}

  std::unique_ptr<CPenAttr> Clone() const override;

  uint16_t GetExtraWord() const override { return extra_word_; }
  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;

 private:
  uint16_t extra_word_;
};

class CNoLineEnds final : public CLineEndAttrBase {
 public:
  constexpr CNoLineEnds() : CLineEndAttrBase(LineEndType::None) {}

  std::unique_ptr<CLineEndAttrBase> Clone() const override;
};

class CNoShadow final : public CShadowAttr {
 public:
  constexpr explicit CNoShadow(uint16_t extra_word = 0)
      : CShadowAttr(ShadowType::None), extra_word_(extra_word) {}

  std::unique_ptr<CShadowAttr> Clone() const override;

  uint16_t GetExtraWord() const override { return extra_word_; }
  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;

 private:
  uint16_t extra_word_;
};

}  // namespace tvn

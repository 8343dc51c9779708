#pragma once

#include <cstdint>
#include <vector>

#include "render/attributes/fill_attr.h"

namespace tvn {

// One family of parallel lines. The fields after the style belong to HatchStyle::Custom.
struct HatchLineSet {
  HatchStyle style = HatchStyle::Custom;
  int16_t angle = 0;  // Tenths of a degree.
  // In drawing units; width 0 is a hairline, and the offset places the first line.
  uint32_t spacing = 0;
  uint32_t width = 0;
  uint32_t offset = 0;
  uint32_t dash_style = 0;

  friend bool operator==(const HatchLineSet&, const HatchLineSet&) = default;
};

struct HatchPattern {
  static constexpr uint32_t kWholePercent = 100;

  // Without any, not even the background is painted.
  std::vector<HatchLineSet> line_sets;
  ColorRecord line_color = EngineColorBlack;
  ColorRecord background_color = EngineColorWhite;
  bool paints_background = true;
  // The lines lie in the box of the whole object, and move and turn with it. Otherwise they lie on
  // the page, in the box of the shapes being filled.
  bool follows_object = true;
  uint32_t scale_percent = kWholePercent;  // Of spacings and offsets.
  uint32_t width_percent = kWholePercent;
  // Stands for a width of 0 when the width percent is above 100.
  uint32_t default_width = 352;

  friend bool operator==(const HatchPattern&, const HatchPattern&) = default;
};

// Sets of straight lines over an optional background.
class CHatchFill final : public CFillAttr {
 public:
  explicit CHatchFill(HatchPattern pattern = {});
  static CHatchFill ConstructWithStyle(HatchStyle style);

  const HatchPattern& pattern() const { return pattern_; }
  HatchPattern& pattern() { return pattern_; }

  std::unique_ptr<CFillAttr> Clone() const override;
  bool IsEqual(const CFillAttr& other) const override;
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;
  // Scaled so that about four lines of the densest custom set cross the swatch.
  bool DrawSwatch(CRenderContext& context, const CRect& rect, const CPenAttr* pen) const override;

  HatchStyle GetCommonHatchStyle() const override;
  bool PaintsBackground() const override { return pattern_.paints_background; }

  ColorRecord GetForeColor() const override { return pattern_.line_color; }
  ColorRecord GetBackColor() const override { return pattern_.background_color; }
  bool SetForeColor(const ColorRecord& color) override;
  bool SetBackColor(const ColorRecord& color) override;

  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  HatchPattern pattern_;
};

}  // namespace tvn

#pragma once

#include "annotation/annotation_symbol.h"
#include "annotation/label_options.h"
#include "annotation/measure_text.h"

namespace tvn {

// An annotation that shows what it measures. A damaged file can leave it without its label.
class CLabeledAnnotation : public CAnnotationSymbol {
 public:
  const CMeasureTextBase* label() const { return label_.GetPtr(); }
  const LabelOptions& label_options() const { return options_; }
  TextAngleMode GetMode() const { return options_.angle_mode; }

  // `angle` counts only in the fixed mode.
  void SetTextAngleMode(TextAngleMode mode, uint16_t angle);
  // Offers the measured direction, of which the mode takes what it wants.
  void SetTextAngle(uint16_t angle);
  void SetLabelPosition(LabelPosition position);
  void SetLabelAlignment(LabelAlignment alignment);

  // In page units, as of the last draw or measurement.
  virtual int32_t GetMeasuredValue() const = 0;

  // The fill and the character format are the label's.
  const CFillAttr* GetFill() const override { return label_ ? label_->GetFill() : nullptr; }
  const CFontSpec* GetCharFormat() const override {
    return label_ ? label_->GetCharFormat() : nullptr;
  }
  void SetFill(const CFillAttr* fill, AttributeWord word = {}) override;
  void SetCharFormat(const CFontSpec* format, AttributeWord word = {}) override;

  bool ReadStream(CDocArchive& in) override;

 protected:
  static constexpr uint32_t kLabeledTag = 0x800000b2;

  // Without a label only `options.shown` is taken.
  CLabeledAnnotation(CPoint label_point, CRefPtr<CMeasureTextBase> label,
                     const LabelOptions& options);

  // In the symbol's space.
  CPoint label_point() const { return label_point_; }
  // The last step of a rebuild: puts the label at this point of the page, with the measured value.
  void PlaceLabel(CPoint page_point);
  bool ShowsLabel() const { return options_.shown && label_; }
  CTransform GetLabelTransform() const;

  bool DrawLabel(CRenderContext& context, PaintFlags flags);
  CRect MeasureLabel(CRenderContext& context, BoundsMode mode, PaintFlags flags);

  // The reader comes after kLabeledTag; the writer writes the whole group.
  bool ReadLabeledGroup(CDocArchive& in);
  bool WriteLabeledGroup(CDocArchive& out) const;

 private:
  // The label, no longer shared with copies of the annotation; null without one.
  CMeasureTextBase* EditLabel();
  bool ReadLabelField(CDocArchive& in);

  CPoint label_point_;
  LabelOptions options_;
  CPoint page_label_point_;
  CRefPtr<CMeasureTextBase> label_;
};

}  // namespace tvn

#pragma once

#include "annotation/dimension_layout.h"
#include "annotation/labeled_annotation.h"

namespace tvn {

// The stored forms give each kind a class of its own, in the order of the kinds.
constexpr uint32_t DimensionClassTag(DimensionKind kind) {
  constexpr uint32_t kHorizontalTag = 0x800000b6;
  return kHorizontalTag + 2 * (static_cast<uint32_t>(kind) - 1);
}
constexpr uint8_t DimensionStreamCode(DimensionKind kind) {
  constexpr uint8_t kHorizontalCode = 104;
  return static_cast<uint8_t>(kHorizontalCode + static_cast<uint8_t>(kind) - 1);
}

// Shows the distance between two anchors on the page, with the symbol's line ends as arrowheads.
class CDimensionSymbol : public CLabeledAnnotation {
 public:
  explicit CDimensionSymbol(DimensionKind kind, CRefPtr<CMeasureTextBase> label = nullptr,
                            LineSegment anchors = {}, CPoint label_point = {},
                            const LabelOptions& options = {}, const DimensionStyle& style = {})
      : CLabeledAnnotation(label_point, std::move(label), options),
        anchors_(anchors),
        style_(style) {
    layout_.kind = kind;
  }

  // In the symbol's space. Laying out exchanges them when they lie the wrong way round on the page.
  LineSegment anchors() const { return anchors_; }
  const DimensionStyle& style() const { return style_; }
  // On the page, as of the last draw or measurement.
  const DimensionLines& lines() const { return lines_; }
  int32_t GetMeasuredValue() const override { return layout_.GetMeasuredValue(); }

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CDimensionSymbol>(*this); }
  CRefPtr<CGroupSymbol> ToGroup() const override;

  bool ReadRiff(CDocArchive& in) override;
  // Succeeds only in the oldest format version, which stores a group: labels cannot be written.
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  void RebuildGeometry(const CAffineMatrix& to_page) override;
  bool DrawOnPage(CRenderContext& context, PaintFlags flags) override;
  CRect MeasureOnPage(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;

  // Calls `visit(line, line_ends, is_extension) -> bool` for each line in drawing order, until it
  // fails. `current` are the line ends in force; either kind may be null.
  template <class Visit>
  bool ForEachLine(const CLineEndAttrBase* current, Visit visit) const;
  // Shortened under the arrowheads' tips, unless the context does that itself.
  LineSegment PulledBack(CRenderContext& context, LineSegment line) const;
  CSymbolList MakePlainSymbols() const;
  bool ReadDimensionField(CDocArchive& in);

  LineSegment anchors_;
  DimensionStyle style_;
  DimensionLayout layout_;
  DimensionLines lines_;
};

}  // namespace tvn

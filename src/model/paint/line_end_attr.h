#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "attributes/line_marker.h"
#include "model/paint/motif.h"
#include "render/attributes/line_end_attr_base.h"

namespace tvn {

// As a size factor: a marker is two pen thicknesses and a constant long.
inline constexpr uint32_t kAdditiveMarkerSizing = 0xffff;

// A marker on each end of an open path: a built-in one, or a group of symbols in its place. Wide
// lines are shortened under their arrowheads.
class CLineEndAttr final : public CLineEndAttrBase {
 public:
  explicit CLineEndAttr(MarkerKind start = MarkerKind::None, MarkerKind end = MarkerKind::None)
      : CLineEndAttrBase(LineEndType::Custom), markers_{{.kind = start}, {.kind = end}} {}

  const LineMarkers& markers() const { return markers_; }
  LineMarkers& markers() { return markers_; }
  // These drop the end's shape.
  void SetStartKind(MarkerKind kind);
  void SetEndKind(MarkerKind kind);

  // A shape is drawn in the marker frame, in place of the end's kind. The setters keep a copy.
  const CGroupSymbol* start_shape() const { return start_shape_.get(); }
  const CGroupSymbol* end_shape() const { return end_shape_.get(); }
  void SetStartShape(const CGroupSymbol* shape);
  void SetEndShape(const CGroupSymbol* shape);

  // The pen's thickness on the page, which the markers are sized by.
  double GetArrowBaseSize(const CPenAttr& pen, const CRenderContext& context) const;
  // How far a wide line that the context does not shorten is to stay back from its ends, for its
  // arrows to end there. Nothing when that is 0 at both.
  std::optional<LineInsets> GetCapInsets(const CPenAttr& pen, const CRenderContext& context) const;

  std::unique_ptr<CLineEndAttrBase> Clone() const override;
  bool IsEqual(const CLineEndAttrBase& other) const override;
  std::optional<LineInsets> GetLineInsets(CRenderContext& context, const ShapeEnds& ends,
                                          const CPenAttr& pen) const override;
  bool Render(CRenderContext& context, const ShapeEnds& ends, const CPenAttr& pen,
              bool shortened) const override;

  // The reader comes after the factory's id; the writer writes the whole self-tagged group.
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  // The record with its length.
  bool ReadStream(CDocArchive& in) override;

 private:
  void ForgetShapeBounds();

  LineMarkers markers_;
  Motif start_shape_;
  Motif end_shape_;
};

// Moves each end of a segment toward the other.
void PullBackSegmentEnds(CPoint& first, int32_t first_distance, CPoint& second,
                         int32_t second_distance);

}  // namespace tvn

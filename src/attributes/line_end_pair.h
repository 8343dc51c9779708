#pragma once

#include <cstdint>

#include "attributes/line_marker.h"
#include "render/attributes/line_end_attr_base.h"

namespace tvn {

// A built-in marker on each end of an open path, which is not shortened for them.
class CLineEndPair final : public CLineEndAttrBase {
 public:
  explicit CLineEndPair(MarkerKind start = MarkerKind::None, MarkerKind end = MarkerKind::None);

  const LineMarker& start() const { return markers_.start; }
  LineMarker& start() { return markers_.start; }
  const LineMarker& end() const { return markers_.end; }
  LineMarker& end() { return markers_.end; }
  void SetSizes(uint32_t hairline_size, uint32_t size_factor);

  // The thickness that the size factor multiplies.
  double GetArrowBaseSize(const CPenAttr& pen) const;

  std::unique_ptr<CLineEndAttrBase> Clone() const override;
  bool IsEqual(const CLineEndAttrBase& other) const override;
  bool Render(CRenderContext& context, const ShapeEnds& ends, const CPenAttr& pen,
              bool shortened) const override;

  uint32_t GetRiffSize() const override;
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  // Draws in the marker frame, which the context's top transform places.
  static void DrawArrowhead(CRenderContext& context, MarkerKind kind, const CPenAttr& pen,
                            bool use_pen);

  LineMarkers markers_;
};

}  // namespace tvn

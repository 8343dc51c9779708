#pragma once

#include <cstdint>
#include <functional>

#include "attributes/gradient_descriptor.h"
#include "geometry/polygon_list.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"

namespace tvn {

// One gradient over one area, in device pixels.
struct GradientJob {
  const GradientDescriptor& gradient;
  PolygonList polygons;
  bool winding = false;
  CRect bounds{};  // Of the polygons.
  CRect area{};    // The part of the bounds that can be seen.
  int angle = 0;   // The gradient's own and the mapping's, 0 to 3599.
  // The pixels that make up equal lengths along x and along y; both positive.
  CSize aspect{1, 1};
  int32_t band_width = 1;

  // Turns counter-clockwise, as it would look on the device.
  void Rotate(std::span<CPoint> points, CPoint center, int by) const;
  // The box of the polygons in the frame that is turned by `angle` about the centre of the bounds.
  CRect GetTurnedBox() const;
  // Where the start colour of a radial or rectangular gradient stands, in that frame.
  CPoint GetTurnedCenter(const CRect& turned_box) const;
  // How much a box in that frame must grow, to cover the polygons when turned back with the
  // rounded sines.
  int32_t GetTurningError() const;
  // Passes on the visible part of the polygons as rectangles, until `output` returns false.
  bool ForEachSpanRect(const std::function<bool(const CRect&)>& output) const;
};

// Fills the pieces of a gradient, each in one colour. Results are false when painting must stop.
class BandCanvas : Pinned {
 public:
  // Polygons and ellipses go to `target`, in whose coordinates they are, and are paid from its
  // meter; `owner` is polled.
  BandCanvas(CRenderContext& target, CRenderContext& owner);
  explicit BandCanvas(CRenderContext& context) : BandCanvas(context, context) {}

  CRenderContext& context() const { return target_; }
  // Whether later bands are to cover earlier ones, rather than to abut them.
  bool Overpaints() const;
  void AnnounceColors(const GradientDescriptor& gradient, int64_t count) const;

  // Only what lies in `area` matters.
  bool FillPolygon(PointSpan points, const CRect& area, const ColorRecord& color);
  bool FillEllipse(const CRect& box, const ColorRecord& color);
  // All four edges are painted. The caller counts the piece.
  void FillRect(const CRect& rect, const ColorRecord& color);
  // Polls the continue hook after every `interval` pieces.
  bool CountPiece(uint32_t interval);

 private:
  CRenderContext& target_;
  CRenderContext& owner_;
  CSolidFill fill_;
  ScopedAttributes attributes_;
  uint32_t pieces_ = 0;
};

// For the linear and rectangular gradients.
inline constexpr uint32_t kRectsPerPoll = 21;

}  // namespace tvn

#pragma once

#include <cstdint>
#include <span>

#include "base/rect.h"
#include "geometry/clip/clip_engine.h"
#include "geometry/polygon_list.h"

namespace tvn {

class CFillAttr;
class CImageHolder;
class COutputDevice;
class CPenAttr;

// The software clip of one render context: it passes what is inside its region to the context's
// output device. Clips are nested with PushClip and PopClip; at depth 0 the context drops it.
// Every drawing operation returns false when the device failed.
class CClipDevice final : public CClipEngine {
 public:
  // The device must outlive this object.
  explicit CClipDevice(COutputDevice& device);

  // Fills and outlines closed polygons. `outlines_wanted`: the device prefers an area as a few
  // polygons to many rectangles. These two leave the device with the invisible pen.
  bool DrawPolygons(const PolygonList& polygons, const CPenAttr& pen, const CFillAttr& fill,
                    bool outlines_wanted);
  bool DrawPolyline(std::span<const CPoint> points, const CPenAttr& pen);

  // Both rectangles include all four edges; `rop` is a ternary raster operation. Without
  // `stretch` only the top left corner of `source` counts.
  bool DrawImage(const CRect& destination, uint32_t rop, const CImageHolder& image,
                 const CRect& source, bool stretch);
  // The same from another device, which may be null when `rop` needs no source.
  bool DrawImage(const CRect& destination, uint32_t rop, COutputDevice* source_device,
                 const CRect& source, bool stretch);

 private:
  // The image being clipped: that of `holder`, or else of `device`.
  struct HeldImage {
    const CImageHolder* holder = nullptr;
    COutputDevice* device = nullptr;
    CRect destination{};
    CRect source{};
    uint32_t rop = 0;
  };

  bool OutputPolygon(std::span<const CPoint> points, bool closed) override;
  bool OutputImage(const CRect& piece, CPoint offset) override;
  bool OutputStretchedImage(const CRect& piece) override;
  bool OutputRun(const CRect& piece) override;
  bool OutputRectangle(const CRect& rect) override;

  void SetFill(const CFillAttr& fill);
  void SetPen(const CPenAttr& pen);
  void LimitToDevice();
  ClipResult FillArea(const PolygonList& polygons, const CFillAttr& fill, bool outlines_wanted);
  bool DrawHeldImage(const HeldImage& image, bool stretch);

  COutputDevice& device_;
  HeldImage image_;
};

}  // namespace tvn

// Where clipped pieces go, and how segments are merged into them on the way.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/rect.h"
#include "geometry/clip/line_coverage.h"

namespace tvn {

// The receiver of what is left of an object. Each operation returns whether to go on.
class CClipOutput {
 public:
  virtual ~CClipOutput() = default;

  virtual bool OutputPolygon(std::span<const CPoint> points, bool closed) = 0;
  // These pieces include all four edges. `offset` leads from the image's corner to the piece's.
  virtual bool OutputImage(const CRect& piece, CPoint offset) = 0;
  virtual bool OutputStretchedImage(const CRect& piece) = 0;
  virtual bool OutputRun(const CRect& piece) = 0;
  // Right and bottom are one past the last pixel, as in an outline.
  virtual bool OutputRectangle(const CRect& rect) = 0;
};

enum class ClipOutputKind {
  Lines,           // open polylines, to OutputPolygon
  SpanOutlines,    // closed polygons, to OutputPolygon
  Runs,            // to OutputRun
  Rectangles,      // to OutputRectangle
  Image,           // to OutputImage
  StretchedImage,  // to OutputStretchedImage
};

// What is done to a chain of segments before it goes out as a polyline.
enum class ChainFinish {
  None,
  Extend,  // one more step, for receivers that leave a line's last pixel out
  Thin,    // staircases become slopes
};

// Merges the visible segments of one object into the fewest calls of a CClipOutput.
class CSegmentMerger {
 public:
  struct Setup {
    ClipOutputKind kind = ClipOutputKind::Rectangles;
    ScanAxis axis = ScanAxis::Rows;
    bool lines_backward = false;  // the scan lines come in falling order
    ChainFinish finish = ChainFinish::None;
    CPoint image_corner{};
  };

  static std::unique_ptr<CSegmentMerger> Create(CClipOutput& output, const Setup& setup);
  virtual ~CSegmentMerger() = default;

  // Both ends are included. Lines take any segment; the other kinds take pieces of scan lines, in
  // rising order along each line. False when the output asked to stop.
  virtual bool AddSegment(CPoint from, CPoint to) = 0;
  // Due after the last segment.
  virtual bool FlushOutput() = 0;
};

}  // namespace tvn

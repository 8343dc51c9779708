/*
 * Turns the visible segments of one object into calls on a CClipOutput. Create picks the merger by
 * output kind: one chains segments into polylines, one builds closed outlines from them, and one
 * joins equal spans into rectangles. A merger may hold its current piece back until a segment does
 * not fit, so the caller has to flush after the last one. When the output asks to stop, AddSegment
 * or FlushOutput returns false.
 */
#include "geometry/clip/clip_output.h"

#include <algorithm>

#include "geometry/point_array.h"
#include "geometry/rects.h"
#include "geometry/simplify_polyline.h"
#include "geometry/span_outliner.h"
#include "geometry/span_sink.h"

namespace tvn {
namespace {

// Segments whose ends meet become one polyline.
class ChainMerger final : public CSegmentMerger {
 public:
  ChainMerger(CClipOutput& output, ChainFinish finish) : output_(output), finish_(finish) {}

  bool AddSegment(CPoint from, CPoint to) override {
    // A chain takes up to 512 segments; the next one starts a new polyline even where the ends
    // meet.
    const bool continues = segments_ > 0 && segments_ < kMaxSegments && Meet(chain_.back(), from);
    if (!continues && !FlushOutput()) return false;
    AppendPointMerged(chain_, from);
    AppendPointMerged(chain_, to);
    ++segments_;
    return true;
  }

  bool FlushOutput() override {
    if (segments_ == 0) return true;
    if (finish_ == ChainFinish::Extend) AppendPointMerged(chain_, chain_.back() + LastStep());
    if (finish_ == ChainFinish::Thin) SmoothStaircases(chain_);
    // A polyline needs two points, so a single pixel goes out as a line from the point to itself.
    // After Extend there are already two.
    if (chain_.size() == 1) chain_.push_back(chain_.front());
    const bool go_on = output_.OutputPolygon(chain_, /*closed=*/false);
    chain_.clear();
    segments_ = 0;
    return go_on;
  }

 private:
  static constexpr size_t kMaxSegments = 512;

  static bool Meet(CPoint a, CPoint b) {
    // A step of at most one pixel each way counts as meeting: (5,3) joins (6,4) but not (7,3).
    return InflatedRect({a.x, a.y, a.x, a.y}, 1, 1).Contains(b);
  }

  CPoint LastStep() const {
    if (chain_.size() == 1) return {1, 0};
    const CPoint step = chain_.back() - chain_[chain_.size() - 2];
    // Clamping keeps only the direction, so a last stretch from (10,4) to (3,4) is extended by
    // (-1,0).
    return {std::clamp(step.x, -1, 1), std::clamp(step.y, -1, 1)};
  }

  CClipOutput& output_;
  ChainFinish finish_;
  PointArray chain_;
  size_t segments_ = 0;
};

class OutlineMerger final : public CSegmentMerger, CSpanOutliner {
 public:
  OutlineMerger(CClipOutput& output, ScanAxis axis) : CSpanOutliner(axis), output_(output) {}

  bool AddSegment(CPoint from, CPoint to) override {
    return AddRect({from.x, from.y, to.x, to.y}, InScanAxes(from, axis()).y);
  }
  bool FlushOutput() override { return FlushAll(); }

 private:
  bool OutputPolygon(PointSpan points) override {
    return output_.OutputPolygon(points, /*closed=*/true);
  }

  CClipOutput& output_;
};

// Equal segments of consecutive lines become one rectangle.
class RectangleMerger final : public CSegmentMerger, CSpanSink {
 public:
  RectangleMerger(CClipOutput& output, const Setup& setup) : output_(output), setup_(setup) {}

  bool AddSegment(CPoint from, CPoint to) override {
    const CPoint start = InScanAxes(from, setup_.axis);
    return AddSpan(start.x, InScanAxes(to, setup_.axis).x, InRisingOrder(start.y));
  }
  bool FlushOutput() override { return Flush(); }

 private:
  // The sink wants rising lines. This mapping is its own inverse.
  int32_t InRisingOrder(int32_t line) const { return setup_.lines_backward ? ~line : line; }

  bool Output(const CRect& rect) override {
    // Mapping back turns a top of -8 and a bottom of -7 into 7 and 6, so the rectangle must be put
    // in order again before its axes are restored.
    const CRect piece = InScanAxes(NormalizedRect({rect.left, InRisingOrder(rect.top), rect.right,
                                                   InRisingOrder(rect.bottom)}),
                                   setup_.axis);
    switch (setup_.kind) {
      case ClipOutputKind::Runs:
        return output_.OutputRun(piece);
      case ClipOutputKind::Image:
        return output_.OutputImage(piece, piece.TopLeft() - setup_.image_corner);
      case ClipOutputKind::StretchedImage:
        return output_.OutputStretchedImage(piece);
      default:
        return output_.OutputRectangle(WithExclusiveEnds(piece));
    }
  }

  CClipOutput& output_;
  Setup setup_;
};

}  // namespace

std::unique_ptr<CSegmentMerger> CSegmentMerger::Create(CClipOutput& output, const Setup& setup) {
  switch (setup.kind) {
    case ClipOutputKind::Lines:
      return std::make_unique<ChainMerger>(output, setup.finish);
    case ClipOutputKind::SpanOutlines:
      return std::make_unique<OutlineMerger>(output, setup.axis);
    default:
      return std::make_unique<RectangleMerger>(output, setup);
  }
}

}  // namespace tvn

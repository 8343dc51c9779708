/*
 * Paints a radial gradient as ellipses, through a small reused image, or as merged rectangles,
 * depending on the device and the clip. RadialRings supplies the rings that cross the visible
 * area, with ring 0 innermost. A device that prefers ellipses gets nothing else when the area is
 * the clip. Otherwise the area's spans are painted first, and rings that lie wholly inside the
 * shapes may then be drawn over them as ellipses. A false from any step ends the painting.
 */
#include <algorithm>

#include "attributes/gradients/gradient_painters.h"
#include "attributes/gradients/radial_rings.h"
#include "geometry/polygon_scanner.h"
#include "render/images/image_holder.h"

namespace tvn {
namespace {

constexpr uint32_t kRunsPerPoll = 501;
constexpr size_t kBandImageBytes = 65500;
constexpr uint32_t kBandImageDepth = 24;
// No device takes a larger ellipse.
constexpr int32_t kLargestEllipseRadius = INT16_MAX;

// Hands the visible spans of a job to a function.
template <class Output>
class SpanVisitor final : CPolygonScanner {
 public:
  SpanVisitor(const GradientJob& job, Output output)
      : CPolygonScanner(job.winding, /*exclusive=*/true), job_(job), output_(output) {}

  bool Run() { return Scan(job_.polygons, {job_.area.top, job_.area.bottom}); }

 private:
  // A span wholly outside the visible columns ends up with left > right and is skipped with true,
  // so that the scan goes on. Only a false from output_ ends it.
  bool EmitSpan(int32_t left, int32_t right, int32_t row) override {
    left = std::max(left, job_.area.left);
    right = std::min(right, job_.area.right);
    return left > right || output_(left, right, row);
  }

  const GradientJob& job_;
  Output output_;
};

// How many rings lie wholly inside the visible part of the shapes.
size_t CountEnclosedRings(const GradientJob& job, const RadialRings& rings) {
  // The rows whose spans hold the centre's column must form an unbroken block through the centre,
  // and the room is the shortest distance from there to the block's edge. With the centre at (50,
  // 50), equal aspect and spans from 30 to 90 on rows 40 to 70, the row ends allow 20 but the top
  // row allows 10, so only rings with a radius below 10 count.
  const CPoint center = rings.center();
  if (!job.area.Contains(center)) return 0;
  // The rows about the centre in which a span holds its column.
  int32_t top = 0;
  std::optional<int32_t> bottom;
  int32_t room = kInt32Max;
  SpanVisitor(job, [&](int32_t left, int32_t right, int32_t y) {
    if (left > center.x || right < center.x) return true;
    // Either the first such row or one after a gap. Down to the centre's row the block starts
    // afresh; below it, the block about the centre can no longer grow, and false merely ends the
    // scan early.
    if (bottom != y - 1) {
      if (y > center.y) return false;
      top = y;
      room = kInt32Max;
    }
    bottom = y;
    room = std::min({room, rings.GetDistanceTo({left, y}), rings.GetDistanceTo({right, y})});
    return true;
  }).Run();
  // The last block may have ended above the centre, and then no ring has room.
  if (!bottom || *bottom < center.y) return 0;
  room = std::min(
      {room, rings.GetDistanceTo({center.x, top}), rings.GetDistanceTo({center.x, *bottom})});
  size_t count = 0;
  while (count < rings.size() && rings.GetRadius(count) < room) ++count;
  return count;
}

// Paints the innermost `count` rings, each over the one around it.
bool PaintEllipses(const RadialRings& rings, size_t count, BandCanvas& canvas) {
  // Each ellipse is filled whole, so the larger must come first or it would hide the smaller. A
  // count of zero paints nothing and succeeds.
  for (size_t ring = count; ring-- > 0;) {
    if (!canvas.FillEllipse(rings.GetBox(ring), rings.GetColor(ring))) return false;
  }
  return true;
}

// Fills runs as rectangles, joining those that repeat the row above. They must come row by row,
// and from left to right.
class RunMerger {
 public:
  explicit RunMerger(BandCanvas& canvas) : canvas_(canvas) {}

  bool Add(int32_t left, int32_t right, int32_t y, const ColorRecord& color) {
    // The bottom of a current run is the row being gathered, even if its top was taken over from a
    // run above.
    if (!current_.empty() && current_.back().rect.bottom != y) NextRow();
    Run run{{left, y, right, y}, color};
    // Both rows are ordered by their left edges, so one index can walk along the upper row. An
    // upper run that starts at or before the new one is settled here: the new run takes over its
    // top, or it is filled because it can grow no further. Equal runs from 10 to 20 on rows 5 and
    // 6 thus become one rectangle.
    for (; passed_ < above_.size() && above_[passed_].rect.left <= left; ++passed_) {
      const Run& old = above_[passed_];
      if (old.rect == CRect{left, old.rect.top, right, y - 1} && old.color == color) {
        run.rect.top = old.rect.top;
      } else {
        canvas_.FillRect(old.rect, old.color);
      }
    }
    current_.push_back(run);
    return canvas_.CountPiece(kRunsPerPoll);
  }

  // Needed after the last Add. The first step fills what remains of the upper row and moves the
  // current row up; the second fills that one.
  void Flush() {
    NextRow();
    NextRow();
  }

 private:
  struct Run {
    CRect rect;
    ColorRecord color;
  };

  // Upper runs that no later run has reached are filled now. passed_ is an index into above_, so
  // it must go back to 0 with the swap.
  void NextRow() {
    for (const Run& run : std::span(above_).subspan(passed_)) canvas_.FillRect(run.rect, run.color);
    above_.swap(current_);
    current_.clear();
    passed_ = 0;
  }

  BandCanvas& canvas_;
  std::vector<Run> above_;
  size_t passed_ = 0;  // The runs of above_ that have been joined or filled.
  std::vector<Run> current_;
};

// The rings inside ring `first` take its colour, which leaves no gap around ellipses drawn later.
bool PaintRuns(const GradientJob& job, const RadialRings& rings, size_t first, BandCanvas& canvas) {
  RunMerger merger(canvas);
  const auto paint_span = [&](int32_t left, int32_t right, int32_t y) {
    // The run that is still growing.
    int32_t start = left;
    std::optional<size_t> growing;
    // A run is handed on only when a different ring begins. With `first` at 3, the rings 4, 3, 2,
    // 3, 4 of a row become the three runs 4, 3, 4.
    const auto add = [&](int32_t from, int32_t, size_t ring) {
      ring = std::max(ring, first);
      const std::optional<size_t> ended = std::exchange(growing, ring);
      return !ended || ended == ring ||
             merger.Add(std::exchange(start, from), from - 1, y, rings.GetColor(*ended));
    };
    // No further ring ends the last run, so it is added here. Reading `growing` needs CutRow to
    // have passed on at least one run.
    return rings.CutRow(left, right, y, add) &&
           merger.Add(start, right, y, rings.GetColor(*growing));
  };
  const bool finished = SpanVisitor(job, paint_span).Run();
  // Done after a stop as well, so that the runs gathered so far are still painted.
  merger.Flush();
  return finished;
}

// Paints rectangles through an image of a few rows, which is made once.
class BandImage {
 public:
  BandImage(const RadialRings& rings, const CRect& area, BandCanvas& canvas)
      : rings_(rings), canvas_(canvas) {
    // Described with one row at first, just to learn the row size. An area 300 pixels wide takes
    // 900 bytes a row, so 65500 / 900 gives 72 rows, or fewer if the area is not that high. A row
    // longer than the limit still gets an image of one row.
    DibFields fields{.width = area.Width() + 1, .height = 1, .bit_count = kBandImageDepth};
    row_size_ = std::max<size_t>(1, CDibImage(fields).GetRowSize());
    rows_ = std::clamp(Saturate(kBandImageBytes / row_size_), 1, area.Height() + 1);
    fields.height = rows_;
    image_.InitDib(CDibImage(fields));
    ready_ = image_.GetDib()->SetPixels();
    for (size_t ring = 0; ring < rings.size(); ++ring) {
      colors_.push_back(ColorRecordToRgb(rings.GetColor(ring)));
    }
  }

  // The rectangle must not be wider than the area, for which the rows were sized. Each strip
  // overwrites the one before in the same image, so it has to be drawn before the next is
  // composed.
  bool Paint(const CRect& rect) {
    if (!ready_) return false;
    for (int32_t top = rect.top; top <= rect.bottom; top += rows_) {
      const CRect band{rect.left, top, rect.right, std::min(rect.bottom, top + rows_ - 1)};
      const CRect source{0, 0, band.Width(), band.Height()};
      if (!Compose(band) || !canvas_.context().DrawImage(band, SRCCOPY, image_, source)) {
        return false;
      }
    }
    return true;
  }

 private:
  // Into the top left corner of the image.
  bool Compose(const CRect& band) {
    const std::span<uint8_t> pixels = image_.GetDib()->MutablePixels();
    for (int32_t y = band.top; y <= band.bottom; ++y) {
      // Rows are stored from the bottom up: in an image of 72 rows, the strip's top row is the
      // last in memory, at index 71.
      const size_t rows_below = rows_ - 1 - (y - band.top);
      auto out = pixels.subspan(rows_below * row_size_).begin();
      // `out` only moves forward, so the runs must come from left to right without gaps.
      const auto run = [&](int32_t left, int32_t right, size_t ring) {
        const RgbColor color = colors_[ring];
        for (int32_t x = left; x <= right; ++x) {
          *out++ = color.blue;
          *out++ = color.green;
          *out++ = color.red;
        }
        return canvas_.CountPiece(kRunsPerPoll);
      };
      if (!rings_.CutRow(band.left, band.right, y, run)) return false;
    }
    return true;
  }

  const RadialRings& rings_;
  BandCanvas& canvas_;
  std::vector<RgbColor> colors_;
  CImageHolder image_;
  size_t row_size_ = 0;
  int32_t rows_ = 0;
  bool ready_ = false;
};

bool PaintThroughImage(const GradientJob& job, const RadialRings& rings, BandCanvas& canvas,
                       bool clipped) {
  BandImage image(rings, job.area, canvas);
  // The clip trims the rectangle to the shapes, so their spans are not needed.
  if (clipped) return image.Paint(job.area);
  return job.ForEachSpanRect([&](const CRect& rect) { return image.Paint(rect); });
}

}  // namespace

bool PaintRadialGradient(const GradientJob& job, BandCanvas& canvas, bool clipped) {
  const RadialRings rings(job);
  const CRenderContext& context = canvas.context();
  const DeviceCaps& caps = context.caps();
  const bool prefers_ellipses = caps.Has(DeviceCap::Ellipses) && !caps.IsDisplay() &&
                                rings.GetRadius(rings.size() - 1) <= kLargestEllipseRadius;
  if (prefers_ellipses && clipped) return PaintEllipses(rings, rings.size(), canvas);

  canvas.AnnounceColors(job.gradient, rings.total_count());
  const size_t enclosed =
      prefers_ellipses && !context.clip_device() ? CountEnclosedRings(job, rings) : 0;
  const bool takes_images =
      caps.Has(DeviceCap::BitBlt) && !caps.Has(DeviceCap::SpanOutlines) && !caps.IsPlotter();
  // Ring `enclosed` is the innermost one that gets no ellipse, and PaintRuns spreads its colour
  // beneath those that do. If all rings are enclosed, that index would be past the end, hence the
  // limit.
  const bool painted = takes_images
                           ? PaintThroughImage(job, rings, canvas, clipped)
                           : PaintRuns(job, rings, std::min(enclosed, rings.size() - 1), canvas);
  return painted && PaintEllipses(rings, enclosed, canvas);
}

}  // namespace tvn

#include <algorithm>
#include <array>

#include "attributes/gradients/gradient_painters.h"
#include "attributes/gradients/row_cutter.h"
#include "geometry/angles.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

constexpr int64_t kMostBands = 256;
constexpr int kWholeAxis = 100;  // Percent.
constexpr int kMiddle = 50;
// How far the bands reach beyond the area, in pixels.
constexpr int32_t kOverhang = 2;

int64_t CountBands(int64_t extent, int64_t band_width, int peak) {
  const int64_t count = std::clamp<int64_t>(CeilDiv(extent, band_width), 1, kMostBands);
  // A symmetrical gradient needs a middle band.
  return peak == kMiddle && count % 2 == 0 ? count + 1 : count;
}

// Bands across the y axis of the turned frame. The start colour stands at `peak` percent of the
// way down, and the end colour at the edge that is farther from there.
class LinearBands {
 public:
  LinearBands(const GradientJob& job, int peak, BandCanvas& canvas, bool announced = false)
      : job_(job), canvas_(canvas) {
    const CRect box = job.GetTurnedBox();
    const int64_t extent = int64_t{box.bottom} - box.top + 1;
    const int64_t count = CountBands(extent, job.band_width, peak);
    ChooseColors(count, peak, announced);
    PlaceEdges(box, extent, count);
  }

  bool PaintPolygons() const {
    for (size_t band = 0; band < colors_.size(); ++band) {
      const Edge& top = edges_[band];
      const Edge& bottom = canvas_.Overpaints() ? edges_.back() : edges_[band + 1];
      const std::array corners{top[0], top[1], bottom[1], bottom[0]};
      if (!RectsOverlap(BoundsOfPoints(corners), job_.area)) continue;
      if (!canvas_.FillPolygon(corners, job_.area, colors_[band])) return false;
    }
    return true;
  }

  // With `exchanged`, the job's point (x, y) is the device's (y, -x).
  bool PaintSpans(bool exchanged) const {
    const auto fill = [&](const CRect& r, int64_t band) {
      const CRect piece =
          exchanged ? CRect{r.top, SaturatingSub(0, r.right), r.bottom, SaturatingSub(0, r.left)}
                    : r;
      canvas_.FillRect(piece, colors_[static_cast<size_t>(band)]);
      return canvas_.CountPiece(kRectsPerPoll);
    };
    return job_.ForEachSpanRect([&](const CRect& rect) {
      return job_.angle == 0 ? CutLevel(rect, fill) : CutSlanted(rect, fill);
    });
  }

 private:
  using Edge = std::array<CPoint, 2>;  // Left end, right end.

  int64_t last_band() const { return std::ssize(colors_) - 1; }

  void ChooseColors(int64_t count, int peak, bool announced) {
    const int64_t longer_side = peak < kMiddle ? kWholeAxis - peak : peak;
    const GradientColors table(job_.gradient, (longer_side * count + kMiddle) / kWholeAxis);
    if (!announced) canvas_.AnnounceColors(job_.gradient, table.size());
    const int64_t peak_band = peak < kMiddle ? count - table.size() : table.size() - 1;
    for (int64_t band = 0; band < count; ++band) {
      colors_.push_back(table[std::abs(band - peak_band)]);
    }
  }

  void PlaceEdges(const CRect& box, int64_t extent, int64_t count) {
    const int64_t height = std::max<int64_t>(1, extent / count);
    const int64_t taller_bands = extent % count;
    const int32_t overhang = kOverhang + job_.GetTurningError();
    for (int64_t index = 0; index <= count; ++index) {
      int64_t y = box.top + index * height + std::min(index, taller_bands);
      if (index == 0) y -= overhang;
      if (index == count) y += overhang;
      Edge edge{{{SaturatingSub(box.left, overhang), Saturate(y)},
                 {SaturatingAdd(box.right, overhang), Saturate(y)}}};
      job_.Rotate(edge, job_.bounds.Center(), job_.angle);
      edges_.push_back(edge);
    }
  }

  // The rows of the rectangle play the part of a row's columns.
  template <class Fill>
  bool CutLevel(const CRect& rect, const Fill& fill) const {
    return CutRowIntoZones(
        rect.top, rect.bottom, last_band(),
        [&](int64_t band) { return RowExtent{.right = int64_t{LowerEdge(band)[0].y} - 1}; },
        [&](int32_t top, int32_t bottom, int64_t band) {
          return fill({rect.left, top, rect.right, bottom}, band);
        });
  }

  template <class Fill>
  bool CutSlanted(const CRect& rect, const Fill& fill) const {
    for (int32_t y = rect.top; y <= rect.bottom; ++y) {
      const auto extent = [&](int64_t band) {
        return ColumnsLeftOf(LowerEdge(band)[0], LowerEdge(band)[1], y);
      };
      const auto run = [&](int32_t left, int32_t right, int64_t band) {
        return fill({left, y, right, y}, band);
      };
      if (!CutRowIntoZones(rect.left, rect.right, last_band(), extent, run)) return false;
    }
    return true;
  }

  const Edge& LowerEdge(int64_t band) const { return edges_[static_cast<size_t>(band) + 1]; }

  const GradientJob& job_;
  BandCanvas& canvas_;
  std::vector<ColorRecord> colors_;  // One for each band.
  std::vector<Edge> edges_;          // One more.
};

// Turns the job a quarter, so that (x, y) becomes (-y, x).
void ExchangeAxes(GradientJob& job) {
  const auto exchanged = [](const CRect& r) {
    return CRect{SaturatingSub(0, r.bottom), r.left, SaturatingSub(0, r.top), r.right};
  };
  for (PointArray& points : job.polygons) {
    for (CPoint& point : points) point = {SaturatingSub(0, point.y), point.x};
  }
  job.bounds = exchanged(job.bounds);
  job.area = exchanged(job.area);
  std::swap(job.aspect.cx, job.aspect.cy);
  job.angle = AddAnglesTenths(job.angle, -kQuarterTurn);
}

// The bands are first made to lie along the rows as nearly as possible, which gives the fewest
// pieces.
bool PaintLinearSpans(GradientJob job, BandCanvas& canvas) {
  int peak = job.gradient.center_y_percent;
  const auto fold_half_turn = [&] {
    if (job.angle < kHalfTurn) return;
    job.angle -= kHalfTurn;
    peak = kWholeAxis - peak;
  };
  fold_half_turn();
  const bool exchanged = std::abs(job.angle - kQuarterTurn) < kQuarterTurn / 2;
  if (exchanged) ExchangeAxes(job);
  fold_half_turn();
  return LinearBands(job, peak, canvas).PaintSpans(exchanged);
}

}  // namespace

bool PaintLinearGradient(const GradientJob& job, BandCanvas& canvas, BandMode mode) {
  if (mode == BandMode::Spans) return PaintLinearSpans(job, canvas);
  const bool announced = mode == BandMode::RepeatedPolygons;
  return LinearBands(job, job.gradient.center_y_percent, canvas, announced).PaintPolygons();
}

}  // namespace tvn

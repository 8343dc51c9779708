/*
 * Paints a rectangular gradient as nested squares about its centre, either as polygons or cut into
 * the area's spans. The constructor fixes the colours and the turned squares, and both ways of
 * painting read them without change. Spans are filled as shrinking rectangles when the squares are
 * upright, and row by row when they are slanted. All painting goes through the canvas, and its
 * false stops the work.
 */
#include <algorithm>
#include <array>

#include "attributes/gradients/gradient_painters.h"
#include "attributes/gradients/row_cutter.h"
#include "geometry/angles.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

// When the band width would need more rings, the steps grow instead: a reach of 1000 with bands of
// 1 gives 255 rings, each 4 wide.
constexpr int64_t kMostRings = 255;

// Nested squares about the gradient's centre. The innermost is ring 0 and has the start colour.
class SquareRings {
 public:
  // A quarter turn maps a square onto itself, so only the remainder of the angle matters, and a
  // gradient at 90 degrees still has upright squares.
  SquareRings(const GradientJob& job, BandCanvas& canvas)
      : job_(job), canvas_(canvas), ring_angle_(job.angle % kQuarterTurn) {
    const CRect box = job.GetTurnedBox();
    CPoint center = job.GetTurnedCenter(box);
    // The reach has to be measured while the centre is still in the turned frame, like the box.
    // Only then is the centre turned back to the device.
    const int64_t reach = GetReach(box, center);
    job.Rotate({&center, 1}, job.bounds.Center(), job.angle);

    const int64_t count = std::clamp<int64_t>(CeilDiv(reach, job.band_width), 1, kMostRings);
    colors_ = BuildGradientColors(job.gradient, static_cast<uint32_t>(count));
    const int32_t step_x = Saturate(std::max<int64_t>(1, CeilDiv(reach, count)));
    const int32_t step_y = std::max(1, MulDivRound(step_x, job.aspect.cy, job.aspect.cx));
    // One square more than there are colours, so that the outermost leaves no corner bare.
    for (int64_t ring = 0; ring <= count; ++ring) {
      // The innermost square is one step wide in all, so the half sides for a step of 10 are 5,
      // 15, 25 and so on.
      AddSquare(center, step_x / 2 + ring * step_x, step_y / 2 + ring * step_y);
    }
  }

  bool PaintPolygons() const {
    for (size_t ring = squares_.size(); ring-- > 0;) {
      // The remaining squares all lie inside this one, so they cannot touch the area either.
      if (!RectsOverlap(BoundsOfPoints(squares_[ring]), job_.area)) break;
      // The next square hides all that this one would show in the area.
      if (ring > 0 && Covers(ring - 1, job_.area)) continue;
      const Square& outer = squares_[ring];
      const Square& inner = squares_[ring > 0 ? ring - 1 : 0];
      // The outer square is followed by the inner one in the opposite direction, which leaves a
      // hole in the middle. The first five points alone are the closed outer square, used where
      // later squares cover the middle or where there is no inner one.
      const std::array frame{outer[0], outer[1], outer[2], outer[3], outer[0],
                             inner[0], inner[3], inner[2], inner[1], inner[0]};
      const bool whole = ring == 0 || canvas_.Overpaints();
      const std::span points(frame.data(), whole ? frame.size() / 2 : frame.size());
      if (!canvas_.FillPolygon(points, job_.area, GetColor(ring))) return false;
    }
    return true;
  }

  bool PaintSpans() const {
    canvas_.AnnounceColors(job_.gradient, std::ssize(colors_));
    return job_.ForEachSpanRect([this](const CRect& rect) {
      return ring_angle_ == 0 ? PaintNestedRects(rect) : PaintRows(rect);
    });
  }

 private:
  using Square = std::array<CPoint, 4>;  // Counter-clockwise on the screen, from the top left.

  // The half side of the square that holds the box, in pixels along x.
  int64_t GetReach(const CRect& box, CPoint center) const {
    const auto farther = [](int64_t low, int64_t at, int64_t high) {
      return std::max(std::abs(at - low), std::abs(high - at));
    };
    const int64_t along_x = farther(box.left, center.x, box.right);
    const int64_t along_y = MulDivRound(Saturate(farther(box.top, center.y, box.bottom)),
                                        job_.aspect.cx, job_.aspect.cy);
    // Half a band is added because the innermost square reaches only half a step from the centre.
    // A distance of 100 with bands of 10 gives 105, hence 11 rings, and the last of them reaches 5
    // + 10 * 10 = 105.
    return std::max(along_x, along_y) + job_.band_width / 2;
  }

  void AddSquare(CPoint center, int64_t half_width, int64_t half_height) {
    const CRect r{Saturate(center.x - half_width), Saturate(center.y - half_height),
                  Saturate(center.x + half_width), Saturate(center.y + half_height)};
    Square square{r.TopLeft(), {r.left, r.bottom}, r.BottomRight(), {r.right, r.top}};
    job_.Rotate(square, center, ring_angle_);
    squares_.push_back(square);
  }

  const ColorRecord& GetColor(size_t ring) const {
    // The extra outermost square has an index past the colours and shares the last one.
    return colors_[std::min(ring, colors_.size() - 1)];
  }

  // The corners run counter-clockwise, so the inside is to the left of each side, and the row's
  // columns are those that all four sides allow.
  RowExtent GetExtent(size_t ring, int32_t y) const {
    const Square& square = squares_[ring];
    RowExtent extent;
    for (size_t side = 0; side < square.size(); ++side) {
      extent = extent.Meet(ColumnsLeftOf(square[side], square[(side + 1) % square.size()], y));
    }
    return extent;
  }

  // A square is convex, so it holds the whole rectangle if it holds both ends of the top and
  // bottom rows.
  bool Covers(size_t ring, const CRect& rect) const {
    const RowExtent common = GetExtent(ring, rect.top).Meet(GetExtent(ring, rect.bottom));
    return common.Contains(rect.left) && common.Contains(rect.right);
  }

  bool Fill(const CRect& rect, size_t ring) const {
    canvas_.FillRect(rect, GetColor(ring));
    return canvas_.CountPiece(kRectsPerPoll);
  }

  // Starts at the innermost ring whose square is needed for the whole rectangle, fills all of it,
  // then shrinks it to the next square and fills again on top. It ends at ring 0 or when nothing
  // is left of the rectangle.
  bool PaintNestedRects(CRect rect) const {
    size_t ring = colors_.size() - 1;
    while (ring > 0 && Covers(ring - 1, rect)) --ring;
    for (; Fill(rect, ring); --ring) {
      if (ring == 0) return true;
      const Square& inner = squares_[ring - 1];
      // The right and bottom edges of a square are not part of it: one from 10 to 30 holds the
      // pixels 10 to 29.
      const CRect pixels{inner[0].x, inner[0].y, SaturatingSub(inner[2].x, 1),
                         SaturatingSub(inner[2].y, 1)};
      if (!IntersectRects(rect, rect, pixels)) return true;
    }
    return false;
  }

  bool PaintRows(const CRect& rect) const {
    for (int32_t y = rect.top; y <= rect.bottom; ++y) {
      const auto extent = [&](int64_t ring) { return GetExtent(static_cast<size_t>(ring), y); };
      const auto run = [&](int32_t left, int32_t right, int64_t ring) {
        return Fill({left, y, right, y}, static_cast<size_t>(ring));
      };
      if (!CutRowIntoZones(rect.left, rect.right, std::ssize(colors_) - 1, extent, run)) {
        return false;
      }
    }
    return true;
  }

  const GradientJob& job_;
  BandCanvas& canvas_;
  // In tenths of a degree, 0 to 899.
  int ring_angle_;
  std::vector<ColorRecord> colors_;
  std::vector<Square> squares_;
};

}  // namespace

bool PaintRectangularGradient(const GradientJob& job, BandCanvas& canvas, BandMode mode) {
  const SquareRings rings(job, canvas);
  return mode == BandMode::Spans ? rings.PaintSpans() : rings.PaintPolygons();
}

}  // namespace tvn

#include "attributes/hatch_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "attributes/wide_pen.h"
#include "geometry/angles.h"
#include "geometry/rects.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "render/devices/visible_box.h"

namespace tvn {
namespace {

constexpr int64_t kWholePercent = HatchPattern::kWholePercent;

// Lines that lie closer together than these fractions add nothing to each other.
constexpr int64_t kMostLinesPerPixel = 4;
constexpr double kMostLinesPerLineWidth = 4;
// Shared among the sets. A last resort, for countless sets and for mappings that leave no way to
// tell which lines are visible.
constexpr int64_t kMostLinesPerFill = 1 << 16;
// Wide lines that touch the visible area from outside it.
constexpr int64_t kSpareLines = 64;
// For rounding, in pixels.
constexpr int32_t kVisibleMargin = 2;

// The standard styles have twelve lines to the device's inch, placed in 16.16 fixed point.
constexpr int64_t kStandardLinesPerInch = 12;
constexpr int64_t kFixedOne = 1 << 16;
constexpr int32_t kFallbackResolution = 96;

int32_t Scaled(uint32_t length, uint32_t percent) {
  return Saturate(uint64_t{length} * percent / kWholePercent);
}

// The places of the standard lines along one axis: the half-odd multiples of the step, so that
// neighbouring objects line up.
class StandardGrid {
 public:
  explicit StandardGrid(int32_t resolution)
      : step_((resolution > 0 ? resolution : kFallbackResolution) * kFixedOne /
              kStandardLinesPerInch) {}

  // Calls `draw` for the places beyond pixel `after`, from pixel `first` to pixel `last`.
  template <class Draw>
  bool ForEach(int64_t after, int64_t first, int64_t last, Draw draw) const {
    const int64_t from = std::max(after * kFixedOne + 1, first * kFixedOne);
    const int64_t half = step_ - step_ / 2;
    for (int64_t place = half + CeilDiv(from - half, step_) * step_;; place += step_) {
      const int64_t pixel = FloorDiv(place, kFixedOne);
      if (pixel > last) return true;
      if (!draw(pixel)) return false;
    }
  }

 private:
  int64_t step_;
};

// The lines of a custom set, in the frame in which they are level or upright.
struct ParallelLines {
  bool upright;
  CRect box;  // The lines run from edge to edge of it.
  int64_t first;
  int64_t spacing;
  int32_t width;
};

class HatchPainter {
 public:
  // `area` is the visible part of `device_box`. The custom lines are placed from `layout_box`,
  // which is in the context's object coordinates; with `runs_on` they continue beyond it.
  HatchPainter(const HatchPattern& pattern, CRenderContext& context, const CRect& device_box,
               const CRect& area, const CRect& layout_box, bool runs_on)
      : pattern_(pattern),
        context_(context),
        device_box_(device_box),
        area_(area),
        layout_box_(layout_box),
        runs_on_(runs_on) {}

  bool Paint() {
    const bool reversed = context_.HasFlag(DrawFlag::Reversed);
    if (!reversed) PaintBackground();
    const auto paint_set = [this](const HatchLineSet& set) { return PaintSet(set); };
    if (!context_.CheckContinue() || !std::ranges::all_of(pattern_.line_sets, paint_set)) {
      return false;
    }
    if (reversed) PaintBackground();
    return true;
  }

 private:
  void PaintBackground() {
    if (!pattern_.paints_background) return;
    const CSolidFill background(pattern_.background_color);
    const ScopedFill fill(context_, background);
    context_.DrawRectangle(InflatedRect(area_, 1, 1));
  }

  bool DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return context_.DrawLine({Saturate(x0), Saturate(y0)}, {Saturate(x1), Saturate(y1)}) &&
           context_.CheckContinue();
  }

  bool PaintSet(const HatchLineSet& set) {
    if (set.style == HatchStyle::Custom) return PaintCustomSet(set);
    const auto style = static_cast<size_t>(set.style);
    if (style >= painted_styles_.size() || std::exchange(painted_styles_[style], true)) return true;
    const CColorPen hairline(kSolidLineStyle, pattern_.line_color);
    const ScopedPen pen(context_, hairline);
    switch (set.style) {
      case HatchStyle::Horizontal:
        return PaintRows();
      case HatchStyle::Vertical:
        return PaintSlanted(0);
      case HatchStyle::FallingRight:
        return PaintSlanted(1);
      case HatchStyle::FallingLeft:
        return PaintSlanted(-1);
      case HatchStyle::Cross:
        return PaintRows() && PaintSlanted(0);
      default:
        return PaintSlanted(1) && PaintSlanted(-1);
    }
  }

  // A line stops short of its last pixel, so it is led one beyond the visible area.
  bool PaintRows() {
    const int64_t right = std::min<int64_t>(device_box_.right, int64_t{area_.right} + 1);
    const int64_t last = std::min<int64_t>(int64_t{device_box_.bottom} - 1, area_.bottom);
    return StandardGrid(context_.caps().pixels_per_inch.cy)
        .ForEach(device_box_.top, area_.top, last,
                 [&](int64_t y) { return DrawLine(area_.left, y, right, y); });
  }

  // The lines pass through the grid on the top edge of the whole box, and move `slope` pixels to
  // the right with every row.
  bool PaintSlanted(int64_t slope) {
    const int64_t bottom = std::min<int64_t>(device_box_.bottom, int64_t{area_.bottom} + 1);
    const int64_t top_shift = slope * (int64_t{area_.top} - device_box_.top);
    const int64_t bottom_shift = slope * (bottom - device_box_.top);
    const int64_t right = std::min<int64_t>(int64_t{device_box_.right} - 1, area_.right);
    const int64_t first = area_.left - std::max(top_shift, bottom_shift);
    const int64_t last = right - std::min(top_shift, bottom_shift);
    return StandardGrid(context_.caps().pixels_per_inch.cx)
        .ForEach(slope > 0 ? first - 1 : device_box_.left, first, last, [&](int64_t x) {
          return DrawLine(x + top_shift, area_.top, x + bottom_shift, bottom);
        });
  }

  std::unique_ptr<CPenAttr> MakePen(int32_t width, uint32_t dash_style) const {
    if (width == 0) return std::make_unique<CColorPen>(dash_style, pattern_.line_color);
    auto pen = std::make_unique<CWidePen>(
        CSize{width, width}, std::make_unique<CSolidFill>(pattern_.line_color, FillMode::Winding));
    pen->SetDashStyle(dash_style);
    pen->SetScalesWithObject(true);
    return pen;
  }

  bool PaintCustomSet(const HatchLineSet& set) {
    const bool widened = set.width == 0 && pattern_.width_percent > kWholePercent;
    const int32_t width =
        Scaled(widened ? pattern_.default_width : set.width, pattern_.width_percent);
    const std::unique_ptr<CPenAttr> line_pen = MakePen(width, set.dash_style);
    const ScopedPen pen(context_, *line_pen);
    const ScopedDeviceSpace object_space(context_, false);

    const bool upright = set.angle % kHalfTurn == kQuarterTurn;
    CRect box = layout_box_;
    std::optional<ScopedTransform> turn;
    if (!upright && set.angle % kHalfTurn != 0) {
      const auto rotation = [center = PointToVector(box.Center())](int angle) {
        CAffineMatrix matrix;
        matrix.RotateAbout(center, SymbolRadians(angle));
        return matrix;
      };
      rotation(-set.angle).TransformRect(box);
      turn.emplace(context_, rotation(set.angle));
    }
    const int64_t edge = upright ? box.left : box.top;
    return PaintLines({.upright = upright,
                       .box = box,
                       .first = edge + Scaled(set.offset, pattern_.scale_percent),
                       .spacing = std::max(1, Scaled(set.spacing, pattern_.scale_percent)),
                       .width = width});
  }

  // The part of the current frame in which a line of that width may touch the visible area.
  CRect GetVisiblePart(int32_t width) const {
    CAffineMatrix to_frame;
    if (context_.IsWarping() || !context_.object_to_device().Invert(to_frame)) return kOpenRect;
    const CRect nib = context_.ObjectToDeviceRectLinear({0, 0, width, width});
    const int32_t reach = SaturatingAdd(std::max(nib.Width(), nib.Height()), kVisibleMargin);
    CRect part = InflatedRect(area_, reach, reach);
    to_frame.TransformRect(part);
    return InflatedRect(part, 1, 1);
  }

  // How many lines to advance by, so that a hatch too dense to be seen costs no more than a solid.
  int64_t GetStride(const ParallelLines& lines, int64_t count) const {
    const CAffineMatrix& m = context_.object_to_device();
    const double length_scale = lines.upright ? std::hypot(m.c, m.d) : std::hypot(m.a, m.b);
    const double units_per_pixel = length_scale / std::abs(m.a * m.d - m.b * m.c);
    const double least_spacing =
        std::max(units_per_pixel / kMostLinesPerPixel, lines.width / kMostLinesPerLineWidth);
    int64_t most = std::max<int64_t>(1, kMostLinesPerFill / std::ssize(pattern_.line_sets));
    // A lopsided mapping gives a nib that reaches the area from countless lines away.
    if (!context_.IsWarping()) {
      most =
          std::min(most, kSpareLines + 2 * kMostLinesPerPixel * (area_.Width() + area_.Height()));
    }
    return std::max<int64_t>(TruncToInt(least_spacing / static_cast<double>(lines.spacing)),
                             CeilDiv(count, most));
  }

  bool PaintLines(const ParallelLines& lines) {
    const CRect visible = GetVisiblePart(lines.width);
    CRect box = lines.box;
    const bool runs_on = runs_on_ && visible != kOpenRect;
    if (runs_on) UnionRects(box, box, visible);
    CRect part;
    if (!IntersectRects(part, box, visible)) return true;

    int64_t index = CeilDiv((lines.upright ? part.left : part.top) - lines.first, lines.spacing);
    if (!runs_on) index = std::max<int64_t>(index, 0);
    const int64_t last =
        FloorDiv((lines.upright ? part.right : part.bottom) - lines.first, lines.spacing);
    if (index > last) return true;
    const int64_t stride = GetStride(lines, last - index + 1);
    // The lines keep their whole length: cut ones would differ in slope and in dash phase.
    for (;; index = std::min(last, (FloorDiv(index, stride) + 1) * stride)) {
      const int64_t at = lines.first + index * lines.spacing;
      const bool go_on = lines.upright ? DrawLine(at, box.top, at, box.bottom)
                                       : DrawLine(box.left, at, box.right, at);
      if (!go_on || index == last) return go_on;
    }
  }

  const HatchPattern& pattern_;
  CRenderContext& context_;
  CRect device_box_;
  CRect area_;
  CRect layout_box_;
  bool runs_on_;
  // A standard style that comes twice would only draw the same pixels again.
  std::array<bool, static_cast<size_t>(HatchStyle::Custom)> painted_styles_{};
};

CRect GetPageBounds(const CRenderContext& context, CShapeList shapes) {
  shapes.Transform(context.page_to_device().Inverse());
  return shapes.Bounds();
}

}  // namespace

bool RenderHatchPattern(const HatchPattern& pattern, CRenderContext& context,
                        const CShapeList& shapes) {
  const CRect device_box = shapes.Bounds();
  CRect area;
  if (!IntersectRects(area, device_box, GetVisibleBox(context))) return true;

  const CRect object_box = context.GetEnclosingObjectBox();
  const bool follows_object = pattern.follows_object && object_box.IsValid();
  // A stroke reaches beyond the box of the line that it follows.
  const bool is_part_of_object = follows_object && !context.GetReferenceBox().IsValid();
  const CRect layout_box = follows_object ? object_box : GetPageBounds(context, shapes);

  const ScopedDeviceSpace device_space(context);
  const ScopedClip clip(context, shapes);
  if (!clip) return false;
  const ScopedAttributes attributes(context, EngineInvisibleFill());
  std::optional<ScopedEmptyTransformStack> page_space;
  if (!follows_object) page_space.emplace(context);
  return HatchPainter(pattern, context, device_box, area, layout_box, is_part_of_object).Paint();
}

}  // namespace tvn

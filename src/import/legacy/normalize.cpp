/*
 * Rewrites a record in place so that later code can treat all levels alike. At level 1, text and
 * shapes are converted separately, then share the choice of a background colour and the clearing
 * of fields. Other levels below 4 only get margins worked out from the pen and line ends, and from
 * level 4 on nothing changes. A level 1 group is refitted around its children, whose bounds must
 * be final by then.
 */
#include "import/legacy/normalize.h"

#include <algorithm>
#include <array>

#include "geometry/rects.h"

namespace tvn {
namespace {

constexpr int kFirstLevel = 1;
constexpr int kFirstLevelWithMargins = 4;

// At the first level the flags above the pen style choose one of these widths.
constexpr int kPenIndexShift = 3;
constexpr std::array<int32_t, 11> kPenWidths{0, 15, 30, 48, 60, 120, 19, 38, 57, 76, 94};
constexpr int32_t kFirstLevelCornerRadius = 120;
constexpr uint32_t kWhiteColor = 0xffffff;

// Edges that would cross meet in the middle instead.
void InsetRectWithMinimum(CRect& rect, int32_t amount) {
  const auto inset = [amount](int32_t& low, int32_t& high) {
    low += amount;
    high -= amount;
    if (high >= low) return;
    // Rounded up, so that the edges do not stay crossed: 10 to 15 inset by 4 gives 14 to 11, the
    // excess is 2, and the result is 12 to 13.
    const int32_t excess = (low - high + 1) / 2;
    low -= excess;
    high += excess;
  };
  inset(rect.left, rect.right);
  inset(rect.top, rect.bottom);
}

void AccumulateLegacyBounds(const LegacyRecord& record, CRect& extent, CRect& geometry) {
  UnionRects(geometry, geometry, record.bounds);
  UnionRects(extent, extent,
             record.type == LegacyType::Group
                 ? MovedRect(record.Get<LegacyGroup>()->frame, record.origin)
                 : OutsetLegacyBounds(record));
}

// Where a coordinate goes when the span of `length` from `start` grows by `growth`.
int32_t Restretched(int32_t coordinate, int32_t start, int32_t length, int32_t growth) {
  // With the start 10, length 40 and growth 20, the coordinate 30 goes to 10 + 20 * 60 / 40 = 40.
  // An empty span divides by 1 instead of 0.
  const int32_t moved = MulDivTrunc(SaturatingSub(coordinate, start), SaturatingAdd(length, growth),
                                    std::max(length, 1));
  return SaturatingAdd(start, moved);
}

CPoint Restretched(CPoint point, const CRect& box, CSize growth) {
  return {Restretched(point.x, box.left, box.Width(), growth.cx),
          Restretched(point.y, box.top, box.Height(), growth.cy)};
}

void RefitLegacyGroup(LegacyRecord& record) {
  LegacyGroup& group = *record.Get<LegacyGroup>();
  if (group.children.empty()) return;
  const CSize stretch = record.stretch;
  // Scaled against the stored bounds, so this has to come before they are emptied and rebuilt from
  // the children.
  record.origin = Restretched(record.origin, record.bounds, stretch);

  record.bounds = group.frame = kEmptyRect;
  for (const LegacyRecord& child : group.children) {
    AccumulateLegacyBounds(child, group.frame, record.bounds);
  }
  // The children lie relative to the origin. The bounds are moved out to it, while the frame stays
  // relative.
  record.bounds = MovedRect(record.bounds, record.origin);

  // Takes the stretch off the origin and both far edges again. The frame is moved out to the
  // origin for this, and back by the new origin afterwards.
  if (stretch != CSize{}) {
    group.frame = MovedRect(group.frame, record.origin);
    record.origin = Restretched(record.origin, group.frame, {-stretch.cx, -stretch.cy});
    for (CRect* rect : {&record.bounds, &group.frame}) {
      rect->right = SaturatingSub(rect->right, stretch.cx);
      rect->bottom = SaturatingSub(rect->bottom, stretch.cy);
    }
    group.frame = MovedRect(group.frame, CPoint{} - record.origin);
  }
  record.pen_width = 0;
  record.flags = {};
}

void SetMargins(LegacyRecord& record, int32_t margin) {
  record.margins = {margin, margin, margin, margin};
}

void ClearNib(LegacyRecord& record) {
  record.join_cap = 0;
  record.pen_angle = 0;
  record.pen_height = 0;
}

void NormalizeFirstLevelText(LegacyRecord& record, LegacyText& text) {
  record.type = LegacyType::Text;
  record.flags = Flags<LegacyFlag>::FromBits(record.FontStyles().bits());
  text.char_angle = 0;
  text.text_offset = {};
  text.line_spacing = 0;
  text.alignment = 0;
}

void NormalizeFirstLevelShape(LegacyRecord& record) {
  // Must be read before the flags are replaced below. Flags of 26 give index 3 and width 48, hence
  // margins of 24; an index past the table gives width 0.
  const size_t pen_index = record.flags.bits() >> kPenIndexShift;
  record.pen_width = pen_index < kPenWidths.size() ? kPenWidths[pen_index] : 0;
  SetMargins(record, (record.pen_width + 1) / 2);
  InsetRectWithMinimum(record.bounds, record.margins.left);
  if (record.type == LegacyType::Group) return RefitLegacyGroup(record);

  record.flags = Flags<LegacyFlag>::FromBits(record.PenStyle()) | LegacyFlag::Opaque;
  if (record.type == LegacyType::RoundedRectangle) {
    record.Get<LegacyRectangle>()->corner_radius = kFirstLevelCornerRadius;
  }
  // Such a line ends at its origin.
  if (LegacyLine* line = record.Get<LegacyLine>()) line->end = {};
}

void NormalizeFirstLevel(LegacyRecord& record) {
  if (LegacyText* text = record.Get<LegacyText>()) {
    NormalizeFirstLevelText(record, *text);
  } else {
    NormalizeFirstLevelShape(record);
  }
  const bool filled = LegacyTypeIsClosed(record.type) && record.fill != kLegacyNoFill;
  // The background is black for a white reference colour and white for any other. The mask keeps
  // the top byte out of the comparison.
  const uint32_t reference = (filled ? record.fill_color : record.pen_color) & kWhiteColor;
  record.back_color = reference == kWhiteColor ? 0 : kWhiteColor;

  record.offset = {};
  record.line_ends = 0;
  record.line_end_size = 0;
  ClearNib(record);
  // Done last, so that it is given the record with its pen, line ends and nib already settled.
  record.bounds = OutsetLegacyBounds(record);
}

void DeriveMargins(LegacyRecord& record) {
  const LegacyLine* line = record.Get<LegacyLine>();
  // A dimension line counts as having ends even when line_ends is 0, while a closed shape's
  // line_ends are ignored.
  const bool has_ends =
      (line && line->dimension != 0) || (record.line_ends != 0 && !LegacyTypeIsClosed(record.type));
  // A pen of 15 with line ends of size 40 gives 7 + 40 = 47.
  const int32_t margin = record.pen_width / 2 + (has_ends ? record.line_end_size : 0);
  SetMargins(record, LegacyTypeHasOutline(record.type) ? margin : 0);
  ClearNib(record);
}

}  // namespace

void NormalizeLegacyRecord(LegacyRecord& record, int level) {
  if (level == kFirstLevel) {
    NormalizeFirstLevel(record);
  } else if (level < kFirstLevelWithMargins) {
    DeriveMargins(record);
  }
}

}  // namespace tvn

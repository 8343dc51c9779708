// Where the lines and the label of a dimension go. Everything here is in page coordinates.
#pragma once

#include <optional>

#include "annotation/label_options.h"
#include "base/rect.h"

namespace tvn {

enum class DimensionKind : int32_t { Horizontal = 1, Vertical = 2, Aligned = 3 };

struct DimensionStyle {
  int32_t overshoot = kDrawingUnitsPerInch / 8;  // Of the extension lines, past the dimension line.
  int32_t gap = kDrawingUnitsPerInch / 10;       // Between an anchor and its extension line.
  // Of each piece of the line when the arrows are outside.
  int32_t outside_length = kDrawingUnitsPerInch / 2;
  bool extension_lines = true;
  bool arrows_outside = false;
};

struct LineSegment {
  CPoint start;
  CPoint end;

  friend constexpr bool operator==(LineSegment, LineSegment) = default;
};

struct DimensionLines {
  LineSegment extension_a;
  LineSegment extension_b;
  // The dimension line; with the arrows outside, its piece that ends at the first anchor's side.
  LineSegment main;
  // The leader to a label beyond the ends; with the arrows outside, the piece that starts at the
  // second anchor's side.
  std::optional<LineSegment> extra;
};

struct LabelDirection {
  uint16_t angle;  // In tenths of a degree.
  bool flipped;    // The label reads from the second anchor to the first.
};

struct DimensionLayout {
  // The first anchor is to be the left one, or the upper one of a vertical dimension.
  bool AnchorsAreReversed() const;
  LabelDirection GetLabelDirection(TextAngleMode mode) const;
  // For any position but the free one. `stored` holds the anchors in the symbol's own space.
  CPoint GetAutoLabelPoint(const LabelOptions& options, bool flipped, LineSegment stored) const;
  DimensionLines GetLines(const DimensionStyle& style) const;
  int32_t GetMeasuredValue() const;

  DimensionKind kind = DimensionKind::Horizontal;
  CPoint a;
  CPoint b;
  CPoint label;  // The dimension line, or its continuation, passes through it.
};

}  // namespace tvn

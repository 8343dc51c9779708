/*
 * Checks the geometry of DimensionLayout on plain coordinates, with nothing drawn. A layout is
 * built from a kind, two anchors and a label point; GetLines gives the extension lines and the
 * dimension line in one or two pieces, while GetLabelDirection and GetAutoLabelPoint place the
 * label. Lengths along the axes are compared exactly, slanted ones within a small tolerance.
 */
#include "annotation/dimension_layout.h"

#include <gtest/gtest.h>

#include "geometry/distance.h"

namespace tvn::test {
namespace {

using enum DimensionKind;

TEST(DimensionLayout, UprightLinesFollowTheLabelAndTheArrows) {
  // With arrows inside, a label beyond an anchor adds an extra piece that reaches it. With arrows
  // outside there are two pieces, each 12700 long unless the label lies beyond its anchor: then
  // the piece ends at the label, as at -500 or 30000.
  const struct {
    int32_t label_x;
    bool outside;
    LineSegment main;
    std::optional<LineSegment> extra;
  } cases[] = {
      {25400, false, {{0, 9000}, {25400, 9000}}, {}},
      {-1, false, {{0, 9000}, {25400, 9000}}, {{{-1, 9000}, {0, 9000}}}},
      {30000, false, {{0, 9000}, {25400, 9000}}, {{{30000, 9000}, {25400, 9000}}}},
      {0, true, {{-12700, 9000}, {0, 9000}}, {{{25400, 9000}, {38100, 9000}}}},
      {-500, true, {{-500, 9000}, {0, 9000}}, {{{25400, 9000}, {38100, 9000}}}},
      {30000, true, {{-12700, 9000}, {0, 9000}}, {{{25400, 9000}, {30000, 9000}}}},
  };
  // Swaps x and y, so that the upright dimension can be held against the same expected lines as
  // the level one.
  const auto turned = [](LineSegment line) {
    return LineSegment{{line.start.y, line.start.x}, {line.end.y, line.end.x}};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label_x);
    const DimensionStyle style{.arrows_outside = c.outside};
    for (const DimensionKind kind : {Horizontal, Aligned}) {
      const DimensionLines lines =
          DimensionLayout{kind, {}, {25400, 0}, {c.label_x, 9000}}.GetLines(style);
      // The line starts a gap of 2540 from the anchor and runs 3175 past the dimension line: 9000
      // + 3175 = 12175.
      EXPECT_EQ(lines.extension_a, (LineSegment{{0, 2540}, {0, 12175}}));
      EXPECT_EQ(std::tie(lines.main, lines.extra), std::tie(c.main, c.extra));
    }
    for (const DimensionKind kind : {Vertical, Aligned}) {
      const DimensionLines lines =
          DimensionLayout{kind, {}, {0, 25400}, {9000, c.label_x}}.GetLines(style);
      EXPECT_EQ(lines.extension_b, (LineSegment{{2540, 25400}, {12175, 25400}}));
      EXPECT_EQ(turned(lines.main), c.main);
    }
  }
  // The dimension line runs at y = 0 between the anchors, so the second extension line goes
  // upward, from 9000 - 2540 to -3175. The value is the horizontal 700 alone, whatever the height.
  const DimensionLayout between{Horizontal, {0, -9000}, {700, 9000}, {}};
  EXPECT_EQ(between.GetLines({}).extension_b, (LineSegment{{700, 6460}, {700, -3175}}));
  EXPECT_EQ(between.GetMeasuredValue(), 700);
}

TEST(DimensionLayout, AlignedLinesStandAtRightAngles) {
  // The anchors lie along (4, 3), and the label 10000 away along (3, -4).
  const DimensionLayout layout{Aligned, {}, {40000, 30000}, {14000, -2000}};
  // The anchors are 50000 apart, so the unit steps are (0.8, 0.6) along and (0.6, -0.8) across.
  // The gap of 2000 thus starts the first extension line at (1200, -1600).
  const DimensionLines lines = layout.GetLines({1000, 2000, 5000, true, true});
  const std::pair<CPoint, CPoint> expected[] = {
      {lines.extension_a.start, {1200, -1600}},
      {lines.extension_b.end, {46600, 21200}},
      {lines.main.start, {2000, -11000}},
      {lines.main.end, {6000, -8000}},
      {lines.extra->start, {46000, 22000}},
      {lines.extra->end, {50000, 25000}},
      {layout.GetAutoLabelPoint({.position = LabelPosition::Centered}, false, {}), {26000, 7000}}};
  for (const auto& [actual, point] : expected) EXPECT_LE(GetDistance(actual, point), 12) << point.x;
  EXPECT_EQ(layout.GetMeasuredValue(), 50000);

  const DimensionLayout nearly_level{Aligned, {}, {100000, -20}, {50000, 9000}};
  const LineSegment piece = nearly_level.GetLines({.arrows_outside = true}).main;
  EXPECT_NEAR(GetDistance(piece.start, piece.end), 12700, 20);
}

TEST(DimensionLayout, TheFirstEndIsWhereTheLabelStartsReading) {
  using enum TextAngleMode;
  // Angles are in tenths of a degree. Text at 1800 reads from the right, so its first end is at x
  // = 80; in Readable mode it is turned upright and starts at 0.
  const struct {
    DimensionLayout layout;
    TextAngleMode mode;
    int angle;
    CPoint first_end;
  } cases[] = {
      {{DimensionKind::Horizontal, {}, {80, 0}, {5, -9}}, Along, 0, {0, -9}},
      {{DimensionKind::Horizontal, {}, {80, 0}, {5, 9}}, Along, 1800, {80, 9}},
      {{DimensionKind::Horizontal, {}, {80, 0}, {5, 9}}, Readable, 1800, {0, 9}},
      {{Vertical, {}, {0, 80}, {9, 5}}, Along, 2700, {9, 0}},
      {{Vertical, {}, {0, 80}, {9, 5}}, Readable, 2700, {9, 80}},
      {{Vertical, {}, {0, 80}, {-9, 5}}, VerticalOnly, 900, {-9, 80}},
      {{Vertical, {}, {0, 80}, {-9, 5}}, Fixed, 900, {-9, 0}},
      {{Aligned, {}, {80, -80}, {10, 10}}, Along, 2250, {90, -70}},
      {{Aligned, {}, {80, -80}, {10, 10}}, Readable, 450, {10, 10}},
  };
  for (const auto& [layout, mode, angle, first_end] : cases) {
    SCOPED_TRACE(testing::Message() << angle << " in mode " << static_cast<int>(mode));
    const LabelDirection direction = layout.GetLabelDirection(mode);
    EXPECT_EQ(direction.angle, angle);
    EXPECT_EQ(layout.GetAutoLabelPoint({mode, 0, LabelPosition::FirstEnd}, direction.flipped,
                                       {layout.a, layout.b}),
              first_end);
  }
}

}  // namespace
}  // namespace tvn::test

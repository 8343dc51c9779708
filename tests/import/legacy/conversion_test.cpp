/*
 * Builds small legacy files in memory, imports them and examines the symbols that come out, or
 * draws them and compares pixels. The tests go from geometry and placement through pens, fills and
 * tiles to images, texts and dimension lines. Expected sizes follow the scale of the file: metric
 * files multiply coordinates by 10, the others by 6350 / 120, about 52.9. Two files that should
 * mean the same are drawn onto separate canvases and must not differ in a single pixel.
 */
#include <gtest/gtest.h>

#include "archive/measurement_format.h"
#include "attributes/gradient_fill.h"
#include "attributes/wide_pen.h"
#include "import/legacy/paint.h"
#include "imported.h"
#include "model/bodies/ellipse_geometry.h"
#include "model/bodies/poly_geometry.h"
#include "model/bodies/rect_geometry.h"
#include "model/paint/line_end_attr.h"
#include "model/paint/tile_fill.h"
#include "model/symbols/bitmap_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "render/images/image_holder.h"
#include "support/double_byte.h"
#include "text/text_symbol.h"

namespace tvn::test {
namespace {

using Object = LegacyObject;

Object Square() { return Object::Box(10, {0, 0, 100, 100}); }

// The cast to a reference throws std::bad_cast when the importer chose another geometry, which
// fails the test. The result refers into the imported document, so a temporary Imported may be
// used only within the same full expression.
template <class Geometry>
const Geometry& GeometryOf(const Imported& imported) {
  return dynamic_cast<const Geometry&>(*imported.First().GetShapeGeometry());
}

int PixelDifferences(const LegacyFile& a, const LegacyFile& b) {
  Canvas first(200, 200), second(200, 200);
  Imported(a).Draw(first, 4);
  Imported(b).Draw(second, 4);
  // Two empty canvases would also agree, so the first must show some ink.
  EXPECT_GT(first.InkCount(), 0);
  return first.Differences(second);
}

TEST(LegacyShapes, TypesChooseTheGeometry) {
  EXPECT_EQ(GeometryOf<CRectGeometry>(Imported(Object::Box(11, {}, 120))).radius(), 6350);
  EXPECT_EQ(GeometryOf<CRectGeometry>(Imported(Object::Box(10, {}, 120))).radius(), 0);
  for (const auto& [type, subtype] : {std::pair{0, 2}, {14, 1}, {9, 4}, {13, 3}}) {
    const Imported arc(Object::Arc(type, {0, 0, 9, 9}, {9, 0}, {0, 0}).Fill(0x40, 0));
    EXPECT_EQ(GeometryOf<CEllipseGeometry>(arc).subtype(), EllipseSubtype(subtype));
    // Of the four types just 9 and 13 keep the fill they were given; 0 and 14 import as open arcs
    // without one.
    EXPECT_EQ(arc.First().GetFill() != nullptr, subtype > 2);
  }

  const std::vector<CPoint> open{{0, 0}, {9, 0}, {9, 9}, {5, 5}, {0, 9}};
  const std::vector<CPoint> loop{{0, 0}, {9, 0}, {0, 0}};
  // Type 24 turns five points into seven, so its flags do not match the input point by point. On
  // the path that returns to its start, type 15 marks the last point with 0x80 and type 8 does
  // not.
  const std::tuple<int, std::vector<CPoint>, Bytes> polys[] = {
      {24, open, {1, 16, 16, 1, 16, 16, 0x80}},
      {1, open, {0, 0, 0, 0, 0x80}},
      {19, open, {3, 3, 3, 3, 3}},
      {8, loop, {0, 0, 0}},
      {15, loop, {3, 3, 0x83}}};
  for (const auto& [type, points, flags] : polys) {
    const Imported poly(Object::Points(type, points));
    EXPECT_EQ(Bytes(GeometryOf<CPolyGeometry>(poly).point_flags()), flags) << type;
  }
  // A polygon type without points gives no symbol at all, rather than an empty one.
  EXPECT_TRUE(Imported(Object{.type = 1}).Symbols().empty());
}

TEST(LegacyShapes, AreRotatedOffsetUnstretchedAndMoved) {
  Object object = Object::Box(10, {1000, 2000, 1120, 2100});
  object.rotation = 900;
  object.offset = {11, 5};
  object.stretch = {10, 0};
  // The width of 120 less both margins is 100, and the stretch adds 10, hence the ratio 100 / 110.
  // It acts on x alone: 1100 becomes 1000 while 50 stays, and the corner at (10000, 20000) is
  // added to both.
  object.margins = {10, 0, 10, 0};
  const Imported imported(MetricLegacyFile().Add(object));
  // (0, 990) turns to (990, 0), moves to (1100, 50), and shrinks by 100 / 110.
  EXPECT_EQ(imported.First().GetTransform().matrix.TransformPoint({0, 990}),
            (CPoint{11000, 20050}));
}

// The boxes overlap, so the children must also keep their order, with the blue one on top.
TEST(LegacyShapes, BothKindsOfGroupDrawAlike) {
  const Object back = Object::Box(10, {100, 200, 500, 600}).Fill(0x40, kRed);
  const Object front = Object::Box(3, {300, 300, 700, 700}).Fill(0x40, kBlue);
  const CRect bounds{100, 200, 700, 700};
  const LegacyFile loose = LegacyFile().Add(back).Add(front);
  EXPECT_EQ(PixelDifferences(loose, LegacyFile().Group(2, bounds).Add(back).Add(front)), 0);
  EXPECT_EQ(PixelDifferences(loose, LegacyFile().Add(Object::Parent(2, bounds, {back, front}))), 0);
}

TEST(LegacyShapes, CompoundsFollowTheFillRule) {
  for (const bool winding : {false, true}) {
    Canvas canvas(100, 100);
    // The inner box lies wholly within the outer one. The flag 8 selects winding, which fills the
    // overlap; without it the overlap is a hole.
    Imported(Object::Parent(17, {0, 0, 100, 100}, {Square(), Object::Box(10, {30, 30, 70, 70})})
                 .Fill(0x40, kRed)
                 .With(&Object::flags, winding ? 8 : 0))
        .Draw(canvas);
    EXPECT_EQ(canvas.At(15, 15), kRed);
    EXPECT_EQ(canvas.At(50, 50), winding ? kRed : kWhite);
  }
}

TEST(LegacyPaint, PensAndLineEnds) {
  EXPECT_FALSE(Imported(Square().Pen(0, 30, 5)).First().GetPen()->IsVisible());
  // Width 0 gives a plain color pen instead of a wide one. The extra high byte of the color has no
  // effect on the result, and file style 6 becomes dash style 4, so style numbers are translated
  // rather than copied.
  const Imported hairline(Square().Pen(kRed | 0x01000000, 0, 6));
  EXPECT_EQ(hairline.First().GetPen()->type(), PenType::Color);
  EXPECT_EQ(hairline.First().GetPen()->GetDashStyle(), 4u);
  EXPECT_EQ(hairline.First().GetPen()->GetForeColor(), EngineColorRed);

  const Imported arrow(Object::Line({}, {500, 0})
                           .Pen(kRed, 30, 2)
                           .With(&Object::join_cap, 0x21)
                           .With(&Object::line_ends, 0x1e));
  const auto& pen = dynamic_cast<const CWidePen&>(*arrow.First().GetPen());
  // 30 * 6350 / 120 is 1587.5 and ends as 1587. The nib is round although just a width was given.
  EXPECT_EQ(std::tuple(pen.GetNib(), pen.GetDashStyle(), pen.GetJoin(), pen.GetCap()),
            std::tuple(CSize{1587, 1587}, 2u, JoinKind(1), CapKind(2)));
  const LineMarkers& ends =
      dynamic_cast<const CLineEndAttr&>(*arrow.First().GetLineEnds()).markers();
  EXPECT_EQ(std::tuple(ends.start.kind, ends.end.kind, ends.end.mirror.bits(), ends.size_factor),
            std::tuple(MarkerKind(1), MarkerKind(8), 1, 0xffffu));

  // The nib's height is filled in, in the record too; it stays as it was where no wide pen is made.
  for (const auto& [flags, width, height] : {std::tuple(0, 30, 30), {5, 30, 0}, {0, 0, 0}}) {
    LegacyRecord record{.flags = Flags<LegacyFlag>::FromBits(flags), .pen_width = width};
    const auto shape = MakeRef<CShapeSymbol>();
    ApplyLegacyPen(CLegacyFileParser(), record, *shape);
    EXPECT_EQ(record.pen_height, height) << flags << ' ' << width;
  }
}

TEST(LegacyPaint, FillCodesUseTheFilesTables) {
  LegacyFile file;
  // The leading numbers 1 and 33 are how fills refer to these entries: 0x40 + 1 is code 0x41 and
  // 0x80 + 33 is 0xa1. The centre of 150 percent is cut to 100 on import.
  file.Add(30, Bytes{1, 9, 150, 20}.U16(450)).Add(28, Bytes{33}.U16(0xaa).U16(0x55).Repeat(12));
  for (const uint8_t code : {0x3f, 0x40, 0x41, 0xa1, 0xc2, 0xc7}) {
    file.Add(Square().Fill(code, kRed, kBlue));
  }
  const Imported imported(file);
  const auto fill = [&](int i) -> const CFillAttr& { return *imported.Symbols().at(i)->GetFill(); };
  EXPECT_FALSE(fill(0).IsVisible());
  EXPECT_EQ(fill(1).type(), FillType::Solid);
  const auto& gradient = dynamic_cast<const CGradientFill&>(fill(2)).descriptor();
  EXPECT_EQ(std::tuple(gradient.kind, gradient.center_x_percent, gradient.center_y_percent,
                       gradient.angle),
            std::tuple(GradientKind::Rectangular, 100, 20, 450));
  // A DIB stores its bottom row first and pads rows to four bytes, so the two-byte rows 0xaa and
  // 0x55 come back widened and in reverse order at the end.
  EXPECT_EQ(Bytes(fill(3).GetImage()->GetDib()->pixels()), Bytes().Repeat(24).U32(0x55).U32(0xaa));
  EXPECT_EQ(fill(4).GetCommonHatchStyle(), HatchStyle(2));
  EXPECT_EQ(fill(5).GetCommonHatchStyle(), HatchStyle(5));
  for (int i = 2; i < 6; ++i) {
    EXPECT_EQ(fill(i).GetForeColor(), EngineColorRed) << i;
    EXPECT_EQ(fill(i).GetBackColor(), EngineColorBlue) << i;
  }
}

TEST(LegacyPaint, TilesLieOnAColorOrOnASecondShape) {
  const auto tiled = [](uint8_t type, const CRect& bounds, uint8_t fill) {
    return MetricLegacyFile().Add(
        Object::Parent(type, bounds, {Square()})
            .Fill(fill, kRed)
            .Then(Object::Box(10, {0, 0, 20, 20}).Pen(0, 0, 5).Fill(0x40, 0)));
  };
  const auto tiles_of = [](const Imported& imported) -> const CTileFill& {
    return dynamic_cast<const CTileFill&>(*imported.Symbols().back()->GetFill());
  };
  // A tile fill has no hatch of its own to lie on, so a second shape with the hatch goes beneath
  // it. Offsets are percentages of the tile, which is 100 by 200: 130 is one tile and 30 percent,
  // and 20 is 10 percent.
  const Imported grid(tiled(28, {130, 20, 230, 220}, 0xc3));
  ASSERT_EQ(grid.Symbols().size(), 2u);
  EXPECT_EQ(grid.First().GetFill()->type(), FillType::Hatch);
  EXPECT_FALSE(tiles_of(grid).opaque_background());
  EXPECT_EQ(tiles_of(grid).arrangement(),
            (TileArrangement{.layout = TileLayout::Rows, .offset_x = 30, .offset_y = 10}));

  const Imported single(tiled(27, {0, 0, 100, 40}, 0x40));
  ASSERT_EQ(single.Symbols().size(), 1u);
  EXPECT_TRUE(tiles_of(single).opaque_background());
  EXPECT_EQ(tiles_of(single).GetBackColor(), EngineColorRed);
  // Half the difference between the tile of 100 by 40 and the box of 20 by 20 is 40 and 10, or 40
  // and 25 percent of the tile.
  EXPECT_EQ(tiles_of(single).arrangement(), (TileArrangement{.offset_x = 40, .offset_y = 25}));
  // A tile without size must not be divided by, and its offset becomes 0.
  EXPECT_EQ(tiles_of(Imported(tiled(28, {5, 5, 5, 5}, 0))).arrangement().offset_x, 0);
}

TEST(LegacyImages, EveryLayoutGivesTheSamePicture) {
  const CRect bounds{80, 80, 480, 480};
  const auto indexed = [&](int bits, int planes, const Bytes& rows) {
    std::vector<uint32_t> palette{kRed, kGreen, kBlue, kBlack};
    palette.resize(1 << bits * planes);
    return LegacyFile().Add(Object::Image(bounds, {2, 2}, bits, planes, rows, palette));
  };
  Object true_color =
      Object::Image(bounds, {2, 2}, 24, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
  const LegacyFile expected = LegacyFile().Add(true_color);
  Canvas canvas(200, 200);
  Imported(expected).Draw(canvas, 4);
  EXPECT_EQ(
      std::tuple(canvas.At(30, 30), canvas.At(110, 30), canvas.At(30, 110), canvas.At(110, 110)),
      std::tuple(kRed, kGreen, kBlue, kBlack));

  // Each row has a third byte, 9, beyond its two pixels. It has to be skipped, or the second row
  // would start too early.
  EXPECT_EQ(PixelDifferences(expected, indexed(8, 1, {0, 1, 9, 2, 3, 9})), 0);
  EXPECT_EQ(PixelDifferences(expected, indexed(4, 1, {0x01, 0x23})), 0);
  // Each row holds its four planes one after another, the lowest bit first. In the second row 0x40
  // gives the bits 0 and 1, and 0xc0 adds 2 to both pixels, which makes the indices 2 and 3.
  EXPECT_EQ(PixelDifferences(expected, indexed(1, 4, {0x40, 0, 0, 0, 0x40, 0xc0, 0, 0})), 0);
  // A bitmap cannot turn, but it keeps its place.
  EXPECT_EQ(PixelDifferences(expected, LegacyFile().Add(true_color.With(&Object::rotation, 300))),
            0);
}

TEST(LegacyTexts, TakeTheirFontAndAreAlignedAtTheirOrigin) {
  // Font entries are numbered in the order they are added, so 0 is "Helv". A face name holds 31
  // characters and a terminator, so the 32nd x is dropped.
  LegacyFile file = MetricLegacyFile().Add(2, Bytes().Text("Helv")).Font(1, std::string(32, 'x'));
  file.Add(Object::Text({}, "a", 300, 0).With(&Object::flags, 3))
      .Add(Object::Text({}, "a", 300, 1));
  const Imported fonts(file.Add(Object::Text({5000, 7000}, "Centred, bottom", 300, 0, 0x09)));
  const CFontSpec& tag = *fonts.First().GetCharFormat();
  EXPECT_EQ(std::tuple(tag.Face(), tag.height, tag.weight, tag.style.bits()),
            std::tuple("Helv", 3000, 700, 1));
  EXPECT_EQ(fonts.Symbols()[1]->GetCharFormat()->Face(), std::string(31, 'x'));
  const CRect bounds = fonts.Symbols()[2]->GetBounds();
  EXPECT_NEAR(bounds.Center().x, 50000, 265);  // Text is measured in screen pixels.
  EXPECT_NEAR(bounds.bottom, 70000, 265);
}

TEST(LegacyTexts, LineFeedsBreakLines) {
  const auto text = [](std::string_view bytes, int line_spacing = 0) {
    return LegacyFile().Font(0, "Arial").Add(Object::Text({}, bytes, 150, 0, 0, line_spacing));
  };
  // Text on one line stays a plain string without an engine document, and a line spacing does not
  // alter that it has a paragraph format: 10 * 52.9 gives 529.
  EXPECT_FALSE(GetTextFrame(Imported(text("AB")).First())->engine_doc);
  EXPECT_EQ(GetTextFrame(Imported(text("AB", 10)).First())->GetParagraphFormat()->line_spacing,
            529);
  // The line feed alone breaks the line. Carriage returns vanish, with or without a line feed
  // after them, and a tab draws like a full stop.
  EXPECT_EQ(PixelDifferences(text("A\tB\r\nCD"), text("A.B\nC\rD")), 0);
  const int32_t one_line = Imported(text("AB")).First().GetBounds().Height();
  EXPECT_GT(Imported(text("AB\r\nCD")).First().GetBounds().Height(), one_line * 3 / 2);

  // In Shift-JIS 0x81 starts a two-byte character, so the byte after it belongs to that character
  // and must not count as a line feed.
  const ScopedDoubleByteSystem japanese;
  const Imported pair(
      LegacyFile().Font(0, "Arial", SHIFTJIS_CHARSET).Add(Object::Text({}, "\x81\nA", 150)));
  EXPECT_FALSE(GetTextFrame(pair.First())->engine_doc);
}

TEST(LegacyTexts, DimensionLinesAreLabelledInTheirMiddle) {
  const Object line = Object::Line({1000, 1000}, {5000, 1000}, 3, 7);
  // No formatter is installed yet, so there is no text for a label and just the line is imported.
  EXPECT_EQ(Imported(line).Symbols().size(), 1u);

  Measurement asked;
  const ScopedService formatter(FormatMeasurementHook, [&](const Measurement& measurement) {
    asked = measurement;
    return std::optional<std::string>("400 mm");
  });
  // Even with the formatter in place, a line without the last argument, the multiplier, gets no
  // label.
  EXPECT_EQ(Imported(Object::Line({}, {50, 0}, 3)).Symbols().size(), 1u);
  const struct {
    Object line;
    CPoint center;
    int angle;
  } cases[] = {{line, {30000, 10000}, 0},
               {Object::Line({1000, 5000}, {1000, 1000}, 3, 7), {10000, 30000}, 900},
               {Object(line).With(&Object::rotation, -900), {10000, 30000}, 2700},
               // A turned line takes its label along, wherever its end lies.
               {Object::Line({1000, 1000}, {1000, 5000}, 3, 7).With(&Object::rotation, 900),
                {30000, 10000},
                1800}};
  for (const auto& [object, center, expected_angle] : cases) {
    const Imported imported(MetricLegacyFile().Add(object));
    EXPECT_EQ(std::tuple(asked.value, asked.multiplier, asked.display_index, asked.metric),
              std::tuple(40001, 7, 3, true));
    CSymbol& label = *imported.Symbols().at(1);
    EXPECT_NEAR(label.GetBounds().Center().x, center.x, 600);
    EXPECT_NEAR(label.GetBounds().Center().y, center.y, 600);
    int angle = 0;
    label.GetTransform().matrix.Linear().GetRotation(angle);
    // The remainder keeps the sign of its operand, so 2700 is met only if the angle is reported
    // from 0 upward and not as -900.
    EXPECT_EQ(angle % 3600, expected_angle);
    // Line and label are linked in both directions.
    EXPECT_TRUE(label.FindLink(&imported.First()) && imported.First().FindLink(&label));
  }
}

}  // namespace
}  // namespace tvn::test

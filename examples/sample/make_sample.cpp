// make_sample FILE: writes the sample drawing, one page that shows what the library can draw.
#include <cstdio>

#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"

namespace tvn::test::scene {
namespace {

// Also the default colour of Run's text and the outline colour of Inked, so a change here reaches
// nearly all the cards.
constexpr COLORREF kInk = RGB(38, 70, 83);
constexpr COLORREF kTeal = RGB(42, 157, 143);
constexpr COLORREF kGold = RGB(233, 196, 106);
constexpr COLORREF kOrange = RGB(244, 162, 97);
constexpr COLORREF kCoral = RGB(231, 111, 81);
constexpr COLORREF kCream = RGB(253, 246, 227);
constexpr COLORREF kMist = RGB(212, 220, 222);
constexpr COLORREF kPaper = RGB(240, 243, 244);
constexpr COLORREF kSnow = RGB(255, 255, 255);

// All in millimetres. A card's caption lies below its picture, which is 66 by 44.
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr double kCardWidth = 66;
constexpr double kCardHeight = 53;
constexpr double kGap = 5;
constexpr double kHeaderHeight = 22;
// Every column brings the gap on its left, and the last term adds the one at the right edge: 4 *
// 71 + 5 = 289.
constexpr double kPageWidth = kColumns * (kCardWidth + kGap) + kGap;
// The header, three rows of 58 and a closing gap: 22 + 174 + 5 = 201.
constexpr double kPageHeight = kHeaderHeight + kRows * (kCardHeight + kGap) + kGap;

constexpr CPoint At(double x, double y) { return {Mm(x), Mm(y)}; }
constexpr CRect Area(double x, double y, double width, double height) {
  return {Mm(x), Mm(y), Mm(x + width), Mm(y + height)};
}
// The square that encloses a circle of this radius, given by its centre.
constexpr CRect Around(double x, double y, double radius) {
  return Area(x - radius, y - radius, 2 * radius, 2 * radius);
}
Font Sans(double height, int weight = 400) { return {Mm(height), "Arial", weight}; }
Font Serif(double height, int weight = 400, int effects = 0) {
  return {Mm(height), "Liberation Serif", weight, effects};
}

// The shape is taken by value, so a symbol passed in by name is left as it was. These helpers set
// both fill and pen, replacing whatever the shape had.
Symbol Flat(Symbol shape, Fill fill) { return shape.Filled(std::move(fill)).Stroked(NoPen{}); }
Symbol Flat(Symbol shape, COLORREF color) { return Flat(std::move(shape), SolidFill{color}); }
Symbol Inked(Symbol shape, Fill fill) {
  return shape.Filled(std::move(fill)).Stroked(Wide(kInk, Mm(0.4)));
}
Symbol Inked(Symbol shape, COLORREF color) { return Inked(std::move(shape), SolidFill{color}); }
Symbol Traced(Symbol shape, Pen pen) { return shape.Filled(NoFill{}).Stroked(std::move(pen)); }
TextRun Run(std::string text, Font font, COLORREF color = kInk, int effects = 0) {
  return {.text = std::move(text), .font = font, .fill = SolidFill{color}, .effects = effects};
}

Symbols Shapes() {
  // The start and end are offsets from the centre, not points on the card: for x of 33, At(8, -5)
  // becomes the point (41, 28).
  const auto arc = [](double x, EllipseGeometry::Kind kind, CPoint start, CPoint end) {
    return Shape(EllipseGeometry{Around(x, 33, 8), kind, At(x, 33) + start, At(x, 33) + end});
  };
  return {Inked(Box(Area(5, 6, 16, 14), Mm(3)), kTeal),
          Inked(Oval(Area(24.5, 6, 17, 14)), kGold),
          Inked(Star(At(53, 13), Mm(8.5), 6), kOrange),
          Inked(Star(At(13, 33.5), Mm(9), 5, 45), kGold),
          Inked(arc(33, EllipseGeometry::kPie, At(8, -5), At(8, 5)), kCoral),
          Inked(arc(53, EllipseGeometry::kChord, At(8, 4), At(-8, 4)), kTeal)};
}

Symbols Curves() {
  // Two Bezier segments that share end points: from the tip at (18, 26) to the notch at (18, 10),
  // and back. Ending on the first point closes the outline.
  const PolyGeometry heart = BezierPath(
      {At(18, 26), At(-4, 11), At(12, -2), At(18, 10), At(24, -2), At(40, 11), At(18, 26)});
  // The star, the hub and the five circles form one compound outline, which takes a single fill.
  Symbols wheel{Star(At(48, 15.5), Mm(11.5), 14, 80), Oval(Around(48, 15.5, 1.6))};
  for (int i = 0; i < 5; ++i)
    wheel.push_back(Oval(Around(48, 10.2, 2.1)).Transformed(Turning(72 * i, At(48, 15.5))));
  std::vector<CPoint> knots;
  // Nine knots from x = 6 to x = 60, the even ones at 40 and the odd ones at 32, so the spline
  // runs as a wave.
  for (int i = 0; i < 9; ++i) knots.push_back(At(6 + 6.75 * i, i % 2 ? 32 : 40));
  Symbols all{Flat(Shape(heart), kCoral), Flat(Shape(CompoundGeometry{wheel}), kInk),
              Traced(Shape(CurvedPath(knots, PolyGeometry::kSpline)), Wide(kTeal, Mm(0.8)))};
  // Added after the curve, so the markers lie over it.
  for (CPoint knot : knots) all.push_back(Flat(Star(knot, Mm(1.3), 4), kOrange));
  return all;
}

Symbols Gradients() {
  // The stops stand between the gradient's own two end colours, in ascending order of position.
  const std::vector<ColorStop> stops{{30, kTeal}, {55, kGold}, {75, kOrange}};
  return {Flat(Oval(Around(17, 17, 12)),
               GradientFill{kTeal, kCream, GradientFill::kRadial, 0, {35, 30}}),
          Flat(Box(Area(36, 5, 24, 24), Mm(2)),
               GradientFill{kCoral, kCream, GradientFill::kRectangular, 450, {50, 50}}),
          Flat(Box(Area(5, 33, 56, 9), Mm(4.5)),
               GradientFill{kInk, kCoral, GradientFill::kLinear, 900, {}, stops})};
}

Symbols Patterns() {
  // Tile art is drawn around the origin, since the fill and not the star decides where the copies
  // land.
  const Symbol star = Group({Flat(Star({}, Mm(2), 5, 45), kGold)});
  const Symbol leaf = Group({Flat(Oval(Area(-2, -0.9, 4, 1.8)), kSnow)});
  // Lays the swatches out three to a row, 17 wide with 2.5 between them. Index 4 is column 1 of
  // row 1, with its corner at (24.5, 24.5).
  const auto swatch = [](int index, Fill fill) {
    return Inked(Box(Area(5 + 19.5 * (index % 3), 5 + 19.5 * (index / 3), 17, 17), Mm(2)),
                 std::move(fill));
  };
  return {
      swatch(0, HatchFill{{{450, Mm(2.4), Mm(0.9)}}, kTeal}),
      swatch(
          1,
          TileFill{.tile = star, .background = kInk, .gap_percent = {40, 20}, .shift_percent = 50}),
      swatch(2, HatchFill{{{300, Mm(3), Mm(0.35)}, {1200, Mm(3), Mm(0.35)}}, kCoral, kCream}),
      swatch(3,
             TileFill{.tile = leaf, .background = kCoral, .gap_percent = {15, 15}, .angle = 450}),
      swatch(4, ImageFill{Diamonds(32, {kInk, kCream, kTeal, kGold}), 68}),
      swatch(5, HatchFill{{{0, Mm(2.4), Mm(0.5), Mm(1.3), 2}}, kInk, kGold})};
}

Symbols Pens() {
  Symbols all;
  const COLORREF colors[] = {kTeal, kOrange, kInk};
  for (int i = 0; i < 3; ++i) {
    const double x = 7 + 19.5 * i;
    // The casts take the first three joins and caps by number, so this loop depends on the values
    // of those enumerations.
    all.push_back(Traced(
        Shape(OpenPath({At(x, 17), At(x + 6.5, 7.5), At(x + 13, 17)})),
        WidePen{SolidFill{colors[i]}, {Mm(3.2), Mm(3.2)}, WidePen::Join(i), WidePen::Cap(i)}));
    // The three lines lie at heights of 27, 33 and 39 and use dashes 1, 3 and 5.
    all.push_back(
        Traced(Line(At(5, 27 + 6 * i), At(28, 27 + 6 * i)), WidePen{.fill = SolidFill{colors[i]},
                                                                    .nib = {Mm(0.7), Mm(0.7)},
                                                                    .cap = WidePen::kFlat,
                                                                    .dash = 1 + 2 * i}));
  }
  // The control points at x = 55 and x = 39 lie on one level line through the middle knot at (47,
  // 25), so the two segments meet there without a corner. The nib is far wider than it is high,
  // which makes the stroke swell and thin as its direction changes.
  const PolyGeometry flourish = BezierPath(
      {At(35, 39), At(55, 41), At(55, 25), At(47, 25), At(39, 25), At(41, 42), At(60, 36)});
  all.push_back(
      Traced(Shape(flourish),
             WidePen{.fill = SolidFill{kCoral}, .nib = {Mm(2.8), Mm(0.5)}, .nib_angle = 400}));
  return all;
}

Symbols Arrowheads() {
  // Each pair numbers the marker at a line's start and the one at its end.
  const int kinds[][2] = {{1, 2}, {3, 5}, {12, 4}, {9, 14}, {8, 11}};
  Symbols all;
  // The height is advanced at the foot of the loop, from 8 by 7.75 to 39 for the fifth line. A
  // sixth pair would fall at 46.75, below the picture's 44.
  for (double y = 8; const auto& [start, end] : kinds) {
    all.push_back(Traced(Line(At(7, y), At(32, y)), Wide(kInk, Mm(0.5)))
                      .Ending({.start = {start}, .end = {end}, .size_factor = 6}));
    y += 7.75;
  }
  // With uses_pen off, the marker is meant to show the star's own gold fill and not the colour of
  // the line it ends.
  const Marker star{.length_percent = 150,
                    .width_percent = 150,
                    .uses_pen = false,
                    .shape = Group({Flat(Star({}, Mm(3), 5, 45), kGold)})};
  all.push_back(Traced(Shape(BezierPath({At(43, 38), At(68, 34), At(32, 16), At(59, 8)})),
                       Wide(kCoral, Mm(1.2)))
                    .Ending({star, {2}}));
  return all;
}

Symbols ShadowsAndClips() {
  Symbols petals;
  // Twelve steps of 30 degrees make a full turn, and as twelve is even, no two neighbours share a
  // colour where the ring closes. Each petal begins 3 from the centre and ends 15 from it.
  for (int i = 0; i < 12; ++i) {
    petals.push_back(Flat(Oval(Area(47.6, 8, 4.8, 12)), i % 2 ? kOrange : kCoral)
                         .Transformed(Turning(30 * i, At(50, 23))));
  }
  // A radius of 3.5 covers the hole of radius 3 that the petals leave. It has to come after them
  // to lie on top.
  petals.push_back(Flat(Oval(Around(50, 23, 3.5)), kInk));
  // The window reaches 11 to either side of the flower's centre and 17 above and below it. Petals
  // 15 long are therefore cut at the sides but not at the top or bottom.
  const CRect window = Area(39, 6, 22, 34);
  return {Flat(Box(Area(6, 6, 22, 11), Mm(2)), kTeal)
              .Casting(CastShadow{Shifting(Mm(1.6), Mm(1.6)), SolidFill{kMist}}),
          Flat(Star(At(14, 32.5), Mm(9.5), 5, 45), kGold)
              .Casting(CastShadow{{.c = -0.9, .d = 0.55}, SolidFill{kMist}}),
          Flat(Box(window), kCream), Group(petals).Clipped(window)};
}

Symbols Warps() {
  const auto board = [](const CRect& box, int columns, int rows, COLORREF dark, COLORREF light) {
    Symbols squares;
    // Whole-number division: a remainder leaves a strip at the right or bottom uncovered, narrower
    // in drawing units than the number of columns or rows.
    const int32_t width = box.Width() / columns, height = box.Height() / rows;
    for (int i = 0; i < columns * rows; ++i) {
      // Squares are counted row by row. With 12 columns, 14 is column 2 of row 1; the sum is odd,
      // so the square is light.
      const int x = i % columns, y = i / columns;
      const CPoint corner = box.TopLeft() + CPoint{x * width, y * height};
      squares.push_back(Flat(Box({corner.x, corner.y, corner.x + width, corner.y + height}),
                             (x + y) % 2 ? light : dark));
    }
    return Group(std::move(squares));
  };
  // Each box serves twice, for building the board and for its warp, so that the warp's frame fits
  // the artwork exactly.
  const CRect flag = Area(6, 8, 54, 14), floor = Area(6, 29, 54, 12);
  // The flag gets a wave. The floor's upper edge shrinks to 30 wide while its lower edge grows to
  // 56, so the squares seem to recede.
  return {board(flag, 12, 3, kCoral, kGold).Warped(Wave(flag, Mm(10))),
          board(floor, 9, 4, kInk, kMist)
              .Warped({floor, {At(18, 30), At(48, 30), At(5, 42), At(61, 42)}})};
}

Symbols Pictures() {
  // The bitmap's 136 by 152 pixels have nearly the proportions of the 33 by 37 box, so the
  // landscape is hardly distorted. The sailboat is built at the origin and then moved into place.
  return {Bitmap(Landscape(136, 152), Area(5, 5, 33, 37)),
          Make(Sailboat(Area(0, 0, 21, 26))).Transformed(Shifting(Mm(41), Mm(16)))};
}

Symbols RichTexts() {
  const Font body = Serif(4.2);
  const Symbol bullet = Group({Flat(Star(At(0, 1.4), Mm(1.2), 4), kCoral)});
  TextRun lit = Run("marked", body);
  lit.background = SolidFill{kGold};
  // The drop capital is the first letter of "Lines"; the run that follows must therefore go on
  // with "ines".
  TextRun initial = Run("L", body, kCoral);
  initial.drop_capital = Serif(9.5, 700);
  // The tab aligns the number's right end at 55, just inside the frame's width of 56, and fills
  // the way there with dots.
  const auto item = [&](std::string text) {
    return Paragraph{.runs = {Run(std::move(text), body)},
                     .left_indent = Mm(4),
                     .tabs = {{Mm(55), Tab::kRight, '.'}},
                     .bullet = bullet};
  };
  return {RichText(
      {{.runs = {Run("Set in Type", Serif(6.5, 700), kTeal, TextRun::kSmallCaps)},
        .space_after = Mm(1)},
       {.runs = {initial, Run("ines are broken and justified. They can mix ", body),
                 Run("bold", Serif(4.2, 700)), Run(", ", body),
                 Run("italic", Serif(4.2, 400, Font::kItalic), kCoral), Run(" and ", body), lit,
                 Run(" runs with H", body), Run("2", body, kInk, TextRun::kLowered),
                 Run("O and mc", body), Run("2", body, kInk, TextRun::kRaised), Run(".", body)},
        .align = Align::Justify,
        .space_after = Mm(2)},
       item("Bullets\t12"),
       item("Tab leaders\t345")},
      InShape(RectGeometry{Area(5, 5, 56, 39)}))};
}

Symbols ShapedTexts() {
  // Both frames share their left and right edges; the space between them holds the arrow that
  // shows how the story runs on.
  const CRect upper = Area(41.5, 6.5, 18, 13), lower = Area(41.5, 28, 18, 13);
  // The margin is 1.5 except at the bottom, where it is 1. The backings thus end at 20.5 and start
  // again at 26.5, which leaves room for the arrow from 21.3 to 25.7.
  const auto backing = [](const CRect& box) {
    return Flat(
        Box({box.left - Mm(1.5), box.top - Mm(1.5), box.right + Mm(1.5), box.bottom + Mm(1)},
            Mm(1)),
        kCream);
  };
  // Runs clockwise over the top of a circle of radius 14, from lower left to lower right. The disc
  // below has the same centre and a radius of 12.5, so the letters clear its edge by 1.5.
  const EllipseGeometry arch{Around(20, 25, 14), EllipseGeometry::kClockwiseArc, At(7, 32),
                             At(33, 32)};
  return {Flat(Oval(Around(20, 25, 12.5)), kTeal),
          RichText({{{Run("or it is set inside any outline you care to draw", Sans(3.3), kSnow)},
                     Align::Center}},
                   InShape(EllipseGeometry{Area(8.7, 15, 22.6, 21.5)})),
          RichText({{{Run("Text follows any path", Sans(3.9, 700), kCoral)}}},
                   OnPath(arch, int{TextArea::kCentered} | TextArea::kRotated)),
          backing(upper),
          backing(lower),
          Group(ChainedText(
              {{{Run("One story fills the first frame, and runs on into the next in its chain.",
                     Serif(3.6))}}},
              {upper, lower})),
          Traced(Line(At(50.5, 21.3), At(50.5, 25.7)), Wide(kCoral, Mm(0.4))).Ending({{}, {2}})};
}

Symbols Dimensions() {
  // Gives the dimensions one look; a call names only the two measured points, the label's point
  // and, where they differ, the label's position and the side of the arrows.
  const auto measure = [](DimensionBody::Kind kind, CPoint from, CPoint to, CPoint label,
                          int position = 2, bool outside = false) {
    return Dimension({.kind = kind,
                      .from = from,
                      .to = to,
                      .label_point = label,
                      .unit = "B41~2~\1",
                      .label_position = position,
                      .arrows_outside = outside},
                     Sans(3))
        .Filled(kInk)
        .Stroked(Wide(kInk, Mm(0.25)))
        .Ending({.start = {2, 100, 60}, .end = {2, 100, 60}, .size_factor = 8});
  };
  // The plate and the dimensions all use these corners, so moving one keeps them together. The
  // base, 0 to 4, is 40 long, the left side, 0 to 1, is 24, and the slope, 2 to 3, is 20 across
  // and 15 down, hence 25. The dimensions pick corners by index, so inserting one means
  // renumbering them.
  const CPoint corners[] = {At(15, 33), At(15, 9), At(35, 9), At(55, 24), At(55, 33)};
  const Symbol plate = Shape(CompoundGeometry{
      {Shape(ClosedPath({std::begin(corners), std::end(corners)})), Oval(Around(27, 21, 5.5))}});
  return {Inked(plate, HatchFill{{{450, Mm(2), Mm(0.25)}}, kTeal, kCream}),
          measure(DimensionBody::kHorizontal, corners[0], corners[4], At(35, 41)),
          measure(DimensionBody::kVertical, corners[0], corners[1], At(9, 21), 2, true),
          measure(DimensionBody::kAligned, corners[2], corners[3], At(55, 14), 0)};
}

// Pictures are drawn as if the card's corner were the origin, and the finished group is moved as
// one. Index 5 is column 1 of row 1, so it shifts by 5 + 71 = 76 across and 22 + 5 + 58 = 85 down.
// The white card comes first in the group so that the rest lies on it.
Symbol Card(int index, const char* caption, Symbols picture) {
  return Group({Flat(Box(Area(0, 0, kCardWidth, kCardHeight), Mm(2)), kSnow),
                Group(std::move(picture)),
                Label(caption, At(kCardWidth / 2, 46), Sans(3.3, 700), Align::Center).Filled(kInk)})
      .Named(caption)
      .Transformed(Shifting(Mm(kGap + index % kColumns * (kCardWidth + kGap)),
                            Mm(kHeaderHeight + kGap + index / kColumns * (kCardHeight + kGap))));
}

Drawing Sample() {
  // The first box is as large as the paper and the second covers the top 22 of it, so their order
  // matters, as does that of the labels after them.
  const Layer backdrop{
      {Flat(Box(Area(0, 0, kPageWidth, kPageHeight)), kPaper),
       Flat(Box(Area(0, 0, kPageWidth, kHeaderHeight)), kInk),
       Label("TVNKELP", At(kGap + 1, 4.7), Sans(10, 700)).Filled(kSnow),
       Label("One page of a drawing file, as the library draws it", At(kPageWidth - kGap - 1, 8.5),
             Serif(5, 400, Font::kItalic), Align::Right)
           .Filled(kGold)},
      Name("Backdrop")};
  // The order here is the order on the page, row by row. The array's size is fixed by the grid: an
  // extra entry does not compile, while a missing one would leave a null function for the loop
  // below to call.
  const std::pair<const char*, Symbols (*)()> contents[kColumns * kRows] = {
      {"Shapes", Shapes},
      {"Curves and compound paths", Curves},
      {"Gradients", Gradients},
      {"Hatches, tiles and image fills", Patterns},
      {"Joins, caps, dashes and nibs", Pens},
      {"Line ends", Arrowheads},
      {"Shadows and clipping", ShadowsAndClips},
      {"Envelope warps", Warps},
      {"Bitmaps and metafiles", Pictures},
      {"Rich text", RichTexts},
      {"Path, shaped and chained text", ShapedTexts},
      {"Dimensions", Dimensions}};
  Layer cards{.properties = Name("Cards")};
  // The number of cards already added serves as the new card's index; it is read before the card
  // goes in, so the first gets 0.
  for (const auto& [caption, picture] : contents)
    cards.symbols.push_back(Card(cards.symbols.size(), caption, picture()));
  return {.pages = {{.layers = {backdrop, cards},
                     .properties = Name("Sample"),
                     .style = {.fill = SolidFill{kPaper}},
                     .current_layer = 1,
                     .paper = {Mm(kPageWidth), Mm(kPageHeight)}}}};
}

}  // namespace
}  // namespace tvn::test::scene

int main(int argc, char** argv) {
  using namespace tvn::test::scene;
  // The count is tested first, so argv[1] is read only when it is there. A failed save falls
  // through to the messages below, where the same test tells it from wrong usage.
  if (argc == 2 && SaveFile(argv[1], RiffFile(Sample()))) return 0;
  std::fputs(argc == 2 ? "make_sample: cannot write the file\n" : "usage: make_sample FILE\n",
             stderr);
  return 1;
}

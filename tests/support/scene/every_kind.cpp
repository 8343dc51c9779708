/*
 * Builds small named test pictures, grouped by theme, and lays them out as one drawing. Each
 * family function returns its pictures in millimetre coordinates near the origin; they are
 * gathered into one list, and that list is then turned into groups on a grid, ten to a row.
 * Because they end up in a single drawing, the share keys used here have to be distinct for each
 * kind of shared object, across the families too. A picture marked as not drawing is still placed
 * on the grid.
 */
#include "support/scene/every_kind.h"

#include <algorithm>

#include "support/scene/artwork.h"

namespace tvn::test::scene {
namespace {

using Family = std::vector<Specimen>;

constexpr COLORREF kRust = RGB(200, 70, 40);
constexpr COLORREF kSea = RGB(20, 120, 170);
constexpr COLORREF kSand = RGB(240, 210, 130);

constexpr CPoint At(double x, double y) { return {Mm(x), Mm(y)}; }
// A margin of 3 mm is left inside the 30 mm square of a specimen. The upper and lower halves are
// both 11 mm high and 13 mm apart, so Shifting(0, Mm(13)) takes the upper one exactly onto the
// lower.
constexpr CRect kCell{Mm(3), Mm(3), Mm(27), Mm(27)};
constexpr CRect kUpper{Mm(3), Mm(3), Mm(27), Mm(14)};
constexpr CRect kLower{Mm(3), Mm(16), Mm(27), Mm(27)};

Symbol Painted(Symbol symbol) { return symbol.Filled(kSand).Stroked(kRust); }
// The same two points, the rightmost and the topmost of the circle, serve for each kind, so the
// results differ by the kind alone.
Symbol Arc(EllipseGeometry::Kind kind) {
  return Painted(Shape(EllipseGeometry{kCell, kind, At(27, 15), At(15, 3)}));
}
// Without a pen, what shows is the fill under test and nothing else.
Symbol Swatch(Fill fill) { return Oval(kCell).Filled(std::move(fill)).Stroked(NoPen{}); }
// A group centred on the origin, as tiles and marker shapes have to be.
Symbol Dot() { return Group({Star({}, Mm(2), 5, 50).Filled(kSea).Stroked(NoPen{})}); }
Symbol Zigzag() { return Shape(OpenPath({At(5, 24), At(12, 7), At(18, 22), At(25, 7)})); }
// The middle points lie above kCell, but a cubic curve only approaches them: halfway along, y is
// (25 + 3 * 2 + 3 * 2 + 25) / 8 = 7.75 mm.
std::vector<CPoint> Arch() { return {At(3, 25), At(6, 2), At(24, 2), At(27, 25)}; }
KeptRecord Kept() { return {{1, 2, 3, 4, 5}, {Painted(Box(kCell))}}; }

Family Geometries() {
  const std::vector<CPoint> points{At(3, 25), At(8, 4), At(15, 22), At(22, 4), At(27, 25)};
  // The path of "winding" crosses itself and goes twice around its middle, which a winding fill
  // paints and an alternate one would leave empty. In "open compound" the line starts where the
  // zigzag ends, at (25, 7), so that the two members join into one path.
  return {
      {"rectangles", {Painted(Box(kUpper)), Painted(Box(kLower, Mm(4)))}},
      {"ellipse", {Painted(Oval(kUpper))}},
      {"arc", {Arc(EllipseGeometry::kArc)}},
      {"clockwise arc", {Arc(EllipseGeometry::kClockwiseArc)}},
      {"chord", {Arc(EllipseGeometry::kChord)}},
      {"pie", {Arc(EllipseGeometry::kPie)}},
      {"polygon", {Painted(Shape(RegularGeometry{At(15, 15), At(15, 5), 6, 0, true}))}},
      {"star", {Painted(Star(At(15, 15), Mm(12), 7, 45))}},
      {"winding",
       {Shape(ClosedPath({At(15, 3), At(22, 27), At(3, 11), At(27, 11), At(8, 27)}))
            .Filled(SolidFill{kSea, true})}},
      {"bezier", {Painted(Shape(BezierPath(Arch())))}},
      {"curves",
       {Shape(CurvedPath(points, PolyGeometry::kSmooth)).Stroked(kRust),
        Shape(CurvedPath(points, PolyGeometry::kSpline)).Stroked(kSea)}},
      {"compound", {Painted(Shape(CompoundGeometry{{Box(kCell), Star(At(15, 15), Mm(9), 3)}}))}},
      {"open compound",
       {Painted(Shape(CompoundGeometry{{Zigzag(), Line(At(25, 7), At(27, 27))}, false}))}},
  };
}

Family Fills() {
  // Two sets of lines at right angles, 30 and 120 degrees. The first has a width and an offset;
  // the second has neither, but a dash.
  const HatchFill hatch{{{300, Mm(3), 400, 500}, {1200, Mm(4), 0, 0, 2}}, kSea, kSand};
  // The two tile specimens between them give each field of TileFill a value other than its
  // default, so a new field needs a value in one of them to be covered. "no fill" stores its
  // NoFill and NoShadow explicitly, which is not the same as leaving them out of the style. In
  // "device hatch" the style makes the angle and the spacing irrelevant.
  return {
      {"colour models",
       {Box(kUpper).Filled(Color(Color::kCmyk, {70, 10, 0, 5})),
        Box(kLower).Filled(Color(Color::kHsb, {290, 60, 80})),
        Star(At(15, 15), Mm(6), 4).Filled(Color(Color::kFirstSpot, {200, 40}))}},
      {"no fill", {Box(kCell).Filled(NoFill{}).Stroked(kRust).Casting(NoShadow{})}},
      {"linear",
       {Swatch(GradientFill{kRust, kSea, GradientFill::kLinear, 300, {}, {{40, kSand}}})}},
      {"radial", {Swatch(GradientFill{kSand, kSea, GradientFill::kRadial, 0, {30, 60}})}},
      {"rectangular",
       {Swatch(GradientFill{kSand, kRust, GradientFill::kRectangular, 200, {50, 40}, {}, 8})}},
      {"hatch", {Swatch(hatch)}},
      {"device hatch",
       {Swatch(HatchFill{.lines = {{.style = HS_DIAGCROSS}},
                         .color = kRust,
                         .opaque = false,
                         .follows_object = false})}},
      {"image fill", {Swatch(ImageFill{Diamonds(16, {kSea, kSand}), 150})}},
      {"frame fill", {Swatch(ImageFill{Landscape(24, 16, Image::Form::Frame), 200, false})}},
      {"tile rows",
       {Swatch(TileFill{.tile = Dot(),
                        .background = kSand,
                        .gap_percent = {20, 40},
                        .shift_percent = 50,
                        .mirror_pattern = 2,
                        .mirror_flags = 1})}},
      {"tile columns",
       {Swatch(TileFill{.tile = Dot(),
                        .layout = TileFill::kColumns,
                        .scale_percent = {150, 100},
                        .offset_percent = {10, 30},
                        .angle = 200,
                        .turns_each = false,
                        .recolor = 2,
                        .color = kRust,
                        .opaque = false,
                        .follows_object = false})}},
  };
}

Family Outlines() {
  const auto arrow = [](LineEnds ends) {
    return Line(At(6, 22), At(24, 8)).Stroked(Wide(kSea, Mm(1))).Ending(std::move(ends));
  };
  Symbols markers;
  // Seven lines cover the marker kinds 1 to 14, the odd ones at the start and the even ones at the
  // end: the last line, i = 6, has 13 and 14, and lies at y = 27 mm, the bottom of the cell.
  for (int i = 0; i < 7; ++i) {
    markers.push_back(Line(At(5, 3 + 4 * i), At(25, 3 + 4 * i))
                          .Stroked(kRust)
                          .Ending({{2 * i + 1}, {2 * i + 2}}));
  }
  const CSize nib{Mm(3), Mm(3)};
  // "dashes" stores line ends that ask for none, while "miter" has no line ends in its style at
  // all. The designated fields have to stay in the order of their declaration, or the initialisers
  // don't compile.
  return {
      {"dashes", {Zigzag().Stroked(ColorPen{kRust, 3}).Ending({.form = LineEnds::Form::None})}},
      {"miter", {Zigzag().Stroked(WidePen{SolidFill{kSea}, nib, WidePen::kMiter, WidePen::kFlat})}},
      {"wide dashes",
       {Oval(kCell).Filled(kSand).Stroked(WidePen{.fill = SolidFill{kRust},
                                                  .nib = {Mm(1), Mm(1)},
                                                  .cap = WidePen::kSquare,
                                                  .dash = 2,
                                                  .behind_fill = true})}},
      {"nib",
       {Zigzag().Stroked(
           WidePen{.fill = GradientFill{kRust, kSea}, .nib = {Mm(4), Mm(1)}, .nib_angle = 300})}},
      {"tiled stroke", {Zigzag().Stroked(WidePen{TileFill{Dot(), kSand}, {Mm(5), Mm(5)}})}},
      {"markers", markers},
      {"adjusted markers",
       {arrow(
           {{1, 150, 80, {10, 20}, 100, 1, false}, {5}, LineEnds::Form::Arrowheads, 0, 0xffff})}},
      {"marker shapes", {arrow({{.shape = Dot()}, {.uses_pen = false, .shape = Dot()}})}},
      {"marker pair", {arrow({{10, 80, 120}, {2, 120, 90, {5, 0}}, LineEnds::Form::Pair})}},
      {"shadow",
       {Painted(Star(At(12, 14), Mm(9), 5, 50))
            .Casting(CastShadow{{.c = -0.4, .d = 0.6, .tx = Mm(2)}, SolidFill{kSea}, ColorPen{}})}},
  };
}

Family Structures() {
  // Share keys start at 1, since 0 means unshared. The encoder looks them up by kind of object and
  // key together, so the images, pictures and texts of other families may use 1 again, but another
  // shared symbol may not use 2 or 3.
  enum Key { kGeometry = 1, kSymbol, kLinked };
  // One member is marked to keep its fill and the other is not, so that imposing a style on the
  // group meets both cases.
  const Symbols members{Painted(Box(kUpper)), Painted(Oval(kLower)).Keeping(kFillBits)};
  const Symbol shape = Painted(Shape(RectGeometry{kUpper}, kGeometry));
  const Symbol shared = Painted(Oval(kUpper)).Shared(kSymbol);
  const Symbol linked = Painted(Oval(kLower)).Shared(kLinked);
  // One property has a name for its key and the other a number, which are stored under different
  // tags. The origin and the bounds are set because the encoder leaves them out otherwise.
  Symbol marked = Painted(Box(kCell)).WithId(-7).With({"depth", 12}).With({40, 9});
  marked.origin = At(1, 2);
  marked.stored_bounds = CRect{Mm(2), Mm(2), Mm(28), Mm(28)};
  // "shared symbol" moves the second use by a group around it, since a back-reference can't carry
  // a matrix of its own. In "links" the linked symbol is met first inside the box's links, so its
  // body is stored there and the list entry after it becomes the back-reference. "hidden" also has
  // a group without members and a shape without geometry.
  return {
      {"imposed style",
       {Group(members).Filled(kSea).Stroked(Wide(0, 500)).Imposing(kFillBits | kPenBits)}},
      {"transform", {Group(members).Transformed(Scaling(0.7, 0.6).Then(Turning(25, At(15, 5))))}},
      {"clip shape", {Painted(Oval(kCell)).Clipped(kUpper)}},
      {"clip group", {Group(members).Clipped({Mm(8), Mm(8), Mm(29), Mm(22)})}},
      {"flat warp",
       {Group(members).Warped({kCell, {At(10, 3), At(20, 6), At(3, 27), At(27, 24)}})}},
      {"curved warp", {Group(members).Warped(Wave(kCell, Mm(8)))}},
      {"shared geometry", {shape, Symbol(shape).Transformed(Shifting(0, Mm(13)))}},
      {"shared symbol", {shared, Group({shared}).Transformed(Shifting(0, Mm(13)))}},
      {"links", {Painted(Box(kUpper)).LinkedTo(linked), linked}},
      {"properties", {marked}},
      {"hidden", {Painted(Box(kCell)).Hidden(), Group({}), Make(ShapeBody{})}, false},
  };
}

Family ImagesAndData() {
  const std::vector<COLORREF> three{kRust, kSand, kSea};
  std::vector<COLORREF> ramp;
  // Twenty colours are more than 4-bit indices can tell apart. The components stay within a byte:
  // the last colour has 12 * 19 = 228 for red and 240 - 228 = 12 for blue.
  for (int i = 0; i < 20; ++i) ramp.push_back(RGB(12 * i, 90, 240 - 12 * i));
  // With a share key the lower image is stored as a reference to the upper one, so callers that
  // pass a key must pass equal images.
  const auto both = [](Image upper, Image lower, int share = 0) {
    return Symbols{Bitmap(std::move(upper), kUpper, share),
                   Bitmap(std::move(lower), kLower, share)};
  };
  using enum Image::Form;
  return {
      {"true colour", both(Landscape(31, 14), Landscape(31, 14, Frame))},
      {"few colours", both(Diamonds(13, {kRust, kSand}), Diamonds(13, three))},
      {"many colours", both(Diamonds(21, ramp), Diamonds(21, ramp, Frame))},
      {"planar", both(Landscape(12, 8, Planar), Diamonds(12, three, Planar))},
      {"shared image", both(Landscape(9, 5), Landscape(9, 5), 1)},
      {"shared picture",
       {Make(Sailboat(kUpper, 1)), Make(Sailboat(kUpper, 1)).Transformed(Shifting(0, Mm(13)))}},
      {"data", {Make(DataBody{Kept()}).Named("plain"), Make(DataBody{Kept(), true})}, false},
      {"placeholders",
       {Make(UnknownBody{Kept()}), Make(UnknownBody{Kept(), UnknownBody::kOfAbsentComponent}),
        Make(UnknownBody{Kept(), UnknownBody::kScene3D}), Painted(Shape(Kept()))},
       false},
  };
}

// Long enough at 3 mm to need several lines, which the shaped and the chained specimen rely on.
Paragraphs Prose(Align align) {
  return {{{{"One text runs on from line to line, and from one frame into the next.", {Mm(3)}}},
           align}};
}

Family Texts() {
  const Font small{Mm(3.5)};
  const Font bold{Mm(7), "Liberation Serif", 700, Font::kItalic | Font::kUnderline};
  const Symbol twice =
      Make(PlainTextBody{.text = "Twice", .anchor = At(3, 3), .share = 1}).InFont({}).Filled(kRust);
  const Paragraphs runs{
      {{{"Big ", bold, SolidFill{kRust}}, {"lit", small, SolidFill{}, SolidFill{kSand}}}},
      {{{"x", small},
        {.text = "2", .font = small, .effects = TextRun::kRaised},
        {.text = " Caps", .font = small, .effects = TextRun::kSmallCaps, .tracking = 300}}},
      {.runs = {{"a\t1.5", small}}, .tabs = {{Mm(18), Tab::kDecimal, '.'}}}};
  // The indent of 6 mm makes room for the hanging bullet. The second paragraph has none, so both
  // cases occur in one story.
  const Paragraphs marked{
      {.runs = {{"A bullet hangs", small}},
       .left_indent = Mm(6),
       .space_after = 900,
       .bullet = Dot()},
      {.runs = {{.text = "Drop caps", .font = small, .drop_capital = Font{Mm(8)}}}}};
  // Anchors suit the alignment, to keep the text inside the square: the label at x = 27 mm is
  // aligned right and grows to the left. "chained" has no braces around its symbols because
  // ChainedText returns the whole list.
  return {
      {"plain",
       {Label("Left", At(3, 3)), Label("Mid", At(15, 10), bold, Align::Center).Filled(kSea),
        Label("Right", At(27, 20), {}, Align::Right)}},
      {"second class",
       {Make(PlainTextBody{"Lit", At(15, 15), Align::Center, VerticalAlign::Middle,
                           SolidFill{kSand}, true})
            .InFont({Mm(12)})
            .Filled(kSea)
            .Stroked(kRust)
            .Casting(CastShadow{Shifting(600, 600)})}},
      {"shared text", {twice, Symbol(twice).Transformed(Shifting(0, Mm(13)))}},
      {"rich", {RichText(runs, AtAnchor(At(3, 3)))}},
      {"bullet", {RichText(marked, InShape(RectGeometry{kCell}, VerticalAlign::Middle))}},
      {"shaped", {RichText(Prose(Align::Center), InShape(EllipseGeometry{kCell}))}},
      {"chained", ChainedText(Prose(Align::Justify), {{Mm(3), Mm(3), Mm(27), Mm(11)}, kLower})},
      {"on a path", {RichText({{{{"Along the arch", {}}}}}, OnPath(BezierPath(Arch())))}},
  };
}

Family Dimensions() {
  using enum DimensionBody::Kind;
  const Font font{Mm(3)};
  // The ends differ in both x and y, so that a mix-up of the kinds shows in the length: the first
  // pair is 24 mm apart across, but about 24.3 mm along the straight line.
  return {
      {"horizontal", {Dimension({kHorizontal, At(3, 24), At(27, 20), At(15, 10)}, font)}},
      {"vertical",
       {Dimension({.kind = kVertical,
                   .from = At(6, 10),
                   .to = At(8, 20),
                   .label_point = At(20, 15),
                   .label_alignment = 2,
                   .arrows_outside = true},
                  font)}},
      {"aligned",
       {Dimension({kAligned, At(9, 27), At(27, 12), At(12, 12), "B41~0~\3", "~", "!"}, font)}},
  };
}

}  // namespace

std::vector<Specimen> Specimens() {
  Family all;
  // The functions are listed as pointers, so a family must take no parameters, and a new one is
  // left out until it is named here. Their order fixes the places on the grid.
  for (auto family : {Geometries, Fills, Outlines, Structures, ImagesAndData, Texts, Dimensions})
    std::ranges::move(family(), std::back_inserter(all));
  return all;
}

Drawing EveryKind() {
  constexpr int kColumns = 10;
  Layer grid{.properties = Name("Specimens")};
  for (Specimen& specimen : Specimens()) {
    // Taken before the symbol is added, so it counts from 0. Index 23, the last of the fills, goes
    // to column 3 and row 2, a shift of 90 mm and 60 mm.
    const int index = grid.symbols.size();
    grid.symbols.push_back(Group(std::move(specimen.symbols))
                               .Named(specimen.name)
                               .Transformed(Shifting(index % kColumns * kSpecimenSize,
                                                     index / kColumns * kSpecimenSize)));
  }
  const Layer hidden{{Painted(Box(kCell))}, Name("Hidden", false)};
  // The layer has a fill of its own, and the fill bits in the top byte of its attribute word, to
  // impose it on an oval that is filled otherwise.
  const Layer imposing{
      {Painted(Oval(kUpper))}, Name("Imposing"), {.fill = SolidFill{kSea}}, kFillBits << 24};
  // The 1 makes the grid the current layer, as the hidden one before it has index 0. The second
  // page has an empty layer as well.
  return {.pages = {{{hidden, grid}, Name("Grid"), {}, 0, 1},
                    {{imposing, {}}, Name("Tinted"), {.fill = SolidFill{kSand}}}},
          .master_pages = {{{{{Line({}, At(30, 0)).Stroked(kRust)}}}}},
          .properties = {{{"Title", "Every kind"}}},
          .components = {{44, "zzzz", {1, 2, 3}}}};
}

}  // namespace tvn::test::scene

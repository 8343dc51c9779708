/*
 * Builds the symbols, paths, text areas and one-page drawings that tests describe. The shape
 * functions wrap a geometry in a body and pass it to Make, and the text functions then chain
 * default attributes onto the result. The path functions all start from OpenPath, which gives each
 * point a flag, and the closing ones finish in CloseIfItReturns. Arguments are taken by value and
 * moved along, so anything derived from them is computed before the move.
 */
#include "support/scene/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tvn::test::scene {
namespace {

// Adds the closing bit to the last point's flag and keeps its other bits. Two equal points alone
// do not count as closed. There must be a flag for each point.
PolyGeometry CloseIfItReturns(PolyGeometry path) {
  if (path.points.size() > 2 && path.points.front() == path.points.back())
    path.flags.back() |= PolyGeometry::kClosing;
  return path;
}

// The points must not be empty, since minmax needs an element. (3, 9) and (7, 2) give left 3, top
// 2, right 7, bottom 9.
CRect BoxAround(const std::vector<CPoint>& points) {
  const auto [left, right] = std::ranges::minmax(points, {}, &CPoint::x);
  const auto [top, bottom] = std::ranges::minmax(points, {}, &CPoint::y);
  return {left.x, top.y, right.x, bottom.y};
}

// Roughly, since a reader lays the text out anew.
CRect BoxAround(const Geometry& shape) {
  if (const auto* rect = std::get_if<RectGeometry>(&shape)) return rect->box;
  if (const auto* ellipse = std::get_if<EllipseGeometry>(&shape)) return ellipse->box;
  // Control points of curves count too, so the box can be larger than the visible curve.
  if (const auto* poly = std::get_if<PolyGeometry>(&shape)) return BoxAround(poly->points);
  if (const auto* line = std::get_if<LineGeometry>(&shape))
    return BoxAround({line->start, line->end});
  // Regular polygons, compounds and kept records get a fixed square of 100 mm at the origin.
  return {0, 0, Mm(100), Mm(100)};
}

}  // namespace

// This matrix applies first, then `next`, and the order matters: a shift by 10 followed by a
// doubling shifts by 20, the other way round by 10.
Matrix Matrix::Then(const Matrix& next) const {
  return {a * next.a + b * next.c,
          a * next.b + b * next.d,
          c * next.a + d * next.c,
          c * next.b + d * next.d,
          tx * next.a + ty * next.c + next.tx,
          tx * next.b + ty * next.d + next.ty};
}

// Moves the center to the origin, turns, and moves back. As y grows downwards, positive angles
// turn counterclockwise: 90 degrees about (10, 10) takes (20, 10) to (10, 0).
Matrix Turning(double degrees, CPoint center) {
  const double cos = std::cos(degrees * std::numbers::pi / 180);
  const double sin = std::sin(degrees * std::numbers::pi / 180);
  return Shifting(-center.x, -center.y)
      .Then({cos, -sin, sin, cos})
      .Then(Shifting(center.x, center.y));
}

PolyGeometry OpenPath(std::vector<CPoint> points) {
  PolyGeometry path{std::move(points)};
  // The parameter has been moved from by now, so the count must come from the path.
  path.flags.Repeat(path.points.size());
  return path;
}

// Needs at least one point. A point that the caller already repeated is repeated once more.
PolyGeometry ClosedPath(std::vector<CPoint> points) {
  points.push_back(points.front());
  return CloseIfItReturns(OpenPath(std::move(points)));
}

PolyGeometry BezierPath(std::vector<CPoint> points) {
  PolyGeometry path = OpenPath(std::move(points));
  // Of seven points, 0 and 3 become anchors and 1, 2, 4 and 5 control points; the last is left for
  // the closing bit. Adding to i instead of subtracting from the size keeps an empty path from
  // wrapping around.
  for (size_t i = 0; i + 1 < path.flags.size(); ++i)
    path.flags[i] = i % 3 == 0 ? PolyGeometry::kAnchor : PolyGeometry::kBezier;
  return CloseIfItReturns(std::move(path));
}

PolyGeometry CurvedPath(std::vector<CPoint> points, PolyGeometry::Flag flag) {
  PolyGeometry path = OpenPath(std::move(points));
  for (size_t i = 1; i + 1 < path.flags.size(); ++i) path.flags[i] = flag;
  return CloseIfItReturns(std::move(path));
}

// Appends without looking for the key, so setting a name twice leaves two entries.
Symbol& Symbol::With(const Property& property) { return Add(properties.items, property); }

Symbol Make(Body body) { return {.body = std::move(body)}; }

Symbol Shape(Geometry geometry, int share) { return Make(ShapeBody{std::move(geometry), share}); }

Symbol Box(const CRect& box, int32_t corner_radius) {
  return Shape(RectGeometry{box, corner_radius});
}

// A whole ellipse starts and ends at the same point, the middle of its top edge.
Symbol Oval(const CRect& box) {
  const CPoint top{box.Center().x, box.top};
  return Shape(EllipseGeometry{box, EllipseGeometry::kWhole, top, top});
}

Symbol Line(CPoint start, CPoint end) { return Shape(LineGeometry{start, end}); }

// The first corner lies straight above the center: (50, 50) with a radius of 20 gives (50, 30).
Symbol Star(CPoint center, int32_t radius, int corners, int inner_percent) {
  return Shape(RegularGeometry{center, center - CPoint{0, radius}, corners, inner_percent});
}

Symbol Group(Symbols members) { return Make(GroupBody{std::move(members)}); }

Symbol Bitmap(Image image, const CRect& destination, int share) {
  const CRect source{0, 0, image.width, image.height};
  return Make(BitmapBody{std::move(image), source, destination, share});
}

// The pen is set to none explicitly, which gets stored, whereas an unset pen would be left out.
Symbol Label(std::string text, CPoint anchor, Font font, Align align) {
  return Make(PlainTextBody{std::move(text), anchor, align})
      .InFont(std::move(font))
      .Filled(Color())
      .Stroked(NoPen{});
}

Symbol Dimension(DimensionBody dimension, Font font) {
  constexpr int kTriangle = 2;
  return Make(std::move(dimension))
      .InFont(std::move(font))
      .Filled(Color())
      .Stroked(Color())
      .Ending({{kTriangle, 100, 60}, {kTriangle, 100, 60}});
}

Symbol RichText(Paragraphs text, TextArea area) {
  return Make(RichTextBody{Story{std::move(text), {std::move(area)}}});
}

// All areas must be in the story before it becomes shared. Each frame is made from that one story
// and differs only in its index, in the order of the boxes.
Symbols ChainedText(Paragraphs text, const std::vector<CRect>& boxes) {
  Story story{std::move(text)};
  for (const CRect& box : boxes) story.areas.push_back(InShape(RectGeometry{box}));
  const Held<Story> shared = std::move(story);
  Symbols frames;
  for (size_t i = 0; i < boxes.size(); ++i) frames.push_back(Make(RichTextBody{shared, i}));
  return frames;
}

// The box is nominal, 1000 mm by 100 mm whatever the text; its top left corner is what carries the
// anchor.
TextArea AtAnchor(CPoint anchor) {
  return {TextArea::kAtAnchor, {anchor.x, anchor.y, anchor.x + Mm(1000), anchor.y + Mm(100)}};
}

TextArea InShape(Geometry shape, VerticalAlign vertical) {
  // Braces evaluate from left to right, so the box is measured before the shape is moved away.
  return {TextArea::kInShape, BoxAround(shape), std::move(shape), vertical};
}

TextArea OnPath(Geometry path, int placement) {
  const CPoint corner = BoxAround(path).TopLeft();
  return {.layout = TextArea::kOnPath,
          .box = AtAnchor(corner).box,
          .shape = std::move(path),
          .path_placement = placement};
}

// Everything but the symbols keeps its default: one page with one layer, and no master pages.
Drawing OnePage(Symbols symbols) {
  Drawing drawing;
  drawing.pages.emplace_back().layers.push_back({std::move(symbols)});
  return drawing;
}

}  // namespace tvn::test::scene

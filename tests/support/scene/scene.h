// Describes a drawing, for drawing_file.h to store:
//
//   const TempFile file(RiffFile(OnePage({
//       Box({0, 0, Mm(40), Mm(20)}).Filled(kRed).Named("door"),
//       Group({Oval(left_eye), Oval(right_eye)}).Stroked(Wide(kBlue, Mm(1))).Imposing(kPenBits),
//   })));
//
// Objects with the same nonzero `share` key in one page list are one object: the first is stored,
// and the others refer back to it.
#pragma once

#include <optional>

#include "support/bytes.h"
#include "support/scene/paint.h"

namespace tvn::test::scene {

using Symbols = std::vector<Symbol>;

struct Property {
  static constexpr int kName = 5;
  static constexpr int kListKind = 113;

  std::variant<int, std::string> key;
  std::variant<int, std::string> value;  // A number has 16 bits.
};

struct Properties {
  std::vector<Property> items;
  bool visible = true;
};
inline Properties Name(std::string name, bool visible = true) {
  return {{{Property::kName, std::move(name)}}, visible};
}

// The contents of a record that the library keeps without understanding it.
struct KeptRecord {
  Bytes bytes;
  Symbols symbols;
};

// ---- Geometry ----

struct RectGeometry {
  CRect box;
  int32_t radius = 0;
};

struct EllipseGeometry {
  enum Kind { kWhole, kClockwiseArc, kArc, kChord, kPie };

  CRect box;
  Kind kind = kWhole;
  CPoint start;
  CPoint end;
};

struct RegularGeometry {
  CPoint center;
  CPoint corner;
  int corners = 0;
  int star_percent = 0;
  bool corner_is_mid_edge = false;
};

struct LineGeometry {
  CPoint start;
  CPoint end;
};

struct PolyGeometry {
  enum Flag : uint8_t { kAnchor = 1, kSpline = 3, kBezier = 0x10, kSmooth = 0x20, kClosing = 0x80 };

  std::vector<CPoint> points;
  Bytes flags;
};
PolyGeometry OpenPath(std::vector<CPoint> points);
// Repeats the first point at the end.
PolyGeometry ClosedPath(std::vector<CPoint> points);
// These two are closed if they end where they start. A Bezier path has 3n + 1 points; the inner
// points of a curve get `flag`, kSmooth or kSpline.
PolyGeometry BezierPath(std::vector<CPoint> points);
PolyGeometry CurvedPath(std::vector<CPoint> points, PolyGeometry::Flag flag);

struct CompoundGeometry {
  Symbols members;
  bool closed = true;
};

using Geometry = std::variant<RectGeometry, EllipseGeometry, RegularGeometry, LineGeometry,
                              PolyGeometry, CompoundGeometry, KeptRecord>;

// ---- Text ----

enum class Align { Center = 0, Left = 1, Right = 2, Justify = 3 };
enum class VerticalAlign { Middle = 1, Top = 2, Bottom = 3 };

struct TextRun {
  enum Effect { kLowered = 1, kRaised = 2, kSmallCaps = 4 };

  std::string text;
  Font font;
  Fill fill = SolidFill{};
  Held<Fill> background;
  Held<Pen> pen;
  Held<Shadow> shadow;
  int effects = 0;
  int32_t tracking = 0;
  Held<Font> drop_capital;
};

struct Tab {
  enum Kind { kLeft, kRight, kCenter, kDecimal };

  int32_t position = 0;
  Kind kind = kLeft;
  char leader = ' ';
};

struct Paragraph {
  std::vector<TextRun> runs;  // At least one.
  Align align = Align::Left;
  int32_t left_indent = 0;
  int32_t right_indent = 0;
  int32_t first_indent = 0;
  int32_t line_spacing = 0;
  int32_t space_after = 0;
  std::vector<Tab> tabs;
  Held<Symbol> bullet;  // A group, hung before the first line.
};
using Paragraphs = std::vector<Paragraph>;

struct TextArea {
  enum Layout { kAtAnchor = 1, kInShape = 2, kOnPath = 3 };
  enum Placement { kFromStart, kFromEnd, kCentered, kFitted, kRotated = 0x10, kSkewed = 0x20 };

  Layout layout = kAtAnchor;
  CRect box;  // Around the shape; or the anchor, as its top left corner.
  Held<Geometry> shape;
  VerticalAlign vertical = VerticalAlign::Top;
  int path_placement = kFromStart | kRotated;
  int path_side = 0;
  bool path_flip = true;  // Without it, the text on an open path runs from right to left.
  CPoint path_anchor;   // Unless it is the origin, the text is placed from the nearest point to it.
  int shape_share = 0;  // As the share key of a shape's geometry.
  std::vector<Warp> shape_warps;  // Of the transform that the shape is laid out under.
};

// A text that runs through one or more areas.
struct Story {
  Paragraphs paragraphs;
  std::vector<TextArea> areas;
};

// ---- The kinds of symbol ----

struct ShapeBody {
  Held<Geometry> geometry;
  int share = 0;
};

struct GroupBody {
  Symbols members;
};

struct BitmapBody {
  Held<Image> image;
  CRect source;
  CRect destination;
  int share = 0;
};

struct PictureBody {
  Bytes metafile;
  CRect bounds;
  int share = 0;
  // In hundredths of a millimetre; without them, the size of the bounds.
  std::optional<CSize> extents;
};

// Another component's data. Only a tagged block holds the record's symbols.
struct DataBody {
  KeptRecord record;
  bool tagged = false;
};

// The pen, fill, shadow and font of a plain text are the symbol's.
struct PlainTextBody {
  std::string text;
  CPoint anchor;
  Align align = Align::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  Held<Fill> background;
  bool second_class = false;  // The text class that differs only in its tags and capabilities.
  int share = 0;
};

// The frames of one story must come in the order of its areas.
struct RichTextBody {
  Held<Story> story;
  size_t area = 0;
};

// The label takes the symbol's font and fill.
struct DimensionBody {
  enum Kind { kHorizontal, kVertical, kAligned };

  Kind kind = kHorizontal;
  CPoint from;
  CPoint to;
  CPoint label_point;
  std::string unit = "B41~2~\2";  // Millimetres, with one decimal.
  std::string prefix;
  std::string suffix;
  int label_position = 2;   // 0 at the label point, 1 and 3 at the ends, 2 in the middle.
  int label_alignment = 0;  // 0 above the line, 1 on it, 2 below.
  int angle_mode = 0;       // 0 readable, 1 along the line, 2 horizontal.
  bool arrows_outside = false;
  bool extension_lines = true;
  int32_t overshoot = Mm(1.5);
  int32_t gap = Mm(1);
  int32_t outside_length = Mm(6);
};

// A symbol of a class that the library lacks. Nothing else of the symbol is stored.
struct UnknownBody {
  enum Kind { kValueList, kOfAbsentComponent, kScene3D };

  KeptRecord record;
  Kind kind = kValueList;
};

using Body = std::variant<ShapeBody, GroupBody, BitmapBody, PictureBody, DataBody, PlainTextBody,
                          RichTextBody, DimensionBody, UnknownBody>;

// The families of attribute, for Imposing and Keeping.
inline constexpr uint32_t kPenBits = 0x03;
inline constexpr uint32_t kLineEndBits = 0x04;
inline constexpr uint32_t kShadowBits = 0x08;
inline constexpr uint32_t kFillBits = 0x30;
inline constexpr uint32_t kFontBits = 0x40;

struct Symbol {
  Held<Body> body;
  Style style;
  Properties properties;
  Matrix matrix;
  std::vector<Warp> warps;
  std::optional<CRect> clip;  // Of a shape or a group.
  uint32_t attribute_word = 0;
  CPoint origin;
  Held<CRect> stored_bounds;  // A reader trusts them.
  Symbols links;
  int share = 0;

  Symbol& Filled(Fill fill) { return Set(style.fill, std::move(fill)); }
  Symbol& Filled(Color color) { return Filled(SolidFill{color}); }
  Symbol& Stroked(Pen pen) { return Set(style.pen, std::move(pen)); }
  Symbol& Stroked(Color color) { return Stroked(ColorPen{color}); }
  Symbol& Ending(LineEnds ends) { return Set(style.ends, std::move(ends)); }
  Symbol& Casting(Shadow shadow) { return Set(style.shadow, std::move(shadow)); }
  Symbol& InFont(Font font) { return Set(style.font, std::move(font)); }
  // Its attributes of these families override those of its members; or are not overridden.
  Symbol& Imposing(uint32_t bits) { return Set(attribute_word, attribute_word | bits << 24); }
  Symbol& Keeping(uint32_t bits) { return Set(attribute_word, attribute_word | bits << 16); }

  Symbol& Transformed(const Matrix& next) { return Set(matrix, matrix.Then(next)); }
  Symbol& Warped(Warp warp) { return Add(warps, std::move(warp)); }
  Symbol& Clipped(const CRect& box) { return Set(clip, box); }

  Symbol& With(const Property& property);
  Symbol& Named(std::string name) { return With({Property::kName, std::move(name)}); }
  Symbol& WithId(int32_t id) { return With({"symbol_id", std::to_string(id)}); }
  Symbol& Hidden() { return Set(properties.visible, false); }
  Symbol& Shared(int key) { return Set(share, key); }
  Symbol& LinkedTo(Symbol other) { return Add(links, std::move(other)); }

 private:
  template <class Field, class Value>
  Symbol& Set(Field& field, Value value) {
    field = std::move(value);
    return *this;
  }
  template <class Value>
  Symbol& Add(std::vector<Value>& list, Value value) {
    list.push_back(std::move(value));
    return *this;
  }
};

// Shapes come with no attributes, texts and dimensions in black.
Symbol Make(Body body);
Symbol Shape(Geometry geometry, int share = 0);
Symbol Box(const CRect& box, int32_t corner_radius = 0);
Symbol Oval(const CRect& box);
Symbol Line(CPoint start, CPoint end);
// A regular polygon with a corner at the top, or with `inner_percent` a star.
Symbol Star(CPoint center, int32_t radius, int corners, int inner_percent = 0);
Symbol Group(Symbols members);
Symbol Bitmap(Image image, const CRect& destination, int share = 0);
Symbol Label(std::string text, CPoint anchor, Font font = {}, Align align = Align::Left);
Symbol Dimension(DimensionBody dimension, Font font = {});
Symbol RichText(Paragraphs text, TextArea area);
// One symbol for each box.
Symbols ChainedText(Paragraphs text, const std::vector<CRect>& boxes);

TextArea AtAnchor(CPoint anchor);
TextArea InShape(Geometry shape, VerticalAlign vertical = VerticalAlign::Top);
TextArea OnPath(Geometry path, int placement = TextArea::kFromStart | TextArea::kRotated);

// ---- Documents ----

struct Layer {
  Symbols symbols;
  Properties properties;
  Style style;
  uint32_t attribute_word = 0;
};

struct Page {
  std::vector<Layer> layers;
  Properties properties;
  Style style;
  uint32_t attribute_word = 0;
  int current_layer = 0;  // From 0, as is the current page.
  CSize paper{215900, 279400};
};

// A component that the library keeps as bytes.
struct RawComponent {
  uint8_t id;        // In the compound form.
  std::string type;  // In the RIFF form: four characters.
  Bytes data;
};

struct Drawing {
  std::vector<Page> pages;
  std::vector<Page> master_pages;  // With none, their list is left out.
  int current_page = 0;
  Properties properties;
  std::vector<RawComponent> components;  // Stored after the page lists.
  uint16_t riff_version = 0x300;
  bool compressed = false;
};

Drawing OnePage(Symbols symbols);

}  // namespace tvn::test::scene

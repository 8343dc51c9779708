// The colours, matrices, images and attributes of a scene. Lengths are in drawing units and angles
// in tenths of a degree, unless a name says otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/rect.h"
#include "base/win32.h"

namespace tvn::test::scene {

struct Symbol;

// An optional value that is cheap to copy, and whose type may still be incomplete.
template <class T>
class Held : public std::shared_ptr<const T> {
 public:
  Held() = default;
  template <class U = T>
  requires(!std::is_same_v<U, Held>) Held(U value)
      : std::shared_ptr<const T>(std::make_shared<const T>(std::move(value))) {}
};

constexpr int32_t Mm(double millimetres) { return static_cast<int32_t>(millimetres * 1000); }

struct Color {
  enum Model : uint8_t { kRgb, kCmyk, kHsb, kFirstSpot };

  Color(COLORREF rgb = 0) : parts{GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)} {}
  // Percent of C, M, Y and K; or hue, lightness and saturation; or a spot colour's index and tint.
  Color(Model model, std::array<uint16_t, 4> parts) : model(model), parts(parts) {}

  Model model = kRgb;
  std::array<uint16_t, 4> parts;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Matrix Then(const Matrix& next) const;
};
inline Matrix Shifting(double dx, double dy) { return {.tx = dx, .ty = dy}; }
inline Matrix Scaling(double sx, double sy) { return {.a = sx, .d = sy}; }
// Counter-clockwise as it is seen.
Matrix Turning(double degrees, CPoint center = {});

// Takes `box` to a grid of points, given row by row: one step for each cell, or three if curved.
struct Warp {
  CRect box;
  std::vector<CPoint> grid;
  bool curved = false;
  int across = 1;
  int down = 1;
};

struct Image {
  // The compound form has no planar images, and stores what the RIFF reader makes of them.
  enum class Form { Dib, Frame, Planar };

  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // Top row first: indices, or without a palette COLORREFs.
  std::vector<COLORREF> palette;
  Form form = Form::Dib;
  bool run_length = false;  // A device-independent image of 8-bit indices, stored in runs.
};

// ---- Fills ----

struct NoFill {};

struct SolidFill {
  Color color;
  bool winding = false;
};

struct ColorStop {
  int percent;
  Color color;
};

struct GradientFill {
  enum Kind { kLinear, kRadial, kRectangular };

  Color from;
  Color to;
  Kind kind = kLinear;
  int angle = 0;
  CPoint center_percent;
  std::vector<ColorStop> stops;
  int bands = 0;
};

struct HatchLines {
  static constexpr int kFree = 6;

  int angle = 0;
  int spacing = 0;
  int width = 0;
  int offset = 0;
  int dash = 0;
  int style = kFree;  // Or one of GDI's HS_ styles, which ignore the other fields.
};

struct HatchFill {
  std::vector<HatchLines> lines;
  Color color;
  Color background = RGB(255, 255, 255);
  bool opaque = true;
  bool follows_object = true;
};

struct ImageFill {
  Held<Image> image;
  int scale_percent = 100;
  bool follows_object = true;
};

struct TileFill {
  enum Layout { kRows, kColumns, kSingle };

  Held<Symbol> tile;  // A group, centred on the origin.
  Color background = RGB(255, 255, 255);
  Layout layout = kRows;
  CPoint scale_percent{100, 100};
  CPoint gap_percent;
  int shift_percent = 0;
  CPoint offset_percent;
  int angle = 0;
  bool turns_each = true;
  int mirror_pattern = 0;
  int mirror_flags = 0;
  int recolor = 0;  // Bit 0: the tile's pen takes `color`; bit 1: its fill.
  Color color;
  bool opaque = true;
  bool follows_object = true;
};

using Fill = std::variant<NoFill, SolidFill, GradientFill, HatchFill, ImageFill, TileFill>;

// ---- Pens ----

struct NoPen {};

// A hairline.
struct ColorPen {
  Color color;
  int dash = 0;  // 1 to 43.
};

struct WidePen {
  enum Join { kRoundJoin, kBevel, kMiter };
  enum Cap { kRoundCap, kFlat, kSquare };

  Fill fill = SolidFill{};
  CSize nib;
  Join join = kRoundJoin;
  Cap cap = kRoundCap;
  int dash = 0;
  int nib_angle = 0;
  bool scales = true;
  bool behind_fill = false;
};
inline WidePen Wide(Color color, int32_t width) { return {SolidFill{color}, {width, width}}; }

using Pen = std::variant<NoPen, ColorPen, WidePen>;

// ---- Line ends and shadows ----

struct Marker {
  int kind = 0;  // 1 to 14; 0 for none.
  int length_percent = 100;
  int width_percent = 100;
  CPoint offset_percent;
  int angle = 0;
  int mirror_flags = 0;
  bool uses_pen = true;
  Held<Symbol> shape;  // A group, drawn in place of the kind.
};

struct LineEnds {
  // A pair has no shapes.
  enum class Form { Arrowheads, Pair, None };

  Marker start;
  Marker end;
  Form form = Form::Arrowheads;
  int hairline_size = 3175;
  int size_factor = 4;
};

struct NoShadow {};

struct CastShadow {
  Matrix matrix;
  Fill fill = SolidFill{};  // Neither this nor the pen's can be a tile fill.
  Pen pen;
  int anchor = 0x02;  // A nibble each for x and y: 0 the near edge, 1 the middle, 2 the far edge.
};

using Shadow = std::variant<NoShadow, CastShadow>;

struct Font {
  enum Effect { kItalic = 1, kUnderline = 2, kStrikeOut = 4 };

  int32_t height = Mm(5);
  std::string face = "Arial";
  int weight = 400;
  int effects = 0;
  int escapement = 0;
  int32_t width = 0;
  int charset = 0;
};

// What is absent is not stored.
struct Style {
  Held<Pen> pen;
  Held<LineEnds> ends;
  Held<Fill> fill;
  Held<Shadow> shadow;
  Held<Font> font;
};

}  // namespace tvn::test::scene

// One drawing object of the older format, or of a metafile, before it becomes a symbol. Records are
// plain values. Coordinates are in the source's units, and colours are COLORREFs of which the low
// 24 bits count.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/flags.h"
#include "base/rect.h"
#include "geometry/rects.h"
#include "geometry/wide_line_stroker.h"
#include "render/images/dib_image.h"

namespace tvn {

struct LegacyRecord;
struct LegacyTextBlock;

// Records in drawing order.
using LegacyRing = std::vector<LegacyRecord>;

// Files hold these numbers, and may hold others, which give no symbol.
enum class LegacyType : uint8_t {
  Arc = 0,
  Polygon = 1,
  Group = 2,
  Ellipse = 3,
  Text = 5,
  Line = 6,
  Polyline = 8,
  Pie = 9,
  Rectangle = 10,
  RoundedRectangle = 11,
  OldText = 12,  // Normalisation makes it a Text.
  Chord = 13,
  ClockwiseArc = 14,
  ClosedThreePointCurve = 15,
  ClosedCurve = 16,
  ClosedCompound = 17,
  OpenThreePointCurve = 18,
  OpenCurve = 19,
  OpenCompound = 20,
  Bitmap = 22,
  OpenBezier = 23,
  ClosedBezier = 24,
  TextBlock = 25,
  Image = 26,  // A Bitmap that has been given pixel rows.
  CenteredTiles = 27,
  AnchoredTiles = 28,
  PathText = 29,
  Unconverted = 30,
  Dib = 33,
};

bool LegacyTypeHasOutline(LegacyType type);
bool LegacyTypeIsClosed(LegacyType type);

// The low bits hold the pen style of a shape, and the font style of a text.
enum class LegacyFlag : uint8_t {
  TypedText = 0x01,  // Of a text block.
  Winding = 0x08,
  NumericName = 0x40,
  Opaque = 0x80,  // The background colour is painted.
};
TVN_FLAG_ENUM(LegacyFlag)

// Pen styles below kLegacyNoPen are GDI's.
inline constexpr uint8_t kLegacyPenStyleMask = 0x07;
inline constexpr uint8_t kLegacyNoPen = 5;

enum class LegacyFontStyle : uint8_t { Bold = 0x1, Italic = 0x2, StrikeOut = 0x4, Underline = 0x8 };
TVN_FLAG_ENUM(LegacyFontStyle)
using LegacyFontStyles = Flags<LegacyFontStyle>;
inline constexpr uint8_t kLegacyFontStyleMask = 0x0f;

// A join and cap byte has the join in the low nibble and the cap in the high one.
inline constexpr uint8_t kLegacyJoinMask = 0x0f;
inline constexpr int kLegacyCapShift = 4;
constexpr uint8_t MakeLegacyJoinCap(JoinKind join, CapKind cap) {
  return static_cast<uint8_t>(join) | static_cast<uint8_t>(cap) << kLegacyCapShift;
}

// A fill code is one of these classes plus an index.
inline constexpr uint8_t kLegacyNoFill = 0x00;
inline constexpr uint8_t kLegacySolidFill = 0x40;  // With an index, a gradient of the table.
inline constexpr uint8_t kLegacyPatternFill = 0x80;
inline constexpr uint8_t kLegacyHatchFill = 0xc0;
inline constexpr uint8_t kLegacyFillClassMask = 0xc0;
inline constexpr uint8_t kLegacyFillIndexMask = 0x3f;

constexpr ColorRecord LegacyColor(uint32_t color) {
  return ColorRecord::Rgb(color & 0xff, color >> 8 & 0xff, color >> 16 & 0xff);
}

// Files may hold a 3 as well.
enum class LegacyAlign : uint8_t { Near = 0, Center = 1, Far = 2 };

// An alignment byte has the horizontal rule in bits 0-1 and the vertical one in bits 2-3.
inline constexpr uint8_t kLegacyAlignMask = 0x3;
inline constexpr int kVerticalAlignShift = 2;
constexpr LegacyAlign HorizontalAlign(uint8_t alignment) {
  return LegacyAlign(alignment & kLegacyAlignMask);
}
constexpr LegacyAlign VerticalAlign(uint8_t alignment) {
  return LegacyAlign(alignment >> kVerticalAlignShift & kLegacyAlignMask);
}
constexpr uint8_t MakeLegacyAlignment(LegacyAlign horizontal, LegacyAlign vertical) {
  return static_cast<uint8_t>(horizontal) | static_cast<uint8_t>(vertical) << kVerticalAlignShift;
}

// ---- What each family of types adds. Points and rectangles are relative to the record's origin.

// Arc, ClockwiseArc, Pie, Chord.
struct LegacyArc {
  CPoint start;
  CPoint end;
  CRect ellipse;
};

// Polygon, Polyline, the curves and the Beziers.
struct LegacyPoints {
  std::vector<CPoint> points;
};

// Ellipse, Rectangle, RoundedRectangle.
struct LegacyRectangle {
  CRect rect;
  int32_t corner_radius = 0;
};

struct LegacyLine {
  CPoint start;
  CPoint end;
  uint8_t dimension = 0;         // The display of its measured length; 0 for a plain line.
  int16_t dimension_format = 0;  // What one inch, or one centimetre, stands for.
};

// Group, the compounds and the tiled compounds.
struct LegacyGroup {
  LegacyRing children;
  CRect frame;                         // Of a Group: the drawn extent of the children.
  std::shared_ptr<LegacyRecord> tile;  // Shared by the copies of the record.
};

struct LegacyText {
  std::optional<std::string> text;
  uint32_t font_index = 0;   // A slot of the font table.
  uint32_t text_length = 0;  // As declared.
  int32_t font_height = 0;
  int16_t char_angle = 0;  // Tenths of a degree.
  CPoint text_offset;
  int16_t line_spacing = 0;  // 0 for a single line.
  uint8_t alignment = 0;
};

// TextBlock, PathText.
struct LegacyBlockText {
  std::shared_ptr<const LegacyTextBlock> block;
  CPoint block_offset;
  bool column_form = false;  // A run's width comes from its own left and right, not from its box.
  bool vertical = false;
  std::vector<CPoint> path_points;  // A Bezier chain.
};

// Bitmap, Image.
struct LegacyBitmap {
  CRect source;  // In pixels.
  std::optional<CDibImage> image;
};

// Dib.
struct LegacyDib {
  CRect source;                 // In pixels.
  std::vector<uint8_t> packed;  // Header, palette and bits.
};

struct LegacyRecord {
  // Null unless the record has that part.
  template <class Part>
  const Part* Get() const {
    return std::get_if<Part>(&part);
  }
  template <class Part>
  Part* Get() {
    return std::get_if<Part>(&part);
  }

  uint8_t PenStyle() const { return flags.bits() & kLegacyPenStyleMask; }
  JoinKind Join() const { return JoinKind(join_cap & kLegacyJoinMask); }
  CapKind Cap() const { return CapKind(join_cap >> kLegacyCapShift); }
  LegacyFontStyles FontStyles() const {
    return LegacyFontStyles::FromBits(flags.bits() & kLegacyFontStyleMask);
  }

  LegacyType type = LegacyType::Unconverted;
  Flags<LegacyFlag> flags;

  // The origin and the bounds of a child are relative to the origin of its parent.
  CPoint origin;
  CRect bounds;
  CRect margins;         // How far the drawn object extends beyond each edge of the bounds.
  int16_t rotation = 0;  // About the origin, in tenths of a degree.
  CPoint offset;         // Applied after the rotation.
  CSize stretch;         // Added to the width and the height.

  std::string name;
  uint16_t name_number = 0;  // The name, under LegacyFlag::NumericName.

  uint32_t pen_color = 0;  // Also of text, and the first colour of a one-bit image.
  int32_t pen_width = 0;   // Below 1, a hairline.
  int32_t pen_height = 0;  // Below 1, the same as the width.
  uint16_t pen_angle = 0;
  uint8_t join_cap = 0;   // The join in the low nibble, the cap in the high one.
  uint8_t line_ends = 0;  // The start's code in the high nibble, the end's in the low one.
  uint8_t line_end_size = 0;

  uint8_t fill = kLegacyNoFill;
  uint32_t fill_color = 0;
  uint32_t back_color = 0;  // Also the second colour of fills and one-bit images.

  std::variant<std::monostate, LegacyArc, LegacyPoints, LegacyRectangle, LegacyLine, LegacyGroup,
               LegacyText, LegacyBlockText, LegacyBitmap, LegacyDib>
      part;
};

// Moves the origin and the bounds of each record.
void OffsetLegacyRing(LegacyRing& ring, CPoint offset);

// The bounds, moved inwards or outwards by the margins if the type has an outline.
CRect InsetLegacyBounds(const LegacyRecord& record);
CRect OutsetLegacyBounds(const LegacyRecord& record);

}  // namespace tvn

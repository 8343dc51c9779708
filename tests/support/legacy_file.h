// Writes drawings of the older binary format. Coordinates are file units, 480 to the inch unless
// the file says otherwise; opcodes and type numbers are the format's own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/rect.h"
#include "support/bytes.h"

namespace tvn::test {

struct LegacyFileRecord {
  uint8_t opcode;
  Bytes body;  // Not packed.
};

// A paragraph of a text block.
struct LegacyRunData {
  CRect box;    // Its left and right also serve the column form.
  Bytes items;  // See LegacyItem.
  uint8_t alignment = 0;
  int first_line = 0;
  int extra_line_spacing = 0;
  int space_before = 0;
  // These two are stored in the extension.
  int space_after = 0;
  CPoint origin{};
};

struct LegacyBlockData {
  std::vector<LegacyRunData> runs;
  uint8_t flags = 0;  // Bits 2-3: the vertical alignment.
  int angle = 0;
  Bytes font{0, 0, 0, 0, 80, 0};  // See LegacyFontBytes.
  uint16_t layout = 0;            // 0x10 column form, 0x20 vertical.
  bool extended = false;
  CPoint spacing{};  // Tracking and word spacing, in the extension.
};

Bytes LegacyFontBytes(uint8_t slot, uint8_t style, int height);
Bytes LegacyItem(uint8_t kind, const Bytes& body = {});
Bytes LegacyTextItemBytes(std::string_view text);
Bytes LegacyParagraphEndBytes();
// The first item of a block that has objects.
Bytes LegacyObjectTableBytes(int count);
Bytes LegacyObjectItemBytes(int index, uint8_t placement = 5);

// An object record, and the records that belong to it. The makers take coordinates in the parent's
// space, and put the origin at the top left corner of the bounds.
struct LegacyObject {
  static LegacyObject Box(uint8_t type, const CRect& rect, int radius = 0);  // Types 3, 10, 11.
  static LegacyObject Arc(uint8_t type, const CRect& ellipse, CPoint start, CPoint end);
  // Its origin is its start.
  static LegacyObject Line(CPoint start, CPoint end, uint8_t dimension = 0, int multiplier = 1);
  static LegacyObject Points(uint8_t type, const std::vector<CPoint>& points);
  // Type 2 or a compound. The tile of types 27 and 28 comes last, through Then.
  static LegacyObject Parent(uint8_t type, const CRect& bounds,
                             const std::vector<LegacyObject>& children);
  static LegacyObject Text(CPoint at, std::string_view text, int height, uint8_t font = 0,
                           uint8_t alignment = 0, int line_spacing = 0);
  // `rows` has the top row first, and in each row its planes in turn. Colours are COLORREFs.
  static LegacyObject Image(const CRect& bounds, CSize pixels, int bits_per_pixel, int planes,
                            const Bytes& rows, const std::vector<uint32_t>& palette = {});
  // Type 29 with a path, else 25. Runs and path are relative to the origin. The objects of its
  // table come last, through Then.
  static LegacyObject TextBlock(const CRect& bounds, const LegacyBlockData& block,
                                const std::vector<CPoint>& path = {});

  LegacyObject& Fill(uint8_t code, uint32_t color, uint32_t background = 0xffffff);
  LegacyObject& Pen(uint32_t color, int width = 0, uint8_t style = 0);
  LegacyObject& Name(std::string_view name);
  LegacyObject& Then(uint8_t opcode, const Bytes& body);
  LegacyObject& Then(const LegacyObject& object);
  template <class Field, class Value>
  LegacyObject& With(Field LegacyObject::*field, Value value) {
    this->*field = value;
    return *this;
  }

  std::vector<LegacyFileRecord> Records() const;

  uint8_t type = 0;
  uint8_t flags = 0;
  CPoint origin{};
  CRect bounds{};
  int rotation = 0;
  CPoint stretch{};
  uint32_t pen_color = 0;
  uint16_t name_number = 0;
  Bytes part{};  // What the type adds, from offset 34.
  uint32_t back_color = 0xffffff;
  int pen_width = 0;
  uint8_t line_ends = 0;
  uint8_t line_end_size = 0;
  CPoint offset{};
  int pen_height = 0;
  int pen_angle = 0;
  uint8_t join_cap = 0;
  CRect margins{};
  size_t body_size = 83;
  std::vector<LegacyFileRecord> following{};
};

class LegacyFile {
 public:
  LegacyFile& Add(uint8_t opcode, const Bytes& body = {});
  LegacyFile& Add(const LegacyObject& object);
  // A group record; its children are the next objects.
  LegacyFile& Group(uint32_t child_count, const CRect& bounds);
  LegacyFile& Page(CSize printable, const CRect& margins = {});
  LegacyFile& Layer(int index) { return Add(5, Bytes().I32(index)); }
  LegacyFile& Font(uint8_t slot, std::string_view face, uint8_t charset = 0);

  // With the header and the end record. Version 2 packs its bodies.
  Bytes Build(int version = 2) const;

  std::vector<LegacyFileRecord> records;
};

// A stream as the clipboard holds it.
Bytes LegacyMemoryBlock(const Bytes& stream);

// Two pages of 4800 x 3600 with three layers, and every kind of record.
LegacyFile RichLegacyFile();

}  // namespace tvn::test

/*
 * Builds legacy drawing files byte by byte, from single fields up to a rich sample. A factory such
 * as Box or Parent turns coordinates into a LegacyObject: common fields, a type-specific part, and
 * the records that have to follow it. Modifiers change such an object in place, so the order of
 * chained calls can matter. Records() lays the object out as one record 7 plus its followers,
 * LegacyFile collects these in file order, and Build() frames and packs them for a given version.
 */
#include "support/legacy_file.h"

#include <algorithm>

#include "geometry/rects.h"

namespace tvn::test {
namespace {

// Only the low 16 bits of each coordinate are kept: -1 becomes ff ff, and a value outside -32768
// to 32767 wraps.
Bytes Short(CPoint point) { return Bytes().I16(point.x).I16(point.y); }
Bytes Short(const CRect& rect) { return Short(rect.TopLeft()).Add(Short(rect.BottomRight())); }
CRect AtOrigin(const CRect& rect) { return {0, 0, rect.Width(), rect.Height()}; }
// Five bytes, a code and a 32-bit colour. Fill() later overwrites exactly these, so a part that is
// to be filled has to begin with them.
Bytes NoFill() { return Bytes().U8(0).U32(0); }

Bytes Short(const std::vector<CPoint>& points, CPoint origin) {
  Bytes bytes;
  for (const CPoint point : points) bytes.Add(Short(point - origin));
  return bytes;
}

LegacyObject Make(uint8_t type, const CRect& bounds, const Bytes& part) {
  return {.type = type, .origin = bounds.TopLeft(), .bounds = bounds, .part = part};
}

// Run-length packing with 0xff as the escape: a run becomes ff, count, value. Five zeros give ff
// 05 00, while three equal bytes stay as they are, since packing would save nothing. A byte of
// 0xff is escaped even when it stands alone, as ff 01 ff, or it would read as the start of a run.
// Runs stop at 255, so 300 zeros give ff ff 00 ff 2d 00.
Bytes Packed(const Bytes& body) {
  Bytes packed;
  for (size_t i = 0, run = 0; i < body.size(); i += run) {
    for (run = 1; run < 255 && i + run < body.size() && body[i + run] == body[i];) ++run;
    if (run > 3 || body[i] == 0xff) {
      packed.U8(0xff).U8(run).U8(body[i]);
    } else {
      packed.Repeat(run, body[i]);
    }
  }
  return packed;
}

}  // namespace

Bytes LegacyFontBytes(uint8_t slot, uint8_t style, int height) {
  return Bytes().U8(slot).U8(style).I16(0).I16(height);
}

Bytes LegacyItem(uint8_t kind, const Bytes& body) {
  return Bytes().U8(kind).U16(body.size()).Add(body);
}

// The item's length counts the 12 zero bytes, the 2-byte text length and the text, so "Bold" makes
// an item of 18 bytes.
Bytes LegacyTextItemBytes(std::string_view text) {
  return LegacyItem(4, Bytes().Repeat(12).U16(text.size()).Text(text));
}

Bytes LegacyParagraphEndBytes() { return LegacyItem(3, Bytes().Repeat(9)); }

Bytes LegacyObjectTableBytes(int count) { return LegacyItem(13, Bytes().I16(count).U32(0xbad)); }

Bytes LegacyObjectItemBytes(int index, uint8_t placement) {
  return LegacyItem(12, Bytes().I16(index).I16(0).U8(placement).I16(0).I16(0));
}

// The bounds keep the given position, but the part holds the rectangle moved to 0, 0: {660, 60,
// 1140, 540} is stored there as 0, 0, 480, 480.
LegacyObject LegacyObject::Box(uint8_t type, const CRect& rect, int radius) {
  return Make(type, rect, NoFill().Add(Short(AtOrigin(rect))).I16(radius));
}

LegacyObject LegacyObject::Arc(uint8_t type, const CRect& ellipse, CPoint start, CPoint end) {
  return Make(type, ellipse,
              NoFill().Add(Short({start, end}, ellipse.TopLeft())).Add(Short(AtOrigin(ellipse))));
}

// Points are stored relative to the start, not to the corner of the bounds, so the origin that
// Make() set has to be replaced. From 700, 2900 to 1700, 2500 the origin is 700, 2900 and the
// points are 0, 0 and 1000, -400.
LegacyObject LegacyObject::Line(CPoint start, CPoint end, uint8_t dimension, int multiplier) {
  return Make(6, NormalizedRect({start.x, start.y, end.x, end.y}),
              Short({start, end}, start).U8(dimension).I16(multiplier))
      .With(&LegacyObject::origin, start);
}

LegacyObject LegacyObject::Points(uint8_t type, const std::vector<CPoint>& points) {
  const CRect bounds = BoundsOfPoints(points);
  const Bytes stored = Short(points, bounds.TopLeft());
  // These two types carry their points inside the part, with no count. The others store a count
  // there and send the points in a record 6 of their own.
  if (type == 15 || type == 18) return Make(type, bounds, NoFill().Add(stored));
  return Make(type, bounds, NoFill().U16(0xbad).U16(points.size())).Then(6, stored);
}

// Children become relative to the parent: one at 180, 1980 in a parent at 60, 1860 is stored at
// 120, 120. Origin and bounds are moved separately because they can differ, as in a line.
// Grandchildren need no change, since the child's own Parent() call has already made them relative
// to it.
LegacyObject LegacyObject::Parent(uint8_t type, const CRect& bounds,
                                  const std::vector<LegacyObject>& children) {
  Bytes part = (type == 2 ? Bytes() : NoFill()).U32(0xbad).U16(children.size());
  // Type 2 has no fill bytes at its front, so Fill() on it would overwrite the child count and its
  // neighbours.
  if (type == 2) part.U8(0).Add(Short(AtOrigin(bounds)));
  LegacyObject parent = Make(type, bounds, part);
  for (LegacyObject child : children) {
    child.origin = child.origin - parent.origin;
    const CPoint corner = child.bounds.TopLeft() - parent.origin;
    child.bounds = {corner.x, corner.y, corner.x + child.bounds.Width(),
                    corner.y + child.bounds.Height()};
    parent.Then(child);
  }
  return parent;
}

LegacyObject LegacyObject::Text(CPoint at, std::string_view text, int height, uint8_t font,
                                uint8_t alignment, int line_spacing) {
  Bytes part = Bytes().U16(0xbad).U8(font).U16(text.size()).U16(height).U16(0).I16(0);
  part.Add(Short(CPoint{})).I16(line_spacing).U8(alignment);
  // The bounds are only a square of the text height, whatever the length of the text. The part
  // holds that length, and the characters follow in record 8.
  return Make(5, {at.x, at.y, at.x + height, at.y + height}, part).Then(8, Bytes().Text(text));
}

LegacyObject LegacyObject::Image(const CRect& bounds, CSize pixels, int bits_per_pixel, int planes,
                                 const Bytes& rows, const std::vector<uint32_t>& palette) {
  // The pixel rectangle is inclusive: 8 by 4 pixels are stored as 0, 0, 7, 3.
  Bytes part = Bytes().U16(0xbad).Add(Short(CRect{0, 0, pixels.cx - 1, pixels.cy - 1}));
  // The middle number is the bytes in a row of one plane: 4 bytes over 2 rows and 2 planes give 1.
  // Neither the height nor the plane count may be zero.
  part.U16(bits_per_pixel).U16(rows.size() / pixels.cy / planes).U16(planes);
  LegacyObject image = Make(22, bounds, part.U16(pixels.cy).U16(pixels.cx));
  // The rows are split over two records, each behind 8 zero bytes. An odd byte goes to the second.
  const size_t half = rows.size() / 2;
  image.Then(32, Bytes().Repeat(8).Add(std::span(rows).first(half)));
  image.Then(32, Bytes().Repeat(8).Add(std::span(rows).subspan(half)));
  Bytes colors;
  for (const uint32_t color : palette) colors.U32(color);
  return palette.empty() ? image : image.Then(35, colors);
}

LegacyObject LegacyObject::TextBlock(const CRect& bounds, const LegacyBlockData& block,
                                     const std::vector<CPoint>& path) {
  const Bytes part = Bytes().U16(0xbad).U16(0).U32(0).U16(block.layout).U16(0xbad).U16(path.size());
  LegacyObject object = Make(path.empty() ? 25 : 29, bounds, part);
  // Path points are written as given, with nothing subtracted, so callers pass them relative to
  // the block.
  if (!path.empty()) object.Then(6, Short(path, {}));

  Bytes header = Bytes().U8(0).U8(block.flags).U16(0).I16(block.angle).Add(block.font);
  header.U16(block.runs.size());
  Bytes extension = Bytes().U16(4).U16(10).Add(Short(block.spacing));
  // Header and extension get one entry for each run, and the records 34 below follow in the same
  // order; nothing else ties the items to their run. The block's spacing and a run's space_after
  // and origin are stored only in the extension, so they are lost unless `extended` is set.
  for (const LegacyRunData& run : block.runs) {
    header.I16(run.box.left).I16(run.box.right).I16(run.first_line).U8(run.alignment);
    header.I16(run.extra_line_spacing).Repeat(6).Add(Short(run.box));
    header.U16(0xbad).U16(run.items.size()).I16(run.space_before).U16(0);
    extension.U32(0).I16(run.space_after).Add(Short(run.origin));
  }
  object.Then(31, header);
  for (const LegacyRunData& run : block.runs) object.Then(34, run.items);
  return block.extended ? object.Then(36, extension) : object;
}

LegacyObject& LegacyObject::Fill(uint8_t code, uint32_t color, uint32_t background) {
  std::ranges::copy(Bytes().U8(code).U32(color), part.begin());
  back_color = background;
  return *this;
}

LegacyObject& LegacyObject::Pen(uint32_t color, int width, uint8_t style) {
  pen_color = color;
  pen_width = width;
  // Replaces the low three bits and keeps the rest: flags 0x40 with style 1 give 0x41. Setting
  // flags after this call discards the style, and a style above 7 would spill into the other bits.
  flags = (flags & ~7) | style;
  return *this;
}

LegacyObject& LegacyObject::Name(std::string_view name) {
  // The name goes to the front, directly behind the object's own record 7. Appended after
  // Parent(), it would stand behind the last child instead.
  following.insert(following.begin(), {4, Bytes().Text(name)});
  return *this;
}

LegacyObject& LegacyObject::Then(uint8_t opcode, const Bytes& body) {
  following.push_back({opcode, body});
  return *this;
}

LegacyObject& LegacyObject::Then(const LegacyObject& object) {
  for (const LegacyFileRecord& record : object.Records()) following.push_back(record);
  return *this;
}

std::vector<LegacyFileRecord> LegacyObject::Records() const {
  Bytes body = Bytes().U8(type).U8(flags).Add(Short(origin)).Add(Short(bounds)).I16(rotation);
  body.Add(Short(stretch)).U32(pen_color).U16(name_number).U32(0xbad).U32(0xbad).Add(part);
  // The common tail starts at offset 56 whatever the type. A shorter part is padded with zeros,
  // and a longer one would be cut, so a new kind of part has to fit.
  body.resize(56);
  body.U32(back_color).I16(pen_width).U8(line_ends).U8(line_end_size).Add(Short(offset));
  body.I16(pen_height).U16(pen_angle).U8(join_cap).Add(Short(margins));
  // A small body_size drops fields from the end of the tail; a large one adds zeros.
  body.resize(body_size);
  std::vector<LegacyFileRecord> records = following;
  records.insert(records.begin(), {7, body});
  return records;
}

LegacyFile& LegacyFile::Add(uint8_t opcode, const Bytes& body) {
  records.push_back({opcode, body});
  return *this;
}

LegacyFile& LegacyFile::Add(const LegacyObject& object) {
  for (const LegacyFileRecord& record : object.Records()) records.push_back(record);
  return *this;
}

// Writes only the header. The children are added afterwards as objects of their own and, unlike
// those of Parent(), keep their page coordinates.
LegacyFile& LegacyFile::Group(uint32_t child_count, const CRect& bounds) {
  return Add(60, Bytes().U32(child_count).Rect(bounds).Repeat(16));
}

LegacyFile& LegacyFile::Page(CSize printable, const CRect& margins) {
  return Add(27, Bytes().I16(printable.cx).I16(printable.cy).Add(Short(margins)));
}

LegacyFile& LegacyFile::Font(uint8_t slot, std::string_view face, uint8_t charset) {
  Bytes body = Bytes().U8(slot).Repeat(13).U8(charset).Repeat(4).Text(face);
  // The face starts at offset 19, which leaves it 32 bytes; a longer name is cut.
  body.resize(51);
  return Add(21, body);
}

// Each record is a size, an opcode and a body. The size is that of the body before packing: five
// zeros are announced as 5, though only 3 bytes follow.
Bytes LegacyFile::Build(int version) const {
  Bytes stream = Bytes().U8(1).U8(0xff).U8(version);
  for (const auto& [opcode, body] : records) {
    if (body.size() < 0xff) {
      stream.U8(body.size());
    } else {
      // 0xff marks the long form, so a body of exactly 255 bytes has to use it too. A body of 260
      // bytes gives ff 04 01, with two more zero bytes in version 1.
      stream.U8(0xff).U16(body.size()).Repeat(version == 1 ? 2 : 0);
    }
    const bool plain = version == 1 || (opcode >= 96 && opcode <= 160);
    stream.U8(opcode).Add(plain ? body : Packed(body));
  }
  // The stream ends with an empty record: size 0, opcode 0xfe.
  return stream.U8(0).U8(0xfe);
}

Bytes LegacyMemoryBlock(const Bytes& stream) {
  return Bytes().U8(0).U32(stream.size()).U16(0).U16(0).Add(stream);
}

// ---- The rich sample: a grid of cells, eight to a row.

namespace {

using Object = LegacyObject;

// The lowest byte is red, as in a COLORREF.
constexpr uint32_t kInkRed = 0x0000d0;
constexpr uint32_t kInkGreen = 0x00a000;
constexpr uint32_t kInkBlue = 0xd00000;
constexpr uint32_t kInkYellow = 0x40e0ff;

// Cells lie 600 apart with a margin of 60, which leaves 480 by 480: column 1 of row 0 is {660, 60,
// 1140, 540}. Eight columns fill the page width of 4800.
CRect Cell(int column, int row) {
  return {column * 600 + 60, row * 600 + 60, column * 600 + 540, row * 600 + 540};
}

std::vector<CPoint> InCell(int column, int row, std::vector<CPoint> points) {
  for (CPoint& point : points) point = point + Cell(column, row).TopLeft();
  return points;
}

void AddSettings(LegacyFile& file) {
  file.Add(33, Bytes().U16(4)).Add(25, Bytes().U16(480));
  file.Add(26, Bytes().U16(0).I16(8).I16(4).I16(1)).Page({4800, 3600}, {120, 120, 120, 120});
  file.Add(1, Bytes().U32(0xf0fff8)).Add(16, Bytes().U16(1));
  file.Add(14, Bytes().U16(1).U16(2).U16(3).U16(4)).Add(22, Bytes().U16(5).U16(6)).Add(24, {7});
  file.Add(18, Bytes().Text("first note")).Add(19, Bytes().Text("Sample"));
  // Later texts and text blocks name these fonts by slot number, so the slots have to stay in step
  // with them.
  file.Add(2, Bytes().Text("Helv")).Font(1, "Arial").Font(2, "Times New Roman");
  Bytes pattern{32};
  for (const int row : {0x00, 0x7f, 0x7f, 0x07, 0x7f, 0x7f, 0x7f, 0xff}) pattern.U16(row);
  file.Add(28, pattern);
  file.Add(30, Bytes{1, 0, 0, 0}.U16(450)).Add(30, Bytes{2, 1, 30, 30}.U16(0));
  file.Add(30, Bytes{3, 2, 50, 50}.U16(0));
  // What the library passes over.
  file.Add(3, {1, 2}).Add(40, {1}).Add(96, {0xff, 0xff}).Add(100, Bytes().Repeat(260, 0xff));
  file.Add(44, Bytes().U16(1)).Add(Object::Box(10, {0, 0, 4800, 3600}).Fill(0x40, 0));
  file.Add(61, Bytes().U32(2)).Add(63, {1, 2, 3}).Add(63, {4});
}

void AddOutlines(LegacyFile& file) {
  file.Add(Object::Box(10, Cell(0, 0)).Fill(0x40, kInkRed).Name("square").Then(20, {1, 2}));
  file.Add(Object::Box(11, Cell(1, 0), 120).Fill(0x40, kInkYellow).Pen(kInkBlue, 30));
  file.Add(Object::Box(3, Cell(2, 0))
               .With(&Object::flags, 0x40)
               .With(&Object::name_number, 77)
               .Pen(0, 0, 1));
  int column = 3;
  for (const uint8_t type : {0, 14, 9, 13}) {
    const CRect cell = Cell(column++, 0);
    // The arc's ends are the middle of the right side and the top of the ellipse, stored relative
    // to the cell as 480, 240 and 240, 0.
    file.Add(Object::Arc(type, cell, {cell.right, cell.Center().y}, {cell.Center().x, cell.top})
                 .Fill(0x40, kInkGreen));
  }
  file.Add(
      Object::Box(10, {4400, 60, 4740, 400}).With(&Object::rotation, -300).Fill(0x40, kInkBlue));

  column = 0;
  for (const uint8_t type : {1, 8, 16, 19, 24, 23}) {
    const auto points = InCell(column++, 1, {{0, 480}, {100, 0}, {380, 0}, {480, 480}, {240, 300}});
    file.Add(Object::Points(type, points).Fill(0x40, kInkYellow));
  }
  // The column runs on from the loop above, so these land in columns 6 and 7. They get three
  // points because theirs have to fit inside the part: 5 fill bytes and 12 for the points.
  for (const uint8_t type : {15, 18}) {
    file.Add(Object::Points(type, InCell(column++, 1, {{0, 480}, {240, 0}, {480, 480}}))
                 .Fill(0x40, kInkYellow));
  }
}

void AddFills(LegacyFile& file) {
  int column = 0;
  for (const uint8_t code : {0x41, 0x42, 0x43, 0x85, 0xa0, 0xc3}) {
    file.Add(Object::Box(10, Cell(column++, 2)).Fill(code, kInkBlue, kInkYellow));
  }
  // Parent() counts and moves only the one child it is given. The small red box is appended with
  // Then(), so it is not in that count and keeps its page coordinates.
  const auto tiled = [](uint8_t type, const CRect& cell, uint8_t fill) {
    const CPoint center = cell.Center();
    return Object::Parent(type, cell, {Object::Box(3, cell)})
        .Fill(fill, kInkYellow)
        .Then(Object::Box(3, {center.x - 50, center.y - 50, center.x + 50, center.y + 50})
                  .Fill(0x40, kInkRed));
  };
  file.Add(tiled(27, Cell(6, 2), 0xc4)).Add(tiled(28, Cell(7, 2), 0x40));
}

void AddGroupsAndImages(LegacyFile& file) {
  const auto pair = [](int column) {
    const CRect cell = Cell(column, 3);
    return std::vector{Object::Box(10, cell).Fill(0x40, kInkGreen),
                       Object::Box(3, InflatedRect(cell, -120, -120)).Fill(0x40, kInkRed)};
  };
  file.Add(Object::Parent(2, Cell(0, 3), pair(0)).Name("pair"));
  // The same pair as in the neighbouring cells, but as separate objects behind a group record that
  // counts them.
  file.Group(2, Cell(1, 3)).Add(pair(1)[0]).Add(pair(1)[1]);
  file.Add(Object::Parent(17, Cell(2, 3), pair(2)).Fill(0x40, kInkBlue));
  file.Add(Object::Parent(20, Cell(3, 3), pair(3)).Pen(kInkRed, 20));

  const std::vector<uint32_t> colors{kInkRed, kInkGreen, kInkBlue, kInkYellow};
  file.Add(Object::Image(Cell(4, 3), {8, 4}, 1, 1, {0x00, 0x7f, 0x0f, 0x7f}).Pen(kInkBlue));
  file.Add(Object::Image(Cell(5, 3), {2, 2}, 1, 2, {0x40, 0x00, 0x40, 0xc0}, colors));
  std::vector<uint32_t> sixteen = colors;
  sixteen.resize(16);
  file.Add(Object::Image(Cell(6, 3), {2, 2}, 4, 1, {0x01, 0x23}, sixteen));
  // Without a palette no record 35 is written. The 12 bytes over 2 rows and one plane give 6 bytes
  // a row, 3 for each pixel.
  file.Add(
      Object::Image(Cell(7, 3), {2, 2}, 24, 1, {208, 0, 0, 0, 160, 0, 0, 0, 208, 255, 224, 64}));
  file.Add(Object{.type = 30, .bounds = Cell(0, 0)});
}

void AddLinesAndTexts(LegacyFile& file) {
  for (int i = 0; i < 5; ++i) {
    // The two halves of line_ends run in opposite directions: 0x1e, 0x4b, 0x78, 0xa5, 0xd2. The
    // five lines thus show ten different values.
    file.Add(Object::Line({100, 2480 + i * 110}, {520, 2480 + i * 110})
                 .Pen(0, i * 4)
                 .With(&Object::line_ends, (i * 3 + 1) * 0x10 + (14 - i * 3)));
  }
  file.Add(Object::Line({700, 2900}, {1700, 2500}, 1).With(&Object::line_ends, 0x22));
  file.Add(Object::Text({1900, 2480}, "Bold", 140, 1).With(&Object::flags, 1));
  file.Add(Object::Text({1900, 2700}, "Tag font", 120, 0).With(&Object::pen_color, kInkRed));
  file.Add(Object::Text({3000, 2700}, "Two\r\ncentred lines", 120, 2, 0x05));
  file.Add(Object::Text({3700, 2900}, "Turned", 120, 1, 0, 150).With(&Object::rotation, 450));
  // Across the border of the two pages.
  file.Add(Object::Box(3, {4500, 2460, 5100, 2940}).Fill(0x40, kInkGreen).Name("straddler"));
}

void AddTextBlocks(LegacyFile& file) {
  const Bytes font = LegacyFontBytes(1, 0, 100);
  const auto bounds = [](int left) { return CRect{left, 3060, left + 900, 3540}; };
  const CRect line{0, 0, 900, 140};
  const CRect second_line{0, 140, 900, 420};
  file.Add(Object::TextBlock(
      bounds(60),
      {.runs = {{line, LegacyTextItemBytes("One frame")}}, .font = font, .layout = 0x10}));

  Bytes styled = LegacyItem(1, LegacyFontBytes(2, 3, 120)).Add(LegacyItem(6, Bytes().U32(kInkRed)));
  styled.Add(LegacyItem(7, Bytes().U32(kInkYellow))).Add(LegacyItem(16, Bytes().I16(4).I16(8)));
  styled.Add(LegacyTextItemBytes("Styled ")).Add(LegacyItem(8)).Add(LegacyItem(9));
  styled.Add(LegacyItem(10)).Add(LegacyItem(17)).Add(LegacyTextItemBytes("plain"));
  // Used for two blocks that differ only in position and flags. The second run has its own box
  // below the first and no paragraph end.
  const LegacyBlockData paragraphs{.runs = {{line, styled.Add(LegacyParagraphEndBytes())},
                                            {second_line, LegacyTextItemBytes("Right"), 2}},
                                   .font = font,
                                   .extended = true};
  file.Add(Object::TextBlock(bounds(1000), paragraphs));
  file.Add(Object::TextBlock(bounds(1950), paragraphs).With(&Object::flags, 1));

  // The item that declares the object table comes before the one that refers to object 0. The red
  // box that follows the block is that object.
  Bytes bulleted = LegacyObjectTableBytes(1).Add(LegacyObjectItemBytes(0));
  file.Add(Object::TextBlock(
               bounds(2950),
               {.runs = {{line, bulleted.Add(LegacyTextItemBytes("Bullet"))}}, .font = font})
               .Then(Object::Box(3, {0, 0, 60, 60}).Fill(0x40, kInkRed)));
  file.Add(Object::TextBlock(bounds(3800),
                             {.runs = {{line, LegacyTextItemBytes("Along a path")}}, .font = font},
                             {{0, 400}, {200, 0}, {600, 0}, {800, 400}}));
}

// On the second page: the column, vertical, opaque and slanted forms, direct and typed, with
// bullets that are a shape and a text block.
void AddMoreTextBlocks(LegacyFile& file) {
  const Bytes font = LegacyFontBytes(1, 0, 100);
  // `items` is taken by value, so the text is added to a copy. The index sets only the height of
  // the box: run 2 covers 320 to 480.
  const auto run = [](int index, Bytes items, std::string_view text, uint8_t alignment) {
    return LegacyRunData{{0, index * 160, 900, index * 160 + 160},
                         items.Add(LegacyTextItemBytes(text)).Add(LegacyParagraphEndBytes()),
                         alignment};
  };
  for (const int typed : {0, 1}) {
    int left = 5000;
    // Each call moves `left` on by 920, so the order of the calls sets the positions: 5000, 5920,
    // 6840 and 7760. `typed` becomes the lowest flag bit and puts the second series 600 lower.
    const auto place = [&](const LegacyBlockData& block, uint8_t flags = 0) {
      const CRect bounds{left, 1200 + typed * 600, left + 900, 1680 + typed * 600};
      left += 920;
      return Object::TextBlock(bounds, block)
          .With(&Object::flags, flags | typed)
          .With(&Object::back_color, kInkYellow);
    };
    std::vector runs{run(0, {}, "Centred in", 1), run(1, {}, "a column", 1)};
    runs[1].extra_line_spacing = 30;
    file.Add(place({.runs = runs, .font = font, .layout = 0x10}, 0x80));
    file.Add(place({.runs = {run(0, {}, "Vertical", 0)}, .font = font, .layout = 0x30}));
    const Object number = Object::TextBlock(
        {0, 0, 120, 120},
        {.runs = {{{0, 0, 120, 120}, LegacyTextItemBytes("2.")}}, .font = font, .layout = 0x10});
    // Only the first run declares the table, with two objects. Indices 0 and 1 follow the order of
    // the two Then() calls below, so these must not be swapped.
    runs = {run(0, LegacyObjectTableBytes(2).Add(LegacyObjectItemBytes(0)), "Shape", 0),
            run(1, LegacyObjectItemBytes(1), "Number", 0), run(2, {}, "None", 0)};
    file.Add(place({.runs = runs, .font = font})
                 .Then(Object::Box(10, {0, 0, 60, 140}).Fill(0x40, kInkBlue))
                 .Then(number));
    // The only run has index 1, so its box starts 160 below the top of the block.
    file.Add(place({.runs = {run(1, {}, "Slanted", 2)}, .flags = 8, .angle = 150, .font = font}));
  }
}

}  // namespace

// Settings come first, as later records rely on their page and font slots. Each Layer() call
// precedes the records meant for it, so moving an Add call across one changes the objects' layer.
LegacyFile RichLegacyFile() {
  LegacyFile file;
  AddSettings(file);
  file.Layer(0).Add(23, Bytes().Text("Shapes"));
  AddOutlines(file);
  AddFills(file);
  AddGroupsAndImages(file);
  file.Layer(1).Add(23, Bytes().Text("Notes")).Add(29, Bytes().U16(1)).Add(17, Bytes().U16(1));
  AddLinesAndTexts(file);
  AddTextBlocks(file);
  AddMoreTextBlocks(file);
  file.Layer(2).Add(9, Bytes().U32(0xff00ff)).Add(10, Bytes().U16(1));
  file.Add(Object::Box(10, {5400, 300, 6000, 900}).Fill(0x40, kInkGreen));
  return file;
}

}  // namespace tvn::test

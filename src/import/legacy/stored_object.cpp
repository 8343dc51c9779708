/*
 * Decodes the fixed layouts of object and group records into a StoredObject. WidenStoredObject
 * reads the fields common to all objects, with a window of fixed size in their midst whose meaning
 * depends on the type; ReadTypePart hands that window to the matching reader. The readers fill the
 * record's part, and note the counts and the pixel layout that describe data stored outside this
 * body. Reads must stay in stored order, since each one moves the reader on.
 */
#include "import/legacy/stored_object.h"

#include <array>

#include "import/legacy/stored_fields.h"

namespace tvn {
namespace {

constexpr size_t kStoredGroupSize = 36;
// The same for every type, however little of it a type uses.
constexpr size_t kTypePartSize = 22;

// The file's writer left its own handles in these places.
constexpr size_t kBlockHandleSize = 2;
constexpr size_t kRecordHandleSize = 4;

constexpr uint16_t kColumnFormFlag = 0x10;
constexpr uint16_t kVerticalTextFlag = 0x20;

void ReadFill(ByteReader& in, LegacyRecord& record) { in.Read(record.fill, record.fill_color); }

void ReadArc(ByteReader& in, StoredObject& object) {
  ReadFill(in, object.record);
  // Braces evaluate their items from left to right, so the fields are read in stored order.
  // Arguments in parentheses would carry no such promise.
  object.record.part = LegacyArc{GetShortPoint(in), GetShortPoint(in), GetShortRect(in)};
}

void ReadPointShape(ByteReader& in, StoredObject& object) {
  ReadFill(in, object.record);
  in.Skip(kBlockHandleSize);
  // Only the count is here. The empty LegacyPoints marks the kind of part until the points
  // themselves are filled in.
  object.point_count = in.Get<uint16_t>();
  object.record.part = LegacyPoints{};
}

void ReadThreePoints(ByteReader& in, StoredObject& object) {
  ReadFill(in, object.record);
  // These curves carry their points in the body, so point_count stays 0.
  object.record.part = LegacyPoints{{GetShortPoint(in), GetShortPoint(in), GetShortPoint(in)}};
}

void ReadRectangle(ByteReader& in, StoredObject& object) {
  ReadFill(in, object.record);
  // All three types store the corner radius, including those that have no use for it.
  object.record.part = LegacyRectangle{GetShortRect(in), in.Get<int16_t>()};
}

void ReadLine(ByteReader& in, StoredObject& object) {
  // A line has no fill, so its points start at once.
  object.record.part =
      LegacyLine{GetShortPoint(in), GetShortPoint(in), in.Get<uint8_t>(), in.Get<int16_t>()};
}

// Shared by groups and compounds. The part it returns is still empty of children; child_count
// tells how many belong to it.
LegacyGroup& ReadChildCount(ByteReader& in, StoredObject& object) {
  in.Skip(kRecordHandleSize);
  object.child_count = in.Get<uint16_t>();
  return object.record.part.emplace<LegacyGroup>();
}

void ReadGroup(ByteReader& in, StoredObject& object) {
  LegacyGroup& group = ReadChildCount(in, object);
  in.Skip(1);
  group.frame = GetShortRect(in);
}

void ReadCompound(ByteReader& in, StoredObject& object) {
  ReadFill(in, object.record);
  ReadChildCount(in, object);
}

void ReadText(ByteReader& in, StoredObject& object) {
  LegacyText& text = object.record.part.emplace<LegacyText>();
  in.Skip(kBlockHandleSize);
  text.font_index = in.Get<uint8_t>();
  // The length only; the characters are not in this body.
  text.text_length = in.Get<uint16_t>();
  text.font_height = in.Get<uint16_t>();
  in.Skip(sizeof(uint16_t));  // The font's width.
  in.Read(text.char_angle);
  text.text_offset = GetShortPoint(in);
  in.Read(text.line_spacing, text.alignment);
}

void ReadBlockText(ByteReader& in, StoredObject& object) {
  LegacyBlockText& text = object.record.part.emplace<LegacyBlockText>();
  in.Skip(kBlockHandleSize + sizeof(uint16_t));
  text.block_offset = GetShortPoint(in);
  const auto flags = in.Get<uint16_t>();
  // Each flag is tested by itself, so 0x30 means both column form and vertical text.
  text.column_form = flags & kColumnFormFlag;
  text.vertical = flags & kVerticalTextFlag;
  in.Skip(kBlockHandleSize);
  // Signed, unlike the count of a point shape: 0xffff is -1 here and 65535 there.
  object.point_count = in.Get<int16_t>();
}

void ReadBitmap(ByteReader& in, StoredObject& object) {
  in.Skip(kBlockHandleSize);
  object.record.part.emplace<LegacyBitmap>().source = GetShortRect(in);
  // Describes how the pixels are laid out, for whoever reads them; the pixels are not in this
  // body.
  LegacyPixelRows& rows = object.rows;
  in.Read(rows.bits_per_pixel, rows.row_bytes, rows.planes, rows.height, rows.width);
}

// The reader is a copy that covers just the type's window, so what a case leaves unread does not
// matter to the caller.
void ReadTypePart(ByteReader in, StoredObject& object) {
  using enum LegacyType;
  switch (object.record.type) {
    case Arc:
    case ClockwiseArc:
    case Pie:
    case Chord:
      return ReadArc(in, object);
    case Polygon:
    case Polyline:
    case ClosedCurve:
    case OpenCurve:
    case ClosedBezier:
    case OpenBezier:
      return ReadPointShape(in, object);
    case ClosedThreePointCurve:
    case OpenThreePointCurve:
      return ReadThreePoints(in, object);
    case Ellipse:
    case Rectangle:
    case RoundedRectangle:
      return ReadRectangle(in, object);
    case Line:
      return ReadLine(in, object);
    case Group:
      return ReadGroup(in, object);
    case ClosedCompound:
    case OpenCompound:
    case CenteredTiles:
    case AnchoredTiles:
      return ReadCompound(in, object);
    case Text:
    case OldText:
      return ReadText(in, object);
    case TextBlock:
    case PathText:
      return ReadBlockText(in, object);
    case Bitmap:
    case Image:
      return ReadBitmap(in, object);
    default:
      // Other types keep the part that a new record has, and their common fields are still read.
      return;
  }
}

}  // namespace

StoredObject WidenStoredObject(std::span<const uint8_t> body) {
  std::array<uint8_t, kStoredObjectSize> bytes{};
  // A body of 60 bytes leaves the last 23 of the 83 at zero, so the reads below need no checks of
  // their own.
  ByteReader in = Overlay(bytes, body);
  StoredObject object;
  LegacyRecord& record = object.record;

  in.Read(record.type, record.flags);
  record.origin = GetShortPoint(in);
  record.bounds = GetShortRect(in);
  in.Read(record.rotation);
  record.stretch = {in.Get<int16_t>(), in.Get<int16_t>()};
  in.Read(record.pen_color, record.name_number);
  in.Skip(2 * kRecordHandleSize);

  // Take moves the outer reader on by the whole window, so the fields after it are found at the
  // same place for every type.
  ReadTypePart(ByteReader(in.Take(kTypePartSize)), object);

  in.Read(record.back_color);
  record.pen_width = in.Get<int16_t>();
  in.Read(record.line_ends, record.line_end_size);
  record.offset = GetShortPoint(in);
  record.pen_height = in.Get<int16_t>();
  in.Read(record.pen_angle, record.join_cap);
  record.margins = GetShortRect(in);
  return object;
}

std::optional<StoredObject> WidenStoredGroup(std::span<const uint8_t> body) {
  // Unlike an object, a group has to match its size exactly; nothing is filled up or cut off. This
  // check also covers the read below.
  if (body.size() != kStoredGroupSize) return std::nullopt;
  StoredObject object;
  LegacyRecord& record = object.record;
  ByteReader(body).Read(object.child_count, record.bounds);
  record.type = LegacyType::Group;
  record.origin = record.bounds.TopLeft();
  // The frame is the bounds seen from the origin: bounds of 10, 20, 110, 70 give the origin 10, 20
  // and the frame 0, 0, 100, 50.
  record.part.emplace<LegacyGroup>().frame = {0, 0, record.bounds.Width(), record.bounds.Height()};
  return object;
}

}  // namespace tvn

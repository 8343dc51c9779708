/*
 * Builds objects from a stream in which an object's body is followed by its sub-records and then
 * by its children, as objects of their own. ReadLegacyObjectRecord finds the next object by
 * peeking at opcodes, and is called again for children, tiles and the objects inside text.
 * Sub-records are consumed until a record is not one, which is left for the next reader. A failed
 * child fails its parents too, but a damaged object inside a text block fails alone.
 * SkipLegacyObjects passes over objects by counting them and builds nothing.
 */
#include "import/legacy/object_reader.h"

#include <utility>

#include "base/scope_guard.h"
#include "import/legacy/normalize.h"
#include "import/legacy/stored_fields.h"
#include "import/legacy/text_block.h"

namespace tvn {
namespace {

constexpr int kMaxDepth = 64;
constexpr size_t kStoredPointSize = 4;
constexpr size_t kImageDataHeaderSize = 8;
constexpr size_t kMaxSkippedObjectSize = 129;

// Some writers that claim the first of these levels still store the short bodies of the second.
constexpr int kFullBodyLevel = 4;
constexpr int kShortBodyLevel = 3;

using Body = std::span<const uint8_t>;

// Null for a type that takes no points from a sub-record.
std::vector<CPoint>* PointsOf(LegacyRecord& record) {
  using enum LegacyType;
  if (record.type == PathText) return &record.Get<LegacyBlockText>()->path_points;
  if (record.type == ClosedThreePointCurve || record.type == OpenThreePointCurve) return nullptr;
  LegacyPoints* part = record.Get<LegacyPoints>();
  return part ? &part->points : nullptr;
}

bool ReadObjectName(StoredObject& object, Body body) {
  object.record.name = StoredText(body);
  return true;
}

bool ReadObjectPoints(StoredObject& object, Body body) {
  // The sign is tested first, because the product is unsigned. The size must match exactly: 3
  // points take 12 bytes.
  if (object.point_count < 0 || body.size() != kStoredPointSize * object.point_count) return false;
  std::vector<CPoint>& points = *PointsOf(object.record);
  points.resize(object.point_count);
  ByteReader in(body);
  for (CPoint& point : points) point = GetShortPoint(in);
  return true;
}

bool ReadObjectText(StoredObject& object, Body body) {
  LegacyText& text = *object.record.Get<LegacyText>();
  if (body.empty()) return true;
  // The length comes from the object's body, not from this record. A length of 5 with 8 bytes here
  // keeps the first 5, but a length of 9 is damage.
  if (text.text_length > body.size()) return false;
  text.text = StoredText(body.first(text.text_length));
  return true;
}

bool AppendImageData(StoredObject& object, Body body) {
  if (body.size() < kImageDataHeaderSize) return true;
  auto& data = object.rows.data;
  if (!data) data.emplace();
  // An image may be spread over several records, which are joined in stream order without their
  // headers: a body of 20 bytes adds 12.
  data->insert(data->end(), body.begin() + kImageDataHeaderSize, body.end());
  object.record.type = LegacyType::Image;
  return true;
}

bool ReadPalette(StoredObject& object, Body body) {
  return BuildImagePalette(*object.record.Get<LegacyBitmap>(), object.rows, body);
}

// Text is judged by its stored length alone, so its bounds do not matter here.
bool IsWorthKeeping(const LegacyRecord& child) {
  const LegacyText* text = child.Get<LegacyText>();
  return text ? text->text_length != 0 : child.bounds.IsValid();
}

bool HasTile(LegacyType type) {
  return type == LegacyType::CenteredTiles || type == LegacyType::AnchoredTiles;
}

}  // namespace

std::optional<LegacyRecord> LegacyObjectReader::ReadLegacyObjectRecord() {
  const ScopedValue nested(depth_, depth_ + 1);
  // Once set, the flag stops the loop before it reads anything, so the enclosing reads fail as
  // well instead of going deeper.
  if (depth_ > kMaxDepth) too_deep_ = true;
  for (; !too_deep_ && !EndsStream(input_.PeekOpcode()); input_.SkipBody()) {
    const LegacyOpcode opcode = input_.PeekOpcode();
    // Records that start no object are passed over by the loop's SkipBody. An object is only
    // peeked at here, so its reader still finds the body.
    if (opcode != LegacyOpcode::Object && opcode != LegacyOpcode::Group) continue;
    ++object_count_;
    return opcode == LegacyOpcode::Object ? ReadObject() : ReadGroup();
  }
  return std::nullopt;
}

std::optional<LegacyRecord> LegacyObjectReader::ReadObject() {
  // The lower level is set on the input and so outlasts this object. It also makes
  // NormalizeLegacyRecord derive the margins, which it does not do at the full level.
  if (input_.body_length() < kStoredObjectSize && input_.level() == kFullBodyLevel) {
    input_.SetLevel(kShortBodyLevel);
  }
  const auto body = input_.ReadRecordBody();
  if (!body) return std::nullopt;
  StoredObject object = WidenStoredObject(*body);
  LegacyRecord& record = object.record;
  if (!ReadSubRecords(object)) return std::nullopt;
  // Has to wait for all sub-records, since the pixel data and the palette arrive separately.
  FinishLegacyImage(record, object.rows);

  if (LegacyGroup* group = record.Get<LegacyGroup>()) {
    if (!ReadLegacyChildren(group->children, object.child_count)) return std::nullopt;
    if (HasTile(record.type)) {
      // The tile is one more object after the children and is not part of child_count.
      std::optional<LegacyRecord> tile = ReadLegacyObjectRecord();
      if (!tile) return std::nullopt;
      group->tile = std::make_shared<LegacyRecord>(std::move(*tile));
    }
  }
  // Comes after the children have been read and normalised, because a group may be refitted to
  // their bounds.
  NormalizeLegacyRecord(record, input_.level());
  return std::move(record);
}

// Unlike those of an object record, the children of a group record are stored where they lie.
std::optional<LegacyRecord> LegacyObjectReader::ReadGroup() {
  const auto body = input_.ReadRecordBody();
  std::optional<StoredObject> object = body ? WidenStoredGroup(*body) : std::nullopt;
  if (!object || !ReadSubRecords(*object)) return std::nullopt;
  LegacyRing& children = object->record.Get<LegacyGroup>()->children;
  if (!ReadLegacyChildren(children, object->child_count)) return std::nullopt;
  // With the group's origin at (100, 40), a child at (150, 60) ends up at (50, 20).
  OffsetLegacyRing(children, CPoint{} - object->record.origin);
  return std::move(object->record);
}

bool LegacyObjectReader::ReadLegacyChildren(LegacyRing& ring, uint32_t count) {
  for (; count > 0; --count) {
    std::optional<LegacyRecord> child = ReadLegacyObjectRecord();
    if (!child) return false;
    // A child that is dropped still uses up one of the count, as it does take a place in the
    // stream.
    if (IsWorthKeeping(*child)) ring.push_back(std::move(*child));
  }
  return true;
}

bool LegacyObjectReader::ReadSubRecords(StoredObject& object) {
  SubRecord result = SubRecord::Read;
  while (result == SubRecord::Read) result = DispatchLegacySubRecord(object, input_.PeekOpcode());
  return result == SubRecord::NotOne;
}

LegacyObjectReader::SubRecord LegacyObjectReader::DispatchLegacySubRecord(StoredObject& object,
                                                                          LegacyOpcode opcode) {
  // A sub-record that the object has no use for is skipped.
  const auto read_if = [&](bool wanted, bool (*read)(StoredObject&, Body)) {
    // The readers use the part they fill without testing for it, so `wanted` must show that the
    // record has it.
    if (!wanted) {
      input_.SkipBody();
      return SubRecord::Read;
    }
    const auto body = input_.ReadRecordBody();
    return body && read(object, *body) ? SubRecord::Read : SubRecord::Damaged;
  };
  LegacyRecord& record = object.record;
  switch (opcode) {
    case LegacyOpcode::ObjectName:
      return read_if(true, ReadObjectName);
    case LegacyOpcode::ObjectPoints:
      return read_if(PointsOf(record), ReadObjectPoints);
    case LegacyOpcode::ObjectText:
      return read_if(record.Get<LegacyText>(), ReadObjectText);
    case LegacyOpcode::ObjectExtra:
      return read_if(false, nullptr);
    case LegacyOpcode::TextBlock:
      // Unlike the other sub-records, a text block in an object that cannot hold one is damage and
      // is not skipped.
      return ReadTextBlockRecord(record) ? SubRecord::Read : SubRecord::Damaged;
    case LegacyOpcode::ImageData:
      return read_if(record.Get<LegacyBitmap>(), AppendImageData);
    case LegacyOpcode::Palette:
    case LegacyOpcode::SecondPalette:
      return read_if(record.Get<LegacyBitmap>(), ReadPalette);
    default:
      return SubRecord::NotOne;
  }
}

bool LegacyObjectReader::ReadTextBlockRecord(LegacyRecord& record) {
  LegacyBlockText* text = record.Get<LegacyBlockText>();
  std::optional<LegacyTextBlock> block = text ? ReadLegacyTextBlock(input_) : std::nullopt;
  if (!block) return false;
  object_count_ += std::ssize(block->runs);

  // A damaged object only leaves its entry of the table empty.
  if (block->object_count > 0) input_.PeekOpcode(LegacyOpcode::Object);
  // Stops early at any other record, so the table may end up shorter than the block announces.
  while (std::ssize(block->objects) < block->object_count &&
         input_.PeekOpcode() == LegacyOpcode::Object) {
    std::optional<LegacyRecord> object = ReadLegacyObjectRecord();
    // An object refused for its depth is not consumed, so going on would fill the table with nulls
    // for the same record.
    if (too_deep_) return false;
    // The null keeps its place, so the objects after it keep their positions in the table.
    block->objects.push_back(object ? std::make_shared<LegacyRecord>(std::move(*object)) : nullptr);
  }
  text->block = std::make_shared<LegacyTextBlock>(std::move(*block));
  return true;
}

namespace {

bool IsSkippedWithObject(LegacyOpcode opcode) {
  using enum LegacyOpcode;
  return opcode == ObjectName || opcode == ObjectPoints || opcode == ObjectText ||
         opcode == ObjectExtra || opcode == TextBlock || opcode == ImageData ||
         opcode == TextRunData;
}

}  // namespace

// `count` is what is still to be passed over, nested children included. False means that the
// stream ended or a record was unusable before it reached zero.
bool SkipLegacyObjects(LegacyInputState& input, uint64_t count) {
  while (count > 0) {
    const LegacyOpcode opcode = input.PeekOpcode();
    if (EndsStream(opcode)) return false;
    if (opcode == LegacyOpcode::SkipObjects) {
      const auto body = input.ReadRecordBody();
      if (!body || body->size() != sizeof(uint32_t)) return false;
      // Adds to the objects still due: with 2 left, a stored 5 makes 7.
      count += LoadLittle<uint32_t>(body->data());
    } else if (opcode == LegacyOpcode::Object) {
      const auto body = input.ReadRecordBody();
      if (!body || body->size() > kMaxSkippedObjectSize) return false;
      // The object leaves the count and its children join it: 2 left and 3 children make 4. Its
      // sub-records go at once, since the loop may end here and would leave those of the last
      // object unread.
      count = count - 1 + WidenStoredObject(*body).child_count;
      while (IsSkippedWithObject(input.PeekOpcode())) input.SkipBody();
    } else {
      input.SkipBody();
    }
  }
  return true;
}

}  // namespace tvn

/*
 * Reads a record that the library does not interpret into a flat list of items, from the RIFF form
 * or the stream form. For RIFF, a RecordReader takes one tag at a time, sorts it into a role and
 * appends what belongs to it; symbols, geometries and nested objects are read by their own
 * readers. The dialect decides whether the irregular tags get special treatment, and nested lists
 * inherit it. In the stream form each item states its type. After a failure the list keeps the
 * items read so far.
 */
#include <optional>

#include "model/bodies/value_list.h"
#include "model/symbol_factory.h"

namespace tvn {
namespace {

// The irregular records of embedded objects and 3D scenes.
constexpr uint32_t kFixedRecordTag = 0xc0001150;  // An id, then this many bytes, untagged:
constexpr uint32_t kFixedRecordSize = 104;
constexpr uint32_t kSelfClosingTag = 0xc0001f01;        // Both begins and ends its object group.
constexpr uint32_t kCountedFieldTag = 0xc000103c;       // A field, when its low half follows it.
constexpr uint32_t kCountedFieldGroupTag = 0xc0000094;  // Has no id when that field follows it.
constexpr uint32_t kGroupLikeFieldTag = 0x80000346;
constexpr uint32_t kFormatHolderTag = 0x8000008a;  // A word follows it.

// Fields whose stored length is known to be wrong.
struct LengthCorrection {
  uint32_t tag;
  uint32_t stored;
  uint32_t actual;
};
// The first entry makes a field 0x1000 with a stored length of 20 read 38 bytes; with another
// stored length the field is read as it says.
constexpr LengthCorrection kLengthCorrections[] = {{0x1000, 20, 38}, {0x1070, 0, 28}};

enum class Dialect { Regular, Irregular };

bool ReadBytesItem(CDocArchive& in, CValueList& list, ValueType type, uint32_t count) {
  std::vector<uint8_t> bytes;
  // Nothing is added to the list unless all the bytes were read.
  if (!in.ReadArray(bytes, count)) return false;
  list.Add(type, std::move(bytes));
  return true;
}

// Reads one record, after its code, into a list.
class RecordReader {
 public:
  RecordReader(CDocArchive& in, CValueList& list, CRefObject& owner, Dialect dialect)
      : in_(in), list_(list), owner_(owner), dialect_(dialect) {}

  bool Read();

 private:
  // A Group is read into the same list, whereas an ObjectGroup begins with an id and may become an
  // object or list of its own.
  enum class Role { Field, CountedField, Group, ObjectGroup, End };

  bool IsIrregular() const { return dialect_ == Dialect::Irregular; }
  // Peeks, so the word is still there for whichever reader the role selects.
  bool NextWordIs(uint32_t expected) const {
    uint32_t word;
    return in_.Peek(word) && word == expected;
  }
  bool NextIsReference() const {
    int32_t id;
    return in_.Peek(id) && id < 0;
  }
  Role RoleOf(FieldTag tag) const;

  bool ReadItems(uint32_t end_tag);
  bool ReadItem(uint32_t tag, Role role);
  bool ReadWord(ValueType type);
  bool ReadFieldData(uint32_t tag);
  bool ReadObjectStart(uint32_t tag);
  bool ReadFixedRecord();
  bool ReadNestedObject(uint32_t tag);

  template <class Object, class Reader>
  bool ReadKnownObject(ValueType type, Reader read) {
    CRefPtr<Object> object;
    if (!read(object)) return false;
    if (object) list_.Add(type, std::move(object));
    return true;
  }

  CDocArchive& in_;
  CValueList& list_;
  // Registered under the record's id, so that later references find this object and not the list.
  CRefObject& owner_;
  Dialect dialect_;
  int64_t depth_ = 0;                      // Of the plain groups.
  std::optional<uint32_t> reference_end_;  // The end tag of a reference that is still open.
};

// May look at the word after the tag, so it has to be called before anything more is read. The
// irregular tags come first because the general test of the tag would sort them differently.
RecordReader::Role RecordReader::RoleOf(FieldTag tag) const {
  if (IsIrregular()) {
    const uint32_t value = tag.value();
    if (value == kGroupLikeFieldTag) return Role::Field;
    if (value == kSelfClosingTag) return Role::ObjectGroup;
    if (value == kCountedFieldTag && NextWordIs(LOWORD(value))) return Role::CountedField;
    if (value == kCountedFieldGroupTag && NextWordIs(kCountedFieldTag)) return Role::Group;
  }
  if (tag.IsGroupBegin()) return tag.HasObjectId() ? Role::ObjectGroup : Role::Group;
  return tag.IsGroupEnd() ? Role::End : Role::Field;
}

bool RecordReader::Read() {
  const uint32_t code = list_.record_code();
  // A reference has no fixed bytes after its id and takes the ordinary way below.
  if (IsIrregular() && code == kFixedRecordTag && !NextIsReference()) return ReadFixedRecord();
  const Role role = RoleOf(code);
  if (role == Role::ObjectGroup) return ReadObjectStart(code) && ReadItems(FieldTag(code).EndTag());
  // ReadItem has already counted a plain group when its items are read, so its own end tag arrives
  // at depth 1.
  return ReadItem(code, role) && (role != Role::Group || ReadItems(FieldTag(code).EndTag()));
}

bool RecordReader::ReadItems(uint32_t end_tag) {
  for (uint32_t tag; in_.Read(tag);) {
    // Comes before the other tests: an open reference was not counted in the depth, so its end
    // must neither lower the depth nor close the record. An empty optional equals no tag.
    if (tag == reference_end_) {
      reference_end_.reset();
      // A group may contain another with the same tag. The inner end then arrives at depth 2 and
      // only lowers the depth to 1; the next one closes the record.
      list_.Add(ValueType::GroupEnd, tag);
    } else if (tag == end_tag && (depth_ <= 1 || tag == kSelfClosingTag)) {
      list_.Add(ValueType::GroupEnd, tag);
      return true;
    } else if (!ReadItem(tag, RoleOf(tag))) {
      return false;
    }
  }
  // The input ended before the end tag.
  return false;
}

bool RecordReader::ReadItem(uint32_t tag, Role role) {
  switch (role) {
    case Role::Field:
    case Role::CountedField:
      list_.Add(ValueType::FieldTag, tag);
      // A counted field has one more word between its tag and its length. It is kept as an item so
      // that the list holds the whole record.
      return (role == Role::Field || ReadWord(ValueType::Word)) && ReadFieldData(tag);
    case Role::Group: {
      list_.Add(ValueType::GroupStart, tag);
      ++depth_;
      // The two dialects differ in which groups have a word after the tag. A wrong answer would
      // make the next tag be read out of step.
      const bool has_word = IsIrregular() ? FieldTag(tag).HasClassId() || tag == kFormatHolderTag
                                          : FieldTag(tag).IsFollowedByWord();
      return !has_word || ReadWord(ValueType::Word);
    }
    case Role::ObjectGroup:
      return ReadNestedObject(tag);
    default:
      list_.Add(ValueType::GroupEnd, tag);
      --depth_;
      return true;
  }
}

bool RecordReader::ReadWord(ValueType type) {
  uint32_t word;
  if (!in_.Read(word)) return false;
  list_.Add(type, word);
  return true;
}

bool RecordReader::ReadFieldData(uint32_t tag) {
  uint32_t length;
  if (!in_.Read(length)) return false;
  for (const LengthCorrection& known : kLengthCorrections) {
    // The length is corrected before the read, as a wrong one would leave the reader in the middle
    // of the data.
    if (IsIrregular() && tag == known.tag && length == known.stored) length = known.actual;
  }
  return ReadBytesItem(in_, list_, ValueType::Data, length);
}

bool RecordReader::ReadObjectStart(uint32_t tag) {
  list_.Add(ValueType::GroupStart, tag);
  int32_t id;
  if (!in_.Read(id)) return false;
  // A negative id refers to an object met earlier. The identity is for comparison, and the handle
  // keeps the object alive where it may be held.
  if (id < 0) {
    list_.Add(ValueType::Reference,
              CValueList::Reference{in_.GetLinkedObject<CRefObject>(id).GetPtr(),
                                    in_.GetObject<CRefObject>(id)});
    return true;
  }
  list_.Add(ValueType::ObjectId, static_cast<uint32_t>(id));
  // Done before the items are read, so that references inside the record can already find the
  // owner. An id of 0 is kept in the list but registers nothing.
  if (id > 0) in_.AddObject(id, CRefPtr(&owner_));
  return true;
}

bool RecordReader::ReadFixedRecord() {
  // The order is id, 104 raw bytes, end tag. The end tag is checked before it is consumed, and a
  // different word fails the record.
  return ReadObjectStart(kFixedRecordTag) &&
         ReadBytesItem(in_, list_, ValueType::RawData, kFixedRecordSize) &&
         NextWordIs(FieldTag(kFixedRecordTag).EndTag()) && ReadWord(ValueType::GroupEnd);
}

bool RecordReader::ReadNestedObject(uint32_t tag) {
  // Symbols and geometries are tested before references, since their readers deal with a negative
  // id themselves.
  if (tag == kSymbolRecordTag) {
    return ReadKnownObject<CSymbol>(ValueType::Symbol,
                                    [&](auto& symbol) { return ReadSymbolRiff(in_, symbol); });
  }
  if (tag == kGeometryRecordTag) {
    return ReadKnownObject<CShapeGeometry>(
        ValueType::Geometry, [&](auto& geometry) { return ReadShapeGeometryRiff(in_, geometry); });
  }
  if (NextIsReference()) {
    // Only the start of the reference is read here. Its end tag comes back through ReadItems,
    // which recognises it by this value.
    reference_end_ = FieldTag(tag).EndTag();
    return ReadObjectStart(tag);
  }
  return ReadKnownObject<CValueList>(ValueType::List, [&](auto& nested) {
    const ScopedNesting nesting(in_);
    nested = MakeRef<CValueList>(tag);
    // The nested list is its own owner and gets a new reader, so its depth and open reference are
    // separate from those out here.
    return nesting && RecordReader(in_, *nested, *nested, dialect_).Read();
  });
}

// Here an object that is absent fails the list.
template <class Object, class Reader>
bool ReadStreamObject(CValueList& list, ValueType type, Reader read) {
  CRefPtr<Object> object;
  if (!read(object) || !object) return false;
  list.Add(type, std::move(object));
  return true;
}

bool ReadStreamItem(CDocArchive& in, CValueList& list) {
  uint32_t word;
  if (!in.ReadLength(word)) return false;
  // `type` keeps its own copy, as `word` is used again below for the value or the byte count.
  switch (const auto type = static_cast<ValueType>(word)) {
    case ValueType::GroupStart:
    case ValueType::GroupEnd:
    case ValueType::ObjectId:
    case ValueType::FieldTag:
    case ValueType::Word:
    // A reference is kept as a plain number here, unlike in the RIFF form, where it is resolved to
    // an object.
    case ValueType::Reference:
      if (!in.Read(word)) return false;
      list.Add(type, word);
      return true;
    case ValueType::Data:
    case ValueType::RawData:
      return in.ReadLength(word) && ReadBytesItem(in, list, type, word);
    case ValueType::Geometry:
      return ReadStreamObject<CShapeGeometry>(
          list, type, [&](auto& geometry) { return ReadShapeGeometry(in, geometry); });
    case ValueType::Symbol:
      return ReadStreamObject<CSymbol>(list, type,
                                       [&](auto& symbol) { return ReadSymbol(in, symbol); });
    case ValueType::List:
      return ReadStreamObject<CValueList>(list, type, [&](auto& nested) {
        const ScopedNesting nesting(in);
        // The record code is a placeholder until the nested ReadStream reads the real one.
        nested = MakeRef<CValueList>();
        return nesting && nested->ReadStream(in);
      });
  }
  // A number that is not a ValueType ends up here and fails the list.
  return false;
}

}  // namespace

bool CValueList::ReadRiff(CDocArchive& in, CRefObject& owner) {
  return RecordReader(in, *this, owner, Dialect::Regular).Read();
}

// The same reader as for ReadRiff, with the exceptions for irregular tags and wrong lengths
// switched on.
bool CValueList::ReadRiffEx(CDocArchive& in, CRefObject& owner) {
  return RecordReader(in, *this, owner, Dialect::Irregular).Read();
}

bool CValueList::ReadStream(CDocArchive& in) {
  constexpr uint32_t kWordsPerItem = 2;
  uint32_t unused_length, word_count;
  if (!in.ReadLength(unused_length) || !in.Read(record_code_) || !in.ReadLength(word_count))
    return false;
  // The count is in words, two for each item, so 6 means three items. An odd word is ignored by
  // the division.
  for (uint32_t left = word_count / kWordsPerItem; left > 0; --left) {
    if (!ReadStreamItem(in, *this)) return false;
  }
  return true;
}

}  // namespace tvn

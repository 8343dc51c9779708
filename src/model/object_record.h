// The frame around every symbol and geometry body in the RIFF form:
//
//   record tag, i32 object id, class tag, fields..., the class's end tag, the record's end tag
//
// The id is 0 for an unshared object, positive in the first record of a shared one, and negative
// in the later ones, which have no fields.
#pragma once

#include <optional>

#include "archive/doc_archive.h"

namespace tvn {

inline constexpr uint32_t kSymbolRecordTag = 0xc0000050;
inline constexpr uint32_t kGeometryRecordTag = 0xc0000070;

// The id under which a writer stores the object.
inline int32_t ObjectIdForWriting(CDocArchive& out, const CRefObject& object) {
  return object.RefCount() > 1 ? out.FindOrAddObject(&object) : 0;
}

// Reads the id and enters the object, which a handle must hold already, under it.
inline bool ReadObjectId(CDocArchive& in, CRefObject& object) {
  int32_t id;
  if (!in.Read(id)) return false;
  if (id > 0) in.AddObject(id, CRefPtr(&object));
  return true;
}

// After the record tag. Hands each tag inside the class's group to `read_field(tag) -> bool`.
template <class ReadField>
bool ReadObjectRecord(CDocArchive& in, CRefObject& object, FieldTag record_tag, FieldTag class_tag,
                      ReadField read_field) {
  bool seen = false;
  return ReadObjectId(in, object) && in.ReadGroup(record_tag.EndTag(), [&](uint32_t tag) {
    if (tag != class_tag.value() || std::exchange(seen, true)) return in.SkipTaggedField(tag);
    while (in.Read(tag)) {
      if (class_tag.IsEndedBy(tag)) return true;
      if (!read_field(tag)) return false;
    }
    return false;
  });
}

// The whole record. `write_fields() -> bool` is not called for an object that was written before.
template <class WriteFields>
bool WriteObjectRecord(CDocArchive& out, const CRefObject& object, FieldTag record_tag,
                       FieldTag class_tag, WriteFields write_fields) {
  const int32_t id = ObjectIdForWriting(out, object);
  return out.Write(record_tag.value(), id, class_tag.value()) && (id < 0 || write_fields()) &&
         out.Write(class_tag.WrittenEndTag(), record_tag.EndTag());
}

// What a factory sees of a record, after its tag, without consuming it.
struct RecordHeader {
  int32_t id = 0;
  uint32_t class_tag = 0;
  uint32_t class_id =
      0;  // The service that makes the object; 0 unless the class tag says that one follows.
};

inline std::optional<RecordHeader> PeekRecordHeader(CDocArchive& in) {
  RecordHeader header;
  if (!in.Peek(header.id, header.class_tag)) return std::nullopt;
  const FieldTag tag = header.class_tag;
  const bool from_service = header.id >= 0 && tag.IsGroupBegin() && tag.HasClassId();
  if (from_service && !in.Peek(header.id, header.class_tag, header.class_id)) return std::nullopt;
  return header;
}

// Consumes a record that only refers to an earlier one, after its tag. It loses nothing, so unlike
// SkipTaggedField it reports nothing, unless it holds fields after all.
bool SkipReferenceRecord(CDocArchive& in, FieldTag record_tag);

}  // namespace tvn

/*
 * Peeks at the four values that a bare reference record has left, and consumes them directly only
 * if both end tags match.
 */
#include "model/object_record.h"

namespace tvn {

bool SkipReferenceRecord(CDocArchive& in, FieldTag record_tag) {
  int32_t id;
  uint32_t class_tag, class_end, record_end;
  const bool bare = in.Peek(id, class_tag, class_end, record_end) &&
                    FieldTag(class_tag).IsEndedBy(class_end) && record_end == record_tag.EndTag();
  return bare ? in.Read(id, class_tag, class_end, record_end) : in.SkipTaggedField(record_tag);
}

}  // namespace tvn

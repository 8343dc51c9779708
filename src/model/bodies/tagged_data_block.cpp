/*
 * Reads and writes a block as a list of uninterpreted values, with the block itself as the owner
 * that the record's id names.
 */
#include "model/bodies/tagged_data_block.h"

namespace tvn {

bool CTaggedDataBlock::ReadRiff(CDocArchive& in) {
  uint32_t record_code;
  if (!ReadObjectId(in, *this) || !in.Read(record_code)) return false;
  values_.Reset(record_code);
  return values_.ReadRiffEx(in, *this);
}

bool CTaggedDataBlock::WriteRiff(CDocArchive& out) const {
  const int32_t id = ObjectIdForWriting(out, *this);
  // After a negative id no values follow.
  return out.Write(class_id(), id) && (id < 0 || values_.WriteRiff(out, *this));
}

bool CTaggedDataBlock::ReadStream(CDocArchive& in) {
  uint32_t unused_length;
  return in.ReadLength(unused_length) && values_.ReadStream(in);
}

}  // namespace tvn

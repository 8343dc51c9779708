/*
 * Loads and saves a block's bytes, from the RIFF chunk given earlier to SetChunk or from a
 * length-prefixed stream; an empty block succeeds without a RIFF archive.
 */
#include "model/bodies/data_block.h"

namespace tvn {

bool CDataBlock::ReadRiff(CDocArchive& in) {
  CRiffArchive* const riff = in.AsRiff();
  return chunk_.size == 0 || (riff && riff->ReadRaw(chunk_.offset, chunk_.size, bytes_));
}

bool CDataBlock::WriteRiff(CDocArchive& out) const {
  CRiffArchive* const riff = out.AsRiff();
  return bytes_.empty() || (riff && riff->WriteRaw(bytes_));
}

bool CDataBlock::ReadStream(CDocArchive& in) {
  uint32_t size;
  return in.ReadLength(size) && in.ReadArray(bytes_, size);
}

}  // namespace tvn

/*
 * Opens archives over bytes that each reader keeps as its own member, and runs a writer against a
 * RIFF archive whose result WrittenRiff reads back through RiffReader.
 */
#include "support/archives.h"

namespace tvn::test {

RiffReader::RiffReader(Form form) : file_(std::move(form.file)) {
  ChunkName name;
  if (Open(OpenMemorySource(file_)) && Ascend(0)) Descend(name);
}

StreamReader::StreamReader(const Bytes& data, bool compressed)
    : file_(DrawingStream(data, compressed)) {
  Open(OpenMemorySource(file_));
}

std::optional<Bytes> WrittenForm(const Writer& write, uint16_t version, BlockMethod method) {
  CRiffArchive out(method, version);
  UniqueGlobal block;
  if (!out.Close(out.Create() && out.CreateChunk(PlainChunk("data")) && write(out), &block))
    return std::nullopt;
  const ScopedGlobalLock lock(block.get());
  // The global block can be larger than the form. The RIFF size at offset 4 leaves out the 8-byte
  // header, so a size of 100 keeps 108 bytes.
  return Bytes(lock.bytes().first(8 + LoadLittle<uint32_t>(&lock.bytes()[4])));
}

std::optional<Bytes> WrittenRiff(const Writer& write, uint16_t version) {
  const auto form = WrittenForm(write, version);
  if (!form) return std::nullopt;
  RiffReader in(RiffReader::Form{*form});
  Bytes data;
  for (uint8_t byte; in.Read(byte);) data.U8(byte);
  return data;
}

}  // namespace tvn::test

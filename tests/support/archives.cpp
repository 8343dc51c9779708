#include "support/archives.h"

#include <algorithm>

namespace tvn::test {

Bytes Block(BlockMethod method, const Bytes& stored) {
  return Bytes().U32(static_cast<uint32_t>(method) << 28 | stored.size()).Add(stored);
}

Bytes StoredBlocks(const Bytes& data) {
  Bytes blocks;
  for (size_t at = 0; at < data.size(); at += 8192) {
    const auto piece = std::span(data).subspan(at, std::min<size_t>(8192, data.size() - at));
    blocks.Add(Block(BlockMethod::Stored, Bytes(piece)));
  }
  return blocks;
}

Bytes Chunk(std::string_view id, const Bytes& contents) {
  return Bytes().Text(id).U32(contents.size()).Add(contents).Repeat(contents.size() % 2);
}

Bytes RiffForm(const Bytes& chunks, uint16_t version) {
  const Bytes version_chunk = Chunk("itpd", Bytes().U32(0x80000000 | version));
  return Chunk("RIFF", Bytes().Text("TVN ").Add(version_chunk).Add(chunks));
}

Bytes DrawingStream(const Bytes& body, bool compressed) {
  Bytes stream = Bytes().Text("VELLUMINDOC").Add({0, 0, 5, 0, compressed});
  if (!compressed) return stream.Add(body);
  for (std::span<const uint8_t> rest = body; !rest.empty();) {
    const auto group = rest.first(std::min<size_t>(127, rest.size()));
    const auto literals = std::ranges::adjacent_find(group) - group.begin();
    const auto repeats =
        std::ranges::find_if(group, [&](uint8_t b) { return b != group[0]; }) - group.begin();
    if (literals > 0) {
      stream.U8(literals).Add(group.first(literals));
    } else {
      stream.U8(0x80 | repeats).U8(group[0]);
    }
    rest = rest.subspan(literals > 0 ? literals : repeats);
  }
  return stream;
}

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

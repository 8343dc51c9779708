// Apart from the readers, so that programs that only make files need none of the library.
#include <algorithm>

#include "support/archives.h"

namespace tvn::test {

Bytes Block(BlockMethod method, const Bytes& stored) {
  // The method takes the top four bits and the size the other 28, so a block must stay below 2^28
  // bytes or its size would run into the method.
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
  // An odd chunk gets a padding byte that its size leaves out: 5 bytes of contents are stored as
  // size 5 and 6 bytes.
  return Bytes().Text(id).U32(contents.size()).Add(contents).Repeat(contents.size() % 2);
}

Bytes RiffForm(const Bytes& chunks, uint16_t version) {
  const Bytes version_chunk = Chunk("itpd", Bytes().U32(0x80000000 | version));
  return Chunk("RIFF", Bytes().Text("TVN ").Add(version_chunk).Add(chunks));
}

Bytes DrawingStream(const Bytes& body, bool compressed) {
  Bytes stream = Bytes().Text("VELLUMINDOC").Add({0, 0, 5, 0, compressed});
  if (!compressed) return stream.Add(body);
  // A length byte below 0x80 precedes that many literal bytes, and one with the top bit set
  // precedes a byte to repeat; hence groups of at most 127. Literals stop where two equal
  // neighbours begin: 1 2 2 2 becomes 01 01 83 02.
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

}  // namespace tvn::test

// Archives over hand-written bytes, and the bytes that a writer makes.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "archive/riff_archive.h"
#include "archive/stream_archive.h"
#include "support/bytes.h"

namespace tvn::test {

// The pieces of a RIFF drawing.
Bytes Block(BlockMethod method, const Bytes& stored);
Bytes StoredBlocks(const Bytes& data);
Bytes Chunk(std::string_view id, const Bytes& contents);
inline Bytes DataChunk(std::string_view id, const Bytes& data) {
  return Chunk(id, StoredBlocks(data));
}
inline Bytes List(std::string_view type, const Bytes& chunks) {
  return Chunk("LIST", Bytes().Text(type).Add(chunks));
}
Bytes RiffForm(const Bytes& chunks, uint16_t version = kCurrentFormatVersion);

// The compound form's stream: a header and `body`, which is compressed on request.
Bytes DrawingStream(const Bytes& body, bool compressed = false);

// A RIFF archive that stands inside the first chunk after the version.
class RiffReader : public CRiffArchive {
 public:
  // That chunk holds `data`.
  explicit RiffReader(const Bytes& data, uint16_t version = kCurrentFormatVersion)
      : RiffReader(Form{RiffForm(DataChunk("data", data), version)}) {}
  struct Form {
    Bytes file;
  };
  explicit RiffReader(Form form);

  bool AtEnd() { return !GetBuffer(1); }

 private:
  Bytes file_;
};

// A compound-form archive whose body is `data`.
class StreamReader : public CStreamArchive {
 public:
  explicit StreamReader(const Bytes& data, bool compressed = false);

  bool AtEnd() const { return !CanHold(1); }

 private:
  Bytes file_;
};

using Writer = std::function<bool(CRiffArchive&)>;

// The whole form after `write` has filled its first chunk; nothing when that fails.
std::optional<Bytes> WrittenForm(const Writer& write, uint16_t version = kCurrentFormatVersion,
                                 BlockMethod method = BlockMethod::Stored);
// Only the data of that chunk.
std::optional<Bytes> WrittenRiff(const Writer& write, uint16_t version = kCurrentFormatVersion);

}  // namespace tvn::test

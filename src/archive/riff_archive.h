// The RIFF form: a tree of chunks whose plain chunks hold tagged fields in compressed blocks.
// Drawing files and clipboard blocks use it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/block_codec.h"
#include "archive/doc_archive.h"
#include "base/byte_source.h"
#include "base/handles.h"

namespace tvn {

struct ChunkName {
  uint32_t tag = 0;  // The chunk's id, or a list's type.
  bool is_list = false;

  friend bool operator==(ChunkName, ChunkName) = default;
};

constexpr ChunkName PlainChunk(const char (&id)[5]) { return {FourCc(id), false}; }
constexpr ChunkName ListChunk(const char (&type)[5]) { return {FourCc(type), true}; }

// A chunk's data in the file, as its header declares it. A list's data begins with its type.
struct ChunkInfo {
  uint64_t offset = 0;
  uint32_t size = 0;
};

inline constexpr uint32_t kListTypeSize = 4;

enum class DescendResult { Failed, Entered, NoMoreChunks };

class CRiffArchive : public CDocArchive {
 public:
  // Both arguments concern writing. The LZW methods are never written; they mean Stored.
  explicit CRiffArchive(BlockMethod method = BlockMethod::Stored,
                        uint16_t version = kCurrentFormatVersion);

  CRiffArchive* AsRiff() override { return this; }

  // Leave the archive inside the version chunk, at depth 1. False for anything but a readable
  // drawing.
  bool Open(std::unique_ptr<ByteSource> source);
  bool Open(const std::string& path) { return Open(OpenFileSource(path)); }
  bool Open(HGLOBAL block);

  // Leave the archive at depth 0, after the version chunk. Without a path the form is made in
  // memory.
  bool Create(const std::string& path);
  bool Create();

  // Leaves all chunks and closes the file. When all went well, a form made in memory is handed to
  // `block`.
  bool Close(bool success = true, UniqueGlobal* block = nullptr);

  // 0 inside the RIFF chunk, -1 outside it.
  int depth() const { return static_cast<int>(chunks_.size()) - 1; }

  // Reading: enters the next chunk (if `name` is a list's, the next list of that type) and gives
  // its name. Writing: creates the chunk. Even a call that fails adds a level to the depth.
  DescendResult Descend(ChunkName& name);
  // Descend, for writers.
  bool CreateChunk(ChunkName name) { return Descend(name) == DescendResult::Entered; }
  // Leaves chunks down to `target` depth; a negative target counts from the current depth.
  bool Ascend(int target = -1);
  // Goes back to the start of the current chunk's contents.
  void Rewind();

  // Of the chunk being read.
  std::optional<ChunkName> GetChunkName() const;
  std::optional<ChunkInfo> GetChunkInfo() const;

  // The file's bytes as they are stored, block headers included. A range outside the file fails
  // before any memory is taken.
  bool ReadRaw(uint64_t offset, uint32_t size, std::vector<uint8_t>& bytes);
  bool WriteRaw(std::span<const uint8_t> bytes);

  using CDocArchive::WriteBytes;
  bool WriteBytes(const void* bytes, size_t count) override;
  bool SkipBytes(uint64_t count) override;
  bool SkipTaggedField(FieldTag tag) override;
  std::optional<std::span<const uint8_t>> GetBuffer(uint32_t count) override;

 private:
  struct Chunk {
    std::optional<ChunkName> name;  // None for the level that a failed Descend adds.
    ChunkInfo data;
    uint64_t end = 0;  // Never beyond the parent's.
  };

  bool FillWindow() override { return AppendBlockToWindow(); }
  uint64_t MostBytesBeyondWindow() const override;

  bool ReadVersion();
  // Enters the next chunk; with `wanted_id`, the next of that id and, for a list, that type.
  DescendResult EnterNextChunk(uint32_t wanted_id, uint32_t wanted_type);
  bool AppendBlockToWindow();
  bool EndChunkData(LoadStatus status);
  bool SkipChunkField();

  void BeginChunk(uint32_t id, ChunkName name);
  bool EndChunk(const Chunk& chunk);
  bool FlushBlock();
  bool DeliverOutput(UniqueGlobal* block);

  std::vector<Chunk> chunks_;

  std::unique_ptr<ByteSource> source_;  // While reading.
  uint64_t position_ = 0;               // In the file.
  uint64_t data_end_ = 0;               // Where the current chunk's blocks end.
  std::vector<uint8_t> stored_;
  std::vector<uint8_t> expanded_;

  bool writing_ = false;
  BlockMethod method_;
  std::vector<uint8_t> output_;   // The whole form, until it is closed.
  std::vector<uint8_t> pending_;  // The block being filled.
  UniqueKernelHandle output_file_;
};

}  // namespace tvn

/*
 * Exercises the chunked archive from its compressed blocks up to whole files. The first helpers
 * wrap bytes in blocks and a form and encode LZW independently of the archive, so the decoder is
 * checked against something other than its own writer. The tests then read across block borders in
 * mixed ways, feed in damaged blocks, walk chunks, skip tagged fields, and compare written output
 * byte for byte. The last ones go through a real temporary file and the progress and abort hooks.
 */
#include "archive/riff_archive.h"

#include <gtest/gtest.h>

#include <random>

#include "support/archives.h"

namespace tvn {
namespace {

using namespace test;

RiffReader::Form FormOfBlocks(const Bytes& blocks) { return {RiffForm(Chunk("data", blocks))}; }

// Stops alike at the end and at an error, so callers that must tell them apart look at the status
// afterward.
Bytes ReadToEnd(CDocArchive& in) {
  Bytes data;
  for (uint8_t byte; in.Read(byte);) data.U8(byte);
  return data;
}

// What a look-ahead or a read of a block gave; nothing when it failed, which no bytes, not even
// none, compare equal to.
std::optional<Bytes> BytesOf(std::optional<std::span<const uint8_t>> bytes) {
  if (!bytes) return std::nullopt;
  return Bytes(*bytes);
}

// The textbook encoder, with a table of strings.
Bytes LzwEncoded(const Bytes& data, int width) {
  const uint32_t end_code = (1u << width) - 1;
  std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
  std::vector<uint32_t> codes{data[0]};
  for (size_t i = 1; i < data.size(); ++i) {
    const std::pair longer{codes.back(), data[i]};
    if (table.contains(longer)) {
      codes.back() = table[longer];
      continue;
    }
    // Codes run from 256 to one below the end code, whose bits are all ones. Once they are used
    // up, the table stays as it is and encoding goes on with it.
    if (256 + table.size() < end_code) table.emplace(longer, 256 + table.size());
    codes.push_back(data[i]);
  }
  codes.push_back(end_code);
  Bytes out = Bytes().Repeat((codes.size() * width + 7) / 8);
  for (size_t bit = 0; bit < codes.size() * width; ++bit) {
    // Codes are packed from the highest bit down: at 12 bits, 0x041 and 0x042 become the bytes 04
    // 10 42.
    out[bit / 8] |= (codes[bit / width] >> (width - 1 - bit % width) & 1) << (7 - bit % 8);
  }
  return out;
}

Bytes EncodedBlock(BlockMethod method, const Bytes& data) {
  Bytes stored;
  if (method == BlockMethod::RunLength) AppendRunLengthEncoded(data, stored);
  if (method == BlockMethod::Stored) stored = data;
  // For data that is not empty, the LZW methods get here with nothing stored yet. Empty data would
  // also come here, whatever the method, and has no first byte to encode.
  if (stored.empty()) stored = LzwEncoded(data, method == BlockMethod::Lzw11 ? 11 : 12);
  return Block(method, stored);
}

TEST(RiffArchive, ExpandsKnownBlocks) {
  // The first block holds the codes 0x041, 0x042, 0x100 and the end code 0xfff: A, B, then the
  // string AB entered as 0x100. In the second, 0xfe 5 'C' is a run of five and 'D' stands for
  // itself.
  RiffReader in(FormOfBlocks(Block(BlockMethod::Lzw12, {0x04, 0x10, 0x42, 0x10, 0x0f, 0xff})
                                 .Add(Block(BlockMethod::RunLength, {0xfe, 5, 'C', 'D'}))));
  EXPECT_EQ(ReadToEnd(in), Bytes().Text("ABABCCCCCD"));
  EXPECT_EQ(in.status(), LoadStatus::None);
}

TEST(RiffArchive, EveryWayOfReadingSeesOneStreamAcrossBlocksOfAllMethods) {
  std::mt19937 random(1);
  Bytes data, blocks;
  for (int i = 0; i < 16; ++i) {
    Bytes piece;
    // The first eight pieces have the full 8192 bytes, so each of the four methods meets one such
    // piece without long runs and one with them.
    const size_t size = i < 8 ? 8192 : 1 + random() % 3000;
    const int longest_run = i < 4 ? 1 : 300;  // Without runs, the LZW table fills.
    while (piece.size() < size) piece.Repeat(1 + random() % longest_run, 0xf0 + random() % 16 * 17);
    piece.resize(size);
    data.Add(piece);
    blocks.Add(EncodedBlock(static_cast<BlockMethod>(i % 4), piece));
  }
  RiffReader in(FormOfBlocks(blocks));
  while (in.GetPosition() < data.size()) {
    // The count may be zero and often spans several of the smaller blocks. The seed is fixed, so a
    // failure repeats at the same position.
    const size_t at = in.GetPosition(), count = std::min<size_t>(random() % 4000, data.size() - at);
    const auto expected = Bytes(std::span(data).subspan(at, count));
    Bytes got;
    ASSERT_TRUE(in.CanHold(data.size() - at));
    ASSERT_EQ(BytesOf(in.GetBuffer(0)), Bytes()) << at;
    // Looking ahead must not move the position: the read or skip that follows starts from the same
    // place.
    ASSERT_EQ(BytesOf(in.GetBuffer(count)), expected) << at;
    switch (random() % 3) {
      case 0:
        ASSERT_TRUE(in.ReadArray(got, count) && got == expected) << at;
        break;
      case 1:
        ASSERT_EQ(BytesOf(in.ReadBlock(count)), expected) << at;
        break;
      default:
        ASSERT_TRUE(in.SkipBytes(count));
    }
    ASSERT_EQ(in.GetPosition(), at + count);
  }
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(BytesOf(in.GetBuffer(0)), Bytes());
  EXPECT_FALSE(in.HasError());
}

// However small the blocks that hold them, the next bytes can be looked at: up to a written block's
// worth beyond what is at hand, or the largest block's worth when nothing is.
TEST(RiffArchive, ALookAheadGathersSmallBlocks) {
  Bytes blocks = Block(BlockMethod::Stored, {1, 2, 3});
  for (const uint8_t byte : {4, 5, 6, 7}) blocks.Add(Block(BlockMethod::Stored, {byte}));
  const Bytes large = Bytes().Repeat(9000, 8);
  blocks.Add(Block(BlockMethod::Stored, large));
  RiffReader in(FormOfBlocks(blocks));
  uint8_t first;
  ASSERT_TRUE(in.Read(first));
  EXPECT_EQ(BytesOf(in.GetBuffer(4)), (Bytes{2, 3, 4, 5}));
  // The 4 bytes at hand are those the look-ahead above gathered, not the 2 left of the first
  // block. A refusal is no error, and the largest request allowed still succeeds after it.
  EXPECT_FALSE(in.GetBuffer(4 + 8192 + 1));
  EXPECT_EQ(BytesOf(in.GetBuffer(4 + 8192)), (Bytes{2, 3, 4, 5, 6, 7}.Add(large).First(4 + 8192)));
  EXPECT_EQ(ReadToEnd(in), (Bytes{2, 3, 4, 5, 6, 7}.Add(large)));
  EXPECT_FALSE(in.HasError());

  const Bytes largest = Bytes().Repeat(16384, 9);
  RiffReader fresh(FormOfBlocks(Block(BlockMethod::Stored, {1})
                                    .Add(Block(BlockMethod::Stored, {2}))
                                    .Add(Block(BlockMethod::Stored, largest))));
  EXPECT_FALSE(fresh.GetBuffer(16384 + 1));
  EXPECT_EQ(BytesOf(fresh.GetBuffer(16384)), (Bytes{1, 2}.Add(largest).First(16384)));
  EXPECT_EQ(ReadToEnd(fresh), (Bytes{1, 2}.Add(largest)));
  EXPECT_FALSE(fresh.HasError());
}

TEST(RiffArchive, ADamagedBlockIsAnError) {
  Bytes too_many_runs;
  // 65 runs of 255 make 16575 bytes, more than the 16384 a block may expand to; 64 runs would have
  // fitted.
  for (int i = 0; i < 65; ++i) too_many_runs.Add({0xfe, 255, 0});
  // The undefined code is 0x101: after a single code, the next string to be entered is 0x100, so
  // 0x101 cannot exist yet.
  const Bytes cases[] = {
      Block(BlockMethod::Stored, Bytes().Repeat(16385)),
      Block(BlockMethod::Stored, Bytes().Repeat(10)).First(8),
      Block(BlockMethod::RunLength, too_many_runs),
      Block(BlockMethod::RunLength, {1, 0xfe, 5}),
      Block(BlockMethod::Lzw12, {0x04, 0x10, 0x42}),              // No end code.
      Block(BlockMethod::Lzw12, {0x10, 0x0f, 0xff}),              // Begins with a string.
      Block(BlockMethod::Lzw12, {0x04, 0x11, 0x01, 0xff, 0xf0}),  // A code not yet defined.
      Block(BlockMethod::Lzw11, LzwEncoded(Bytes().Repeat(16385), 11)),
  };
  for (const Bytes& block : cases) {
    // The chunk that follows offers bytes to a decoder that runs past the end of its own chunk, so
    // a cut block would seem whole if the chunk's size were not respected.
    RiffReader in(RiffReader::Form{
        RiffForm(Chunk("data", block).Add(DataChunk("next", Bytes().Repeat(20))))});
    // Nothing of a damaged block is handed out, even where its first bytes decode well.
    EXPECT_EQ(ReadToEnd(in), Bytes()) << &block - cases;
    EXPECT_EQ(in.status(), LoadStatus::TransferFailed) << &block - cases;
  }
  RiffReader in(FormOfBlocks(Block(static_cast<BlockMethod>(4), {1})));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.status(), LoadStatus::UnknownBlockMethod);
}

TEST(RiffArchive, OpensOnlyVersionsThatItKnows) {
  const std::pair<uint16_t, LoadStatus> cases[] = {{0x400, LoadStatus::NewerMajorVersion},
                                                   {0x301, LoadStatus::NewerMinorVersion},
                                                   {0x300, LoadStatus::None}};
  for (const auto& [version, status] : cases) {
    const Bytes file = RiffForm({}, version);
    CRiffArchive in;
    EXPECT_EQ(in.Open(OpenMemorySource(file)), version < 0x400);
    EXPECT_EQ(in.status(), status);
    // The version is known even when opening was refused because of it.
    EXPECT_EQ(in.version(), version);
  }
  const Bytes sound = Chunk("RIFF", Bytes().Text("WAVE"));
  CRiffArchive in;
  EXPECT_FALSE(in.Open(OpenMemorySource(sound)));
  // A RIFF file of another form type is turned away without a status.
  EXPECT_EQ(in.status(), LoadStatus::None);
}

TEST(RiffArchive, WalksChunksAndTellsTheirEndFromACutFile) {
  const Bytes file = RiffForm(
      DataChunk("odd ", {1}).Add(List("one ", {})).Add(List("two ", DataChunk("leaf", {7}))));
  RiffReader in(RiffReader::Form{file});
  ChunkName name = ListChunk("two ");
  ASSERT_TRUE(in.Ascend());
  ASSERT_EQ(in.Descend(name), DescendResult::Entered);
  // An empty name matches whatever chunk comes next and is filled in with its name.
  ASSERT_EQ(in.Descend(name = {}), DescendResult::Entered);
  EXPECT_EQ(name, PlainChunk("leaf"));
  EXPECT_EQ(ReadToEnd(in), Bytes{7});
  ASSERT_TRUE(in.Ascend());
  EXPECT_EQ(in.Descend(name), DescendResult::NoMoreChunks);
  EXPECT_EQ(in.depth(), 2);

  // The cut falls right after the list "one ": 12 bytes of form header, 14 for "odd " with its
  // block header and pad byte, and 12 for the empty list. No chunk is broken, so just the form's
  // own size tells that more should follow.
  RiffReader cut(RiffReader::Form{file.First(38)});
  ASSERT_TRUE(cut.Ascend());
  EXPECT_EQ(cut.Descend(name), DescendResult::Failed);
}

TEST(RiffArchive, SkipsExactlyOneField) {
  const Bytes plain = Bytes().Field(0x10, {1, 2, 3});
  // The nested group shares its parent's tag, so ends must be paired by depth. Tags such as
  // 0xc0000050 and 0x88000060 have a bare word after them that must not be taken for a tag. The
  // group 0x800000ba is closed by 0x800000b7 instead of by the tag one higher, and a lone
  // 0x80000021 is a field by itself.
  const Bytes cases[] = {
      plain,
      Bytes().Group(0x80000020, Bytes(plain).Group(0x80000020, {}).U32(0x80000099)),
      Bytes().Group(0xc0000050, Bytes().U32(9).Group(0x88000060, Bytes().U32(9))),
      Bytes().Group(
          0x800000c0,
          Bytes().Group(0x800000c2, Bytes().U32(0x170008)).Group(0x8000008a, Bytes().U32(1))),
      Bytes().U32(0x800000ba).Add(plain).U32(0x800000b7),
      Bytes().U32(0x80000021),
  };
  for (const Bytes& field : cases) {
    RiffReader in(Bytes(field).U8(0x55));
    uint32_t tag;
    EXPECT_TRUE(in.Read(tag) && in.SkipTaggedField(tag));
    // The marker byte must be the next and last one: a skip that is too short leaves more, one
    // that is too long leaves nothing.
    EXPECT_EQ(ReadToEnd(in), Bytes{0x55}) << &field - cases;
    EXPECT_EQ(in.status(), LoadStatus::FieldSkipped);
  }
  EXPECT_FALSE(RiffReader(plain).SkipTaggedField(0x80000020));

  // This group runs across chunks: after 0x20000052 the skip passes over "drbb", whose bytes are
  // no tags, and finds the closing tag in "drad".
  RiffReader in(
      RiffReader::Form{RiffForm(DataChunk("drst", Bytes().U32(0x20000052))
                                    .Add(DataChunk("drbb", {1, 2}))
                                    .Add(DataChunk("drad", Bytes().U32(0x80000021).U8(0x55))))});
  EXPECT_TRUE(in.SkipTaggedField(0x80000020));
  EXPECT_EQ(ReadToEnd(in), Bytes{0x55});
}

TEST(RiffArchive, WritesBlocksChunksAndPadding) {
  const auto written = [](const Bytes& data, BlockMethod method) {
    return WrittenForm([&](CRiffArchive& out) { return out.WriteBytes(data); }, 0x300, method);
  };
  // One byte more than a written block takes, so a second block is needed.
  const Bytes large = Bytes().Repeat(8193, 3);
  EXPECT_EQ(written(large, BlockMethod::Lzw12), RiffForm(DataChunk("data", large)));
  EXPECT_EQ(
      written(Bytes().Repeat(7).Add({'A', 'A', 0xfe}), BlockMethod::RunLength),
      FormOfBlocks(Block(BlockMethod::RunLength, {0xfe, 7, 0, 'A', 'A', 0xfe, 1, 0xfe})).file);
  EXPECT_FALSE(written({1}, static_cast<BlockMethod>(5)));

  // Each pair grows from two bytes to four, 0xfe 1 0xfe and then 1, so 8192 bytes fill the largest
  // block of 16384 exactly, behind a header of 4.
  Bytes worst;
  for (int i = 0; i < 4096; ++i) worst.Add({0xfe, 1});
  RiffReader in(RiffReader::Form{written(worst, BlockMethod::RunLength).value()});
  EXPECT_EQ(in.GetChunkInfo()->size, 4 + kLargestBlock);
  EXPECT_EQ(ReadToEnd(in), worst);
}

TEST(RiffArchive, ReadsBackAFileThatItWrote) {
  char folder[MAX_PATH] = {};
  ASSERT_TRUE(GetTempPathA(MAX_PATH, folder));
  const std::string path = std::string(folder) + "riff_archive_test.tmp";
  // Declared before the archives, so it runs after they are destroyed and the file is no longer
  // open; it also runs when an assertion ends the test early.
  const ScopeExit remove_file([&] { DeleteFileA(path.c_str()); });
  Bytes data, back;
  for (uint32_t i = 0; i < 40000; ++i) data.U32(i);
  CRiffArchive out;
  ASSERT_TRUE(out.Create(path) && out.CreateChunk(PlainChunk("data")) && out.WriteBytes(data) &&
              out.Close());

  size_t progress = 0;
  const ScopedService hook(LoadProgressHook, [&](uint32_t bytes) { progress += bytes; });
  CRiffArchive in;
  ChunkName name;
  ASSERT_TRUE(in.Open(path) && in.Ascend(0) && in.Descend(name) == DescendResult::Entered);
  EXPECT_TRUE(in.ReadArray(back, data.size()) && back == data);
  // Progress counts bytes as they are stored in the file, block headers included, not the 160000
  // expanded ones.
  EXPECT_EQ(progress, in.GetChunkInfo()->size);
}

TEST(RiffArchive, PollsForAbortEvery1024ReadsAndStaysAborted) {
  int polls = 0;
  const ScopedService hook(AbortCheckHook, [&] { return ++polls == 3; });
  RiffReader in(Bytes().Repeat(3000));
  // The polls come before reads 1, 1025 and 2049, so the third one stops the reader after 2048
  // bytes. The second attempt neither reads nor polls again.
  EXPECT_EQ(ReadToEnd(in).size(), 2048u);
  EXPECT_EQ(ReadToEnd(in).size(), 0u);
  EXPECT_EQ(polls, 3);
}

}  // namespace
}  // namespace tvn

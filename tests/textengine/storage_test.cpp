#include <random>

#include "fake_host.h"
#include "support/bytes.h"

namespace tvn::test {
namespace {

struct Links {
  uint16_t id = 0;
  uint32_t next = 0;
  uint32_t previous = 0;
};

Bytes Header(uint16_t type, uint16_t size, Links links, uint32_t flags = 0) {
  Bytes bytes;
  bytes.BigU32(0xEEDADAEE).BigU16(type).BigU16(1).BigU16(size).BigU16(links.id).BigU16(0);
  return bytes.BigU32(flags).BigU32(links.next).BigU32(links.previous).BigU32(0);
}

struct BlockFields {
  Links links{1};
  uint32_t text = 2;
  uint32_t mode = 0;
  int32_t width = 5000;
  uint32_t style = 1;
  uint32_t flags = 0;
};

Bytes Block(const BlockFields& f = {}) {
  Bytes bytes = Header(3, 136, f.links, f.flags);
  bytes.BigU16(3).BigU16(1).BigU32(0).BigU32(f.width).BigU32(6000).Repeat(24).BigU32(f.mode);
  return bytes.Repeat(32).BigU32(f.text).BigU32(0).BigU32(f.style).Repeat(10).BigU32(0);
}

// "abc" in one run.
Bytes Paragraph(Links links = {2}, uint32_t style = 1, uint32_t length = 3, uint32_t flags = 0) {
  Bytes bytes = Header(2, 76, links, flags);
  bytes.BigU32(0).BigU32(1).BigU32(10).BigU32(0).BigU32(length).BigU32(30).BigU32(0);
  bytes.BigU32(7).BigU32(8).BigU32(9).BigU32(0);
  for (const char code : {'a', 'b', 'c'}) bytes.BigU16(code).BigU16(0);
  return bytes.BigU32(0).BigU32(style);
}

Bytes End() { return Header(0, 0, {}); }

Bytes Region(int32_t band_height, uint16_t count, uint16_t capacity) {
  Bytes bytes;
  bytes.BigU32(0x7fffffff).Repeat(40).BigU32(band_height).BigU16(count).BigU16(capacity).BigU32(0);
  return bytes.Repeat(12 * capacity);
}

TeReadFn ReaderOf(std::span<const uint8_t> bytes) {
  return [bytes](std::span<uint8_t> buffer) mutable {
    const size_t count = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), count, buffer.begin());
    bytes = bytes.subspan(count);
    return count;
  };
}

TeWriteFn WriterTo(Bytes& bytes) {
  return [&bytes](std::span<const uint8_t> more) { return bytes.Add(more), more.size(); };
}

class Storage : public EngineTest {
 protected:
  Bytes SaveFlow(TeTextBlock* first) {
    Bytes bytes;
    TeBeginSave(context);
    for (TeTextBlock* b = first; b; b = b->next) EXPECT_EQ(TeAssignSaveIds(context, b), TE_OK);
    for (TeTextBlock* b = first; b; b = b->next) {
      EXPECT_EQ(TeWriteObject(context, b, WriterTo(bytes)), TE_OK);
    }
    return bytes;
  }

  // Ends the load whatever went wrong, as the text frames do.
  TeStatus LoadFlow(const Bytes& bytes, size_t count = 1) {
    const TeReadFn read = ReaderOf(bytes);
    loaded.assign(count, nullptr);
    TeStatus status = TE_OK;
    TeBeginLoad(context);
    for (auto& block : loaded)
      status = status ? status : TeReadBlock(context, nullptr, block, read);
    for (auto& block : loaded) status = status ? status : TeResolveLoadedLinks(context, block);
    const TeStatus composed = TeEndLoad(context);
    return status ? status : composed;
  }

  // A shaped block and a plain one, with two styles and a valued space.
  Bytes SampleFlow() {
    TeTextBlock* first = NewBlock(1500, 3000, "one two three four five\tsix|seven-eight|nine");
    BandRegion region;
    region.SetRect({0, 0, 1500, 3000});
    TeSetBlockRegion(context, first, &region);
    TeLinkBlocks(context, first, NewBlock(1000, 9000));
    TeSetSelectionStyle(context, Select(first, 4, 30),
                        host.AddStyle({.pitch = 120, .paragraph_code = 3}));
    TeKeyEntry key{.code = kTeScaledSpace, .value = -40};
    TeApplyKeyEntries(context, Select(first, 2, 2), {&key, 1});
    return SaveFlow(first);
  }

  size_t ObjectCount() const { return context.block_pool.size() + context.paragraph_pool.size(); }

  std::vector<TeTextBlock*> loaded;
};

TEST_F(Storage, AHandWrittenStreamLoadsAndIsWrittenBack) {
  const Bytes stream = Block().Add(Paragraph()).Add(End());
  ASSERT_EQ(stream.size(), 256u);
  TeTextBlock* block = nullptr;
  ASSERT_EQ(TeLoadSingleBlock(context, block, ReaderOf(stream)), TE_OK);
  Bytes saved;
  ASSERT_EQ(TeSaveObject(context, block, WriterTo(saved)), TE_OK);
  EXPECT_EQ(saved, Block({.flags = 16}).Add(Paragraph({2}, 1, 3, 3)).Add(End()));

  int32_t estimate = 0;
  TeGetStoredSize(context, block, estimate);
  EXPECT_EQ(estimate, 136 + 76 + 12 + 8 + 32);
  TeRecomposeBlock(context, block);
  EXPECT_EQ(LinesOf(*block), Strings{"abc"});
}

TEST_F(Storage, AFlowSurvivesSavingAndLoading) {
  const Bytes stream = SampleFlow();
  const std::vector<TeTextBlock*> sources = context.blocks;
  ASSERT_EQ(LoadFlow(stream, 2), TE_OK);
  EXPECT_EQ(TeGetUpdates(context).size(), 2u);
  EXPECT_EQ(loaded[0]->next, loaded[1]);
  EXPECT_EQ(loaded[0]->region, sources[0]->region);
  EXPECT_EQ(loaded[1]->text->runs, sources[0]->text->runs);
  EXPECT_EQ(loaded[1]->text->cells[2].advance, -40);
  for (const size_t i : {0, 1}) EXPECT_EQ(LinesOf(*loaded[i]), LinesOf(*sources[i]));
  // Two blocks, a region of 64 slots, three paragraphs, 43 cells, one value and five runs.
  EXPECT_EQ(stream.size(), 2 * (132 + 30) + 56 + 64 * 12 + 3 * 74 + 43 * 4 + 4 + 5 * 8u);

  // Saved on its own, a later block names neither its flow nor its text.
  Bytes alone;
  ASSERT_EQ(TeSaveObject(context, sources[1], WriterTo(alone)), TE_OK);
  ASSERT_EQ(LoadFlow(alone), TE_OK);
  EXPECT_EQ(loaded[0]->text, nullptr);
}

TEST_F(Storage, ParagraphsTravelWithoutABlock) {
  Bytes stream;
  ASSERT_EQ(TeSaveParagraphs(context, NewBlock(900, 900, "a||b")->text, WriterTo(stream)), TE_OK);
  const size_t before = ObjectCount();
  TeParagraph* chain = nullptr;
  TeBeginLoad(context);
  ASSERT_EQ(TeReadParagraphs(context, chain, ReaderOf(stream)), TE_OK);
  ASSERT_EQ(TeResolveLoadedLinks(context, chain), TE_OK);
  EXPECT_EQ(TextOf(chain), "a||b");
  TeAbortLoad(context);
  EXPECT_EQ(ObjectCount(), before);
}

TEST_F(Storage, SavingFailsOnAShortWriteAndWhenIdsRunOut) {
  TeTextBlock* block = NewBlock(900, 900, "a|b");
  for (int failing = 0; failing < 4; ++failing) {
    int calls = 0;
    const auto write = [&](auto bytes) { return bytes.size() - (calls++ == failing); };
    EXPECT_EQ(TeSaveObject(context, block, write), TE_ERR_STREAM);
  }
  context.last_save_id = 65532;
  EXPECT_EQ(TeAssignSaveIds(context, block), TE_OK);
  EXPECT_EQ(TeAssignSaveIds(context, block), TE_ERR_NOT_FOUND);
}

TEST_F(Storage, OddStreamsAreRepaired) {
  const Bytes streams[] = {
      Block({.text = 65535}).Add(Paragraph({65535})),
      Block({.flags = 0x40100}).Add(Paragraph({2}, 1, 3, 0x40000)),
      Block({.mode = 1}).Add(Paragraph()),
      Block().Add(Paragraph({2}, 99)),  // an unknown style
      Block().Add(Paragraph({2, 50})),  // a successor that was not stored
      Block().Add(Paragraph()).Add(Paragraph({3})),
  };
  for (const Bytes& stream : streams) {
    SCOPED_TRACE(&stream - streams);
    ASSERT_EQ(LoadFlow(Bytes(stream).Add(End())), TE_OK);
    EXPECT_EQ(LinesOf(*loaded[0]), Strings{"abc"});
    EXPECT_EQ(TeFirstStyleOf(*loaded[0]->text), plain);
    EXPECT_EQ(ObjectCount(), 2u);
    TeTerminate(context);
  }
}

TEST_F(Storage, DamagedStreamsAreRefusedAndLeaveNothing) {
  const Bytes streams[] = {
      Block({.links = {0}}).Add(Paragraph()),
      Block().Add(Paragraph({1})),
      Block({.links = {1, 1, 1}}).Add(Paragraph()),
      Block({.links = {1, 2}}).Add(Paragraph({2, 0, 1})),
      Block({.text = 1}),
      Block({.text = 3}).Add(Paragraph({2, 3})).Add(Paragraph({3, 0, 2})),
      Block().Add(Paragraph({2, 3})).Add(Paragraph({3, 2, 2})),
      Block().Add(Paragraph({2, 3})).Add(Paragraph({3})),
      Block({.style = 99}).Add(Paragraph({2}, 99)),
      Block().Add(Paragraph({2}, 1, 0x7fffffff)),
      Block().Add(Paragraph({2}, 1, 0xffffffff)),
      Block({.width = -1}).Add(Paragraph()),
      Block({.mode = 4}).Add(Region(0, 1, 1)).Add(Paragraph()),
      Block({.mode = 4}).Add(Region(10, 2, 1)).Add(Paragraph()),
      Paragraph(),
      // A damaged header after the block: what it held is lost, so the load fails.
      Block().Add(Paragraph()).Add(Bytes().Repeat(30)),
  };
  for (const Bytes& stream : streams) {
    SCOPED_TRACE(&stream - streams);
    EXPECT_EQ(LoadFlow(Bytes(stream).Add(End())), TE_ERR_STREAM);
    EXPECT_EQ(ObjectCount(), 0u);
  }
  EXPECT_EQ(LoadFlow(Bytes().Repeat(200)), TE_ERR_LINK);

  // Two flows cannot have one text.
  const Bytes shared = Block().Add(Paragraph()).Add(End()).Add(Block({.links = {3}})).Add(End());
  EXPECT_EQ(LoadFlow(shared, 2), TE_ERR_STREAM);
}

TEST_F(Storage, EveryTruncationIsRefused) {
  const Bytes stream = SampleFlow();
  TeTerminate(context);
  for (size_t size = 0; size < stream.size(); ++size) {
    ASSERT_EQ(LoadFlow(stream.First(size), 2), TE_ERR_STREAM) << size;
    ASSERT_EQ(ObjectCount(), 0u);
  }
}

TEST_F(Storage, MutatedStreamsFailOrGiveAUsableFlow) {
  Bytes stream = SampleFlow();
  // Mutations are wasted on the region's spare slots.
  constexpr size_t kSpans = 132 + 56, kSpansKept = 4;
  stream[kSpans - 5] = kSpansKept;
  stream.erase(stream.begin() + kSpans + kSpansKept * 12, stream.begin() + kSpans + 64 * 12);
  constexpr uint8_t kTellingBytes[] = {0,  1,  2,  3,  4,  7,   9,   11, 16,
                                       22, 24, 25, 32, 48, 127, 128, 255};
  std::mt19937 random(4);
  int usable = 0;
  for (int round = 0; round < 1500; ++round) {
    TeTerminate(context);
    Bytes mutated = stream;
    for (int count = 1 + random() % 6; count > 0; --count) {
      mutated[random() % mutated.size()] = kTellingBytes[random() % std::size(kTellingBytes)];
    }
    if (LoadFlow(mutated, 2) != TE_OK) continue;
    ++usable;
    for (TeTextBlock* block : loaded) {
      TeDrawBlock(context, block, nullptr);
      TeSelection* selection = nullptr;
      TeSelectAtPoint(context, block, {700, 1500}, TeSelectMode::Word, selection);
      TeShowSelection(context, selection, [](auto&&...) {});
      TeKeyEntry keys[] = {{kTeKeyParagraph}, {kTeKeyDown}, {kTeKeyBackspace}, {kTeKeyUp}};
      TeApplyKeyEntries(context, selection, keys);
    }
    ASSERT_EQ(LoadFlow(SaveFlow(TeGetFirstInChain(loaded[0])), 1), TE_OK) << round;
    host.drawn.clear();
  }
  EXPECT_GT(usable, 300);
}

TEST_F(Storage, EverythingLoadedCanBeResolvedAtOnce) {
  Bytes stream;
  ASSERT_EQ(TeSaveObject(context, NewBlock(900, 9000, "a|b"), WriterTo(stream)), TE_OK);
  TeTextBlock* block = nullptr;
  TeBeginLoad(context);
  ASSERT_EQ(TeReadBlock(context, nullptr, block, ReaderOf(stream)), TE_OK);
  ASSERT_EQ(TeResolveAllLoaded(context), TE_OK);
  ASSERT_EQ(TeEndLoad(context), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"a", "b"}));
}

}  // namespace
}  // namespace tvn::test

/*
 * Checks the stored form of blocks and paragraphs, both against streams assembled by hand and by
 * saving and loading live text. Small builders produce the big-endian records, a reader and a
 * writer connect them to memory, and the fixture saves or loads a whole flow in the order the
 * engine needs: ids before writing, and reading before resolving links. The tests cover exact
 * round trips, the array capacities stored with a paragraph, repair of odd input, and refusal of
 * damaged, truncated or randomly altered streams. Pool sizes show whether a failed load left
 * objects behind.
 */
#include <array>
#include <random>

#include "fake_host.h"
#include "support/bytes.h"

namespace tvn::test {
namespace {

// Objects refer to one another by id, and 0 stands for no neighbour. A block stored with id 0 is
// refused.
struct Links {
  uint16_t id = 0;
  uint32_t next = 0;
  uint32_t previous = 0;
};

// Takes 30 bytes and opens every record: type 3 for a block, 2 for a paragraph, 0 for the end. The
// size argument is written as given and is not the record's byte count; a block passes 136 but
// takes 132 bytes.
Bytes Header(uint16_t type, uint16_t size, Links links, uint32_t flags = 0) {
  Bytes bytes;
  bytes.BigU32(0xEEDADAEE).BigU16(type).BigU16(1).BigU16(size).BigU16(links.id).BigU16(0);
  return bytes.BigU32(flags).BigU32(links.next).BigU32(links.previous).BigU32(0);
}

// The defaults fit those of Paragraph: the block has id 1 and names text 2. Mode 4 goes with a
// region record directly after the block.
struct BlockFields {
  Links links{1};
  uint32_t text = 2;
  uint32_t mode = 0;
  int32_t width = 5000;
  uint32_t style = 1;
  uint32_t flags = 0;
  uint32_t spans = 0;  // of the region that follows
};

Bytes Block(const BlockFields& f = {}) {
  Bytes bytes = Header(3, 136, f.links, f.flags);
  bytes.BigU16(3).BigU16(1).BigU32(0).BigU32(f.width).BigU32(6000).Repeat(16);
  bytes.BigU32(f.spans).BigU32(0).BigU32(f.mode);
  return bytes.Repeat(32).BigU32(f.text).BigU32(0).BigU32(f.style).Repeat(10).BigU32(0);
}

// "abc" in one run.
Bytes Paragraph(Links links = {2}, uint32_t style = 1, uint32_t length = 3, uint32_t flags = 0,
                int32_t run_capacity = 10, int32_t cell_capacity = 30) {
  // The fixed part is 74 bytes, then come 4 bytes for a cell and 8 for the run. Three cells are
  // written whatever the length says, which lets a test claim more text than the stream holds. The
  // values 7, 8 and 9 have to come back unchanged from a load and save.
  Bytes bytes = Header(2, 76, links, flags);
  bytes.BigU32(0).BigU32(1).BigU32(run_capacity).BigU32(0).BigU32(length).BigU32(cell_capacity);
  bytes.BigU32(0);
  bytes.BigU32(7).BigU32(8).BigU32(9).BigU32(0);
  for (const char code : {'a', 'b', 'c'}) bytes.BigU16(code).BigU16(0);
  return bytes.BigU32(0).BigU32(style);
}

Bytes End() { return Header(0, 0, {}); }

// A lead of 56 bytes, then 12 bytes for each slot of the capacity, used or not. Count and capacity
// are independent here, so a count of 2 in 1 slot can be built.
Bytes Region(int32_t band_height, uint16_t count, uint16_t capacity) {
  Bytes bytes;
  bytes.BigU32(0x7fffffff).Repeat(40).BigU32(band_height).BigU16(count).BigU16(capacity).BigU32(0);
  return bytes.Repeat(12 * capacity);
}

// The lambda's own copy of the span is its read position, so reading goes on where the last call
// stopped. At the end it gives fewer bytes than asked for, finally 0. It doesn't own the bytes,
// which must outlive it.
TeReadFn ReaderOf(std::span<const uint8_t> bytes) {
  return [bytes](std::span<uint8_t> buffer) mutable {
    const size_t count = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), count, buffer.begin());
    bytes = bytes.subspan(count);
    return count;
  };
}

// Returning the full size reports success; a smaller count makes the save fail.
TeWriteFn WriterTo(Bytes& bytes) {
  return [&bytes](std::span<const uint8_t> more) { return bytes.Add(more), more.size(); };
}

class Storage : public EngineTest {
 protected:
  Bytes SaveFlow(TeTextBlock* first) {
    Bytes bytes;
    TeBeginSave(context);
    // All ids are assigned before the first block is written, because a block stores the ids of
    // its neighbours and its text.
    for (TeTextBlock* b = first; b; b = b->next) EXPECT_EQ(TeAssignSaveIds(context, b), TE_OK);
    for (TeTextBlock* b = first; b; b = b->next) {
      EXPECT_EQ(TeWriteObject(context, b, WriterTo(bytes)), TE_OK);
    }
    return bytes;
  }

  // Ends the load whatever went wrong, as the text frames do.
  TeStatus LoadFlow(const Bytes& bytes, size_t count = 1) {
    // One reader serves all blocks, so the second is read from where the first ended.
    const TeReadFn read = ReaderOf(bytes);
    loaded.assign(count, nullptr);
    TeStatus status = TE_OK;
    TeBeginLoad(context);
    // After a failure the remaining reads and resolves are skipped, but TeEndLoad still runs, and
    // the first error is the one returned. Links are resolved in a second pass because a block may
    // name one that is read after it.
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
    // The range is styled before the space is typed at 2, so 4 and 30 count in the original text.
    // It ends two characters into the second paragraph, giving 2 + 2 + 1 runs in the three
    // paragraphs.
    TeSetSelectionStyle(context, Select(first, 4, 30),
                        host.AddStyle({.pitch = 120, .paragraph_code = 3}));
    TeKeyEntry key{.code = kTeScaledSpace, .value = -40};
    TeApplyKeyEntries(context, Select(first, 2, 2), {&key, 1});
    return SaveFlow(first);
  }

  // Blocks and paragraphs together; tests compare it before and after a load to find objects left
  // behind.
  size_t ObjectCount() const { return context.block_pool.size() + context.paragraph_pool.size(); }

  // The run and the cell capacity that each paragraph of the chain is stored with.
  std::vector<std::array<int32_t, 2>> StoredCapacities(TeParagraph* chain) {
    Bytes bytes;
    EXPECT_EQ(TeSaveParagraphs(context, chain, WriterTo(bytes)), TE_OK);
    const auto u16 = [&](size_t at) { return bytes[at] << 8 | bytes[at + 1]; };
    const auto i32 = [&](size_t at) { return static_cast<int32_t>(u16(at) << 16 | u16(at + 2)); };
    std::vector<std::array<int32_t, 2>> found;
    // Walks the paragraph records by the layout that Paragraph writes: type at byte 4, run count
    // at 34, run capacity at 38, length at 46, cell capacity at 50. The end record is shorter than
    // 74 bytes, so the size check stops the loop there.
    for (size_t at = 0; at + 74 <= bytes.size() && u16(at + 4) == 2;) {
      found.push_back({i32(at + 38), i32(at + 50)});
      const int32_t runs = i32(at + 34), length = i32(at + 46);
      at += 74;
      // Codes 23 and 24 carry a 4-byte value after the cell, which makes them 8 bytes long.
      // Missing that would put every later paragraph out of step.
      for (int32_t i = 0; i < length; ++i) at += u16(at) == 23 || u16(at) == 24 ? 8 : 4;
      at += 8 * static_cast<size_t>(runs);
    }
    return found;
  }
  void Type(TeTextBlock* block, int32_t at, std::u16string_view codes,
            std::vector<TeStyle> styles) {
    std::vector<TeKeyEntry> keys;
    for (const char16_t code : codes) {
      // The styles are used in turn, so the list must not be empty.
      keys.push_back({.code = code, .style = styles[keys.size() % styles.size()]});
    }
    EXPECT_EQ(TeApplyKeyEntries(context, Select(block, at, at), keys), TE_OK);
  }

  std::vector<TeTextBlock*> loaded;
};

TEST_F(Storage, AHandWrittenStreamLoadsAndIsWrittenBack) {
  const Bytes stream = Block().Add(Paragraph()).Add(End());
  ASSERT_EQ(stream.size(), 256u);
  TeTextBlock* block = nullptr;
  ASSERT_EQ(TeLoadSingleBlock(context, block, ReaderOf(stream)), TE_OK);
  Bytes saved;
  ASSERT_EQ(TeSaveObject(context, block, WriterTo(saved)), TE_OK);
  // Only the flags differ from what was read: 16 for the block and 3 for the paragraph.
  EXPECT_EQ(saved, Block({.flags = 16}).Add(Paragraph({2}, 1, 3, 3)).Add(End()));

  int32_t estimate = 0;
  TeGetStoredSize(context, block, estimate);
  // The estimate adds the sizes named in the headers, not the bytes written: 136 + 76, 12 for
  // three cells, 8 for the run and 32 more make 264, against 256 in the stream.
  EXPECT_EQ(estimate, 136 + 76 + 12 + 8 + 32);
  TeRecomposeBlock(context, block);
  EXPECT_EQ(LinesOf(*block), Strings{"abc"});
}

// A frame of no width has a band region of empty spans, one a band.
TEST_F(Storage, ARegionOfEmptySpansIsWrittenBackAsRead) {
  Bytes region;
  region.BigU32(0x7fffffff);
  for (int rect = 0; rect < 2; ++rect) region.BigU32(700).BigU32(0).BigU32(0).BigU32(2106);
  region.BigU32(0).BigU32(0).BigU32(1053).BigU16(2).BigU16(64).BigU32(0);
  // Left equals right in both spans, so they cover nothing, yet they must be counted and kept. Two
  // bands of 1053 make up the height of 2106, and 62 of the 64 slots are spare.
  region.BigU32(700).BigU32(700).BigU32(0).BigU32(700).BigU32(700).BigU32(1053).Repeat(62 * 12);
  const Bytes stream = Block({.mode = 4, .spans = 2}).Add(region).Add(Paragraph()).Add(End());
  TeTextBlock* block = nullptr;
  ASSERT_EQ(TeLoadSingleBlock(context, block, ReaderOf(stream)), TE_OK);
  EXPECT_EQ(block->region->SpanCount(), 2);
  Bytes saved;
  ASSERT_EQ(TeSaveObject(context, block, WriterTo(saved)), TE_OK);
  EXPECT_EQ(saved, Block({.mode = 4, .flags = 16, .spans = 2})
                       .Add(region)
                       .Add(Paragraph({2}, 1, 3, 3))
                       .Add(End()));
}

// The slots after a region's spans may hold spans of an earlier area, which are written back as
// they were read until the spans change.
TEST_F(Storage, TheSlotsAfterARegionsSpansAreWrittenBackAsRead) {
  // The count is separate from the number of slots filled, so that slots past the count can hold
  // leftovers. The second box is the one that grows with the count.
  const auto region = [](uint16_t count, std::initializer_list<std::array<int32_t, 3>> slots) {
    Bytes bytes;
    bytes.BigU32(0x7fffffff).BigU32(0).BigU32(0).BigU32(1500).BigU32(1053);  // bounds
    bytes.BigU32(0).BigU32(0).BigU32(1500).BigU32(1053 * count);             // span box
    bytes.BigU32(0).BigU32(0).BigU32(1053).BigU16(count).BigU16(64).BigU32(0);
    for (const auto& [left, right, y] : slots) bytes.BigU32(left).BigU32(right).BigU32(y);
    return bytes.Repeat((64 - slots.size()) * 12);
  };
  const Bytes read = region(1, {{0, 1500, 0}, {0, 1500, 1053}, {200, 900, 2106}});
  const size_t block_size = Block().size();
  const Bytes stream = Block({.mode = 4, .spans = 1}).Add(read).Add(Paragraph()).Add(End());
  TeTextBlock* block = nullptr;
  ASSERT_EQ(TeLoadSingleBlock(context, block, ReaderOf(stream)), TE_OK);
  EXPECT_EQ(block->region->SpanCount(), 1);
  const auto saved_region = [&] {
    Bytes saved;
    EXPECT_EQ(TeSaveObject(context, block, WriterTo(saved)), TE_OK);
    // Cuts the region out of the saved stream: it starts right after the block record and is as
    // long as the one read.
    return Bytes().Add(std::span(saved).subspan(block_size, read.size()));
  };
  EXPECT_EQ(saved_region(), read);

  // The new span takes the second slot, and the leftover in the third is no longer written.
  block->region->AddSpan(0, 1500, 1053);
  EXPECT_EQ(saved_region(), region(2, {{0, 1500, 0}, {0, 1500, 1053}}));
}

TEST_F(Storage, ALoadedParagraphWritesBackTheCapacitiesItRead) {
  const struct {
    int32_t runs, cells;              // as stored
    int32_t sound_runs, sound_cells;  // at least room for the end pair and the terminator
    int32_t typed_runs, typed_cells;  // after a character of another style is typed at the end
  } cases[] = {
      {17, 133, 17, 133, 17, 133}, {10, 30, 10, 30, 10, 30}, {2, 4, 2, 4, 4, 104},
      {0, 0, 2, 4, 4, 104},        {-1, 3, 2, 4, 4, 104},
  };
  // Three characters and the terminator need 4 cells, and the run with its end pair needs 2, so
  // smaller or negative values are raised to that. Typing then grows 2 and 4 to 4 and 104, while
  // 10 and 30 still have room.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.runs << " " << c.cells);
    const Bytes stream = Block().Add(Paragraph({2}, 1, 3, 0, c.runs, c.cells)).Add(End());
    TeTextBlock* block = nullptr;
    ASSERT_EQ(TeLoadSingleBlock(context, block, ReaderOf(stream)), TE_OK);
    Bytes saved;
    ASSERT_EQ(TeSaveObject(context, block, WriterTo(saved)), TE_OK);
    EXPECT_EQ(
        saved,
        Block({.flags = 16}).Add(Paragraph({2}, 1, 3, 3, c.sound_runs, c.sound_cells)).Add(End()));

    TeRecomposeBlock(context, block);
    Type(block, 3, u"d", {host.AddStyle({.pitch = 150})});
    EXPECT_EQ(StoredCapacities(block->text),
              (std::vector<std::array<int32_t, 2>>{{c.typed_runs, c.typed_cells}}));
    // Empties the context, so the next case starts with no objects.
    TeTerminate(context);
  }
}

TEST_F(Storage, AnEditedParagraphStoresWhatItsArraysGrewTo) {
  using Capacities = std::vector<std::array<int32_t, 2>>;
  const std::string twenty(20, 'a');
  TeTextBlock* block = NewBlock(9000, 9000, twenty + "|" + twenty);
  EXPECT_EQ(StoredCapacities(block->text), (Capacities{{10, 30}, {10, 30}}));

  // Joined, the cells need 41 slots; a typed character finds fewer than ten spare and adds 100.
  Type(block, 21, u"\x06", {TeStyle::None});
  EXPECT_EQ(StoredCapacities(block->text), (Capacities{{10, 41}}));
  Type(block, 40, u"b", {TeStyle::None});
  EXPECT_EQ(StoredCapacities(block->text), (Capacities{{10, 141}}));

  // Each style range adds two runs, and the runs grow by 5 once a range would fill them.
  const TeStyle wide = host.AddStyle({.pitch = 200});
  // The text starts as one run, so four separate ranges make 9, which still fits in 10. The fifth
  // makes 11 and takes the capacity to 15.
  for (const int32_t at : {1, 3, 5, 7})
    TeSetSelectionStyle(context, Select(block, at, at + 1), wide);
  EXPECT_EQ(StoredCapacities(block->text), (Capacities{{10, 141}}));
  TeSetSelectionStyle(context, Select(block, 9, 10), wide);
  EXPECT_EQ(block->text->runs.size(), 11u);
  EXPECT_EQ(StoredCapacities(block->text), (Capacities{{15, 141}}));

  // The cut keeps its arrays; the new paragraph has room for its 31 cells and all 11 runs.
  Type(block, 10, u"\x05", {TeStyle::None});
  EXPECT_EQ(StoredCapacities(block->text), (Capacities{{15, 141}, {12, 32}}));

  // Words that change length change the cells by as much.
  const auto replace = [](std::u16string_view word, std::u16string& out) {
    out = word.size() == 20 ? u"xy" : u"xyzxyz";
    return TeWordAnswer::Replace;
  };
  EXPECT_EQ(TeReplaceTextWords(context, NewBlock(9000, 9000, "abcd " + twenty)->text, replace),
            TE_OK);
  // "abcd" grows by 2 and the word of twenty shrinks by 18, so 30 cells become 30 + 2 - 18 = 14.
  EXPECT_EQ(StoredCapacities(context.blocks.back()->text), (Capacities{{10, 14}}));
}

TEST_F(Storage, TypedAndReadTextStoresTheStepsOfItsArrays) {
  using Capacities = std::vector<std::array<int32_t, 2>>;
  // Typed in alternating styles, every character adds a run; runs grow by 2 and cells by 100.
  const TeStyle wide = host.AddStyle({.pitch = 200});
  TeTextBlock* typed = NewBlock(90000, 9000, "x");
  // The "x" is plain and the typing starts with the wide style, so 19 characters bring the runs to
  // 20 and their capacity from 10 to 22 in steps of 2.
  Type(typed, 1, std::u16string(19, u'y'), {wide, plain});
  EXPECT_EQ(StoredCapacities(typed->text), (Capacities{{22, 30}}));
  Type(typed, 20, u"z", {plain});
  EXPECT_EQ(typed->text->runs.size(), 21u);
  EXPECT_EQ(StoredCapacities(typed->text), (Capacities{{24, 130}}));

  // Text that is read in grows its cells by 100 when the last slot is taken.
  const std::pair<int32_t, int32_t> read_in[] = {{29, 30}, {30, 130}, {129, 130}, {130, 230}};
  for (const auto& [length, cells] : read_in) {
    SCOPED_TRACE(length);
    const std::string text(static_cast<size_t>(length), 'q');
    TeParagraph* imported = nullptr;
    ASSERT_EQ(TeImportText(context, text, imported), TE_OK);
    EXPECT_EQ(StoredCapacities(imported), (Capacities{{10, cells}}));
    EXPECT_EQ(StoredCapacities(NewBlock(9000, 9000, text)->text), (Capacities{{10, cells}}));
  }

  // A pasted chain: its ends join the text, and a paragraph between them is copied with room for
  // ten more cells.
  TeParagraph* chain = nullptr;
  TeTextBlock* source = NewBlock(9000, 9000, "x|" + std::string(25, 'm') + "|y");
  ASSERT_EQ(TeCopySelection(context, Select(source, 0, 29), chain), TE_OK);
  TeTextBlock* target = NewBlock(9000, 9000, "pq");
  ASSERT_EQ(TePasteParagraphs(context, Select(target, 1, 1), chain), TE_OK);
  EXPECT_EQ(TextOf(target->text), "px|" + std::string(25, 'm') + "|yq");
  // The middle paragraph has 25 characters, so its capacity is 25 + 10.
  EXPECT_EQ(StoredCapacities(target->text), (Capacities{{10, 30}, {10, 35}, {10, 30}}));
}

TEST_F(Storage, AFlowSurvivesSavingAndLoading) {
  const Bytes stream = SampleFlow();
  // A copy of the list, so that the loaded blocks do not turn up among the sources.
  const std::vector<TeTextBlock*> sources = context.blocks;
  ASSERT_EQ(LoadFlow(stream, 2), TE_OK);
  EXPECT_EQ(TeGetUpdates(context).size(), 2u);
  EXPECT_EQ(loaded[0]->next, loaded[1]);
  EXPECT_EQ(loaded[0]->region, sources[0]->region);
  // Both blocks of a flow show the same text, so the second loaded block can be compared with the
  // first source.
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
  // The chain has been read and resolved but belongs to no block; aborting has to free all of it.
  TeAbortLoad(context);
  EXPECT_EQ(ObjectCount(), before);
}

TEST_F(Storage, SavingFailsOnAShortWriteAndWhenIdsRunOut) {
  TeTextBlock* block = NewBlock(900, 900, "a|b");
  for (int failing = 0; failing < 4; ++failing) {
    int calls = 0;
    // The write numbered by failing reports one byte too few, so each of the first four writes
    // gets its turn to fail.
    const auto write = [&](auto bytes) { return bytes.size() - (calls++ == failing); };
    EXPECT_EQ(TeSaveObject(context, block, write), TE_ERR_STREAM);
  }
  // The block and its two paragraphs take the last three ids that fit in 16 bits, 65533 to 65535.
  // The second call has none left.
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
    // One block and one paragraph. In the last stream, paragraph 3 is named by nobody and has to
    // be dropped.
    EXPECT_EQ(ObjectCount(), 2u);
    TeTerminate(context);
  }
}

TEST_F(Storage, DamagedStreamsAreRefusedAndLeaveNothing) {
  // The links here contradict one another: an id of 0 or used twice, a block that is its own
  // neighbour or names a paragraph as its successor, a text that is a block or not the first of
  // its chain, a ring, and a successor that does not point back. By contrast, a successor that was
  // never stored is merely dropped. Style 99 is refused here because the block's own style is
  // unknown as well and leaves nothing to fall back on. The rest have impossible lengths, sizes or
  // regions.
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
  // Frees the sample first, or its objects would count as left behind.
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
  // This is the low byte of the region's capacity, which is lowered from 64 to 4. The 60 slots
  // beyond it must be erased with it, or everything after the region would be read from the wrong
  // place.
  stream[kSpans - 5] = kSpansKept;
  stream.erase(stream.begin() + kSpans + kSpansKept * 12, stream.begin() + kSpans + 64 * 12);
  constexpr uint8_t kTellingBytes[] = {0,  1,  2,  3,  4,  7,   9,   11, 16,
                                       22, 24, 25, 32, 48, 127, 128, 255};
  // A fixed seed repeats the same mutations on every run, so a reported round can be reproduced.
  std::mt19937 random(4);
  int usable = 0;
  for (int round = 0; round < 1500; ++round) {
    TeTerminate(context);
    Bytes mutated = stream;
    for (int count = 1 + random() % 6; count > 0; --count) {
      mutated[random() % mutated.size()] = kTellingBytes[random() % std::size(kTellingBytes)];
    }
    // A refusal is a valid outcome. A flow that loads has to stand drawing, selecting,
    // highlighting and editing.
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
    // After the edits the flow must still save to something that loads. Saving starts from the
    // head of the chain, whatever place loaded[0] has in it.
    ASSERT_EQ(LoadFlow(SaveFlow(TeGetFirstInChain(loaded[0])), 1), TE_OK) << round;
    host.drawn.clear();
  }
  // Guards the test itself: if nearly every mutation were refused, the checks on usable flows
  // would hardly run.
  EXPECT_GT(usable, 300);
}

TEST_F(Storage, EverythingLoadedCanBeResolvedAtOnce) {
  Bytes stream;
  ASSERT_EQ(TeSaveObject(context, NewBlock(900, 9000, "a|b"), WriterTo(stream)), TE_OK);
  TeTextBlock* block = nullptr;
  TeBeginLoad(context);
  ASSERT_EQ(TeReadBlock(context, nullptr, block, ReaderOf(stream)), TE_OK);
  // Takes the place of resolving object by object, as LoadFlow does.
  ASSERT_EQ(TeResolveAllLoaded(context), TE_OK);
  ASSERT_EQ(TeEndLoad(context), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"a", "b"}));
}

}  // namespace
}  // namespace tvn::test

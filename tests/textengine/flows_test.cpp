/*
 * Puts text through blocks and compares the lines, text and update records that come out. A fixed
 * chain of three blocks serves the tests with known answers: they change a link or the text, then
 * look at what the neighbouring blocks show. A second group works on single blocks and checks
 * sizes, shapes, drawing and styles. The last group makes seeded random changes, walks the flows
 * from their first blocks after each change, and at intervals stores and reloads them in the same
 * context. Blocks and text made in a test stay in its context until they are destroyed, so the
 * order of calls matters.
 */
#include <algorithm>
#include <iterator>
#include <random>

#include "fake_host.h"
#include "support/bytes.h"

namespace tvn::test {
namespace {

// Three linked blocks of two lines, one word a line.
class Flows : public EngineTest {
 protected:
  // The members declared below are initialized before this body runs, so the three blocks exist
  // here. c is linked behind a first and b second, which puts b between them: the chain is a, b,
  // c.
  Flows() {
    TeLinkBlocks(context, a, c);
    TeLinkBlocks(context, a, b);
  }

  // The order of the records is kept, so the tests can compare which blocks were reported and in
  // what order.
  std::vector<TeTextBlock*> Reported() const {
    std::vector<TeTextBlock*> blocks;
    for (const TeBlockUpdate& update : TeGetUpdates(context)) blocks.push_back(update.block);
    return blocks;
  }

  // At 100 a character and 1200 a line, a block has room for five characters by two lines. The
  // text makes five lines, "aaa ", "bbb ", "ccc", "ddd" and "eee", so two blocks are filled and
  // the third has one line free.
  TeTextBlock* a = NewBlock(500, 2500, "aaa bbb ccc|ddd|eee");
  TeTextBlock* b = NewBlock(500, 2500);
  TeTextBlock* c = NewBlock(500, 2500);
};

TEST_F(Flows, TextRunsThroughLinkedBlocks) {
  EXPECT_EQ(LinesOf(*a), (Strings{"aaa ", "bbb "}));
  EXPECT_EQ(LinesOf(*b), (Strings{"ccc", "ddd"}));
  EXPECT_EQ(LinesOf(*c), Strings{"eee"});
  // b's record says overflow because "eee" still follows its two lines; c's does not, since the
  // text ends there.
  EXPECT_EQ(Reported(), (std::vector{b, c}));
  EXPECT_TRUE(TeGetUpdates(context)[0].overflow);
  EXPECT_FALSE(TeGetUpdates(context)[1].overflow);
}

TEST_F(Flows, WrongArgumentsChangeNothing) {
  TeTextBlock* alone = NewBlock(500, 500, "x");
  // This block is made on the stack and not by TeCreateBlock, so the context does not know it.
  TeTextBlock foreign;
  TeTextBlock* made = nullptr;
  std::optional<BandRegion> region;
  EXPECT_EQ(TeCreateBlock(context, nullptr, made, -1, 0), TE_ERR_BAD_ARG);
  EXPECT_EQ(TeLinkBlocks(context, a, &foreign), TE_ERR_NOT_OBJECT);
  // Linking c to a would close the chain into a ring, and b already has a block in front of it, so
  // alone cannot lead to it.
  EXPECT_EQ(TeLinkBlocks(context, c, a), TE_ERR_LINK);
  EXPECT_EQ(TeLinkBlocks(context, alone, b), TE_ERR_LINK);
  // a and c are in one chain but are not neighbours, and alone has no chain to be removed from.
  EXPECT_EQ(TeUnlinkBlocks(context, a, c), TE_ERR_LINK);
  EXPECT_EQ(TeRemoveBlock(context, alone), TE_ERR_LINK);
  // b is refused while c stands behind it. Destroying c first makes it possible, as
  // SharedTextGoesWithItsLastBlock does.
  EXPECT_EQ(TeDestroyObject(context, b), TE_ERR_NOT_FOUND);
  EXPECT_EQ(TeAttachParagraphs(context, alone, a->text), TE_ERR_LINK);
  // The place to split at must be a paragraph of the text that is split; alone has a text of its
  // own.
  EXPECT_EQ(TeSplitText(context, a->text, alone->text), TE_ERR_NO_POSITION);
  EXPECT_EQ(TeGetBlockRegion(context, a, region), TE_ERR_LINK);
  EXPECT_EQ(TextOf(c->text), "aaa bbb ccc|ddd|eee");
  // The four are a, b, c and alone. Neither the refused block nor foreign is counted.
  EXPECT_EQ(context.blocks.size(), 4u);
}

TEST_F(Flows, UnlinkingSplitsTheTextAndLinkingJoinsIt) {
  // The later link is cut first, so c leaves with "eee". The second cut falls inside the first
  // paragraph, which becomes "aaa bbb " for a and "ccc" for b.
  ASSERT_EQ(TeUnlinkBlocks(context, b, c), TE_OK);
  ASSERT_EQ(TeUnlinkBlocks(context, a, b), TE_OK);
  EXPECT_EQ(TextOf(a->text), "aaa bbb ");
  EXPECT_EQ(TextOf(b->text), "ccc|ddd");
  EXPECT_EQ(LinesOf(*c), Strings{"eee"});
  // "eee" was the third paragraph of the shared text; as the head of its own text it must count
  // from 0 again.
  EXPECT_EQ(c->text->index, 0);

  // Plain linking keeps the two texts as separate paragraphs, so "ddd" and "eee" stay apart. The
  // merging call joins the paragraphs that meet, so "aaa bbb " and "ccc" are one paragraph again.
  ASSERT_EQ(TeLinkBlocks(context, b, c), TE_OK);
  ASSERT_EQ(TeLinkBlocksMergeText(context, a, b), TE_OK);
  EXPECT_EQ(TextOf(c->text), "aaa bbb ccc|ddd|eee");
  EXPECT_EQ(LinesOf(*b), (Strings{"ccc", "ddd"}));
}

TEST_F(Flows, AFirstBlockThatShowsNothingKeepsNoTextWhenUnlinked) {
  // No line of 1200 fits into a height of 10, so the whole text moves on to b and c. The cut then
  // falls at the start of the text, and a is left with a null text, not an empty paragraph.
  TeSetBlockSize(context, a, 500, 10);
  ASSERT_EQ(TeUnlinkBlocks(context, a, b), TE_OK);
  EXPECT_EQ(a->text, nullptr);
  EXPECT_EQ(LinesOf(*b), (Strings{"aaa ", "bbb "}));
}

TEST_F(Flows, ARemovedOrDetachedBlockLeavesItsText) {
  ASSERT_EQ(TeRemoveBlock(context, a), TE_OK);
  EXPECT_EQ(LinesOf(*b), (Strings{"aaa ", "bbb "}));
  EXPECT_EQ(LinesOf(*c), (Strings{"ccc", "ddd"}));
  // c showed "ccc" and "ddd" until now. These stay with the flow, where b has no room for them, so
  // b overflows, while c loses its text and its record names the area it no longer fills.
  ASSERT_EQ(TeDetachBlock(context, c), TE_OK);
  EXPECT_EQ(Reported().back(), c);
  EXPECT_FALSE(TeGetUpdates(context).back().vacated_area.IsEmpty());
  EXPECT_EQ(c->text, nullptr);
  EXPECT_TRUE(TeTextOverflows(*b));
}

TEST_F(Flows, ADeletedOrDuplicatedBlockTakesWhatItShows) {
  ASSERT_EQ(TeReplaceWithDuplicate(context, b), TE_OK);
  EXPECT_EQ(TextOf(b->text), "ccc|ddd");
  // What b showed is taken out of the flow, but the ends of its paragraphs stay, hence the empty
  // paragraph between the two bars.
  EXPECT_EQ(TextOf(a->text), "aaa bbb ||eee");
  EXPECT_EQ(a->next, c);

  ASSERT_EQ(TeDeleteBlock(context, b), TE_OK);
  // The three left are the flow's "aaa bbb ", the empty one and "eee"; the two paragraphs that b
  // had taken are gone with it.
  EXPECT_EQ(context.paragraph_pool.size(), 3u);
}

TEST_F(Flows, SharedTextGoesWithItsLastBlock) {
  // The chain is taken down from its end. The text outlives c and b because a still shows it, and
  // goes from the pools with a.
  for (TeTextBlock* block : {c, b}) ASSERT_EQ(TeDestroyObject(context, block), TE_OK);
  EXPECT_EQ(TextOf(a->text), "aaa bbb ccc|ddd|eee");
  ASSERT_EQ(TeDestroyObject(context, a), TE_OK);
  EXPECT_EQ(context.paragraph_pool.size() + context.line_pool.size(), 0u);
}

TEST_F(Flows, TextCanBeDetachedSplitAndAttachedElsewhere) {
  TeParagraph* text = a->text;
  ASSERT_EQ(TeDetachText(context, text), TE_OK);
  // Each block that showed some of the text has lost it, so all three are reported, and their
  // lines are gone. A second detach fails because no block shows the text any more.
  EXPECT_EQ(Reported(), (std::vector{a, b, c}));
  EXPECT_EQ(context.line_pool.size(), 0u);
  EXPECT_EQ(TeDetachText(context, text), TE_ERR_LINK);

  TeParagraph* rest = text->next;
  ASSERT_EQ(TeSplitText(context, text, rest), TE_OK);
  // Attaching to any block of a chain adds to the end of the text that the chain shares. The flow
  // becomes "ddd|eee|aaa bbb ccc", so a shows "ddd" and "eee", b the next two lines and c "ccc",
  // although the parts were given to b and c.
  ASSERT_EQ(TeAttachParagraphs(context, b, rest), TE_OK);
  ASSERT_EQ(TeAttachParagraphs(context, c, text), TE_OK);
  EXPECT_EQ(LinesOf(*a), (Strings{"ddd", "eee"}));
  EXPECT_EQ(LinesOf(*c), Strings{"ccc"});
}

TEST_F(Flows, SplittingAtTheHeadKeepsTheTextShown) {
  TeParagraph* text = a->text;
  // Nothing stands in front of the head, so there is nothing to part. The lines are dropped all
  // the same while the blocks keep their text, and one recomposition of a brings them back along
  // the chain.
  ASSERT_EQ(TeSplitText(context, text, text), TE_OK);
  EXPECT_EQ(context.line_pool.size(), 0u);
  for (const TeTextBlock* block : {a, b, c}) EXPECT_EQ(block->text, text);
  EXPECT_EQ(TextOf(text), "aaa bbb ccc|ddd|eee");
  ASSERT_EQ(TeRecomposeBlock(context, a), TE_OK);
  EXPECT_EQ(LinesOf(*c), Strings{"eee"});
}

// Text without a style cannot be measured; it is refused before any line is made for it.
TEST_F(Flows, TextWithoutAStyleIsNotComposed) {
  TeTextBlock* block = NewBlock(500, 2500, "abc|xyz");
  TeParagraph& unstyled = *block->text->next;
  const TeLine* shown = unstyled.first_line;
  unstyled.runs = RunList(TeStyle::None);
  // The flags make the engine look at this paragraph again; without them the missing style could
  // go unnoticed.
  unstyled.flags |= TeFlag::Measure | TeFlag::Compose;
  EXPECT_EQ(TeRecomposeBlock(context, block), TE_ERR_BAD_ARG);
  // The refusal leaves the old line in place, down to the same object, so the block still shows
  // both paragraphs.
  EXPECT_EQ(unstyled.first_line, shown);
  EXPECT_EQ(LinesOf(*block), (Strings{"abc", "xyz"}));
}

TEST_F(Flows, OnlyTheContextsOwnTextIsCopied) {
  FakeHost other_host;
  TextEngineContext other(other_host);
  TeParagraph* copy = nullptr;
  EXPECT_EQ(TeCopyText(other, a->text, copy), TE_ERR_NOT_OBJECT);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(other.paragraph_pool.size(), 0u);
  // Copying starts at the paragraph given and runs to the end of the text. No block holds the
  // copy, so the test destroys it itself.
  ASSERT_EQ(TeCopyText(context, a->text->next, copy), TE_OK);
  EXPECT_EQ(TextOf(copy), "ddd|eee");
  ASSERT_EQ(TeDestroyObject(context, copy), TE_OK);
}

TEST_F(Flows, SpareUpdateRecordsAreGivenBack) {
  ASSERT_EQ(TeDetachText(context, a->text), TE_OK);
  const std::vector<TeTextBlock*> reported = Reported();
  ASSERT_EQ(reported.size(), 3u);
  // Three records are in use and room for 30 is reserved. Releasing goes down to a capacity of 10,
  // which gives back 20 records at 88 each, 1760 in all. The records in use survive, and a second
  // call finds nothing more to give back.
  context.updates.reserve(30);
  EXPECT_EQ(TeReleaseMemory(context, {}), 0u);
  EXPECT_EQ(TeReleaseMemory(context, TeSpareMemory::StyleValues | TeSpareMemory::TextRecord), 0u);
  EXPECT_EQ(TeReleaseMemory(context, TeSpareMemory::Updates), 20 * 88u);
  EXPECT_EQ(context.updates.capacity(), 10u);
  EXPECT_EQ(Reported(), reported);
  EXPECT_EQ(TeReleaseMemory(context, TeSpareMemory::Updates), 0u);
}

using Blocks = EngineTest;

TEST_F(Blocks, AutomaticSizesFollowTheText) {
  TeTextBlock* block = NewBlock(500, 10);
  TeRect bounds;
  // A block without text has an automatic height of 0, whatever height it was made with.
  TeSetAutoHeight(context, block);
  TeGetBlockBounds(context, block, bounds);
  EXPECT_EQ(bounds, (TeRect{0, 0, 500, 0}));

  TeAppendText(context, block, RecordOf("aaa bbb|c", host.AddStyle({.paragraph_code = 2})));
  // The height of 77 is overruled by the text: six columns hold "aaa ", "bbb" and "c" on three
  // lines, 3 * 1200 = 3600.
  TeSetBlockSize(context, block, 600, 77);
  ASSERT_EQ(TeGetUpdates(context).size(), 1u);
  EXPECT_EQ(TeGetUpdates(context)[0].height, 3600);

  // The width follows the longest line, "aaa bbb" at 700, so nothing wraps and two lines remain.
  // "c" is set to the right and starts at 700 - 100 = 600.
  TeSetAutoWidth(context, block);
  TeGetBlockBounds(context, block, bounds);
  EXPECT_EQ(bounds, (TeRect{0, 0, 700, 2400}));
  EXPECT_EQ(block->first_line->next->x, 600);

  // Columns are aligned along their length, and stay side by side.
  TeSetBlockFlowCodes(context, block, kTeVerticalFlow);
  // The 600 that was the line's x is now its y, and the next column stands 1200 to the left of the
  // first.
  const TeLine& second = *block->first_line->next;
  EXPECT_EQ(second.y, 600);
  EXPECT_EQ(second.x, block->first_line->x - 1200);
}

TEST_F(Blocks, AShapeStaysUntilItIsTakenAway) {
  // The text is 2100 wide. It needs two lines in the shape's 1500, but one in the plain rectangle.
  TeTextBlock* block = NewBlock(9000, 9000, "aaaaaaaaaa bbbbbbbbbb");
  BandRegion region;
  region.SetRect({0, 0, 1500, 6000});
  ASSERT_EQ(TeSetBlockRegion(context, block, &region), TE_OK);
  // While a shape is set it decides the layout, so the new size moves no line and reports nothing.
  TeSetBlockSize(context, block, 8000, 8000);
  EXPECT_TRUE(TeGetUpdates(context).empty());
  EXPECT_EQ(LinesOf(*block).size(), 2u);

  TeTextBlock *like = nullptr, *duplicate = nullptr;
  TeCreateBlockLike(context, block, nullptr, like);
  TeDuplicateBlock(context, block, nullptr, duplicate);
  EXPECT_EQ(like->region, region);
  EXPECT_EQ(duplicate->size_mode, TeSizeMode::Fixed);

  std::optional<BandRegion> taken;
  // The shape is handed over to the caller, and the text is composed in the block's rectangle
  // again.
  ASSERT_EQ(TeTakeBlockRegion(context, block, taken), TE_OK);
  EXPECT_EQ(taken, region);
  EXPECT_EQ(LinesOf(*block).size(), 1u);
}

TEST_F(Blocks, DrawsTheLinesAskedFor) {
  TeTextBlock* block = NewBlock(500, 9000, "a|b|c|d");
  const auto take_drawn = [&] {
    std::string text;
    // The exchange empties the host's list, so each call returns just what was drawn since the one
    // before.
    for (const DrawnRun& run : std::exchange(host.drawn, {})) text += run.Text();
    return text;
  };
  // Lines are counted from 1 and the last one is included, so this range draws "b" and "c".
  TeDrawBlockLines(context, block, {2, 3}, nullptr);
  EXPECT_EQ(take_drawn(), "bc");
  // The rectangle runs from 3000 to 3800. The third line ends at 3600 and the fourth begins there,
  // so it touches both; they are drawn whole although it is only 50 wide.
  TeDrawBlockInRect(context, block, {0, 3000, 50, 800}, nullptr);
  EXPECT_EQ(take_drawn(), "cd");
  TeDrawBlock(context, block, nullptr);
  EXPECT_EQ(take_drawn(), "abcd");
}

TEST_F(Blocks, LinesKnowTheStylesThatTheyShow) {
  const TeStyle other = host.AddStyle();
  TeTextBlock* block = NewBlock(400, 2500);
  TeAppendText(context, block, {"abc def\22hidden", {{0, plain}, {4, other}}});
  const TeLine& top = *block->first_line;
  EXPECT_FALSE(TeLineUsesStyle(top, other));
  EXPECT_FALSE(TeLineUsesStyle(*top.next, plain));
  EXPECT_TRUE(TeLineUsesStyle(*top.next, other));
  // The style at a line's start is a separate question from the styles it shows: the answer is
  // plain here, though no character shown on the line has that style.
  EXPECT_EQ(TeLineStartStyle(*top.next), plain);
  EXPECT_EQ(TePrevComposedParagraph(*block->text->next), block->text);
}

// Random changes to a few flows. Every flow stays whole, and comes back from its stored form as it
// was.
class RandomFlows : public EngineTest {
 protected:
  // The limit must not be 0, which is why AnyBlock looks for an empty list first.
  int32_t Below(size_t limit) { return static_cast<int32_t>(random_() % limit); }
  TeTextBlock* AnyBlock() {
    return context.blocks.empty() ? nullptr : context.blocks[Below(context.blocks.size())];
  }

  // Results are ignored on purpose: many random calls are refused, for instance when a and b are
  // the same block or a has no next one, and a refused call must leave the flows as whole as one
  // that succeeds.
  void Change() {
    static constexpr const char* kTexts[] = {"one two three four five", "a|b|c", "",
                                             "xx yy zz|qq rr\vss tt", "abcdefghijklmnopqrstu v"};
    TeTextBlock* a = AnyBlock();
    TeTextBlock* b = AnyBlock();
    TeTextBlock* made = nullptr;
    TeKeyEntry keys[] = {{.code = 'q'}, {.code = 5}, {.code = 6}, {.code = 6}, {.code = 11}};
    if (!a) return void(NewBlock(300 + Below(1500), 1200 + Below(4000), kTexts[Below(5)]));
    switch (Below(14)) {
      case 0:
        return void(NewBlock(300 + Below(1500), 1200 + Below(4000), kTexts[Below(5)]));
      case 1:
        return void(TeLinkBlocks(context, a, b));
      case 2:
        return void(TeLinkBlocksMergeText(context, a, b));
      case 3:
        return void(TeUnlinkBlocks(context, a, a->next));
      case 4:
        return void(TeDetachBlock(context, a));
      case 5:
        return void(TeRemoveBlock(context, a));
      case 6:
        return void(TeDeleteBlock(context, a));
      case 7:
        // A duplicate is not composed until it is asked to be.
        if (TeDuplicateBlock(context, a, nullptr, made) == TE_OK) TeRecomposeBlock(context, made);
        return;
      case 8:
        return void(TeSetBlockSize(context, a, Below(2000), Below(6000)));
      case 9:
        return void(TeDestroyObject(context, a));
      case 10:
        // The text may go to b, which can be in another flow, so texts move between flows and are
        // joined there.
        if (TeParagraph* text = a->text; text && TeDetachText(context, text) == TE_OK) {
          TeAttachParagraphs(context, Below(2) ? a : b, text);
        }
        return;
      case 11:
        // The keys go in at the start of the text, as a random prefix of one to five entries.
        if (a->text) TeApplyKeyEntries(context, Select(a, 0, 0), {keys, 1 + size_t(Below(5))});
        return;
      case 12:
        return void((Below(2) ? TeSetAutoHeight : TeClearAutoHeight)(context, a));
      default:
        TeSetBlockFlowCodes(context, a, Below(2) ? kTeVerticalFlow : kTeHorizontalFlow);
    }
  }

  // Every line shows its flow's text, and together they show it from its start in order.
  void ExpectWhole(const TeTextBlock& first) {
    // The blocks must share one text and be numbered from 0 along the chain.
    for (const TeTextBlock* block = &first; block; block = block->next) {
      ASSERT_EQ(block->text, first.text);
      ASSERT_EQ(block->index, block->previous ? block->previous->index + 1 : 0);
    }
    const TeParagraph* paragraph = nullptr;
    int32_t end = 0;
    // The walk crosses from block to block. A line must begin where the one before it ended, and a
    // new paragraph must be the next one and begin at 0. Text left over after the last block is
    // allowed, since a flow may overflow.
    for (const TeLine* line = TeFirstLineInFlow(&first); line; line = TeNextLine(*line)) {
      if (line->paragraph != paragraph) {
        ASSERT_EQ(line->paragraph, paragraph ? paragraph->next : first.text);
        paragraph = line->paragraph;
        end = 0;
      }
      ASSERT_EQ(line->start, end);
      ASSERT_LE(line->end, paragraph->length());
      end = line->end;
    }
  }

  void ExpectStoredAlike(TeTextBlock& first) {
    Bytes bytes;
    TeBeginSave(context);
    // Ids are given to the whole chain before anything is written, because a block's links can
    // name one that is written after it.
    for (TeTextBlock* block = &first; block; block = block->next) {
      ASSERT_EQ(TeAssignSaveIds(context, block), TE_OK);
    }
    for (TeTextBlock* block = &first; block; block = block->next) {
      ASSERT_EQ(
          TeWriteObject(context, block, [&](auto more) { return bytes.Add(more), more.size(); }),
          TE_OK);
    }
    std::span<const uint8_t> rest = bytes;
    // The reader keeps its place in rest between calls and returns fewer bytes than asked for when
    // the data runs out.
    const TeReadFn read = [&](std::span<uint8_t> buffer) {
      const size_t count = std::min(buffer.size(), rest.size());
      std::copy_n(rest.begin(), count, buffer.begin());
      rest = rest.subspan(count);
      return count;
    };
    // Indexes count from 0, so the last block's index plus one is the length of the chain.
    std::vector<TeTextBlock*> loaded(TeGetLastInChain(&first)->index + 1);
    TeBeginLoad(context);
    // All blocks are read before links are resolved, as a link may lead to a block that comes
    // later in the data.
    for (TeTextBlock*& block : loaded) ASSERT_EQ(TeReadBlock(context, nullptr, block, read), TE_OK);
    for (TeTextBlock* block : loaded) ASSERT_EQ(TeResolveLoadedLinks(context, block), TE_OK);
    ASSERT_EQ(TeEndLoad(context), TE_OK);
    // Reading must use up exactly what writing produced.
    EXPECT_TRUE(rest.empty());
    const TeTextBlock* source = &first;
    for (const TeTextBlock* copy : loaded) {
      EXPECT_EQ(TextOf(copy->text), TextOf(source->text));
      EXPECT_EQ(LinesOf(*copy), LinesOf(*source));
      EXPECT_EQ(copy->flow_codes, source->flow_codes);
      source = source->next;
    }
    // The copies live in the same context as the flows under test, so they are destroyed, last
    // block first, before the next change can pick them.
    for (auto block = loaded.rbegin(); block != loaded.rend(); ++block) {
      ASSERT_EQ(TeDestroyObject(context, *block), TE_OK);
    }
  }

  // The seed is fixed, so a failing step comes back on every run.
  std::mt19937 random_{7};
};

TEST_F(RandomFlows, StayWholeAndSurviveStoring) {
  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    Change();
    if (context.blocks.size() > 12) TeTerminate(context);
    // The heads are collected first because storing adds and destroys blocks, which would disturb
    // a walk over context.blocks itself.
    std::vector<TeTextBlock*> flows;
    std::ranges::copy_if(context.blocks, std::back_inserter(flows),
                         [](const TeTextBlock* block) { return !block->previous; });
    for (TeTextBlock* flow : flows) {
      ExpectWhole(*flow);
      if (step % 10 == 0) ExpectStoredAlike(*flow);
    }
    // An ASSERT in a helper leaves only that helper. This check stops the test at the first bad
    // step, before further changes hide its cause.
    ASSERT_FALSE(HasFailure());
  }
}

}  // namespace
}  // namespace tvn::test

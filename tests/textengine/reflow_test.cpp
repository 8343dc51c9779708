// How lines fill blocks and flows. Characters are 100 wide; baselines lie at 1000, 2200, 3400...
#include <chrono>
#include <random>
#include <tuple>

#include "compose_fixture.h"
#include "textengine/compose/block_align.h"

namespace tvn::test {
namespace {

class Reflow : public ComposeTest {
 protected:
  static int32_t HeightFor(int32_t lines) { return lines * 1200; }

  TeTextBlock* Shaped(std::span<const BandVertex> outline, std::string_view text,
                      TeStyle style = {}) {
    BandRegion region;
    EXPECT_TRUE(region.FromPolygon(outline));
    TeTextBlock* block = NewBlock(region.data().bounds.Right(), region.Bottom(), text, style);
    EXPECT_EQ(TeSetBlockRegion(context, block, &region), TE_OK);
    return block;
  }
  std::vector<TeTextBlock*> Reported() {
    std::vector<TeTextBlock*> blocks;
    for (const TeBlockUpdate& update : TeGetUpdates(context)) blocks.push_back(update.block);
    return blocks;
  }
  static std::string Repeated(std::string_view piece, int count) {
    std::string text;
    while (count-- > 0) text += piece;
    return text;
  }
};

auto LayoutOf(const TeTextBlock* block) {
  std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> lines;
  for (const TeLine* line = TeFirstLineInFlow(block); line; line = TeNextLine(*line)) {
    lines.emplace_back(line->block->index, line->paragraph->index, line->start, line->end, line->x,
                       line->y, line->offset);
  }
  return lines;
}

TEST_F(Reflow, TextRunsOnFromBlockToBlock) {
  const TeStyle spaced = Style([](FakeStyle& s) { s.space_before = 1500, s.space_after = 100; });
  TeTextBlock* first = NewBlock(500, HeightFor(2),
                                "one two three|four\x0b"
                                "five|six|lost",
                                spaced);
  TeTextBlock* too_low = Continue(first, 500, 900);
  TeTextBlock* second = Continue(first, 500, HeightFor(9));
  TeTextBlock* third = Continue(first, 500, HeightFor(3));
  EXPECT_EQ(LinesOf(*first), (Strings{"one ", "two "}));
  EXPECT_EQ(LinesOf(*too_low), Strings{});
  EXPECT_EQ(LinesOf(*second), (Strings{"three", "four\x0b"}));
  EXPECT_EQ(LinesOf(*third), (Strings{"five", "six"}));
  EXPECT_EQ(Each(third, &TeLine::y), (Ints{1000, 2600}));
  EXPECT_TRUE(TeTextOverflows(*third));
}

TEST_F(Reflow, ComposingAfterAnEditEqualsComposingAfresh) {
  std::mt19937 random(6);
  const TeStyle styles[] = {plain, Aligned(0), Aligned(3),
                            Style([](FakeStyle& s) { s.line_spacing = 2400, s.pitch = 150; })};
  TeTextBlock* flow = NewBlock(1500, HeightFor(5), Repeated("ab cde fghi jk|lm nop q|", 7));
  TeSetBlockAlignment(context, Continue(flow, 900, HeightFor(6)), TeBlockAlignment::Center);
  TeTextBlock* shaped = Continue(flow, 3000, HeightFor(9));
  BandRegion region;
  region.SetRect({0, 0, 3000, HeightFor(9)});
  region.Subtract([] {
    BandRegion hole;
    hole.SetRect({1200, 3000, 500, 3000});
    return hole;
  }());
  TeSetBlockRegion(context, shaped, &region);

  for (int round = 0; round < 400; ++round) {
    const auto length = uint32_t(TextOf(flow->text).size());
    const auto from = int32_t(random() % (length + 1));
    TeSelection* selection =
        Select(flow, from, std::min<int32_t>(length, from + int32_t(random() % 9)));
    if (round % 3 == 0) {
      ASSERT_EQ(TeSetSelectionStyle(context, selection, styles[random() % 4]), TE_OK);
    } else {
      constexpr uint16_t kKeys[] = {'x', 'y', 'z', ' ', ' ', '-', kTeNewline, kTeKeyParagraph};
      std::vector<TeKeyEntry> keys(1 + random() % 7);
      for (TeKeyEntry& key : keys) key.code = kKeys[random() % std::size(kKeys)];
      ASSERT_EQ(TeApplyKeyEntries(context, selection, keys), TE_OK);
    }
    const auto edited = LayoutOf(flow);
    for (TeTextBlock* block = flow; block; block = block->next) TeFreeBlockLines(*block);
    TeSetChainFlags(flow->text, TeFlag::Measure);
    ASSERT_EQ(TeRecomposeBlock(context, flow), TE_OK);
    ASSERT_EQ(edited, LayoutOf(flow)) << round;
  }
}

TEST_F(Reflow, OnlyBlocksThatChangedAreReported) {
  TeTextBlock* first = NewBlock(500, HeightFor(1), "one|two three|four");
  TeTextBlock* second = Continue(first, 500, HeightFor(2));
  TeTextBlock* third = Continue(first, 500, HeightFor(2));
  ASSERT_EQ(TeRecomposeBlock(context, first), TE_OK);
  EXPECT_TRUE(Reported().empty());

  const TeRect old_area = TeGetLineRect(*third->first_line);
  TeSuspendComposition(context);
  ASSERT_EQ(TeSetBlockSize(context, second, 900, HeightFor(2)), TE_OK);
  EXPECT_EQ(LinesOf(*third), Strings{"four"});
  ASSERT_EQ(TeResumeComposition(context), TE_OK);
  EXPECT_EQ(LinesOf(*second), (Strings{"two three", "four"}));
  ASSERT_EQ(Reported(), (std::vector{second, third}));
  const TeRect vacated = TeGetUpdates(context)[1].vacated_area;
  EXPECT_EQ(TeRectUnion(vacated, old_area), vacated);
}

TEST_F(Reflow, OnceALineChangedEveryBlockAfterItIsReported) {
  TeTextBlock* first = NewBlock(500, HeightFor(1), "one two three");
  TeTextBlock* second = Continue(first, 500, HeightFor(2));
  const TeStyle wide = Style([](FakeStyle& s) { s.pitch = 120; });
  Restyle(first, 0, 3, wide);
  EXPECT_EQ(LinesOf(*second), (Strings{"two ", "three"}));
  EXPECT_EQ(Reported(), (std::vector{first, second}));
}

TEST_F(Reflow, ABlockWithoutLinesMarksTheParagraphThatReachesIt) {
  TeTextBlock* first = NewBlock(500, HeightFor(1), "one|two|three");
  TeTextBlock* second = Continue(first, 500, HeightFor(1));
  TeTextBlock* third = Continue(first, 500, HeightFor(1));
  TeParagraph* two = first->text->next;
  // With no lines before it, the paragraph of the first line after it.
  TeFreeBlockLines(*first);
  TeFreeBlockLines(*second);
  for (TeParagraph* p = first->text; p; p = p->next) p->flags.Clear(TeFlag::Compose);
  EXPECT_EQ(TeMarkShownParagraphs(*second), two->next);
  EXPECT_FALSE(two->flags.Has(TeFlag::Compose));
  EXPECT_EQ(TeMarkShownParagraphs(*first), two->next);
  TeFreeBlockLines(*third);
  EXPECT_EQ(TeMarkShownParagraphs(*second), first->text);
}

TEST_F(Reflow, ABlockChangedTwiceWhileSuspendedIsReportedOnce) {
  TeTextBlock* first = NewBlock(500, HeightFor(1), "one|two|three");
  TeTextBlock* second = Continue(first, 500, HeightFor(1));
  TeTextBlock* third = Continue(first, 500, HeightFor(1));
  TeTextBlock* alone = NewBlock(500, HeightFor(3), "four");
  TeSuspendComposition(context);
  for (TeTextBlock* block : {second, third, alone}) {
    ASSERT_EQ(TeSetBlockAlignment(context, block, TeBlockAlignment::Bottom), TE_OK);
  }
  ASSERT_EQ(TeDeleteSelection(context, Select(first, 3, 13)), TE_OK);
  ASSERT_EQ(TeResumeComposition(context), TE_OK);
  EXPECT_EQ(Reported(), (std::vector{second, third, alone}));
  EXPECT_EQ(LinesOf(*first), Strings{"one"});
  EXPECT_GT(alone->first_line->offset, 0);
}

TEST_F(Reflow, AChangedStyleIsMeasuredAgain) {
  TeTextBlock* block = NewBlock(600, kTall, "ab cd");
  FakeHost::Of(plain).pitch = 200;
  ASSERT_EQ(TeStyleValueChanged(context, plain, TeStyleChange::Measure), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"ab ", "cd"}));
}

TEST_F(Reflow, AutomaticSizesFollowTheText) {
  TeTextBlock* block = NewBlock(300, 10, "ab cdef|g", Aligned(2));
  ASSERT_EQ(TeSetAutoHeight(context, block), TE_OK);
  EXPECT_EQ(block->height, 4800);
  ASSERT_EQ(TeSetAutoWidth(context, block), TE_OK);
  EXPECT_EQ((CSize{block->width, block->height}), (CSize{700, 2400}));
  EXPECT_EQ(Each(block, &TeLine::x), (Ints{0, 600}));

  const TeStyle outdented = Style([](FakeStyle& s) { s.indents = {0, 0, -9000, 1}; });
  Restyle(block, 0, 7, outdented);
  EXPECT_EQ(LinesOf(*block), (Strings{"ab cdef", "g"}));
}

TEST_F(Reflow, IndentsThatLeaveNoRoomEndInOverflow) {
  const TeStyle narrow = Style([](FakeStyle& s) { s.indents.right = 500; });
  TeTextBlock* block = NewBlock(500, HeightFor(2), "ab", narrow);
  EXPECT_EQ(LinesOf(*block), (Strings{"", ""}));
  EXPECT_EQ(TeSelectAtPoint(context, block, {400, 0}, TeSelectMode::Caret, selection_), TE_OK);
  EXPECT_EQ(selection_->start.offset, 0);
  ASSERT_EQ(TeSetAutoHeight(context, block), TE_OK);
  EXPECT_EQ(LinesOf(*block), Strings{});

  FakeHost::Of(narrow).line_spacing = 0;
  EXPECT_EQ(LinesOf(*NewBlock(500, kTall, "ab", narrow)), Strings{});

  block = NewBlock(500, 0, "ab", Style([](FakeStyle& s) { s.indents = {0, 0, 500, 1}; }));
  ASSERT_EQ(TeSetAutoHeight(context, block), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"", "ab"}));
}

TEST_F(Reflow, TextStaysInsideAShape) {
  const BandVertex triangle[] = {{10530, 0}, {21060, 21060}, {0, 21060}, {10530, 0}};
  for (const int32_t inset : {0, 2106}) {
    host.shape_inset = inset;
    const TeTextBlock* block = Shaped(triangle, Repeated("word ", 600));
    ASSERT_GT(LinesOf(*block).size(), 8u);
    for (const TeLine* line = block->first_line; line; line = line->next) {
      EXPECT_GE(line->x, 10530 - line->top / 2 + inset - 1);
      EXPECT_LE(line->x + line->width, 10530 + line->top / 2 - inset + 1);
      EXPECT_LE(line->y, 21060 - inset);
    }
  }
}

// The first line of a paragraph with a larger leading goes down by all of it, in a shape as in a
// rectangle, also when the composition begins at that paragraph.
TEST_F(Reflow, AParagraphOfALargerLeadingIsLoweredByItInAShape) {
  using enum BandVertexKind;
  const BandVertex frame[] = {{0, 0}, {5000, 0}, {5000, 20000}, {0, 20000}, {0, 0, Last}};
  const TeStyle tall = Style([](FakeStyle& s) { s.height = 2000, s.line_spacing = 2400; });
  for (const bool shaped : {false, true}) {
    TeTextBlock* block = shaped ? Shaped(frame,
                                         "ab\x12"
                                         "cd\x12"
                                         "ef")
                                : NewBlock(5000, 20000,
                                           "ab\x12"
                                           "cd\x12"
                                           "ef");
    Restyle(block, 3, 6, tall);
    EXPECT_EQ(Each(block, &TeLine::y), (Ints{1000, 3400, 4600})) << shaped;
  }

  // A line seeded with the smaller leading of its first character goes down by the difference,
  // from where the gap between the paragraphs put it: 1000 + 100 + 1500, then 1200 lower. The
  // last paragraph follows the tall run, which has no space after.
  const TeStyle spaced = Style([](FakeStyle& s) { s.space_before = 1500, s.space_after = 100; });
  for (const bool shaped : {false, true}) {
    const std::string text =
        "ab"
        "cd"
        "ef";
    TeTextBlock* block = shaped ? Shaped(frame, text, spaced) : NewBlock(5000, 20000, text, spaced);
    Restyle(block, 4, 5, tall);
    EXPECT_EQ(Each(block, &TeLine::y), (Ints{1000, 3800, 5300})) << shaped;
    ASSERT_EQ(TeRecomposeBlock(context, block), TE_OK);
    EXPECT_EQ(Each(block, &TeLine::y), (Ints{1000, 3800, 5300})) << shaped;
  }
}

TEST_F(Reflow, ABaselineTakesALineOnEachSideOfAHole) {
  using enum BandVertexKind;
  const BandVertex frame[] = {
      {0, 0},       {5000, 0},    {5000, 9000}, {0, 9000},    {0, 0, ContourBreak},
      {2000, 2000}, {3000, 2000}, {3000, 3000}, {2000, 3000}, {2000, 2000, Last}};
  const TeTextBlock* block = Shaped(frame, Repeated("word ", 30));
  EXPECT_EQ(Each(block, &TeLine::x), (Ints{0, 0, 3000, 0, 3000, 0}));
  EXPECT_EQ(Each(block, &TeLine::y), (Ints{1000, 2200, 2200, 3400, 3400, 4600}));

  // A paragraph that starts on the baseline of the one before goes on beside it.
  const TeStyle no_gap = Style([](FakeStyle& s) { s.space_before = -100, s.space_after = 100; });
  block = Shaped(frame, Repeated("word ", 11) + "word|word", no_gap);
  EXPECT_EQ(LinesOf(*block), (Strings{Repeated("word ", 10), "word word", "word"}));
  EXPECT_EQ(Each(block, &TeLine::x), (Ints{0, 0, 3000}));
  EXPECT_EQ(Each(block, &TeLine::y), (Ints{1000, 2200, 2200}));
}

TEST_F(Reflow, VerticalTextRunsInColumnsFromTheRight) {
  TeTextBlock* block = NewBlock(3000, 500, "ab cde fghi jk", Aligned(2));
  EXPECT_EQ(TeSetBlockFlowCodes(context, block, {3, 2}), TE_ERR_BAD_ARG);
  ASSERT_EQ(TeSetBlockFlowCodes(context, block, kTeVerticalFlow), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"ab ", "cde "}));
  EXPECT_EQ(Each(block, &TeLine::x), (Ints{2000, 800}));
  EXPECT_EQ(Each(block, &TeLine::y), (Ints{300, 200}));
  EXPECT_EQ(block->first_line->bounds, (TeRect{1800, 300, 1000, 1100}));
  const DrawnRun& run = Draw(block)[1];
  EXPECT_EQ(run.origin, (CPoint{800, 200}));
  EXPECT_EQ((CPoint{run.glyphs[0].dx, run.glyphs[0].dy}), (CPoint{0, 100}));
  ASSERT_EQ(TeSelectAtPoint(context, block, {900, 410}, TeSelectMode::Caret, selection_), TE_OK);
  EXPECT_EQ(selection_->start.offset, 5);

  ASSERT_EQ(TeSetAutoHeight(context, block), TE_OK);
  EXPECT_EQ(block->height, 1400);
  EXPECT_EQ(Each(block, &TeLine::x), Ints{2000});
}

// Lines that were not there before are drawn; they add nothing to the block's damage.
TEST_F(Reflow, LinesBeyondTheSnapshotAreMarkedButDamageNothing) {
  TeTextBlock* block = NewBlock(500, kTall, "one|two");
  TeSnapshotBlockLines(context, *block);
  context.line_snapshot.pop_back();
  block->flags.Clear(TeFlag::Changed);
  for (TeLine* line = block->first_line; line; line = line->next)
    line->flags.Clear(TeFlag::Changed);
  const TeRect damage = block->damage;
  TeCompareBlockLines(context, *block);
  EXPECT_FALSE(block->flags.Has(TeFlag::Changed));
  EXPECT_EQ(block->damage, damage);
  EXPECT_FALSE(block->first_line->flags.Has(TeFlag::Changed));
  EXPECT_TRUE(block->first_line->next->flags.Has(TeFlag::Changed));
}

TEST_F(Reflow, LinesAreAlignedInTheBlocksHeight) {
  using enum TeBlockAlignment;
  const TeStyle style = Style([](FakeStyle& s) { s.space_before = 3510; });
  // Baselines at 1000, 2200 and 5710. The paragraph gap may grow tenfold, the line gap 29-fold.
  TeTextBlock* block = NewBlock(300, 6000, "ab cd|ef", style);
  const std::tuple<TeBlockAlignment, int32_t, Ints> cases[] = {
      {Center, 7710, {900, 900, 900}},
      {Bottom, 7710, {2000, 2000, 2000}},
      {Bottom, 5710, {0, 0, 0}},
      {Justify, 5710 + 3510, {0, 0, 3510}},
      {Justify, 5710 + 31590 + 600, {0, 600, 32190}},
      {Justify, 5710 + 31590 + 33600 + 69900, {0, 68400, 135090}},
      {JustifyExceptLast, 9000, {0, 0, 0}}};
  for (const auto& [alignment, height, offsets] : cases) {
    ASSERT_EQ(TeSetBlockAlignment(context, block, alignment), TE_OK);
    ASSERT_EQ(TeSetBlockHeight(context, block, height), TE_OK);
    EXPECT_EQ(Each(block, &TeLine::offset), offsets) << height;
    EXPECT_EQ(Reported(), std::vector{block});
  }

  const TeStyle wide_apart = Style([](FakeStyle& s) { s.line_spacing = 100'000; });
  block = NewBlock(300, 151'000, "ab cd", wide_apart);
  TeSetBlockAlignment(context, block, Justify);
  ASSERT_EQ(TeResumeComposition(context), TE_OK);
  EXPECT_EQ(Each(block, &TeLine::offset), (Ints{0, 50'000}));
}

TEST_F(Reflow, SettingTheHeightWhileSuspendedKeepsTheBlockMarked) {
  TeSuspendComposition(context);
  TeTextBlock* block = NewBlock(500, 0, "ab");
  ASSERT_EQ(TeSetBlockHeight(context, block, 2000), TE_OK);
  ASSERT_EQ(TeResumeComposition(context), TE_OK);
  EXPECT_EQ(LinesOf(*block), Strings{"ab"});
}

TEST_F(Reflow, KeepRulesMoveLinesToTheNextBlock) {
  host.kept_style = host.AddStyle();
  const std::tuple<TeKeepSettings, int32_t, size_t> cases[] = {{{}, 3, 3},
                                                               {{.keep_together = true}, 3, 1},
                                                               {{.lines_at_bottom = 2}, 3, 3},
                                                               {{.lines_at_bottom = 2}, 2, 1},
                                                               {{.lines_at_top = 2}, 3, 2},
                                                               {{.lines_at_top = 5}, 3, 1},
                                                               {{.keep_with_next = true}, 4, 1},
                                                               {{.keep_with_next = true}, 5, 5}};
  for (const auto& [keep, room, staying] : cases) {
    host.keep = keep;
    TeTextBlock* first = NewBlock(200, HeightFor(room), "aa|bb cc dd|ee");
    TeTextBlock* second = Continue(first, 200, kTall);
    Restyle(first, 3, 11, host.kept_style);
    const Strings all{"aa", "bb ", "cc ", "dd", "ee"};
    EXPECT_EQ(LinesOf(*first), Strings(all.begin(), all.begin() + staying));
    EXPECT_EQ(LinesOf(*second), Strings(all.begin() + staying, all.end()));
  }

  // A paragraph kept together leaves a block even when it began at the block's top.
  host.keep = {.keep_together = true, .keep_with_next = true};
  TeTextBlock* first = NewBlock(200, HeightFor(4), "aa|bb cc dd|ee");
  TeTextBlock* second = Continue(first, 200, HeightFor(2));
  TeTextBlock* third = Continue(first, 200, kTall);
  Restyle(first, 3, 11, host.kept_style);
  EXPECT_EQ(LinesOf(*first), Strings{"aa"});
  EXPECT_EQ(LinesOf(*second), Strings{});
  EXPECT_EQ(LinesOf(*third), (Strings{"bb ", "cc ", "dd", "ee"}));

  // Too few lines at the top of a block, but the line that ends the block before belongs to the
  // paragraph before: it stays there, and so does the text of both.
  host.keep = {.lines_at_top = 5};
  first = NewBlock(200, HeightFor(2), "aa bb|cc dd ee|ff");
  second = Continue(first, 200, kTall);
  Restyle(first, 6, 14, host.kept_style);
  EXPECT_EQ(LinesOf(*first), (Strings{"aa ", "bb"}));
  EXPECT_EQ(LinesOf(*second), (Strings{"cc ", "dd ", "ee", "ff"}));
}

TEST_F(Reflow, AnotherContextCanComposeInMidLine) {
  FakeHost inner_host;
  TextEngineContext inner(inner_host);
  TeTextBlock& bullet = TeNewBlock(inner, nullptr, 200, kTall);
  TeAppendText(inner, &bullet, RecordOf("b u l l e t", inner_host.AddStyle()));
  TeTextBlock* block = NewBlock(500, kTall, "ab cd efg hi");
  Restyle(block, 4, 8, host.AddStyle());
  const auto expected = LayoutOf(block);
  int interruptions = 0;
  host.on_measure = [&](uint16_t) { interruptions += TeRecomposeBlock(inner, &bullet) == TE_OK; };
  ASSERT_EQ(TeRecomposeBlock(context, block), TE_OK);
  host.on_measure = nullptr;
  EXPECT_GT(interruptions, 2);
  EXPECT_EQ(LayoutOf(block), expected);
}

// Formats come from files, so any of them may hold any number.
TEST_F(Reflow, WildFormatsStillGiveLinesThatTileTheText) {
  std::mt19937 random(7);
  const auto wild = [&](int32_t usual) {
    constexpr int32_t kValues[] = {0, 1, -1, 300, -300, 5000, -5000, kInt32Max, kInt32Min};
    return random() % 5 == 0 ? kValues[random() % std::size(kValues)] : usual;
  };
  const auto wild_style = [&] {
    return Style([&](FakeStyle& s) {
      s.height = wild(1000), s.pitch = wild(100), s.line_spacing = wild(1200);
      s.word_space = wild(0), s.tracking = wild(0), s.tracking_preset = random() % 7;
      s.paragraph_code = random() % 7, s.space_before = wild(0), s.space_after = wild(0);
      s.indents = {wild(0), wild(0), wild(0), wild(1)};
      s.tabs = {{wild(700), TeTabKind(random() % 5), '.'}};
      if (random() % 5 == 0) s.initial = &host.styles[random() % host.styles.size()];
    });
  };
  constexpr std::string_view kCodes =
      "aaaabbbbcccc    -|()\x07\t\n\x0b\x10\x13\x16\x17\x18\x19\x1b\x1f";
  for (int round = 0; round < 300; ++round) {
    host.hyphenates = round % 2, host.cjk = round % 5 == 0, host.kerning = wild(0);
    host.annotation_style = host.kept_style = wild_style();
    host.keep = {int16_t(random() % 3), int16_t(random() % 3), round % 7 == 0, round % 3 == 0};
    std::string text(60, ' ');
    for (char& code : text) code = kCodes[random() % kCodes.size()];
    TeTextBlock* flow = NewBlock(wild(900) & kInt32Max, wild(4000) & kInt32Max, text, wild_style());
    TeTextBlock* last = Continue(flow, 2500, 9000);
    TeSetBlockAlignment(context, flow, TeBlockAlignment(random() % 6));
    BandRegion region;
    region.SetRect({0, 0, 2500, 9000});
    if (round % 4 == 0) TeSetBlockRegion(context, last, &region);
    if (round % 4 == 1) TeSetAutoHeight(context, last);
    if (round % 3 == 1) TeSetAutoWidth(context, last);
    if (round % 7 == 1) TeSetBlockFlowCodes(context, flow, kTeVerticalFlow);
    Restyle(flow, 5, 9, host.annotation_style);
    Restyle(flow, 20, 30, wild_style());

    const TeParagraph* paragraph = flow->text;
    int32_t offset = 0;
    for (const TeLine* line = TeFirstLineInFlow(flow); line; line = TeNextLine(*line)) {
      ASSERT_TRUE(line->paragraph == paragraph && line->start == offset) << round;
      offset = line->last_line ? 0 : line->end;
      if (line->last_line) paragraph = paragraph->next;
    }
    for (TeTextBlock* block : {flow, last}) {
      Draw(block);
      TeHitTestPoint(context, *block, {wild(500), wild(2000)});
    }
    ASSERT_EQ(TeDestroyObject(context, last), TE_OK);
    ASSERT_EQ(TeDestroyObject(context, flow), TE_OK);
  }
}

// Tenfold text would take a hundred times as long if any step were quadratic.
TEST_F(Reflow, TheCostGrowsInStepWithTheText) {
  const auto seconds = [&](const std::string& text) {
    TeTextBlock* block = NewBlock(2000, kInt32Max, text);
    std::chrono::duration<double> best{1e9};
    for (int attempt = 0; attempt < 5; ++attempt) {
      const auto start = std::chrono::steady_clock::now();
      TeRecomposeBlock(context, block);
      best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
    }
    return best.count();
  };
  for (const char* piece : {"word ", "xxxxx", "word|"}) {
    const double small = seconds(Repeated(piece, 500));
    EXPECT_LT(seconds(Repeated(piece, 5000)), 40 * small + 0.01) << piece;
  }
}

TEST_F(Reflow, AStyleChangeDoesNotCancelAPendingMeasuring) {
  const TeStyle wide = Style([](FakeStyle& s) { s.pitch = 200; });
  TeTextBlock* block = NewBlock(5000, kTall);
  TeSuspendComposition(context);
  TeAppendText(context, block, {"aabb", {{0, plain}, {2, wide}}});
  context.composition_allowed = true;  // as a block is left by TeLoadSingleBlock
  ASSERT_EQ(TeStyleValueChanged(context, wide, TeStyleChange::Measure), TE_OK);
  EXPECT_EQ(Each(block, &TeLine::width), Ints{600});
}

}  // namespace
}  // namespace tvn::test

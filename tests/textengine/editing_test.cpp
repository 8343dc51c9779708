/*
 * Drives the editing calls on a fixed-pitch host and compares text, styles, caret and lines with
 * expected values. Tests build a block from a string with '|' for paragraph breaks, select by
 * offsets into that string, act, and read the result back in the same form. The selection lives in
 * the context, so each Select replaces the last one and the edits move it. The closing test makes
 * random edits in the engine and in a pair of strings alike, then composes a copy afresh to check
 * the lines.
 */
#include <random>

#include "fake_host.h"

namespace tvn::test {
namespace {

using Keys = std::vector<TeKeyEntry>;

class Editing : public EngineTest {
 protected:
  // Sends all codes as one batch at the current selection. The engine writes its answers, such as
  // `undo_code`, into the entries, and these are returned so that a test can read them or send
  // them again.
  Keys Press(std::u16string_view codes, TeStyle style = {}) {
    Keys keys;
    for (const char16_t code : codes) keys.push_back({.code = code, .style = style});
    EXPECT_EQ(TeApplyKeyEntries(context, &context.selection, keys), TE_OK);
    return keys;
  }

  // The offset of a position in TextOf().
  static int32_t OffsetOf(const TeTextPosition& position) {
    // Each earlier paragraph adds its length and one for the break: in "ab|cd" the position after
    // "c" is 1 + (2 + 1) = 4.
    int32_t offset = position.offset;
    for (const TeParagraph* p = position.paragraph->previous; p; p = p->previous) {
      offset += p->length() + 1;
    }
    return offset;
  }
  TeRange Selected() const {
    return {OffsetOf(context.selection.start), OffsetOf(context.selection.end)};
  }

  // For each character '.' when it is plain, '*' when not; '|' between paragraphs.
  std::string StylesOf(const TeParagraph* chain) const {
    std::string marks;
    for (; chain; chain = chain->next) {
      // Offset i asks for the style of the character that ends there, so the count runs from 1 to
      // the length. An empty paragraph adds no mark.
      for (int32_t i = 1; i <= chain->length(); ++i) {
        marks += TeGetStyleAt(*chain, i) == plain ? '.' : '*';
      }
      if (chain->next) marks += '|';
    }
    return marks;
  }

  // Twice the plain pitch, so a change of style also shows in the width of a line.
  const TeStyle wide = host.AddStyle({.pitch = 200});
};

TEST_F(Editing, KeysChangeTheTextAndMoveTheCaret) {
  // The escapes are octal, so \14 is code 12. \1 and \2 step back and forward, \3 and \4 go a line
  // up and down, \5 breaks the paragraph, \6 deletes before the caret and \14 after it. In the row
  // with \4, "x" leaves the caret at column 2, "y" lands behind "cd", and \3 returns to column 3
  // of "axb". A selection given backwards, as {4, 1}, acts like {1, 4}.
  const struct {
    TeRange selected;
    std::u16string_view keys;
    const char* text;
    int32_t caret;
  } cases[] = {
      {{1, 1}, u"xy", "axyb|cd", 3},
      {{1, 1}, u"\5x", "a|xb|cd", 3},
      {{3, 3}, u"\6\6", "acd", 1},
      {{2, 2}, u"\14\14", "abd", 2},
      {{4, 1}, u"x", "axd", 2},
      {{1, 4}, u"\6", "ad", 1},  // no more than the selection goes
      {{1, 4}, u"\14", "ad", 1},
      {{1, 2}, u"\2", "ab|cd", 3},  // collapses, then steps
      {{3, 4}, u"\1", "ab|cd", 2},
      {{1, 1}, u"x\4y\3z", "axbz|cdy", 4},
      {{1, 1}, {u"\0x", 2}, "axb|cd", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    TeTextBlock* block = NewBlock(1000, 9000, "ab|cd");
    Select(block, c.selected.from, c.selected.to);
    Press(c.keys);
    EXPECT_EQ(TextOf(block->text), c.text);
    EXPECT_EQ(Selected(), (TeRange{c.caret, c.caret}));
  }
}

TEST_F(Editing, KeysWithNothingToActOnAreFlagged) {
  TeTextBlock* block = NewBlock(1000, 9000, "ab");
  for (const auto& [caret, keys] : {std::pair{0, u"\1\3\6"}, {2, u"\2\4\14"}}) {
    Select(block, caret, caret);
    // `applied` comes back true although neither the caret nor the text has moved.
    for (const TeKeyEntry& key : Press(keys)) EXPECT_TRUE(key.applied) << key.code;
    EXPECT_EQ(Selected(), (TeRange{caret, caret}));
    EXPECT_EQ(TextOf(block->text), "ab");
  }
}

TEST_F(Editing, EntriesUndoneInReverseRestoreTextAndStyles) {
  // \6 and \14 stand here twice, so each of them is drawn twice as often as any other key.
  constexpr std::u16string_view kKeys = u"ab \1\2\3\4\5\6\6\14\14";
  // The fixed seed repeats the same keys on every run, so a failing round can be run again.
  std::mt19937 random(1);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    TeTextBlock* block = NewBlock(800, 90000, "one two three|four|five six seven");
    // The range runs from inside "two" across a break into "four", so deletions and joins meet
    // both styles.
    TeSetSelectionStyle(context, Select(block, 5, 16), wide);
    const std::string text = TextOf(block->text), styles = StylesOf(block->text);
    const int32_t caret = random() % text.size();
    Select(block, caret, caret);
    std::u16string codes;
    while (codes.size() < 15) codes += kKeys[random() % kKeys.size()];

    Keys keys = Press(codes);
    // Each undo code fits only the state right after its key, so the last key is undone first.
    // Only the code is swapped; whatever else the first pass left in the entry goes back with it.
    std::ranges::reverse(keys);
    for (TeKeyEntry& key : keys) key.code = key.undo_code;
    ASSERT_EQ(TeApplyKeyEntries(context, &context.selection, keys), TE_OK);
    EXPECT_EQ(TextOf(block->text), text);
    EXPECT_EQ(StylesOf(block->text), styles);
    EXPECT_EQ(Selected().from, caret);
  }
}

TEST_F(Editing, ScaledSpacesAddUpAndCancel) {
  TeTextBlock* block = NewBlock(9000, 9000, "ab");
  const auto add = [&](int32_t caret, int32_t value) {
    TeKeyEntry key{.code = kTeScaledSpace, .value = value};
    TeApplyKeyEntries(context, Select(block, caret, caret), {&key, 1});
    // The entry comes back with its value negated, so it is ready to be sent again as its own
    // undo.
    EXPECT_EQ(key.value, -value);
    return Selected().from;
  };
  EXPECT_EQ(add(1, 20), 2);
  // The second space joins the cell before the caret instead of adding one, so the caret stays at
  // 2.
  EXPECT_EQ(add(2, 30), 2);
  // Two letters of 100 and one space of 20 + 30.
  EXPECT_EQ(block->first_line->width, 250);
  // 50 - 50 leaves nothing, so the cell goes and the caret falls back to 1.
  EXPECT_EQ(add(2, -50), 1);  // the cell before the caret
  add(1, 50);
  EXPECT_EQ(add(1, -50), 1);  // the cell after it
  EXPECT_EQ(TextOf(block->text), "ab");
}

TEST_F(Editing, BackspaceAtAShownSoftHyphenRemovesOnlyTheMark) {
  // A line of 450 holds "abc" and its hyphen, 400 in all, but not the whole word. The mark becomes
  // a flag on the cell of "c", not a cell of its own, so offset 3 lies right behind the shown
  // hyphen.
  TeTextBlock* block = NewBlock(450, 9000, "abc\33def");
  ASSERT_EQ(LinesOf(*block), (Strings{"abc", "def"}));
  Select(block, 3, 3);
  EXPECT_EQ(Press(u"\6")[0].undo_code, kTeSoftHyphen);
  EXPECT_EQ(TextOf(block->text), "abcdef");
  EXPECT_FALSE(block->text->cells[2].flags.Has(TeCellFlag::SoftHyphen));
}

TEST_F(Editing, TypingReportsTheLinesThatItTouched) {
  TeTextBlock* block = NewBlock(1000, 9000, "first|aaaa bbbb");
  Select(block, 15, 15);
  Press(u"bbb");
  ASSERT_EQ(TeGetUpdates(context).size(), 1u);
  const TeLineRange lines = TeGetUpdates(context)[0].caret_data.value();
  EXPECT_EQ(std::pair(lines.first, lines.last), (std::pair<uint16_t, uint16_t>(2, 3)));
  EXPECT_EQ(lines.area.y, 1400);
  EXPECT_EQ(lines.area.Bottom(), 3600);
  EXPECT_GE(lines.area.Right(), 1000);
}

TEST_F(Editing, CutAndPasteCarryParagraphsAndStyles) {
  TeTextBlock* block = NewBlock(1000, 9000, "abc|def|ghi");
  TeSetSelectionStyle(context, Select(block, 2, 5), wide);
  TeParagraph* cut = nullptr;
  // The selection runs backwards, from 9 to 1, and still cuts the text between in reading order.
  ASSERT_EQ(TeCutSelection(context, Select(block, 9, 1), cut), TE_OK);
  EXPECT_EQ(TextOf(cut), "bc|def|g");
  EXPECT_EQ(LinesOf(*block), Strings{"ahi"});

  ASSERT_EQ(TePasteParagraphs(context, &context.selection, cut), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"abc", "def", "ghi"}));
  EXPECT_EQ(StylesOf(block->text), "..*|*..|...");
  EXPECT_EQ(Selected(), (TeRange{1, 9}));

  // The text may be pasted into itself.
  ASSERT_EQ(TePasteText(context, Select(block, 0, 8), block->text, wide), TE_OK);
  // Offsets 0 to 8 cover "abc|def|". The whole old text takes their place in front of the "ghi"
  // that stays, so it has to be read before the selection is deleted.
  EXPECT_EQ(TextOf(block->text), "abc|def|ghighi");
  EXPECT_EQ(StylesOf(block->text), "***|***|***...");

  TeParagraph* imported = nullptr;
  TeImportText(context, "x", imported);
  TePasteParagraphs(context, Select(block, 1, 1), imported);
  // The imported text was given no style, so it takes the one around the caret, here `wide`.
  EXPECT_EQ(StylesOf(block->text), "****|***|***...");
  // Pasting copies the chain, which stays the caller's to destroy.
  EXPECT_EQ(TeDestroyObject(context, imported), TE_OK);
}

TEST_F(Editing, AMergedParagraphTakesTheFormatOfTheFirst) {
  TeTextBlock* block = NewBlock(1000, 9000, "ab|cd");
  TeSetSelectionStyle(context, Select(block, 3, 5),
                      host.AddStyle({.pitch = 300, .paragraph_code = 2}));
  Select(block, 3, 3);
  Press(u"\6");
  // "cd" keeps its own pitch and takes only the paragraph code of "ab". The host makes a new style
  // for that mixture.
  const FakeStyle& merged = FakeHost::Of(TeLastStyleOf(*block->text));
  EXPECT_EQ(merged.paragraph_code, 1);
  EXPECT_EQ(merged.pitch, 300);
  EXPECT_EQ(host.destroyed_paragraphs, 1);
}

TEST_F(Editing, StyleRunsGoOutAndComeBack) {
  TeTextBlock* block = NewBlock(9000, 9000, "abcdef||gh");
  TeSetSelectionStyle(context, Select(block, 3, 6), wide);
  std::vector<TeStyleRunEntry> entries;
  ASSERT_EQ(TeGetSelectionStyleRuns(context, Select(block, 2, 9), entries), TE_OK);
  std::vector<std::tuple<int32_t, int32_t, TeStyle>> got;
  for (const auto& entry : entries)
    got.emplace_back(entry.paragraph_index, entry.start, entry.style);
  // An entry without a style marks where the selected part of a paragraph ends. The empty
  // paragraph 1 gives no entries.
  EXPECT_EQ(got,
            (decltype(got){{0, 2, plain}, {0, 3, wide}, {0, 6, {}}, {2, 0, plain}, {2, 1, {}}}));

  entries[0].style = entries[3].style = wide;
  entries[1].style = plain;
  ASSERT_EQ(TeApplySelectionStyleRuns(context, entries), TE_OK);
  EXPECT_EQ(StylesOf(block->text), "..*...||*.");
  // Five characters of 100 and one of 200.
  EXPECT_EQ(block->first_line->width, 700);

  std::vector<TeStyle> styles;
  TeListSelectionStyleValues(context, Select(block, 2, 10), styles);
  // Each style is listed once, in the order in which it first appears. The next call replaces the
  // list rather than adding to it.
  EXPECT_EQ(styles, (std::vector{wide, plain}));
  TeListBlockStyleValues(context, block, styles);
  EXPECT_EQ(styles, (std::vector{plain, wide}));

  entries[3].paragraph_index = 7;
  EXPECT_EQ(TeApplySelectionStyleRuns(context, entries), TE_ERR_NO_POSITION);
}

TEST_F(Editing, ACaseChangeRedrawsLinesWhoseMeasuresStay) {
  TeTextBlock* block = NewBlock(9000, 9000, "keep|hello WORLD");
  ASSERT_EQ(TeSetSelectionCase(context, Select(block, 5, 16), TeCaseMode::Title), TE_OK);
  EXPECT_EQ(TextOf(block->text), "keep|Hello World");
  ASSERT_EQ(TeGetUpdates(context).size(), 1u);
  // With a fixed pitch no width changes, yet the whole second line is reported, and "keep" is not.
  EXPECT_EQ(TeGetUpdates(context)[0].redraw_area, block->first_line->next->bounds);
}

TEST_F(Editing, WordsAreReplacedUntilTheHostStops) {
  TeTextBlock* block = NewBlock(9000, 9000, "a long, keep ab|long last");
  TeSetSelectionStyle(context, Select(block, 8, 12), wide);
  // This would turn "a" into "L" as well, so the "a" that stays below shows that a word of one
  // letter is not offered.
  const auto replace = [](std::u16string_view word, std::u16string& out) {
    out = word == u"ab" ? u"abab" : u"L";
    return word == u"keep" ? TeWordAnswer::Keep : TeWordAnswer::Replace;
  };
  EXPECT_EQ(TeReplaceSelectionWords(context, Select(block, 20, 0), replace), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"a L, keep abab", "L last"}));
  EXPECT_EQ(StylesOf(block->text), ".....****.....|......");
  // The end was at 20; "long" to "L" takes off 3 twice and "ab" to "abab" adds 2, which makes 16.
  EXPECT_EQ(Selected(), (TeRange{0, 16}));

  // The output is left empty, so the first word offered, "keep", is deleted and the pass ends
  // there.
  const auto once = [](std::u16string_view, std::u16string&) {
    return TeWordAnswer::ReplaceAndStop;
  };
  EXPECT_EQ(TeReplaceTextWords(context, block->text, once), TE_STOPPED);
  EXPECT_EQ(TextOf(block->text), "a L,  abab|L last");

  // A pass that stopped early still leaves the selection's end behind what it changed.
  EXPECT_EQ(TeReplaceSelectionWords(context, Select(block, 0, 17), once), TE_STOPPED);
  EXPECT_EQ(TextOf(block->text), "a L,  |L last");
  // Deleting "abab" moves the end from 17 to 13.
  EXPECT_EQ(Selected(), (TeRange{0, 13}));
}

TEST_F(Editing, ADeletionCanWaitForTheNextComposition) {
  TeTextBlock* block = NewBlock(1000, 9000, "abc|def");
  // The false puts off composing: the text and the caret change at once, and the Compose flag on
  // the paragraph records the work that is owed.
  ASSERT_EQ(TeDeleteSelection(context, Select(block, 1, 5), false), TE_OK);
  EXPECT_EQ(TextOf(block->text), "aef");
  EXPECT_EQ(Selected(), (TeRange{1, 1}));
  EXPECT_TRUE(block->text->flags.Has(TeFlag::Compose));
  ASSERT_EQ(TeRecomposeBlock(context, block), TE_OK);
  EXPECT_EQ(LinesOf(*block), Strings{"aef"});
}

// Random edits against a pair of strings. The lines must be those of a fresh composition.
class RandomEditing : public Editing {
 protected:
  // Gives 0 to limit - 1, so the limit must not be 0.
  int32_t Below(size_t limit) { return random_() % limit; }

  TeTextBlock* NewFlow(std::span<const int32_t> widths) {
    TeTextBlock* first = NewBlock(widths[0], 4000);
    for (const int32_t width : widths.subspan(1)) {
      TeLinkBlocks(context, TeGetLastInChain(first), NewBlock(width, 4000));
    }
    return first;
  }

  // Blocks and paragraphs are named by index, not by address, so that the lines of two separate
  // flows can be compared.
  static auto Layout(const TeTextBlock* block) {
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> lines;
    for (const TeLine* line = TeFirstLineInFlow(block); line; line = TeNextLine(*line)) {
      lines.emplace_back(line->block->index, line->paragraph->index, line->start, line->end,
                         line->y, line->width);
    }
    return lines;
  }

  // Both strings keep the same length and have '|' at the same places, so one range serves for
  // both.
  void Replace(TeRange range, std::string_view text, std::string_view styles) {
    text_.replace(range.from, range.to - range.from, text);
    styles_.replace(range.from, range.to - range.from, styles);
  }

  void Edit(TeTextBlock* flow) {
    const int32_t from = Below(text_.size() + 1);
    // Half of the ranges are a bare caret by the first factor; the others span up to 24
    // characters, cut off at the end of the text.
    const TeRange range{from, std::min<int32_t>(from + Below(2) * Below(25), text_.size())};
    TeSelection* selection = Select(flow, range.from, range.to);
    const TeStyle style = Below(2) ? plain : tall_;
    const char mark = style == plain ? '.' : '*';
    switch (Below(7)) {
      case 0:
      case 1:
        Press(u"ab cde f", style);
        return Replace(range, "ab cde f", std::string(8, mark));
      case 2:
        Press(u"\5");
        return Replace(range, "|", "|");
      case 3:
        // The old chain is destroyed before the cut overwrites the only pointer to it.
        if (clipboard_) TeDestroyObject(context, clipboard_);
        TeCutSelection(context, selection, clipboard_);
        return Replace(range, "", "");
      case 4:
        // Until something has been cut there is nothing to paste, and the step changes nothing.
        if (!clipboard_) return;
        TePasteParagraphs(context, selection, clipboard_);
        return Replace(range, TextOf(clipboard_), StylesOf(clipboard_));
      case 5:
        TeSetSelectionStyle(context, selection, style);
        // A break has no mark of its own and stays '|' under any style.
        for (int32_t i = range.from; i < range.to; ++i) styles_[i] = text_[i] == '|' ? '|' : mark;
        return;
      default:
        const int32_t index = Below(widths_.size());
        // Widths go from 600 to 2099. Only the lines change, so the strings are left alone.
        widths_[index] = 600 + Below(1500);
        TeSetBlockSize(context, TeGetNthInChain(flow, index), widths_[index], 4000);
    }
  }

  using Places = std::vector<std::pair<const TeTextBlock*, TeRect>>;
  static Places PlacesOf(const TeTextBlock* flow) {
    Places places;
    for (const TeLine* line = TeFirstLineInFlow(flow); line; line = TeNextLine(*line)) {
      places.emplace_back(line->block, TeGetLineArea(*line));
    }
    return places;
  }

  // Each of `places` that is not among `others` lies in an area that was reported.
  void ExpectReported(const Places& places, const Places& others) const {
    for (const auto& place : places) {
      // A line that kept its block and area is not required to be reported.
      if (std::ranges::count(others, place)) continue;
      TeRect area;
      for (const TeBlockUpdate& update : TeGetUpdates(context)) {
        if (update.block != place.first) continue;
        area = TeRectUnion(area, TeRectUnion(update.redraw_area, update.vacated_area));
      }
      // The union equals `area` only if the place adds nothing to it, that is, lies inside.
      EXPECT_EQ(TeRectUnion(area, place.second), area);
    }
  }

  void ExpectFreshLayout(TeTextBlock* flow) {
    TeTextBlock* fresh = NewFlow(widths_);
    TeParagraph* copy = nullptr;
    TeCopyText(context, flow->text, copy);
    TeAttachParagraphs(context, fresh, copy);
    EXPECT_EQ(Layout(flow), Layout(fresh)) << text_;
    // The last block is looked up again each time, so the chain is taken down from its end and
    // `fresh` goes last.
    for (size_t i = 0; i < widths_.size(); ++i) TeDestroyObject(context, TeGetLastInChain(fresh));
  }

  std::mt19937 random_{2};
  const TeStyle tall_ = host.AddStyle({.pitch = 150, .line_spacing = 1700});
  std::array<int32_t, 3> widths_{1000, 1500, 800};
  std::string text_;
  std::string styles_;
  TeParagraph* clipboard_ = nullptr;
};

TEST_F(RandomEditing, MatchesAStringModelAndAFreshComposition) {
  for (int round = 0; round < 30; ++round) {
    TeTextBlock* flow = NewFlow(widths_);
    text_ = styles_ = "";
    // Gives the flow one empty paragraph, so the first edit has a position to select.
    TeAppendText(context, flow, RecordOf("", plain));
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      // Old damage is cleared so that the areas checked below come from this step alone.
      for (TeTextBlock* block = flow; block; block = block->next) block->damage = {};
      const Places before = PlacesOf(flow);
      const bool suspended = Below(8) == 0;
      if (suspended) TeSuspendComposition(context);
      // While composition is suspended three edits pile up, and resuming has to catch up with all
      // of them.
      for (int edits = suspended ? 3 : 1; edits > 0; --edits) Edit(flow);
      if (suspended) TeResumeComposition(context);
      ASSERT_EQ(TextOf(flow->text), text_);
      ASSERT_EQ(StylesOf(flow->text), styles_);
      // Checked both ways: lines that went must have been reported, and so must lines that came.
      ExpectReported(before, PlacesOf(flow));
      ExpectReported(PlacesOf(flow), before);
      ExpectFreshLayout(flow);
      // The helpers' EXPECTs do not stop the test, so this ends it at the first bad step.
      ASSERT_FALSE(HasFailure()) << "suspended " << suspended;
    }
  }
}

}  // namespace
}  // namespace tvn::test

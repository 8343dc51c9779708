// What goes on a line, and where its words stand. Characters are 100 wide and lines 1200 apart.
#include <random>

#include "compose_fixture.h"
#include "textengine/compose/char_metrics.h"
#include "textengine/compose/style_measures.h"
#include "textengine/output/line_caret.h"

namespace tvn::test {
namespace {

class LineBreaking : public ComposeTest {
 protected:
  // Each call composes a new block, so the cases of a test do not affect each other.
  Strings Lines(int32_t width, std::string_view text, TeStyle style = {}) {
    return LinesOf(*NewBlock(width, kTall, text, style));
  }
  // Looks only at the block's first line; the offset counts from the start of the paragraph.
  int32_t CharX(const TeTextBlock* block, int32_t offset) {
    return TeLineCharX(context, *block->first_line, offset);
  }
  // Words are one to nine letters long, which the tests below rely on when they choose their
  // widths.
  std::vector<std::string> RandomWords(int count) {
    std::vector<std::string> words;
    while (count-- > 0) words.emplace_back(1 + random_() % 9, 'x');
    return words;
  }
  // Every word gets a space behind it, the last one too, just as the expected lines are built.
  static std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += word + " ";
    return text;
  }

  std::mt19937 random_{5};
};

TEST_F(LineBreaking, RaggedLinesTakeAsManyWordsAsFit) {
  // The narrowest width takes nine columns, the length of the longest word, so no word has to be
  // split.
  for (const size_t columns : {9, 14, 33, 700}) {
    const auto words = RandomWords(300);
    Strings expected{""};
    for (const std::string& word : words) {
      // The space behind the new word is not counted, because spaces may run past the end of a
      // line. With 9 columns, "xxxxx " and "xxxx" make 6 + 4 = 10, so the second word starts a new
      // line.
      if (expected.back().size() + word.size() > columns) expected.emplace_back();
      expected.back() += word + " ";
    }
    EXPECT_EQ(Lines(int32_t(columns) * 100, Joined(words)), expected) << columns;
  }
}

TEST_F(LineBreaking, ControlsAndHyphensEndLines) {
  // Six columns are free. An empty text still has one line, and so has the place behind a final
  // line feed. "ab cd-" fills the width exactly and may break behind its hyphen, while spaces that
  // do not fit stay on the line they follow. After \x0b nothing more is shown in this block, so
  // "xy" is missing.
  const std::pair<std::string, Strings> cases[] = {{"", {""}},
                                                   {"ab\ncd\n", {"ab\n", "cd\n", ""}},
                                                   {"ab cd-efg", {"ab cd-", "efg"}},
                                                   {"ab cd\x1axyz", {"ab ", "cd\x1axyz"}},
                                                   {"ab cd\x1cxy", {"ab ", "cd\x1cxy"}},
                                                   {"abcdef      g", {"abcdef      ", "g"}},
                                                   {"ab\x0bxy", {"ab\x0b"}}};
  for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(600, text), lines) << text;
}

TEST_F(LineBreaking, AWordWiderThanTheLineIsSplitWithHyphens) {
  // The hyphen needs a column of its own, so four letters go on a line of five. The last piece,
  // "jklmn", fits without one, and its space runs over the end.
  EXPECT_EQ(DrawnText(NewBlock(500, kTall, "a bcdefghijklmn o")),
            (Strings{"a ", "bcde-", "fghi-", "jklmn ", "o"}));
  // A line takes at least one character even if it is wider than the line; otherwise composing
  // would not get on.
  EXPECT_EQ(Lines(50, "abc"), (Strings{"a", "b", "c"}));
  // Of 150 columns one goes to the hyphen. Six lines take 6 * 149 = 894 letters and the seventh
  // the other 106.
  const Strings pieces = Lines(15'000, std::string(1000, 'x'));
  EXPECT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[5].size(), 149u);
}

TEST_F(LineBreaking, AlignmentAndIndents) {
  // The indents leave 100 to 1100, and the first line starts another 200 in. "abc def" is 700 wide
  // and "ghi" 300. Set to the right they start at 1100 - 700 = 400 and 800. Centered they start at
  // 250 and 450: the first value is the middle of the full 1000, so the extra indent does not
  // count there.
  const std::pair<int32_t, Ints> cases[] = {{0, {250, 450}}, {1, {300, 100}}, {2, {400, 800}},
                                            {4, {400, 800}}, {3, {300, 100}}, {-1, {300, 100}}};
  for (const auto& [code, xs] : cases) {
    const TeStyle style = Aligned(code);
    FakeHost::Of(style).indents = {.left = 100, .right = 100, .first = 200, .first_lines = 1};
    EXPECT_EQ(Each(NewBlock(1200, kTall, "abc def ghi", style), &TeLine::x), xs) << code;
  }
  // The control that ends a line also aligns it: "ab" is centered at 400, "xy" goes right to 800,
  // and "z", which ends without one, stays at 0.
  EXPECT_EQ(Each(NewBlock(1000, kTall, "ab\x13xy\x15z"), &TeLine::x), (Ints{400, 800, 0}));
  // The marker stands at 300, behind "1. ", and the lines that follow begin at that place.
  EXPECT_EQ(Each(NewBlock(1000, kTall, "1. \x07long text here"), &TeLine::x), (Ints{0, 300, 300}));
}

// Spaces may not stretch here and letters may not spread, so the spaces take the slack in whole
// units and the line falls short by what is left of it.
TEST_F(LineBreaking, JustifiedLinesFillTheirWidth) {
  // The two codes differ in the last line: 3 leaves it at its natural width, 6 fills it like the
  // others.
  for (const int32_t code : {3, 6}) {
    TeTextBlock* block = NewBlock(2345, kTall, Joined(RandomWords(60)) + "z", Aligned(code));
    const TeCellArray& cells = block->text->cells;
    for (const TeLine* line = block->first_line; line; line = line->next) {
      // On a line that is not the last, the end is measured in front of its trailing space, which
      // lies outside the filled width.
      const int32_t right = TeLineCharX(context, *line, line->end - !line->last_line);
      if (line->last_line && code == 3) {
        EXPECT_EQ(right, (line->end - line->start) * 100);
      } else if (!line->last_line) {
        ASSERT_EQ(cells[line->end - 1].code, kTeSpace);
        int32_t letters = 0, spaces = 0;
        for (int32_t i = line->start; i < line->end - 1; ++i)
          ++(cells[i].code == kTeSpace ? spaces : letters);
        // With 19 letters and 4 spaces the slack is 445. Each space gets 111, and the text ends at
        // 2344, one short of the width. The division is safe from zero because two words of nine
        // letters fit on a line.
        const int32_t slack = 2345 - letters * 100;
        EXPECT_EQ(right, letters * 100 + spaces * (slack / spaces));
        EXPECT_EQ(line->width, 2345);
      } else {
        EXPECT_EQ(line->width, 2345);
      }
    }
  }
  TeTextBlock* one_word = NewBlock(1000, kTall, "abcd efghijkl", Aligned(3));
  // "abcd" stands alone on its line with no space to stretch, so the slack of 600 goes into the
  // three gaps between its letters. The trailing space keeps its own advance.
  EXPECT_EQ(one_word->first_line->letter_spacing, 200);
  EXPECT_EQ(one_word->text->cells[4].advance, 100);

  // A blank line has no letters to space: its end stays at its start.
  TeTextBlock* blank = NewBlock(1000, kTall, "ab cd\n\nef gh", Aligned(3));
  const TeLine& second = *blank->first_line->next;
  EXPECT_EQ(second.letter_spacing, 0);
  EXPECT_EQ(TeLineCharX(context, second, second.end), 0);

  // What hangs into the margin belongs to the line's width.
  host.hanging = kTeHangAtEnd;
  TeTextBlock* hanging = NewBlock(800, kTall, "ab \"cd\" ef", Aligned(3));
  EXPECT_EQ(LinesOf(*hanging), (Strings{"ab \"cd\" ", "ef"}));
  // Half of the closing quote, 50, stands outside the 800, and justifying fills the line up to
  // that point.
  EXPECT_EQ(hanging->first_line->width, 850);
  EXPECT_EQ(TeLineCharX(context, *hanging->first_line, 7), 850);
}

TEST_F(LineBreaking, TabsPlaceTheTextBehindThem) {
  using enum TeTabKind;
  // The text behind the tab is 500 wide. At 200 the stop at 100 is already passed, so the one at
  // 1000 counts: the text starts there, ends there, has its middle there, or has its point there
  // with "12" in front.
  const std::pair<TeTabKind, int32_t> cases[] = {
      {Left, 1000}, {Right, 500}, {Center, 750}, {Decimal, 800}};
  for (const auto& [kind, x] : cases) {
    const TeStyle style = host.AddStyle();
    FakeHost::Of(style).tabs = {{100, Left}, {1000, kind}};
    TeTextBlock* block = NewBlock(3000, kTall, "a \t12.34\tz", style);
    EXPECT_EQ(CharX(block, 3), x);
    EXPECT_EQ(CharX(block, 9), x + 500) << "a tab with no later stop has no width";
  }
  // The stop lies beyond the line's end, so the tab itself moves to the next line.
  const TeStyle far = Style([](FakeStyle& s) { s.tabs = {{1100, Right}}; });
  EXPECT_EQ(Lines(1000, "ab\tcd", far)[0], "ab");
}

TEST_F(LineBreaking, FillSpacesShareTheFreeWidthIfThereIsAny) {
  // The three letters take 300, and the two fill spaces get 500 each, which puts "y" at 600. With
  // an automatic width there is nothing to share, and they shrink to 0.
  TeTextBlock* block = NewBlock(1300, kTall, "x\x19y\x19z");
  EXPECT_EQ(CharX(block, 2), 600);
  EXPECT_EQ(CharX(block, 5), 1300);
  ASSERT_EQ(TeSetAutoWidth(context, block), TE_OK);
  EXPECT_EQ(block->width, 300);
}

TEST_F(LineBreaking, PunctuationCanHangIntoTheMargins) {
  host.hanging = kTeHangAtStart | kTeHangAtEnd;
  // At the start the whole quote hangs, 100. At the end it is half of one, so text 400 wide starts
  // at 1000 - 400 + 50.
  EXPECT_EQ(Each(NewBlock(1000, kTall, "\"ab\""), &TeLine::x), Ints{-100});
  EXPECT_EQ(Each(NewBlock(1000, kTall, "\"ab\" ", Aligned(2)), &TeLine::x), Ints{650});
}

TEST_F(LineBreaking, ATallerRunLowersItsLineHoweverManyRunsComeFirst) {
  TeTextBlock* block = NewBlock(6000, kTall, "a\n" + std::string(60, 'x') + " y");
  const TeStyle other = host.AddStyle();
  // Every second letter changes style, which puts 58 short runs on the line in front of the tall
  // one. The tall letter is the last that fits, so composing has to take it into account late.
  for (int32_t i = 2; i < 60; i += 2) Restyle(block, i, i + 1, other);
  const TeStyle tall = Style([](FakeStyle& s) { s.height = 2000, s.line_spacing = 2400; });
  Restyle(block, 61, 62, tall);
  // The tall run's spacing of 2400 moves the second baseline from 1000 to 3400. Its top is 1600
  // above that, at 1800; the lines around it keep their own 1200 and 800.
  EXPECT_EQ(Each(block, &TeLine::y), (Ints{1000, 3400, 4600}));
  EXPECT_EQ(Each(block, &TeLine::top), (Ints{200, 1800, 3800}));
  EXPECT_EQ(block->first_line->next->style, tall);
}

TEST_F(LineBreaking, HyphenationKeepsItsLimits) {
  host.hyphenates = true;
  // Eight columns are free, one of them for the hyphen. In the last case "ma pana-" would fit a
  // second time, but two lines in a row already end in a hyphen, so the third word moves down
  // whole.
  const std::pair<std::string, Strings> cases[] = {
      {"xx Panama", {"xx Pana", "ma"}},
      {"xxxxx abcd", {"xxxxx ", "abcd"}},      // too few letters before
      {"xxx bcdab", {"xxx ", "bcdab"}},        // and after
      {"xxx pana-ma", {"xxx ", "pana-ma"}},    // has a hyphen already
      {"xx pan\x1bnama", {"xx pan", "nama"}},  // a soft hyphen overrules the host
      {"xx panama panama panama", {"xx pana", "ma pana", "ma ", "panama"}}};
  for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(800, text), lines) << text;
}

// However far a word runs past the end of its line, its hyphens are seen: a word that holds one
// is split where it fits, not hyphenated after the host's points.
TEST_F(LineBreaking, AHyphenFarBehindTheLineEndIsSeen) {
  host.hyphenates = true;
  const std::string word(200, 'a');
  // The line ends at 4 in each case, so only the grade tells which rule chose the place. The
  // string is put together from parts because "\x1bb" would be read as a single escape.
  const std::pair<std::string, int32_t> cases[] = {
      {word, 2}, {word + "-b", 3}, {word + "\x1b" + "b", 3}};
  for (const auto& [text, grade] : cases) {
    const TeTextBlock* block = NewBlock(500, kTall, text);
    const TeLine& line = *block->first_line;
    EXPECT_EQ(line.end, 4) << text;
    EXPECT_EQ((block->text->cells[line.end - 1].flags & TeCellFlag::Grade).bits(), grade) << text;
  }
}

TEST_F(LineBreaking, KerningIsUndoneBeforeAHyphen) {
  host.hyphenates = true;
  host.kerning = -30;
  TeTextBlock* block = NewBlock(800, kTall, "xx panamas");
  EXPECT_EQ(block->first_line->width, 770);
  const DrawnRun& run = Draw(block)[0];
  ASSERT_EQ(run.Text(), "xx pana-");
  // The first "a" is kerned against "n". The last one was followed by "m", which is now on the
  // next line, so it gets its full 100 back and the line is 8 * 100 - 30 = 770 wide.
  EXPECT_EQ(run.glyphs[4].dx, 70);
  EXPECT_EQ(run.glyphs[6].dx, 100);
}

TEST_F(LineBreaking, CjkTextBreaksAnywhereButAtBrackets) {
  host.cjk = true;
  // "efgh" would fit, but then ")" would begin a line, so "h" goes down with it.
  EXPECT_EQ(Lines(400, "abcdefgh)ij(kl"), (Strings{"abcd", "efg", "h)ij", "(kl"}));
}

TEST_F(LineBreaking, LinesRunBesideADropCapital) {
  FakeStyle capital;
  capital.height = 3750;  // two and a half lines from its top to its baseline
  capital.pitch = 400;
  const TeStyle style = Style([&](FakeStyle& s) { s.initial = &capital; });
  TeTextBlock* block = NewBlock(900, kTall, "\x10Once upon a time long ago", style);
  // The capital takes 400 of the 900, and the three lines beside it have five columns each. The
  // fourth line has the full width again.
  EXPECT_EQ(Each(block, &TeLine::x), (Ints{400, 400, 400, 0, 0}));
  EXPECT_EQ(DrawnText(block), (Strings{"O", "nce ", "upon ", "a ", "time long ", "ago"}));
  // The capital stands on the baseline of the third line, 1000 + 2 * 1200. Its lower part adds
  // 750, which gives the bottom of 4150 below.
  EXPECT_EQ(host.drawn[0].origin, (CPoint{0, 3400}));
  EXPECT_EQ(host.drawn[0].desc.font, &capital);
  EXPECT_EQ(block->first_line->bounds.Bottom(), 4150);
  // The middle of the capital is at 200. Left of it the caret goes in front of its control
  // character, right of it behind the letter; offset 1, between the two, is not offered.
  EXPECT_EQ(TeHitLine(context, *block->first_line, {150, 0}).offset, 0);
  EXPECT_EQ(TeHitLine(context, *block->first_line, {250, 0}).offset, 2);

  // Without line spacing there is no count of lines to be had, and the drop is 0.
  FakeHost::Of(style).line_spacing = 0;
  EXPECT_EQ(TeMeasureInitial(host, style, 'O')->drop, 0);
}

TEST_F(LineBreaking, AdvancesIncludeTrackingAndSpecialSpacesIgnoreTheFont) {
  const TeStyle style = Style([](FakeStyle& s) {
    s.height = 3600, s.tracking = 7, s.tracking_preset = 5;  // a twelfth of the em tighter
    s.pitch = 900;
  });
  // The advances below are measured in the context's current style, so it has to be set first. For
  // "a" that is 900 - 3600 / 12 + 7 = 607. The em and en spaces start from 1000 and 500 instead of
  // the font's 900, which gives 707 and 207. The codes without width do not get the tracking
  // either.
  ASSERT_EQ(TeSetCurrentStyle(context, style), TE_OK);
  const std::pair<uint16_t, int32_t> cases[] = {{'a', 607},        {0x4083, 607},
                                                {kTeEmSpace, 707}, {kTeFigureSpace, 607},
                                                {kTeEndOfText, 0}, {kTeMarker, 0}};
  for (const auto& [code, advance] : cases)
    EXPECT_EQ(TeCharAdvance(context, code), advance) << code;
  // The bare advance is the font's, for a special code too, before and after it was measured as
  // one.
  EXPECT_EQ(TeCharAdvanceRaw(context, kTeEnSpace), 900);
  EXPECT_EQ(TeCharAdvance(context, kTeEnSpace), 207);
  EXPECT_EQ(TeCharAdvanceRaw(context, kTeEnSpace), 900);
  EXPECT_EQ(TeCharAdvanceRaw(context, kTeEmSpace), 900);
  EXPECT_EQ(TeCharAdvanceRaw(context, 'a'), 900);
  EXPECT_EQ(context.style.ascent, -800 * 4);
  EXPECT_EQ(TeSetCurrentStyle(context, TeStyle::None), TE_ERR_BAD_ARG);
}

TEST_F(LineBreaking, AnIndentMarkerBehindARightTabTakesNoRoom) {
  const TeStyle style = Style([](FakeStyle& s) { s.tabs = {{1000, TeTabKind::Right}}; });
  // The tab ends "ab" at the stop. If the marker had a width, it would show up in the 1000.
  EXPECT_EQ(Each(NewBlock(5000, kTall, "\ta\7b", style), &TeLine::width), Ints{1000});
}

}  // namespace
}  // namespace tvn::test

// Drawing lines, and finding places in them.
#include "textengine/output/line_output.h"

#include <numeric>

#include "compose_fixture.h"
#include "textengine/output/line_caret.h"

namespace tvn::test {
namespace {

using LineOutput = ComposeTest;
using HitTest = ComposeTest;

// Added up, the advances tell where a run ends, which is how the leader tests check that the text
// behind a tab has not moved.
Ints AdvancesOf(const DrawnRun& run) {
  Ints advances;
  for (const TeGlyphPos& glyph : run.glyphs) advances.push_back(glyph.dx);
  return advances;
}

TEST_F(LineOutput, DrawingCaretsAndHitsAgree) {
  const TeStyle style = Style([](FakeStyle& s) {
    s.paragraph_code = 3, s.tracking = 10, s.height = 2000;
    s.tabs = {{900}};
  });
  TeTextBlock* block = NewBlock(2500, kTall, "ab\tcd ef\x18gh\x17ij klmnopqrstuvw xy z.", style);
  // These two cells get advances of their own before the text is composed again, so the three ways
  // of measuring have odd widths to agree on.
  block->text->cells[8].advance = 60;
  block->text->cells[11].advance = 40;
  Restyle(block, 4, 7, Aligned(3));

  // The iterator points into the host's list of drawn runs, so nothing may be drawn until the
  // loops are done.
  auto run = Draw(block).begin();
  for (const TeLine* line = block->first_line; line; line = line->next) {
    // One glyph stands for one character here, so offset and glyph go on together, and a line is
    // finished when its runs have covered all its characters.
    for (int32_t offset = line->start; offset < line->end; ++run) {
      int32_t x = run->origin.x;
      for (const TeGlyphPos& glyph : run->glyphs) {
        EXPECT_EQ(TeLineCharX(context, *line, offset), x) << offset;
        // The point is 3 to the right of the caret and 4 above the baseline. The distance is a
        // square, 3 * 3 + 4 * 4 = 25.
        const TeCaretHit hit = TeHitLine(context, *line, {x + 3, line->y - 4});
        EXPECT_EQ(hit.offset, offset++);
        EXPECT_EQ(hit.distance, 25);
        x += glyph.dx;
      }
    }
  }
  // The restyled part, offsets 4 to 6, cuts the first line in three runs; this is the one behind
  // it.
  EXPECT_EQ(host.drawn[2].Text(), "f gh ij ");
  EXPECT_EQ(host.drawn[2].glyphs[1].dx, 120);
}

TEST_F(LineOutput, LongLinesGoOutInRunsOf200) {
  // The first line has 401 columns, 400 letters and a hyphen. They go out as 200, 200 and the
  // hyphen alone, and the other 50 letters make the fourth run.
  const auto& runs = Draw(NewBlock(40'100, kTall, std::string(450, 'x')));
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[1].glyphs.size(), 200u);
  EXPECT_EQ(runs[1].origin.x, 20'000);
  EXPECT_EQ(runs[2].Text(), "-");
}

TEST_F(LineOutput, LeadersFillTabsAndFillSpaces) {
  const TeStyle tabbed = Style([](FakeStyle& s) {
    s.indents.left = 30;
    s.tabs = {{450, TeTabKind::Left, '.'}};
  });
  const DrawnRun tab = Draw(NewBlock(1000, kTall, "a\tb", tabbed))[0];
  EXPECT_EQ(tab.Text(), "a  .. b");
  // The "a" ends at 130 and the stop is at 450. The dots stand at 200 and 300, on multiples of
  // their own width and not right behind the letter, so blanks of 70 and 50 fill up the 320.
  EXPECT_EQ(AdvancesOf(tab), (Ints{100, 0, 70, 100, 100, 50, 100}));

  // On the second line, over a span of 230 from x = 100.
  const std::pair<int, Ints> cases[] = {{0, {100, 0, 100, 100, 30, 100}},
                                        {1, {100, 0, 50, 100, 80, 100}},
                                        {2, {100, 0, 100, 100, 30, 100}},
                                        {3, {100, 0, 30, 100, 100, 100}},
                                        {4, {100, 0, 115, 115, 100}}};
  // In each case the letters take 200 of the 430. Kinds 0 and 2 put two leaders first and 30 of
  // blank behind, kind 3 turns this round, and kind 1 has room for one leader, 50 in. Kind 4
  // leaves no blank but widens its two leaders to 115.
  for (const auto& [kind, advances] : cases) {
    const TeStyle style = host.AddStyle();
    FakeHost::Of(style).tabs = {{0, TeTabKind(kind), '_'}};
    EXPECT_EQ(AdvancesOf(Draw(NewBlock(430, kTall, "\nx\x19y", style))[1]), advances) << kind;
  }
  // Over a span that no whole number of leaders fills, the text behind still ends where it was
  // composed.
  for (const int kind : {0, 1, 2, 3, 4}) {
    const TeStyle style = host.AddStyle();
    FakeHost::Of(style).tabs = {{0, TeTabKind(kind), '_'}};
    // The span is 552 - 200 = 352. For kind 4, three leaders at 117 make 351, and the last unit
    // must not get lost.
    const Ints advances = AdvancesOf(Draw(NewBlock(552, kTall, "\nx\x19y", style))[1]);
    EXPECT_EQ(std::accumulate(advances.begin(), advances.end(), 0), 552) << kind;
  }
}

// A leader is paid for whole; one that the host refuses is the tab's blank advance, and costs it
// nothing.
TEST_F(LineOutput, ALeaderThatTheHostRefusesIsLeftBlank) {
  const TeStyle tabbed = Style([](FakeStyle& s) { s.tabs = {{1000, TeTabKind::Left, '.'}}; });
  // The tab runs from 100 to 1000 and needs nine dots. With eight payable none is drawn and the
  // eight remain; with nine all are drawn and none remain.
  const std::tuple<int64_t, std::string, int64_t> cases[] = {{8, "a b", 8}, {9, "a .........b", 0}};
  for (const auto& [payable, text, left] : cases) {
    host.payable_characters = payable;
    const DrawnRun& run = Draw(NewBlock(2000, kTall, "a\tb", tabbed))[0];
    EXPECT_EQ(run.Text(), text);
    const Ints advances = AdvancesOf(run);
    // Drawn or refused, the tab keeps its 900, so "b" stays where it was composed.
    EXPECT_EQ(std::accumulate(advances.begin(), advances.end(), 0), 1100);
    EXPECT_EQ(host.payable_characters, left);
  }
}

TEST_F(LineOutput, AnAnnotationStandsOverItsBaseCharacter) {
  host.cjk = true;
  host.annotation_style = host.AddStyle();
  // The base is the "b" behind the annotation, from 100 to 200, and "ru" is 200 wide. It is
  // centered over the base at 50, starts with it at 100, ends with it from 0, or is squeezed to 50
  // a letter to match its width.
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {
      {0, 50, 100}, {1, 100, 100}, {2, 0, 100}, {3, 100, 50}};
  for (const auto& [alignment, x, advance] : cases) {
    host.annotation_alignment = alignment;
    TeTextBlock* block = NewBlock(1000, kTall, "Aruby");
    Restyle(block, 1, 3, host.annotation_style);
    const TeLine& line = *block->first_line;
    // The annotation takes no width of its own: "A", "b" and "y" make the 300. It does add its 500
    // to the height of the line.
    EXPECT_EQ(line.width, 300);
    EXPECT_EQ(line.top, 1000 - 800 - 500);
    ASSERT_EQ(DrawnText(block), (Strings{"A", "ru", "by"}));
    EXPECT_EQ(host.drawn[1].origin, (CPoint{x, 200}));
    EXPECT_EQ(host.drawn[1].desc.font_size, 500);
    EXPECT_EQ(host.drawn[1].glyphs[0].dx, advance);
    EXPECT_EQ(host.drawn[2].origin, (CPoint{100, 1000}));
    EXPECT_EQ(TeLineCharX(context, line, 2), x + advance);
    // The hit goes to the base text, although letters of the annotation also stand at this x.
    EXPECT_EQ(TeHitLine(context, line, {120, 0}).offset, 3);
  }

  // Only the letters of an annotation stand over the base; a space in it is a space of the line.
  TeTextBlock* spaced = NewBlock(1000, kTall, "Ar by");
  Restyle(spaced, 1, 3, host.annotation_style);
  // "A", the space, "b" and "y" count; the "r" stands over the base.
  EXPECT_EQ(spaced->first_line->width, 400);

  // Outside ideographic text such a run is letters of the line, at their size and on its baseline.
  host.cjk = false;
  TeTextBlock* plain = NewBlock(1000, kTall, "Aruby");
  Restyle(plain, 1, 3, host.annotation_style);
  EXPECT_EQ(plain->first_line->width, 500);
  ASSERT_EQ(DrawnText(plain), (Strings{"A", "ru", "by"}));
  EXPECT_EQ(host.drawn[1].origin, (CPoint{100, 1000}));
  EXPECT_EQ(host.drawn[1].desc.font_size, 1000);
  EXPECT_EQ(TeLineCharX(context, *plain->first_line, 2), 200);
}

TEST_F(HitTest, EveryPointFindsTheNearestPlace) {
  TeTextBlock* block = NewBlock(500, kTall, "ab cdefghi|xy");  // "ab ", "cdef-", "ghi", "xy"
  struct Case {
    CPoint point;
    int32_t paragraph, offset, x;
    bool at_line_end;
  };
  // Half a character decides the side: 149 gives offset 1, 150 gives 2. Right of a line the caret
  // stays in front of the trailing space. Offset 7 is both the end of "cdef-", at 500 with the
  // hyphen counted, and the start of "ghi", at 0, so at_line_end has to tell them apart. Far
  // enough below the last line, the end of the text is found. The extreme points would overflow
  // sums done in 32 bits.
  const Case cases[] = {{{149, 900}, 0, 1, 100, false},
                        {{150, 900}, 0, 2, 200, false},
                        {{1500, 900}, 0, 2, 200, false},
                        {{9000, 2000}, 0, 7, 500, true},
                        {{-9000, 3300}, 0, 7, 0, false},
                        {{100, -50'000}, 0, 1, 100, false},
                        {{0, 5500}, 1, 0, 0, false},
                        {{0, 5900}, 1, 2, 200, false},
                        {{kInt32Max, kInt32Max}, 1, 2, 200, false},
                        {{kInt32Min, kInt32Min}, 0, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    const TeTextPosition hit = TeHitTestPoint(context, *block, c.point)->position;
    EXPECT_EQ(hit.paragraph_index, c.paragraph);
    EXPECT_EQ(hit.offset, c.offset);
    EXPECT_EQ(hit.x, c.x);
    EXPECT_EQ(hit.at_line_end, c.at_line_end);
  }
}

TEST_F(HitTest, ModesWidenTheHit) {
  using enum TeSelectMode;
  TeTextBlock* block = NewBlock(600, kTall, "ab cd ef gh|x");
  // The point is on the second line, at 6 + 4 = 10, inside "gh". For All the end is in the second
  // paragraph, so its offset of 1 counts from there.
  const std::tuple<TeSelectMode, int32_t, int32_t> cases[] = {
      {Caret, 10, 10}, {Word, 9, 11}, {Line, 6, 11}, {Paragraph, 0, 11}, {All, 0, 1}};
  for (const auto& [mode, from, to] : cases) {
    ASSERT_EQ(TeSelectAtPoint(context, block, {400, 2000}, mode, selection_), TE_OK);
    EXPECT_EQ((TeRange{selection_->start.offset, selection_->end.offset}), (TeRange{from, to}));
  }
  // A block of no height shows no line that could be hit.
  EXPECT_EQ(TeSelectAtPoint(context, NewBlock(600, 0, "hidden"), {}, Caret, selection_),
            TE_ERR_NO_HIT);
}

TEST_F(HitTest, ACaretInAnEmptyBlockMakesAParagraphIfItCanBeShown) {
  TeTextBlock* block = NewBlock(600, 2000);
  // The new paragraph takes the style given, which is centered, so its caret stands in the middle
  // of the 600.
  ASSERT_EQ(TeCreateCaretAtOrigin(context, block, Aligned(0), selection_), TE_OK);
  EXPECT_EQ(selection_->start.paragraph, block->text);
  EXPECT_EQ(selection_->start.x, 300);
  EXPECT_EQ(TeCreateCaretAtOrigin(context, Continue(block, 1, 1), plain, selection_), TE_ERR_LINK);

  // No line fits into this height. The paragraph must not be left behind when the caret cannot be
  // shown.
  TeTextBlock* too_low = NewBlock(600, 10);
  EXPECT_EQ(TeCreateCaretAtOrigin(context, too_low, plain, selection_), TE_ERR_NO_POSITION);
  EXPECT_EQ(too_low->text, nullptr);
}

TEST_F(HitTest, DraggingLeavesExactlyTheSelectionInverted) {
  TeTextBlock* block = NewBlock(600, kTall, "ab cd ef gh ij kl mn op");
  // One flag for each place in four lines of six columns. Areas are inverted and not painted, so a
  // place is highlighted after an odd number of flips, and drawing one twice by mistake would show
  // up.
  std::vector<bool> inverted(4 * 6);  // by line and column
  const TeHighlightFn invert = [&](const TeRect& area, CPoint, TeTextBlock*) {
    for (int32_t i = 0; i < std::ssize(inverted); ++i) {
      if (area.Contains({i % 6 * 100 + 50, i / 6 * 1200 + 900})) inverted[i].flip();
    }
  };
  ASSERT_EQ(TeBeginSelection(context, block, {400, 2000}, TeSelectMode::Word, invert, selection_),
            TE_OK);
  // The drag goes below the first word, above it and back, so areas have to be both added and
  // taken away.
  for (const CPoint to : {CPoint{100, 4500}, {300, 3300}, {100, 900}, {0, 2000}, {400, 4500}}) {
    ASSERT_EQ(TeTrackSelection(context, block, to, invert, selection_), TE_OK);
  }
  EXPECT_EQ(TeTrackSelection(context, NewBlock(600, kTall, "other"), {}, invert, selection_),
            TE_ERR_LINK);
  ASSERT_EQ(TeEndSelection(context, block, selection_), TE_OK);
  // The start stays at that of the word first hit, 9, and the end is the last point's caret, 18 +
  // 4 = 22.
  EXPECT_EQ((TeRange{selection_->start.offset, selection_->end.offset}), (TeRange{9, 22}));
  // Hiding inverts the selection once more. A flag still set would mean that the drag had left a
  // place wrong.
  ASSERT_EQ(TeHideSelection(context, selection_, invert), TE_OK);
  EXPECT_EQ(inverted, std::vector<bool>(inverted.size()));
}

TEST_F(HitTest, ExtendingKeepsTheAnchorWithinItsOwnText) {
  TeTextBlock* block = NewBlock(1000, kTall, "one two three");
  TeSelection from = *Select(block, 2, 3);
  ASSERT_EQ(
      TeExtendSelection(context, block, &from, {210, 2200}, TeSelectMode::Caret, {}, selection_),
      TE_OK);
  // The start at 2 is the anchor and stays. The old end at 3 is replaced by the point's place on
  // the second line, 8 + 2 = 10.
  EXPECT_EQ((TeRange{selection_->start.offset, selection_->end.offset}), (TeRange{2, 10}));
  EXPECT_EQ(TeExtendSelection(context, NewBlock(1000, kTall, "x"), &from, {}, TeSelectMode::Caret,
                              {}, selection_),
            TE_ERR_LINK);
}

}  // namespace
}  // namespace tvn::test

/*
 * Exercises moving, drawing and storing a selection over one text that flows through two linked
 * blocks. The tests place a caret or range by a position counted through the whole flow, act on it
 * by motion, key or record, then compare paragraph and offset or the rectangles passed to a
 * callback. The expected numbers rest on the line breaks of the fixture's text and on characters
 * 100 units wide. A second host, which collects characters instead of rectangles, serves the last
 * test.
 */
#include <random>
#include <set>

#include "fake_host.h"

namespace tvn::test {
namespace {

// Two linked blocks of three lines, ten characters wide:
//   "one two "  "three4 "  "five"   and   "a bc-"  "known six"  "end"
class Selecting : public EngineTest {
 protected:
  // The blocks are declared further down, yet member initializers run before this body, so both
  // exist here. The second block is created without text and shows what the first cannot hold.
  Selecting() { TeLinkBlocks(context, first, second); }

  using Place = std::pair<int32_t, int32_t>;  // paragraph and offset
  static Place PlaceOf(const TeTextPosition& p) { return {p.paragraph->index, p.offset}; }

  // Goes through the context's own selection, so a test that holds a reference into it sees the
  // new position after each press.
  void Press(uint16_t code) {
    TeKeyEntry key{.code = code};
    TeApplyKeyEntries(context, &context.selection, {&key, 1});
  }

  // The inverted cells, as (block, x, y).
  using Inverted = std::set<std::tuple<int32_t, int32_t, int32_t>>;
  // Drawing the same cell twice removes it again, as inverting pixels would. The set is captured
  // by reference and must outlive the returned function.
  static TeHighlightFn Invert(Inverted& cells) {
    return [&cells](const TeRect& area, CPoint, TeTextBlock* block) {
      for (int32_t x = area.x; x < area.Right(); x += 100) {
        if (!cells.erase({block->index, x, area.y})) cells.insert({block->index, x, area.y});
      }
    };
  }

  TeTextBlock* first = NewBlock(950, 3500, "one two three4 five|a bc-known six|end");
  TeTextBlock* second = NewBlock(950, 3500);
};

TEST_F(Selecting, EveryMotionFindsItsTarget) {
  ASSERT_EQ(LinesOf(*first), (Strings{"one two ", "three4 ", "five"}));
  ASSERT_EQ(LinesOf(*second), (Strings{"a bc-", "known six", "end"}));
  using enum TeMotion;
  // The caret counts through the flow, and a paragraph break takes one place: the first paragraph
  // has 19 characters, so 22 is paragraph 1, offset 2, and 36 is paragraph 2, offset 1. LineUp
  // from 22 keeps column 2 and lands in "five", which begins at 15, hence offset 17.
  const struct {
    TeMotion motion;
    int32_t caret;
    Place start, end;
  } cases[] = {
      {SelectPreviousWord, 16, {0, 8}, {0, 14}},
      {SelectPreviousWord, 21, {0, 15}, {0, 19}},
      {SelectNextWord, 5, {0, 8}, {0, 14}},
      {SelectNextWord, 17, {1, 0}, {1, 1}},
      {SelectPreviousLetters, 16, {0, 8}, {0, 13}},
      {SelectNextLetters, 5, {0, 8}, {0, 13}},
      {WordStart, 10, {0, 8}, {0, 8}},
      {WordEnd, 10, {0, 14}, {0, 14}},
      {LineUp, 22, {0, 17}, {0, 17}},
      {LineDown, 2, {0, 10}, {0, 10}},
      {SelectPreviousLine, 10, {0, 0}, {0, 7}},
      {SelectNextLine, 17, {1, 0}, {1, 5}},
      {LineStart, 10, {0, 8}, {0, 8}},
      {LineEnd, 10, {0, 14}, {0, 14}},
      {SelectPreviousParagraph, 22, {0, 0}, {0, 19}},
      {SelectNextParagraph, 22, {2, 0}, {2, 3}},
      {ParagraphStart, 28, {1, 0}, {1, 0}},
      {ParagraphEnd, 22, {1, 14}, {1, 14}},
      {SelectFirstParagraph, 36, {0, 0}, {0, 19}},
      {SelectLastParagraph, 0, {2, 0}, {2, 3}},
      {SelectPreviousBlock, 22, {0, 0}, {0, 19}},
      {SelectNextBlock, 0, {1, 0}, {2, 3}},
      {BlockStart, 36, {1, 0}, {1, 0}},
      {BlockEnd, 0, {0, 19}, {0, 19}},
  };
  for (const auto& c : cases) {
    // The index comes from the element's address, so the loop must bind by reference; a copy would
    // not lie in the array.
    SCOPED_TRACE(&c - cases);
    ASSERT_EQ(TeMoveSelection(context, Select(first, c.caret, c.caret), c.motion), TE_OK);
    EXPECT_EQ(PlaceOf(context.selection.start), c.start);
    EXPECT_EQ(PlaceOf(context.selection.end), c.end);
  }

  // Position 1 is in the first word, line, paragraph and block, so nothing precedes it. The raw
  // value 22 has to leave the caret alone as well.
  for (const TeMotion motion : {SelectPreviousWord, LineUp, SelectPreviousLine,
                                SelectPreviousParagraph, SelectPreviousBlock, TeMotion{22}}) {
    EXPECT_EQ(TeMoveSelection(context, Select(first, 1, 1), motion), TE_NOTHING_DONE);
    EXPECT_EQ(context.selection.start.offset, 1);
  }
  for (const TeMotion motion :
       {SelectNextWord, LineDown, SelectNextLine, SelectNextParagraph, SelectNextBlock}) {
    EXPECT_EQ(TeMoveSelection(context, Select(first, 36, 36), motion), TE_NOTHING_DONE);
  }
}

TEST_F(Selecting, TheCaretStopsOnBothSidesOfAHyphenBreak) {
  // Offset 5 is both the end of "a bc-" at x 500 and the start of "known six" at x 0. The offset
  // alone cannot tell these stops apart, so x is compared too.
  const TeTextPosition& caret = Select(first, 24, 24)->start;
  using Stop = std::pair<int32_t, int32_t>;  // offset and x
  for (const auto& [key, stop] : {std::pair{kTeKeyRight, Stop{5, 500}},
                                  {kTeKeyRight, {5, 0}},
                                  {kTeKeyRight, {6, 100}},
                                  {kTeKeyLeft, {5, 0}},
                                  {kTeKeyLeft, {5, 500}},
                                  {kTeKeyLeft, {4, 400}}}) {
    Press(key);
    EXPECT_EQ(Stop(caret.offset, caret.x), stop);
  }
}

// A goal that finds the end of a line which ends at a break keeps the caret on that line, though
// the goal lies short of the line's end.
TEST_F(Selecting, AGoalThatHitsALinesEndStaysOnThatLine) {
  for (const int32_t goal : {480, 700}) {
    TeTextPosition& caret = Select(first, 29, 29)->start;
    // Offset 5 is also where the next line starts, so at_line_end has to survive the revalidation
    // for the caret to stay at x 500. Goal 480 is nearer to 500 than to the previous stop at 400.
    caret.goal_x = context.selection.end.goal_x = goal;
    Press(kTeKeyUp);
    TeRevalidateSelection(context);
    EXPECT_EQ(std::tuple(PlaceOf(caret), caret.x, caret.at_line_end),
              std::tuple(Place{1, 5}, 500, true))
        << goal;
  }
}

TEST_F(Selecting, UpAndDownKeepTheirColumnAcrossShortLines) {
  const TeTextPosition& caret = Select(first, 32, 32)->start;
  // Position 32 is column 7 of "known six". The lines above end at columns 5 and 4, then "three4 "
  // and "one two " have room for column 7 again. The caret stops before their trailing space, at
  // 14 and 7. Four steps down return to offset 12 only if the column was remembered throughout.
  for (const Place& place : {Place{1, 5}, {0, 19}, {0, 14}, {0, 7}}) {
    Press(kTeKeyUp);
    EXPECT_EQ(PlaceOf(caret), place);
  }
  for (int i = 0; i < 4; ++i) Press(kTeKeyDown);
  EXPECT_EQ(PlaceOf(caret), Place(1, 12));
}

TEST_F(Selecting, EndsSurviveAsRecordsAndAreClamped) {
  int frame = 0;
  second->host_data = &frame;
  TePositionInfo start, end;
  ASSERT_EQ(TeGetSelectionEnds(context, Select(first, 0, 27), start, end), TE_OK);
  // The code describes the character before the position. Nothing precedes offset 0, so the start
  // gives a paragraph end, while the end at offset 7 of "a bc-known six" gives the 'n' at offset
  // 6.
  EXPECT_EQ(start.code, kTeParagraphEnd);
  EXPECT_EQ(std::tuple(end.chain, end.host_data, end.paragraph_index, end.offset, end.code),
            std::tuple(first->text, &frame, 1, 7, 'n'));
  EXPECT_EQ(std::tuple(end.x, end.line_y, end.line_width, end.advance, end.height),
            std::tuple(200, 2200, 900, 100, 1000));

  // Offset 500 falls back to the paragraph's length, 19, and paragraph 9 to the end of the last
  // paragraph, offset 3.
  start.offset = 500;
  end.paragraph_index = 9;
  TeSelection* selection = nullptr;
  TeSetSelectionEnds(context, &start, &end, selection);
  EXPECT_EQ(PlaceOf(selection->start), Place(0, 19));
  EXPECT_EQ(PlaceOf(selection->end), Place(2, 3));
}

TEST_F(Selecting, ACopyThatOutlivedItsTextIsHarmless) {
  // A copy by value: deleting the text resets the context's selection, but this one keeps its old
  // paragraph pointers.
  TeSelection kept = *Select(first, 22, 36);
  TeDeleteText(context, first->text);
  EXPECT_EQ(context.selection.start.paragraph, nullptr);
  TeKeyEntry key{.code = 'x'};
  EXPECT_EQ(TeApplyKeyEntries(context, &kept, {&key, 1}), TE_ERR_NO_POSITION);
  kept.magic = 0;
  EXPECT_EQ(TeDeleteSelection(context, &kept), TE_ERR_NOT_OBJECT);
}

TEST_F(Selecting, TheHighlightCoversTheSelectedPartOfEachLine) {
  std::vector<TeRect> areas;
  const auto collect = [&](const TeRect& area, CPoint, TeTextBlock*) { areas.push_back(area); };
  // The ends are given back to front, yet the areas come in text order. The first runs from x 200
  // to 600 and leaves out the space after "three4". The last has y 200 again because it is
  // measured in the second block.
  TeShowSelection(context, Select(first, 22, 10), collect);
  EXPECT_EQ(areas, (std::vector<TeRect>{
                       {200, 1400, 400, 1000}, {0, 2600, 400, 1000}, {0, 200, 200, 1000}}));
  EXPECT_EQ(TeToggleCaret(context, &context.selection, collect), TE_NOTHING_DONE);

  areas.clear();
  EXPECT_EQ(TeToggleCaret(context, Select(first, 3, 3), collect), TE_OK);
  EXPECT_EQ(areas, (std::vector<TeRect>{{300, 200, 0, 1000}}));

  // A selection without an end runs to the end of the text.
  areas.clear();
  TeResetPosition(Select(first, 36, 36)->end, kTeAfterEnd, true);
  TeShowSelection(context, &context.selection, collect);
  EXPECT_EQ(areas, (std::vector<TeRect>{{100, 2600, 200, 1000}}));

  areas.clear();
  // With vertical flow the characters advance along y, so offsets 1 to 3 cover y 100 to 300. The
  // point at x 4000 shows that the first line lies towards the right of the 5000 wide block.
  TeSetBlockFlowCodes(context, first, kTeVerticalFlow);
  TeSetBlockSize(context, first, 5000, 3500);
  TeShowSelection(context, Select(first, 1, 3), collect);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(std::pair(areas[0].y, areas[0].height), std::pair(100, 200));
  EXPECT_TRUE(areas[0].Contains({4000, 200}));
}

TEST_F(Selecting, UpdatingTheHighlightEqualsDrawingItAfresh) {
  std::mt19937 random(3);
  for (const int32_t anchor : {0, 11, 25, 38}) {
    Inverted screen;
    // Taken by value, since the next Select changes the selection that the pointer refers to. Both
    // ends are at the anchor, which matches the empty screen.
    TeSelection drawn = *Select(first, anchor, anchor);
    for (int step = 0; step < 80; ++step) {
      // The flow has 39 caret places, 0 to 38, so the moving end reaches both blocks and either
      // side of the anchor.
      const TeSelection wanted = *Select(first, anchor, random() % 39);
      TeUpdateHighlight(context, wanted, drawn, Invert(screen));
      drawn = wanted;
      Inverted fresh;
      TeDrawSelectionRange(context, wanted, Invert(fresh));
      ASSERT_EQ(screen, fresh) << "anchor " << anchor << " step " << step;
    }
  }
}

TEST_F(Selecting, AHiddenCaretThatStepsBackIntoViewHasMoved) {
  TeKeyEntry left{.code = kTeKeyLeft};
  TeSelection* caret = Select(NewBlock(500, 1000, "abc defg"), 4, 4);
  // The block has room for "abc " only, so offset 4 is on no line. Without this the test would not
  // start from a hidden caret.
  ASSERT_EQ(caret->start.line, nullptr);
  ASSERT_EQ(TeApplyKeyEntries(context, caret, {&left, 1}), TE_OK);
  EXPECT_EQ(caret->start.offset, 3);
  EXPECT_FALSE(left.applied);  // or undoing the batch would skip it
}

// A host that takes the selected characters one by one.
class CharHost : public FakeHost {
 public:
  void HostLineChar(uint16_t code, int32_t, TeStyle, CPoint, CPoint) override {
    taken.push_back(char(code));
  }
  std::string taken;
};
using CharMode = BasicEngineTest<CharHost>;

// An end whose x stands for the line's start or end still bounds the characters by its offset.
TEST_F(CharMode, TheHostGetsTheCharactersBetweenTheOffsets) {
  TeTextBlock* block = NewBlock(950, 3500, "one two");
  TeSetHostMode(context, 1);
  TeLine& line = *block->first_line;
  TeTextPosition from{.paragraph = block->text, .line = &line, .offset = 2, .x = kTeBeforeStart};
  TeTextPosition to{.paragraph = block->text, .line = &line, .offset = 5, .x = 500};
  // With no callback given, the characters go to the host. Offsets 2 to 5 of "one two" are "e t";
  // a null end below runs on to the end of the line.
  TeDrawLineHighlight(context, line, &from, &to, nullptr);
  EXPECT_EQ(host.taken, "e t");
  host.taken.clear();
  TeDrawLineHighlight(context, line, &from, nullptr, nullptr);
  EXPECT_EQ(host.taken, "e two");
}

}  // namespace
}  // namespace tvn::test

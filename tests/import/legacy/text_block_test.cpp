/*
 * Checks how text blocks of the older format become text frames: their text, formats, alignment,
 * bullets and limits. The small helpers at the top encode single text items, Paragraph joins these
 * into a run, and Block stacks runs into one object. Converted imports that object with a font in
 * slot 0 and gives access to the frame of the resulting symbol. Formats are compared in drawing
 * units, whereas tests of the picture draw the page and measure the ink in file units.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "import/legacy/typed_text.h"
#include "imported.h"
#include "support/double_byte.h"
#include "text/startup.h"
#include "text/text_symbol.h"

namespace tvn::test {
namespace {

using Object = LegacyObject;

// Belongs in the layout of a block, while kTyped and kOpaque belong in the flags of the object.
constexpr uint16_t kColumn = 0x10;
constexpr uint8_t kTyped = 0x01;
constexpr uint8_t kOpaque = 0x80;
constexpr CRect kLine{0, 0, 1500, 200};
// What PaintOf returns for a fill that is none of the four colours it knows, an empty one
// included.
constexpr COLORREF kNoPaint = CLR_INVALID;

Bytes Text(std::string_view text) { return LegacyTextItemBytes(text); }
Bytes End() { return LegacyParagraphEndBytes(); }
Bytes Font(int height) { return LegacyItem(1, LegacyFontBytes(0, 0, height)); }
Bytes Color(COLORREF color) { return LegacyItem(6, Bytes().U32(color)); }
Bytes Background(COLORREF color) { return LegacyItem(7, Bytes().U32(color)); }
Bytes Spacing(int tracking, int words) { return LegacyItem(16, Bytes().I16(tracking).I16(words)); }

// Gives the run a box of one line, 1500 by 200 units. The items are joined without anything
// between them, so their order is the order in the file.
LegacyRunData Paragraph(std::initializer_list<Bytes> items, uint8_t alignment = 0) {
  LegacyRunData run{kLine, {}, alignment};
  for (const Bytes& item : items) run.items.Add(item);
  return run;
}

// Twelve points, with the runs one below the other.
Object Block(std::vector<LegacyRunData> runs, uint16_t layout = 0, uint8_t flags = 0) {
  // From run 150 on the boxes stay at 150 * 200 = 30000. With the height of 200 that keeps every
  // edge below 32767, however many runs a test asks for.
  for (size_t i = 0; i < runs.size(); ++i) {
    runs[i].box.top += std::min<int>(i, 150) * 200;
    runs[i].box.bottom += std::min<int>(i, 150) * 200;
  }
  // The green background is set on each block, but is to be seen only when the flags contain
  // kOpaque.
  return Object::TextBlock({200, 200, 1700, 1000},
                           {.runs = runs, .layout = layout, .extended = true})
      .With(&Object::flags, flags)
      .With(&Object::back_color, kGreen);
}

// Fill and pen are both red, so that the whole square can be found by counting red pixels.
Object RedSquare(int size) {
  return Object::Box(10, {0, 0, size, size}).Fill(0x40, kRed).Pen(kRed);
}

// Finds the colour by comparing the fill with one made for each known colour.
COLORREF PaintOf(const OwnedAttribute<CFillAttr>& fill) {
  for (const COLORREF color : {kBlack, kRed, kGreen, kBlue}) {
    if (fill->IsEqual(*TextFillOf(color).get())) return color;
  }
  return kNoPaint;
}

// Needs a block that yields a symbol: state() looks at the first symbol of the page, and text(),
// At() and Ink() build on it, except that Ink() draws the whole page.
struct Converted : Imported {
  explicit Converted(const Object& block, uint8_t charset = 0)
      : Imported(LegacyFile().Font(0, "Arial", charset).Add(block)) {}

  CTextFrameState& state() const { return GetTextFrame(First())->state; }
  // With '|' between the paragraphs.
  std::string text() const {
    std::string text = state().GetText();
    std::ranges::replace(text, kTeParagraphEnd, '|');
    return text;
  }
  // At the first such character.
  const CTextFormatHolder& At(char character) const {
    const CStyledText styled = *state().GetPlainText();
    return *HolderOf(styled.GetRunValue(styled.FindRun(styled.characters.find(character))));
  }
  // In file units.
  CRect Ink() const {
    // At 4 units to a pixel the canvas covers 2000 by 1600 units, enough for a block that ends at
    // 1700 by 1000. Results are therefore multiples of 4, and the tests need tolerances.
    Canvas canvas(500, 400);
    Draw(canvas, 4);
    const CRect ink = canvas.InkBounds();
    return {ink.left * 4, ink.top * 4, ink.right * 4, ink.bottom * 4};
  }
};

TEST(LegacyTextBlocks, OnePieceInAColumnIsAPlainFrameInTheFormatsOfThatPiece) {
  const Converted plain(
      Block({Paragraph({Font(250), Color(kRed), Text("a\tb\n"), Font(240), Color(kBlue)}, 2)},
            kColumn, kOpaque));
  const CTextFrameState& state = plain.state();
  EXPECT_TRUE(state.plain_mode);
  // The tab and the line feed become dots. A height of 250 units is 37.5 points and is rounded to
  // 38, or 13405. The font and colour behind the text come too late to apply to it.
  EXPECT_EQ(std::tuple(state.text, state.char_format->height, state.paragraph_value),
            std::tuple("a.b.", 13405, kParagraphRight));
  EXPECT_EQ(std::pair(PaintOf(state.fill), PaintOf(state.second_fill)), std::pair(kRed, kGreen));
  // Its own background, even behind a record that is not opaque; and a frame without paragraphs
  // shows a run of only a paragraph end as a space.
  const Converted behind(Block({Paragraph({Background(kBlue), Text("a")})}, kColumn));
  EXPECT_EQ(std::tuple(behind.state().plain_mode, PaintOf(behind.state().second_fill)),
            std::tuple(true, kBlue));
  const Converted blank(Block({{{0, 0, 0, 200}, End()}}, kColumn));
  EXPECT_EQ(std::tuple(blank.state().plain_mode, blank.state().text), std::tuple(true, " "));

  // Each block misses one condition for a plain frame: the column layout, no further layout bit, a
  // single piece, a single run, no word spacing, no object. The last one has a box with a width,
  // unlike the blank frame above.
  const Object others[] = {Block({Paragraph({Text("a")})}),
                           Block({Paragraph({Text("a")})}, kColumn | 0x20),
                           Block({Paragraph({Text("a"), Text("b")})}, kColumn),
                           Block({Paragraph({Text("a")}), Paragraph({})}, kColumn),
                           Block({Paragraph({Font(80), Spacing(0, 1), Text("a")})}, kColumn),
                           Block({Paragraph({Text("a"), LegacyObjectItemBytes(0)})}, kColumn),
                           Block({Paragraph({End()})}, kColumn)};
  for (const Object& block : others) EXPECT_FALSE(Converted(block).state().plain_mode);
  // A block without runs gives no symbol at all.
  EXPECT_TRUE(Converted(Block({})).Symbols().empty());

  // Ten millimetres snap to 28 points.
  const Imported metric(
      MetricLegacyFile().Add(Block({Paragraph({Font(1000), Text("a")})}, kColumn)));
  EXPECT_EQ(GetTextFrame(metric.First())->state.char_format->height, 9877);
}

TEST(LegacyTextBlocks, PiecesKeepTheirFontColoursAndSpacing) {
  // Item 17 and item 9 put the spacing and the text colour back, so "c" keeps only the font and
  // background of "b". Items 8 and 10 undo the rest, with the spacing set again before them, and
  // "d" equals "a". Item 200 is unknown and must be passed over.
  const LegacyRunData run =
      Paragraph({Text("a"), Color(kRed), Background(kBlue), Font(240), Spacing(6, 12), Text("b"),
                 LegacyItem(17), LegacyItem(9), Text("c"), Spacing(6, 12), LegacyItem(8),
                 LegacyItem(10), LegacyItem(200, {1}), Text("d"), End()});
  for (const uint8_t flags : Bytes{0, kOpaque, kTyped, kTyped | kOpaque}) {
    const Converted block(Block({run}, kColumn, flags));
    const auto formats = [&](char character) {
      const CTextFormatHolder& holder = block.At(character);
      return std::tuple(holder.char_format.height, PaintOf(holder.fill),
                        PaintOf(holder.second_fill), holder.text_attr.tracking,
                        holder.text_attr.word_spacing);
    };
    // The background of a piece without one of its own: the block's green if the block is opaque,
    // otherwise none.
    const COLORREF own = flags & kOpaque ? kGreen : kNoPaint;
    // In a typed block each piece becomes a paragraph of its own and gets a space at its end.
    EXPECT_EQ(block.text(), flags & kTyped ? "a |b |c |d |" : "abcd");
    EXPECT_EQ(formats('a'), std::tuple(4233, kBlack, own, 0, 0));
    // 240 units are 12700, a tracking of 6 is 317 and a word spacing of 12 is 635.
    EXPECT_EQ(formats('b'), std::tuple(12700, kRed, kBlue, 317, 635));
    EXPECT_EQ(formats('c'), std::tuple(12700, kBlack, kBlue, 0, 0));
    EXPECT_EQ(formats('d'), formats('a'));
    EXPECT_EQ(PaintOf(block.state().second_fill), own);
  }
}

TEST(LegacyTextBlocks, EachRunStartsAParagraph) {
  const std::vector runs{Paragraph({Text("a")}), Paragraph({Text("b"), End(), Text("c"), End()}),
                         Paragraph({End()}), Paragraph({}), Paragraph({Text("d"), End()})};
  // A paragraph end at the close of a run adds no empty paragraph. A run of nothing but an end
  // gives a space, and a run without items gives nothing.
  EXPECT_EQ(Converted(Block(runs)).text(), "a|b|c| |d");
  EXPECT_EQ(Converted(Block(runs, 0, kTyped)).text(), "a |b |c | |d |");
  // The run's box is empty, yet the text must not be lost.
  const Object no_room = Object::TextBlock(kLine, {.runs = {{{}, Text("a")}}});
  EXPECT_EQ(Converted(Object(no_room).With(&Object::flags, kTyped)).text(), "a |");

  // Must be in force before the import, which has to know which bytes are the first half of a
  // pair.
  const ScopedDoubleByteSystem japanese;
  const Converted pairs(Block({Paragraph({Text("\x81\t\t\x81")})}, kColumn), SHIFTJIS_CHARSET);
  // The first tab is the second half of a pair that starts with 0x81, so it stays. The other tab
  // stands alone and becomes a dot.
  EXPECT_EQ(pairs.text(), "\x81\t.\x81");
}

TEST(LegacyTextBlocks, RunsGiveTheParagraphFormats) {
  const LegacyRunData run{.box = {48, 100, 960, 400},
                          .items = Font(67).Add(Text("a")).Add(Text("b")),
                          .first_line = 96,
                          .extra_line_spacing = 10,
                          .space_before = 24,
                          .space_after = 12};
  const auto measures = [](const CTextFormatHolder& holder) {
    const CParagraphFormat& format = holder.paragraph_format;
    return std::vector{format.left_indent,  format.right_indent, format.first_indent,
                       format.space_before, format.space_after,  format.line_spacing};
  };
  // Ten points are 3527, and their leading 704.
  const Object shifted = Block({run}).With(&Object::origin, CPoint{680, 200});
  EXPECT_EQ(measures(Converted(shifted).At('b')),
            (std::vector{27940, 76200, 2540, 1270, 635, 4760}));
  // In a column the indents are 0, and the first line keeps its full 96 units, 5080.
  EXPECT_EQ(measures(Converted(Block({run}, kColumn)).At('b')),
            (std::vector{0, 0, 5080, 1270, 635, 4760}));

  const Converted typed(Block({run}, 0, kTyped));
  const int32_t lead = MeasureFontLine(typed.At('a').char_format).line_height;
  EXPECT_NEAR(lead, 4000, 300);
  // Only the first piece of a typed block has the line height of its font added to the space
  // before it.
  EXPECT_EQ(measures(typed.At('a')), (std::vector{0, 0, 2540, 1270 + lead, 635, 4760}));
  EXPECT_EQ(measures(typed.At('b')), (std::vector{0, 0, 2540, 1270, 635, 4760}));
  // The frame is as wide as the run's box, 960 - 48 = 912 units or 48260, and 400 units high.
  EXPECT_EQ(typed.state().block_host->GetFrameRect(), (CRect{0, 0, 48260, 21167}));
}

TEST(LegacyTextBlocks, AreAlignedInTheirBox) {
  const std::pair<uint16_t, uint8_t> forms[] = {
      {0, 0}, {kColumn, 0}, {0, kTyped}, {kColumn, kTyped}};
  for (const auto& [layout, flags] : forms) {
    // More paragraphs than the editor is given at a time, too.
    for (const int count : {1, 10}) {
      const auto ink = [&, layout = layout, flags = flags](uint8_t alignment) {
        return Converted(
                   Block(std::vector(count, Paragraph({Text("HH")}, alignment)), layout, flags))
            .Ink();
      };
      SCOPED_TRACE(testing::Message() << layout << ' ' << +flags << ' ' << count);
      EXPECT_NEAR(ink(0).left, 200, 15);
      EXPECT_NEAR(ink(0).top, 220, 25);
      // Lines are about 95 units apart and a capital is about 60 high. One line gives 95 - 35 =
      // 60, ten give 950 - 35 = 915.
      EXPECT_NEAR(ink(0).Height(), count * 95 - 35, count * 10);
      // The box runs from 200 to 1700, so its middle is 950.
      EXPECT_NEAR(ink(1).Center().x, 950, 25);
      EXPECT_NEAR(ink(2).right, 1690, 35);
    }
  }
  // The box ends at 200 + 800 = 1000. With block flag 8 the text stands at the bottom, and its
  // capitals end slightly above that edge.
  const Converted bottom(Object::TextBlock({200, 200, 1700, 1000},
                                           {.runs = {{{0, 0, 1500, 800}, Text("H")}}, .flags = 8}));
  EXPECT_NEAR(bottom.Ink().bottom, 985, 15);
}

TEST(LegacyTextBlocks, FollowAPathOrAColumn) {
  const LegacyBlockData data{.runs = {Paragraph({Text("HHHHHHHHHH")})}};
  // The path runs straight down, so text that follows it is high and narrow: ten letters make 570
  // units, while the width stays that of one line.
  const Object on_path =
      Object::TextBlock({200, 200, 1700, 1000}, data, {{}, {0, 300}, {0, 600}, {0, 900}});
  for (const uint8_t flags : {uint8_t{0}, kTyped}) {
    const CRect ink = Converted(Object(on_path).With(&Object::flags, flags)).Ink();
    EXPECT_NEAR(ink.top, 200, 15);
    EXPECT_NEAR(ink.Height(), 570, 30);
    EXPECT_LT(ink.Width(), 80);

    // The column flows downwards only while this switch is on. It is set inside the loop, after
    // the path was checked, so that it does not reach the path.
    const ScopedValue vertical_flow(DoubleByteInputSwitch(), true);
    const Converted column(Block(data.runs, kColumn | 0x20, flags));
    EXPECT_EQ(column.state().GetFlowCodes(), kTeVerticalFlow);
    EXPECT_GT(column.Ink().Height(), 4 * column.Ink().Width());
  }
}

TEST(LegacyTextBlocks, ObjectsBecomeTheBulletsOfTheNextParagraphs) {
  const auto bullet = LegacyObjectItemBytes;
  // The last valid object before a text becomes its bullet, so "a" gets object 0 and not 1. The
  // object behind "a" waits for the next paragraph, "b". The numbers -1, 2 and 3 name nothing that
  // follows the block and do not replace it.
  const std::vector runs{Paragraph({LegacyObjectTableBytes(3), bullet(1, 0), bullet(0, 5),
                                    Text("a"), bullet(1, 0x0e)}),
                         Paragraph({bullet(-1, 0), bullet(2, 0), bullet(3, 0), Text("b")}),
                         Paragraph({Text("c")})};
  for (const uint8_t flags : {uint8_t{0}, kTyped}) {
    const Converted list(Block(runs, 0, flags).Then(RedSquare(48)).Then(RedSquare(192)));
    const CParagraphFormat& small = list.At('a').paragraph_format;
    const CParagraphFormat& large = list.At('b').paragraph_format;
    EXPECT_EQ(std::pair(small.bullet_placement, large.bullet_placement), std::pair(34, 68));
    // 48 units are 2540 and 192 units are 10160.
    EXPECT_NEAR(small.bullet_symbol->GetBounds().Width(), 2540, 300);
    EXPECT_NEAR(large.bullet_symbol->GetBounds().Width(), 10160, 300);
    // A bullet is used up by the run that takes it and does not pass on to later ones.
    EXPECT_FALSE(list.At('c').paragraph_format.bullet_symbol);
    // Half the bullet, less the font's height.
    EXPECT_NEAR(large.space_after, flags == kTyped ? 5080 - 4233 : 0, 300);
    Canvas canvas(250, 250);
    list.Draw(canvas, 4);
    // At 4 units to a pixel the squares cover 48 / 4 + 1 = 13 and 192 / 4 + 1 = 49 pixels a side.
    // The letters are black and do not count.
    EXPECT_NEAR(canvas.Count(kRed), 13 * 13 + 49 * 49, 150);

    // Further paragraphs of a run take its formats, bullet and all. Typed, only the first one
    // has the font's line height added before it.
    const Converted continued(
        Block({Paragraph({LegacyObjectTableBytes(1), bullet(0, 0), Text("b"), End(), Text("e")})},
              0, flags)
            .Then(RedSquare(192)));
    const CParagraphFormat& first = continued.At('b').paragraph_format;
    const CParagraphFormat& further = continued.At('e').paragraph_format;
    const int32_t lead =
        flags == kTyped ? MeasureFontLine(continued.At('b').char_format).line_height : 0;
    // With a line height of zero the comparison below would hold even if nothing had been added.
    EXPECT_TRUE(flags != kTyped || lead > 0);
    EXPECT_EQ(std::tuple(further.space_before + lead, further.space_after, further.bullet_placement,
                         static_cast<bool>(further.bullet_symbol)),
              std::tuple(first.space_before, first.space_after, first.bullet_placement, true));
  }
}

TEST(LegacyTextBlocks, ADamagedItemEndsItsRun) {
  // Damage of three sorts: lengths that are negative or pass the end of the run, bodies too short
  // for their kind, and texts whose inner length is negative or too great.
  const Bytes damaged[] = {Bytes().U8(2).I16(-3),
                           Bytes().U8(2).I16(500),
                           LegacyItem(1, {0, 0}),
                           LegacyItem(6, {1}),
                           LegacyItem(12, {0, 0}),
                           LegacyItem(4, Bytes().Repeat(12).I16(2).U8('x')),
                           LegacyItem(4, Bytes().Repeat(12).I16(-1))};
  for (const Bytes& item : damaged) {
    // What came before the damage is kept, "b" behind it is lost, and the next run is read as
    // usual.
    EXPECT_EQ(
        Converted(Block({Paragraph({Text("a"), item, Text("b")}), Paragraph({Text("c")})})).text(),
        "a|c");
  }
  // Without a table, an object ends the block.
  const Converted cut(
      Block({Paragraph({Text("a"), LegacyObjectItemBytes(0)}), Paragraph({Text("c")})}));
  EXPECT_EQ(cut.text(), "a");
}

TEST(LegacyTextBlocks, WildValuesAreSurvived) {
  std::mt19937 random(1);
  const auto wild = [&] { return std::array{0, 1, -1, 100, 32767, -32768}[random() % 6]; };
  // The round number picks the form: bit 0 makes the block typed, bit 1 adds a path of one to five
  // points, and bit 2 changes the resolution from 480 to 1. The layout is 0 for the first 16
  // rounds, then 0x10, then 0x20.
  for (int round = 0; round < 48; ++round) {
    LegacyBlockData data{.runs = {},
                         .angle = wild(),
                         .layout = static_cast<uint16_t>(round & 0x30),
                         .extended = true,
                         .spacing = {wild(), wild()}};
    for (int i = 0; i < 3; ++i) {
      Bytes items = LegacyObjectTableBytes(1).Add(LegacyObjectItemBytes(wild()));
      items.Add(Font(wild())).Add(Color(wild())).Add(Text("a b")).Add(End());
      data.runs.push_back({{wild(), wild(), wild(), wild()},
                           items,
                           static_cast<uint8_t>(wild()),
                           wild(),
                           wild(),
                           wild(),
                           wild()});
    }
    std::vector<CPoint> path(round & 2 ? 1 + random() % 5 : 0);
    for (CPoint& point : path) point = {wild(), wild()};
    LegacyFile file = LegacyFile().Add(25, Bytes().U16(round & 4 ? 1 : 480));
    const Imported imported(file.Add(Object::TextBlock(kLine, data, path)
                                         .With(&Object::flags, round & 1)
                                         .Then(RedSquare(32767))));
    EXPECT_TRUE(imported.ok);
    // The import must succeed, and drawing must then cope with whatever sizes and positions came
    // out of it.
    Canvas canvas(20, 20);
    imported.Draw(canvas, 100);
  }
}

TEST(LegacyTextBlocks, CannotAskForUnlimitedCopies) {
  const Object long_text = Block({Paragraph({Text(std::string(30000, 'x'))})});
  LegacyRunData run = Paragraph({LegacyObjectTableBytes(1), LegacyObjectItemBytes(0)});
  // Has to be built before the loop below adds paragraph ends to run. It hides the long text one
  // level deeper, as the bullet of a bullet.
  const Object behind_long_text = Block({Paragraph({run.items, Text("x")})}).Then(long_text);
  // Each paragraph of a run repeats the bullet, so 3000 ends ask for 3000 copies. That is allowed
  // for a small square, but with the long text it would be 3000 * 30000 = 90 million characters.
  for (int i = 0; i < 3000; ++i) run.items.Add(End());
  EXPECT_TRUE(Converted(Block({run}).Then(RedSquare(10))).ok);
  EXPECT_FALSE(Converted(Block({run}).Then(long_text)).ok);
  EXPECT_FALSE(Converted(Block({run}).Then(behind_long_text)).ok);
  // Pages can multiply as well: the block of 1500 by 800 units covers 75 * 40 = 3000 pages of 20
  // by 20.
  EXPECT_FALSE(Imported(LegacyFile().Page({20, 20}).Add(long_text)).ok);

  // Each level names the next one forty times.
  run = Paragraph({LegacyObjectTableBytes(1)});
  for (int i = 0; i < 40; ++i) run.items.Add(LegacyObjectItemBytes(0));
  run.items.Add(Text("x"));
  Object nested = RedSquare(10);
  // Built from the inside out, with the square at the centre. If every mention were converted, 20
  // levels would need 40 to the power of 20 copies, so the test would not end.
  for (int level = 0; level < 20; ++level) nested = Block({run}).Then(nested);
  const Converted deep(nested);
  ASSERT_TRUE(deep.ok);
  EXPECT_TRUE(deep.Ink().IsValid());
}

TEST(LegacyTextBlocks, TimeGrowsWithTheNumberOfPieces) {
  const auto seconds = [](int run_count, uint16_t layout, uint8_t flags) {
    const Object block =
        Block(std::vector(run_count, Paragraph({Text("a"), Text("b"), End()})), layout, flags);
    const auto start = std::chrono::steady_clock::now();
    const Converted converted(block);
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
    // A typed block makes a paragraph of both "a" and "b" and has an empty one at the end, 2 * 50
    // + 1 = 101. Otherwise each run is one paragraph.
    EXPECT_EQ(converted.state().GetParagraphCount(), flags ? 2 * run_count + 1 : run_count);
    return time.count();
  };
  for (const uint8_t flags : {uint8_t{0}, kTyped}) {
    const double few = seconds(50, kColumn, flags);
    // There are 20 times as many runs. Time in proportion would be 20 times as long and time
    // growing with the square 400 times, so a limit of 100 tells them apart. The extra second
    // absorbs noise when the short run is very quick.
    EXPECT_LT(seconds(1000, kColumn, flags), 100 * few + 1);
  }
}

}  // namespace
}  // namespace tvn::test

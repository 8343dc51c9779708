/*
 * Checks text frames in both of their states: plain, with no engine_doc, and converted by
 * EnsureEngine, with the text in an engine block. A test builds a frame with PlainFrame or
 * EngineFrame, changes it through the frame or its state, then reads back its text, the holder of
 * a run through HolderAt, its bounds, or the ink a Sheet shows. Looks are compared as whole
 * pictures, so 0 differences mean the same drawing. The tests share constant fills but no frames.
 */
#include <gtest/gtest.h>

#include "geometry/rects.h"
#include "model/bodies/ellipse_geometry.h"
#include "model/bodies/line_geometry.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "support/double_byte.h"
#include "text/editor/text_editor.h"
#include "text/font_metrics_cache.h"
#include "text/frames.h"
#include "text/startup.h"

namespace tvn::test {
namespace {

const CSolidFill kRedFill(EngineColorRed);
const CSolidFill kBlueFill(EngineColorBlue);

void ExpectNear(CPoint actual, CPoint expected, CSize slack) {
  EXPECT_NEAR(actual.x, expected.x, slack.cx);
  EXPECT_NEAR(actual.y, expected.y, slack.cy);
}

TEST(TextFrame, PlainTextStandsAboutItsAnchorAndStaysThereInTheEngine) {
  // Each pair gives a stored value and the pin it should come to; the x pin goes into the upper
  // four bits and the y pin into the lower. Value 2 with alignment 3 gives 2 << 4 | 2 = 0x22.
  // Values 2 and 4 share a pin, as 1 and 5 do.
  constexpr std::pair<int32_t, int> kAlong[] = {{0, 1}, {1, 0}, {2, 2}, {4, 2}, {5, 0}};
  constexpr std::pair<int32_t, int> kAcross[] = {{1, 1}, {2, 0}, {3, 2}};
  for (const CPoint anchor : {CPoint{}, CPoint{25000, 15000}}) {
    for (const auto& [value, x_pin] : kAlong) {
      for (const auto& [alignment, y_pin] : kAcross) {
        SCOPED_TRACE(testing::Message() << anchor.x << ' ' << value << ' ' << alignment);
        const auto frame = PlainFrame("Anchored");
        frame->state.anchor = anchor;
        frame->state.anchor_mode = 1;
        frame->SetParagraphValue(value);
        frame->SetAlignment(alignment);
        const CRect plain = BoundsOf(*frame);
        // Measuring must leave the frame plain, or the comparison below would set the engine's
        // layout against itself.
        ASSERT_FALSE(frame->engine_doc);
        ExpectNear(AlignPointInRect(plain, x_pin << 4 | y_pin), anchor, {400, 400});

        frame->EnsureEngine();
        EXPECT_EQ(frame->state.GetParagraphValue(), value);
        EXPECT_EQ(frame->state.GetAlignment(), alignment);
        ExpectNear(BoundsOf(*frame).Center(), plain.Center(), {400, kFontHeight / 3});
      }
    }
  }
}

TEST(TextFrame, APlainBackgroundIsDrawnUnlessInvisible) {
  const auto frame = PlainFrame("    ");
  // Four blanks leave no ink of their own, so what the sheet counts comes from the background. The
  // cast gives both entries the one pointer type an initializer list needs.
  for (const CFillAttr* fill : {static_cast<const CFillAttr*>(&kRedFill), &EngineInvisibleFill()}) {
    frame->SetSecondFill(fill);
    Sheet sheet;
    EXPECT_TRUE(frame->Draw(sheet.context(), {}, false));
    EXPECT_EQ(sheet.InkCount() > 1000, fill->IsVisible());
  }
}

TEST(TextFrame, ConversionKeepsTheTextWhateverItsLengthOrFont) {
  std::string lines, expected;
  for (int i = 0; i < 300; ++i) {
    lines += "line " + std::to_string(i) + '\r';
    expected += "line " + std::to_string(i) + '\x12';
  }
  const auto frame = PlainFrame(lines);
  frame->EnsureEngine();
  EXPECT_EQ(frame->state.GetText(), expected);
  EXPECT_EQ(frame->state.GetParagraphCount(), 301);
  EXPECT_FALSE(frame->state.block_host->HasOverflow(*frame->engine_doc));

  for (const int32_t height : {0, -500, kInt32Max}) {
    const auto odd = PlainFrame("odd", TestFont(height));
    odd->EnsureEngine();
    EXPECT_EQ(odd->state.GetText(), "odd");
  }
  const auto bare = MakeRef<CTextFrame>();
  bare->EnsureEngine();
  EXPECT_TRUE(bare->state.SetText("late"));
  EXPECT_EQ(bare->state.GetText(), "late");
}

// A stored backspace is a character, not a key: it must not take the character before it along,
// whether the frame converts itself or an editor opens on it.
TEST(TextFrame, ConversionKeepsEveryStoredByteAsACharacter) {
  // Control bytes come back as dots, one for one, except '\x12', which stays. The literal is split
  // before "b" because b is a hex digit and "\x0cb" would be read as one escape.
  const std::pair<std::string, std::string> cases[] = {{"ab\bc", "ab.c"},
                                                       {"\bab", ".ab"},
                                                       {"a\x01\x06\x0c"
                                                        "b",
                                                        "a...b"},
                                                       {"a\x12z", "a\x12z"}};
  for (const auto& [stored, expected] : cases) {
    const auto frame = PlainFrame(stored);
    EXPECT_GT(Sheet(*frame).InkCount(), 0);
    frame->EnsureEngine();
    EXPECT_GT(Sheet(*frame).InkCount(), 0);
    EXPECT_EQ(frame->state.GetText(), expected);

    const auto edited = PlainFrame(stored);
    // Opening the editor is what converts this frame; no EnsureEngine call comes before it.
    const CTextEditor editor(*edited);
    EXPECT_EQ(edited->state.GetText(), expected);
  }
}

TEST(TextFrame, OnlySimpleTextBecomesPlainAgain) {
  const auto simple = PlainFrame("simple");
  EXPECT_EQ(simple->GetTextBuffer(), "simple");
  simple->state.SetText("changed");
  simple->SetFill(&kRedFill);
  ASSERT_TRUE(simple->MakePlainIfSimple());
  EXPECT_FALSE(simple->engine_doc);
  EXPECT_EQ(simple->state.GetText(), "changed");
  EXPECT_GT(Sheet(*simple).Count(kRed), 100);

  CParagraphFormat indented;
  indented.left_indent = 100;
  const auto bottom = EngineFrame("a");
  bottom->SetAlignment(kAlignBottom);
  // Each frame departs from simple text in one way: a tab, a second paragraph, a left indent,
  // bottom alignment or a shape. One such trait is enough to keep the engine.
  for (const auto& frame :
       {EngineFrame("a\tb"), EngineFrame("a\rb"), EngineFrame("a", nullptr, indented), bottom,
        EngineFrame("a", MakeRef<CRectGeometry>(CRect{0, 0, 9000, 9000}))}) {
    EXPECT_FALSE(frame->MakePlainIfSimple());
  }
}

TEST(TextFrame, AppendedTextIsMappedAndKeepsItsRuns) {
  // After '\r' a line feed stays while the '\r' becomes '\x12', but of two line feeds in a row the
  // second becomes '\x12'. '\1' turns into a dot, '\x10' vanishes, a lone '\r' leaves a blank, and
  // a tab stays. The 40000 letters are more than a signed 16-bit count can hold.
  const std::pair<std::string, std::string> cases[] = {
      {"x\r\ny", "x\x12\ny"},
      {"x\n\ny", "x\n\x12y"},
      {"a\t\1b", "a\t.b"},
      {"\r", " "},
      {"a\x10"
       "b",
       "ab"},
      {std::string(40000, 'i'), std::string(40000, 'i')}};
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(EngineFrame(given)->state.GetText(), expected);

  const auto frame = EngineFrame(std::nullopt);
  frame->AppendText("A", &kRedFill, nullptr);
  frame->AppendText("B", &kBlueFill, nullptr);
  // Both pieces still wait outside the block, which reads "" until the flush. The run of "B" must
  // have this background although the piece was appended without one.
  frame->SetSecondFill(&EngineGreyFill());
  EXPECT_EQ(frame->state.GetText(), "");
  frame->FlushPendingText();
  EXPECT_TRUE(HolderAt(*frame, 0).fill->IsEqual(kRedFill));
  EXPECT_TRUE(HolderAt(*frame, 1).fill->IsEqual(kBlueFill));
  EXPECT_TRUE(HolderAt(*frame, 1).second_fill->IsEqual(EngineGreyFill()));
}

TEST(TextFrame, AFinalLeadByteIsACharacterByItself) {
  const ScopedDoubleByteSystem japanese;
  // Locals are destroyed in reverse order, so the cache is emptied first and the double-byte
  // system ends after it. Metrics taken under that system would otherwise stay cached for later
  // tests.
  const ScopeExit forget(ClearFontMetricsCache);
  CFontSpec font = TestFont();
  font.charset = SHIFTJIS_CHARSET;
  // In Shift-JIS 0x82 0xa0 is one character of two bytes. The last 0x82 is a lead byte with
  // nothing after it, so taking it as half of a pair would run past the text.
  const std::string text = "a\x82\xa0\x82";
  const auto plain = PlainFrame(text, font);
  EXPECT_TRUE(BoundsOf(*plain).IsValid());
  plain->EnsureEngine();
  EXPECT_EQ(plain->state.GetText(), text);
  EXPECT_EQ(EngineFrame(text, nullptr, {}, font)->state.GetText(), text);
}

TEST(TextFrame, ADuplicateLooksTheSameAndChangesAlone) {
  const auto shaped = EngineFrame("Some words to wrap in a box",
                                  MakeRef<CRectGeometry>(CRect{1000, 1000, 30000, 28000}));
  shaped->SetAlignment(kAlignBottom);
  const auto centred = EngineFrame("Two\rlines");
  centred->SetFrameLayout({20000, 15000}, kParagraphCentered, kAlignCenter);
  const auto path = EngineFrame("Along a path");
  ASSERT_TRUE(path->SetShape(MakeRef<CLineGeometry>(CPoint{3000, 9000}, CPoint{45000, 25000}),
                             {.placement = 0x10}, nullptr));
  // As files have it: aligned to the bottom, and still filling its shape.
  const auto oval = EngineFrame("Some words to wrap in an oval, which is small",
                                MakeRef<CEllipseGeometry>(CRect{1000, 1000, 40000, 28000}));
  TextEngineContext& context = oval->engine_doc->context;
  ASSERT_EQ(TeSetBlockAlignment(context, oval->state.block(), TeBlockAlignment::Bottom), TE_OK);
  ASSERT_EQ(TeForceRecomposeBlock(context, oval->state.block()), TE_OK);
  for (auto frame : {PlainFrame("Plain"), shaped, centred, path, oval}) {
    const Sheet before(*frame);
    // Two blank sheets would be equal as well, so there must be ink before the comparison means
    // anything.
    ASSERT_GT(before.InkCount(), 100);
    const auto copy = frame->Duplicate();
    EXPECT_EQ(Sheet(*copy).Differences(before), 0);
    copy->SetSecondFill(&kBlueFill);
    copy->SetFill(&kRedFill);
    copy->ApplyCharFormat(TestFont(5000), CharField::Height, true, false);
    // The copy shares holders with its source, so a change made in place, instead of on a holder
    // of the copy's own, would show in this second drawing of the source.
    EXPECT_EQ(Sheet(*frame).Differences(before), 0);
    EXPECT_GT(Sheet(*copy).Count(kRed), 100);
  }

  // The copy keeps the holders alive.
  auto source = EngineFrame("Outlived");
  const Sheet before(*source);
  source = source->Duplicate();
  EXPECT_EQ(Sheet(*source).Differences(before), 0);
}

TEST(TextFrame, NewTextTakesTheLatestColourAndOldHoldersGo) {
  // With the empty text there is no character to carry the colour, so the frame has to remember it
  // for text that comes later.
  for (const char* text : {"old", ""}) {
    const auto frame = EngineFrame("first");
    frame->state.SetText(text);
    // Holding a duplicate through each round makes the frame change holders that are shared. The
    // last round has i = 19, which is odd, so "new" must come out red and centred, with its middle
    // near x = 0.
    for (int i = 0; i < 20; ++i) {
      const auto sharer = frame->Duplicate();
      frame->SetFill(i % 2 ? &kRedFill : &kBlueFill);
      frame->SetParagraphValue(i % 2 ? kParagraphCentered : kParagraphLeft);
    }
    EXPECT_EQ(frame->state.holders.size(), 1u);
    frame->state.SetText("new");
    EXPECT_TRUE(HolderAt(*frame).fill->IsEqual(kRedFill));
    EXPECT_NEAR(BoundsOf(*frame).Center().x, 0, 400);
  }
}

TEST(TextFrame, EachParagraphMaskBitChangesOnlyItsField) {
  CParagraphFormat wanted;
  // Each value differs from the default, so a field that slips past the mask shows up in the
  // comparison.
  wanted.left_indent = wanted.right_indent = wanted.first_indent = wanted.user_value = 7;
  wanted.space_before = wanted.space_after = wanted.line_spacing = 5000;
  wanted.first_indent_lines = 2;
  wanted.paragraph_code = kParagraphRight;
  wanted.tab_stops = {{3000}};
  using enum ParagraphField;
  for (const ParagraphField field :
       {RightIndent, LeftIndent, ParagraphCode, UserValue, SpaceBefore, SpaceAfter, LineSpacing,
        TabStops, FirstIndentLines, FirstIndent}) {
    const auto frame = EngineFrame("text");
    const CParagraphFormat before;
    EXPECT_TRUE(frame->ApplyParagraphFormat(wanted, field, true, false));
    // The frame's own format and the holder of its run both take the change, and each must show
    // that one field only.
    for (const auto* after : {frame->GetParagraphFormat(), &HolderAt(*frame).paragraph_format}) {
      ParagraphFields changed;
      CParagraphFormat::Compare(changed, &before, after);
      EXPECT_EQ(changed.Without(Bullet), field);
    }
  }
}

TEST(TextFrame, ParagraphFormatsHaveTheirLimits) {
  CParagraphFormat spaced;
  spaced.line_spacing = 6000;
  const auto label = EngineFrame("text", nullptr, spaced);
  const auto box = EngineFrame("text", MakeRef<CRectGeometry>(CRect{0, 0, 30000, 30000}));
  CParagraphFormat format;
  format.paragraph_code = kParagraphJustified;
  format.right_indent = kInt32Max;
  using enum ParagraphField;
  label->ApplyParagraphFormat(format, ParagraphCode | SpaceBefore | RightIndent, true, false);
  box->ApplyParagraphFormat(format, ParagraphCode, true, false);

  const CParagraphFormat& run = HolderAt(*label).paragraph_format;
  // Without a shape there is no width to fill, so justified falls back to left; the box keeps it.
  EXPECT_EQ(run.paragraph_code, kParagraphLeft);
  EXPECT_EQ(HolderAt(*box).paragraph_format.paragraph_code, kParagraphJustified);
  // The format names no space before, yet the run ends at 6000, the line spacing the label was
  // made with.
  EXPECT_EQ(run.space_before, 6000);
  EXPECT_EQ(run.right_indent, 250000000);
  // The limit is written back into the caller's format, which no longer holds kInt32Max after the
  // call.
  EXPECT_EQ(format.right_indent, 250000000);
}

TEST(TextFrame, CharacterChangesAreMaskedAndADropCapitalMustFit) {
  const auto frame = EngineFrame("text", MakeRef<CRectGeometry>(CRect{0, 0, 40000, 20000}));
  TextAttrRecord attr;
  attr.tracking = 50;
  attr.extension = TestFont(12000);
  // The empty mask holds back the frame's own record, so its tracking stays 0, while the run still
  // gets the tracking and the extension.
  frame->ApplyTextAttr(attr, TextAttrFields(), true, false);
  EXPECT_EQ(frame->GetTextAttr()->tracking, 0);
  EXPECT_EQ(HolderAt(*frame).text_attr.tracking, 50);

  // Height 9000 and the bold weight are outside the mask and must be dropped; only italic and the
  // face pass.
  const CFontSpec other({0, 9000}, FW_BOLD, 0, true, true, false, "Courier New", ANSI_CHARSET);
  frame->ApplyCharFormat(other, CharField::Italic | CharField::Face, true, false);
  CFontSpec expected = TestFont();
  expected.style = FontStyle::Italic;
  expected.SetFace("Courier New");
  EXPECT_EQ(HolderAt(*frame).char_format, expected);
  EXPECT_EQ(*frame->GetCharFormat(), expected);
  EXPECT_EQ(HolderAt(*frame).text_attr.extension.value().Face(), "Courier New");

  // The box is 20000 high: an extension of 12000 fitted, but 20001 is one unit too tall, so it
  // goes from both the run and the frame's record.
  attr.extension->height = 20001;
  frame->ApplyTextAttr(attr, std::nullopt, true, false);
  EXPECT_FALSE(HolderAt(*frame).text_attr.extension);
  EXPECT_FALSE(frame->GetTextAttr()->extension);
}

TEST(TextFrame, ACaretAnswersWithTheBackgroundOfItsRun) {
  const auto frame = EngineFrame(std::nullopt);
  frame->AppendText("A", nullptr, &kRedFill);
  frame->FlushPendingText();
  // Without a caret the answer is the frame's own background, which was not set; the red belongs
  // to the run.
  EXPECT_EQ(frame->GetSecondFill(), nullptr);
  CTextEngineDoc& doc = *frame->engine_doc;
  ASSERT_EQ(TeCreateCaretAtOrigin(doc.context, frame->state.block(), {}, doc.selection), TE_OK);
  ASSERT_NE(frame->GetSecondFill(), nullptr);
  EXPECT_TRUE(frame->GetSecondFill()->IsEqual(kRedFill));
  BoundsOf(*frame);
  EXPECT_NE(doc.selection, nullptr);
  EXPECT_EQ(doc.render_context, nullptr);
}

// Measuring collects the bounds of drawn text; the stored word that asks for that is left 1 if it
// was set before, whatever it held, and 0 if not. A shape alone gives the bounds of a frame in it.
TEST(TextFrame, AMeasureLeavesTheWordForCollectingBoundsAsOneOrZero) {
  const struct {
    CRefPtr<CTextFrame> frame;
    bool measures_text;
  } frames[] = {{EngineFrame("words"), true},
                {EngineFrame(std::nullopt), true},
                {EngineFrame("words", MakeRef<CRectGeometry>(CRect{0, 0, 30000, 20000})), false}};
  for (const auto& c : frames) {
    for (const int32_t stored : {0, 1, 2, -3}) {
      SCOPED_TRACE(testing::Message() << &c - frames << ' ' << stored);
      // A reference into the block host, so the check below sees the word as the measure left it.
      // From -3 it becomes 1 where text is measured and stays -3 for the frame in a shape.
      int32_t& collects = c.frame->state.block_host->collect_bounds;
      collects = stored;
      BoundsOf(*c.frame);
      EXPECT_EQ(collects, c.measures_text ? int32_t{stored != 0} : stored);
    }
  }
}

TEST(TextFrame, ABulletHangsOutsideTheShapeUntilItIsTakenAway) {
  const auto square = MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(CRect{0, 0, 3000, 2000}));
  square->SetFill(&kRedFill);
  square->SetPen(&EngineInvisiblePen());
  CParagraphFormat format;
  format.bullet_symbol = BulletSymbol(MakeRef<CGroupSymbol>(CSymbolList{square}));
  const auto frame = EngineFrame("item", MakeRef<CRectGeometry>(CRect{9000, 0, 40000, 20000}));
  frame->ApplyParagraphFormat(format, std::nullopt, true, false);
  const CSize extent = frame->state.GetBulletExtent().value();
  ExpectNear({extent.cx, extent.cy}, {3000, 2000}, {300, 300});
  // The bullet is 3000 wide and the shape begins at 9000, so the bounds reach out to 6000.
  EXPECT_NEAR(BoundsOf(*frame).left, 6000, 400);

  ASSERT_TRUE(frame->ReplaceText("kept"));
  EXPECT_GT(Sheet(*frame).Count(kRed), 500);

  format.bullet_symbol = {};
  frame->ApplyParagraphFormat(format, ParagraphField::Bullet, true, false);
  EXPECT_FALSE(frame->state.HasBullets());
  EXPECT_EQ(Sheet(*frame).Count(kRed), 0);
}

TEST(TextFrame, VerticalFlowRunsDownwardAndSurvivesACopy) {
  const ScopedValue double_byte_input(DoubleByteInputSwitch(), true);
  const auto label = EngineFrame("down");
  label->SetFrameLayout({20000, 3000}, kParagraphLeft, kAlignTop);
  for (const auto& frame :
       {label, EngineFrame("down", MakeRef<CRectGeometry>(CRect{0, 0, 20000, 28000}))}) {
    ASSERT_TRUE(frame->SetLayoutCodes(kTeVerticalFlow));
    const Sheet sheet(*frame);
    ASSERT_GT(sheet.InkCount(), 100);
    EXPECT_GT(sheet.InkBounds().Height(), sheet.InkBounds().Width());
    // In vertical flow the first line stands at the right. x = 20000 is both the label's anchor
    // and the right side of the box, so both drawings end near the same pixel, 200.
    EXPECT_NEAR(sheet.InkBounds().right, 200, 30);
    EXPECT_EQ(Sheet(*frame->Duplicate()).Differences(sheet), 0);
    EXPECT_FALSE(frame->MakePlainIfSimple());
  }
}

TEST(HolderList, TheFirstHolderKeepsAnIdAndTheLastStandsInForUnknownOnes) {
  const auto frame = EngineFrame(std::nullopt);
  HolderList& list = frame->state.holders;
  EXPECT_EQ(list.FindHolderById(1), nullptr);
  CTextFormatHolder& first = frame->state.NewHolder({});
  CTextFormatHolder& last = frame->state.NewHolder({});
  list.SetHolderId(first, 7);
  list.SetHolderId(last, 7);
  EXPECT_FALSE(list.AddHolder(CRefPtr(&first)));
  EXPECT_EQ(list.FindHolderById(7), &first);
  EXPECT_EQ(list.FindHolderById(8), &last);
}

}  // namespace
}  // namespace tvn::test

/*
 * Drives a CTextEditor with key, character, mouse and formatting calls, then checks the text,
 * selection and styles left in the frame's engine document and the ink left on a sheet. The
 * fixture ties a window, a sheet, a frame and an editor together, and opening another frame closes
 * the editor before it. Typed characters can wait in a batch, so the fixture's readers flush it
 * before they look, while TextOf reads just what has already gone in. Two sets of tests stand
 * apart: one swaps the input method's entry points for a fake, the other runs windowless editors
 * on two threads.
 */
#include "text/editor/text_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "model/bodies/line_geometry.h"
#include "support/double_byte.h"
#include "support/threads.h"
#include "text/editor/ime_binding.h"
#include "text/startup.h"
#include "typesetting.h"

namespace tvn::test {
namespace {

using typesetting::Box;

// With a bar for each paragraph end.
std::string TextOf(const CTextFrame& frame) {
  std::string text = frame.state.GetText();
  std::ranges::replace(text, kTeParagraphEnd, '|');
  return text;
}

// The engine's style lookup takes the position after a character, hence the + 1: {0, 2} gives the
// style of the third character, the one that starts at offset 2.
const CTextFormatHolder& StyleOf(const CTextFrame& frame, TextPlace place) {
  const TeParagraph* paragraph = TeGetNthInChain(frame.state.FirstParagraph(), place.paragraph);
  return *HolderOf(TeGetStyleAt(*paragraph, place.offset + 1));
}

CFontSpec BoldFont() {
  CFontSpec font = TestFont();
  font.weight = FW_BOLD;
  return font;
}

// An editor in a real window; what it draws lands on a sheet.
class TextEditorTest : public testing::Test {
 protected:
  // Closing an editor still draws, and still removes its timers from the window, so the editor has
  // to go before the window does.
  ~TextEditorTest() override {
    editor.reset();
    DestroyWindow(window);
  }

  // The old editor is closed before its frame is let go, because it works on that frame by
  // reference and puts waiting text into it as it closes.
  void Edit(CRefPtr<CTextFrame> edited, std::optional<CPoint> click = std::nullopt) {
    editor.reset();
    frame = std::move(edited);
    editor.emplace(window, sheet.context(), *frame, click);
  }
  void EditInBox(std::optional<std::string_view> text) {
    Edit(EngineFrame(text, Box({1000, 1000, 45000, 28000})));
  }
  void Type(std::string_view text) {
    // The uint8_t keeps bytes above 0x7F positive: "\x83" arrives as 131 and not as a negative
    // code where char is signed.
    for (const uint8_t code : text) editor->OnKeyMessage(WM_CHAR, code, 1, false);
  }
  void Press(UINT key, UINT repeat = 1, bool shift = false) {
    editor->OnKey(WM_KEYDOWN, key, repeat, shift);
  }
  std::string Text() {
    editor->FlushTypeAhead();
    return TextOf(*frame);
  }
  std::pair<TextPlace, TextPlace> Selection() {
    editor->FlushTypeAhead();
    // Calling value() makes a missing selection fail the test at once. The ends are sorted, so a
    // test need not know which of them is the moving one. std::minmax returns references to the
    // two temporaries; the declared return type copies them before they die, which a deduced type
    // would not.
    const SelectionEnds ends = GetSelectionEnds(*frame->engine_doc).value();
    return std::minmax(TextPlace{ends.start.paragraph_index, ends.start.offset},
                       TextPlace{ends.end.paragraph_index, ends.end.offset});
  }
  static std::pair<TextPlace, TextPlace> Range(TextPlace start, TextPlace end) {
    return {start, end};
  }

  // Without WS_VISIBLE the window stays off the screen. It is there for what needs a handle:
  // timers, mouse capture, posted messages and the input context.
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  Sheet sheet;
  CRefPtr<CTextFrame> frame;
  std::optional<CTextEditor> editor;
};

TEST_F(TextEditorTest, KeysWaitForTheTimerAFullBatchOrAParagraphEnd) {
  EditInBox("x");
  // The batch holds 49 characters: 48 leave the frame untouched, the next "a" sends all 49 in, and
  // "b" starts a new batch. TextOf is used here because Text() would flush and hide the waiting.
  Type(std::string(48, 'a'));
  EXPECT_EQ(TextOf(*frame), "x");
  Type("ab");
  EXPECT_EQ(TextOf(*frame), std::string(49, 'a') + "x");
  // The paragraph end takes the waiting "b" in with it, and "c" waits again.
  Type("\rc");
  EXPECT_EQ(TextOf(*frame), std::string(49, 'a') + "b|x");

  ASSERT_EQ(FindTypeAheadEditor(window), &*editor);
  // Pumps messages until the type-ahead timer has flushed "c", after which the window no longer
  // has a waiting editor to find. Without that condition GetMessageA would block once the timer is
  // gone.
  for (MSG message; FindTypeAheadEditor(window) && GetMessageA(&message, window, 0, 0) > 0;)
    DispatchMessageA(&message);
  EXPECT_EQ(TextOf(*frame), std::string(49, 'a') + "b|cx");

  Type("d");
  editor.reset();
  EXPECT_EQ(TextOf(*frame), std::string(49, 'a') + "b|cdx");
  EXPECT_EQ(FindTypeAheadEditor(window), nullptr);
  // KillTimer succeeds just for a timer that exists, so two failures show that closing removed
  // both.
  EXPECT_FALSE(KillTimer(window, kEditingTimer) || KillTimer(window, kTypeAheadTimer));
}

// Keeps a plain string as the model beside the editor and compares the two after each step. The
// generator has a fixed seed, so a failure comes back at the same step.
TEST_F(TextEditorTest, RandomEditingFollowsAStringWithWeights) {
  Edit(EngineFrame("start"));
  std::string text = "start";
  std::string bold = "-----";  // For each character; paragraph ends do not count.
  size_t anchor = 0;
  size_t caret = 0;
  std::mt19937 random(7);
  // Turns an index into the model into a paragraph and an offset. In "ab|cd", index 4 has one bar
  // before it, at 2, which gives {1, 1}. With no bar, rfind returns npos, npos + 1 wraps to 0 and
  // the offset is the index itself.
  const auto place = [&](size_t index) {
    const std::string before = text.substr(0, index);
    return TextPlace{Saturate(std::ranges::count(before, '|')),
                     Saturate(index - (before.rfind('|') + 1))};
  };
  const auto replace = [&](size_t from, size_t to, const std::string& by) {
    text.replace(from, to - from, by);
    // Inserted text gets '?', meaning its weight is not predicted; the weight check at the end
    // skips it until a later format step sets it.
    bold.replace(from, to - from, by.size(), '?');
    anchor = caret = from + by.size();
  };
  for (int step = 0; step < 400; ++step) {
    const size_t from = std::min(anchor, caret);
    const size_t to = std::max(anchor, caret);
    const bool range = from != to;
    switch (random() % 9) {
      case 0:
        Type("\b");
        // Backspace removes a range as it stands; at a bare caret it reaches one character back,
        // except at the very start, where nothing goes.
        replace(range || from == 0 ? from : from - 1, to, "");
        break;
      case 1:
        Press(VK_DELETE);
        replace(from, range ? to : std::min(to + 1, text.size()), "");
        break;
      case 2:
        Type("\r");
        replace(from, to, "|");
        break;
      case 3:
        Press(VK_LEFT, 2);
        // A range first collapses to its start, and the two steps count from there, a paragraph
        // end being one step.
        anchor = caret = from - std::min<size_t>(from, 2);
        break;
      case 4:
        anchor = random() % (text.size() + 1);
        caret = std::min<size_t>(anchor + random() % 3, text.size());
        ASSERT_TRUE(editor->SelectRange(place(anchor), place(caret)));
        break;
      case 5:
        Press(VK_RIGHT, 3, true);
        // Letting the shift key up ends the keyboard selection, so the next step starts a fresh
        // one. The model puts the anchor at the start of an old range: from 2 to 4 becomes 2 to 5.
        editor->OnKey(WM_KEYUP, VK_SHIFT, 1, false);
        anchor = from;
        caret = std::min(from + 3, text.size());
        break;
      case 6: {
        const bool on = random() % 2;
        editor->SetCharFormat(on ? BoldFont() : TestFont(), CharField::Weight);
        if (!range) {
          // At a bare caret the weight waits for the next text, so a character is typed to make it
          // visible in the document.
          Type("W");
          replace(from, to, "W");
        }
        std::fill_n(bold.begin() + from, range ? to - from : 1, on ? 'b' : '-');
        break;
      }
      // Takes both 7 and 8, so insertion comes up twice as often as any other step and the text
      // tends to grow. The two flags vary with the step, but the model expects the same text and
      // caret for each combination.
      default:
        editor->InsertText("ab c", step % 2, step % 3 == 0);
        replace(from, to, "ab c");
    }
    ASSERT_EQ(Text(), text) << step;
    ASSERT_EQ(Selection(), Range(place(std::min(anchor, caret)), place(std::max(anchor, caret))))
        << step;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|' || bold[i] == '?') continue;
    EXPECT_EQ(StyleOf(*frame, place(i)).char_format.weight == FW_BOLD, bold[i] == 'b') << i;
  }
  EXPECT_FALSE(frame->state.block_host->HasOverflow(*frame->engine_doc));
}

TEST_F(TextEditorTest, WaitingKeysGoInBeforeTheCaretMoves) {
  EditInBox("one\rtwo");
  Press(VK_END);
  Type("!");
  Press(VK_HOME);
  Press(VK_DOWN);
  editor->OnKey(WM_CHAR, '-', 3, false);
  // A repeat count of 0 still types one character. The line starts as "---+", two backspaces leave
  // "--", and the control code 1 goes in as a period.
  editor->OnKey(WM_CHAR, '+', 0, false);
  Type("\b\b\x01");
  EXPECT_EQ(Text(), "one!|--.two");
}

TEST_F(TextEditorTest, OvertypeRemovesOnlyWhatACharacterReplaces) {
  EditInBox("abcdef");
  Press(VK_INSERT);
  // "X" replaces "a". The tab is dropped while the paragraph has no tab stops, so it must not take
  // "b" away either; once a stop is set below, a tab goes in and replaces "d".
  Type("X\t");
  editor->SetCharFormat(BoldFont());
  EXPECT_EQ(Text(), "Xbcdef");
  // "Y" and "Z" replace "b" and "c", then the backspace removes "Z" without bringing "c" back. The
  // bold set at the caret must reach "Y" and leave "d" alone.
  Type("YZ\b");
  EXPECT_EQ(Text(), "XYdef");
  EXPECT_EQ(StyleOf(*frame, {0, 1}).char_format.weight, FW_BOLD);
  EXPECT_EQ(StyleOf(*frame, {0, 2}).char_format.weight, FW_NORMAL);

  CParagraphFormat tabs;
  tabs.tab_stops = {{20000}};
  editor->SetParagraphFormat(tabs, ParagraphField::TabStops);
  Type("\t");
  EXPECT_EQ(Text(), "XY\tef");
}

TEST_F(TextEditorTest, ShiftSelectsAndEveryHighlightIsErasedAgain) {
  EditInBox("first line\rsecond line\rthird line");
  const int caret = sheet.InkCount();
  EXPECT_GT(caret, 0);
  // Overtype shows a much wider caret. Going back to the first ink count proves that the wide one
  // was erased whole.
  Press(VK_INSERT);
  EXPECT_GT(sheet.InkCount(), 3 * caret);
  Press(VK_INSERT);
  EXPECT_EQ(sheet.InkCount(), caret);

  Press(VK_DOWN);
  Press(VK_RIGHT, 2);
  editor->FlushTypeAhead();
  Press(VK_END, 1, true);
  EXPECT_EQ(Selection(), Range({1, 2}, {1, 11}));
  Press(VK_DOWN, 1, true);
  EXPECT_EQ(Selection(), Range({1, 2}, {2, 10}));
  // The moving end passes the anchor at {1, 2}, which stays put and becomes the later end of the
  // range.
  Press(VK_UP, 2, true);
  Press(VK_HOME, 1, true);
  EXPECT_EQ(Selection(), Range({0, 0}, {1, 2}));
  const int selected = sheet.InkCount();
  EXPECT_GT(selected, 100 * caret);
  editor->HideCaret();
  EXPECT_EQ(sheet.InkCount(), 0);
  editor->ShowCaret();
  EXPECT_EQ(sheet.InkCount(), selected);

  // With the shift key down, a character with the code of an arrow key goes on with the keyboard
  // selection, whose moving end goes on from where it was; any other character ends it.
  editor->OnKey(WM_CHAR, '%', 1, true);
  Press(VK_RIGHT, 1, true);
  EXPECT_EQ(Text(), "%cond line|third line");
  EXPECT_EQ(Selection(), Range({0, 0}, {0, 1}));
  editor->OnKey(WM_CHAR, 'A', 1, true);
  Press(VK_RIGHT, 1, true);
  EXPECT_EQ(Text(), "Acond line|third line");
  EXPECT_EQ(Selection(), Range({0, 1}, {0, 2}));
  // So does Delete.
  Press(VK_DELETE, 1, true);
  // The moving end stood at {0, 2} when Delete removed "c", and goes on from there to {0, 3}, not
  // from the caret at {0, 1}.
  Press(VK_RIGHT, 1, true);
  EXPECT_EQ(Text(), "Aond line|third line");
  EXPECT_EQ(Selection(), Range({0, 1}, {0, 3}));
}

TEST_F(TextEditorTest, TextTypedDuringAKeyboardSelectionIsPlacedOnlyWhenItEnds) {
  EditInBox("ab");
  // A reference, so it follows the block as it changes, while the rectangle taken below is a copy
  // to compare with.
  const TextBlockHostRecord& record = frame->state.block_host->record;
  Press(VK_END);
  Type("c");
  EXPECT_EQ(Text(), "abc");
  const CRect before = record.text_rect;
  EXPECT_GT(before.Width(), 0);
  Press(VK_LEFT, 1, true);
  // '(' has the code of VK_DOWN, 0x28, so it does not end the selection: six of them replace "c"
  // while the text bounds stay as they were. The plain "x" ends it and the bounds grow.
  editor->OnKey(WM_CHAR, '(', 6, true);
  EXPECT_EQ(Text(), "ab((((((");
  EXPECT_EQ(record.text_rect, before);
  EXPECT_EQ(Selection(), Range({0, 8}, {0, 8}));
  Type("x");
  EXPECT_EQ(Text(), "ab((((((x");
  EXPECT_GT(record.text_rect.Width(), before.Width());
  EXPECT_EQ(Selection(), Range({0, 9}, {0, 9}));
}

// Text that changes while the shift key is down (Delete, or a character with the code of an arrow
// key) is placed and drawn when the shift comes up, or when the editor closes first, as the lines
// that typing changes are otherwise; the block's text bounds, which files keep, then hold it.
TEST_F(TextEditorTest, TextChangedDuringAKeyboardSelectionIsDrawnWhenItEnds) {
  const struct {
    UINT start;
    UINT arrow;
    std::function<void(CTextEditor&)> change;
    std::string_view text;
    bool closes = false;
  } cases[] = {
      {VK_HOME, VK_RIGHT, [](CTextEditor& e) { e.OnKey(WM_KEYDOWN, VK_DELETE, 1, true); }, "bcdef"},
      {VK_END, VK_LEFT, [](CTextEditor& e) { e.OnKey(WM_CHAR, '#', 1, true); }, "abcde#"},
      {VK_HOME, VK_RIGHT,
       [](CTextEditor& e) {
         // Delete takes "a" and leaves the moving end at 1, two steps right bring it to 3, and the
         // three '(' replace "bcd" of "bcdef", which gives "(((ef".
         e.OnKey(WM_KEYDOWN, VK_DELETE, 1, true);
         e.OnKey(WM_KEYDOWN, VK_RIGHT, 2, true);
         e.OnKey(WM_CHAR, '(', 3, true);
       },
       "(((ef"},
      {VK_HOME, VK_RIGHT,
       [](CTextEditor& e) {
         e.OnKey(WM_KEYDOWN, VK_RIGHT, 2, true);
         e.OnKey(WM_KEYDOWN, VK_DELETE, 1, true);
       },
       "def", true},
  };
  for (const auto& [start, arrow, change, text, closes] : cases) {
    // Closing draws on the sheet, so the editor of the case before must be gone before the sheet
    // is cleared.
    editor.reset();
    sheet.Clear();
    EditInBox("abcdef");
    Press(start);
    Press(arrow, 1, true);
    change(*editor);
    EXPECT_EQ(Text(), text);
    // Until then the window shows the highlight alone.
    const int waiting = sheet.InkCount();
    if (closes) {
      editor.reset();
    } else {
      editor->OnKey(WM_KEYUP, VK_SHIFT, 1, false);
      // The caret is hidden because the sheet is compared with a fresh drawing of the frame, which
      // has none.
      editor->HideCaret();
    }
    const Sheet drawn(*frame);
    EXPECT_LT(waiting, drawn.InkCount() / 4) << text;
    EXPECT_EQ(sheet.Differences(drawn), 0) << text;
    const CRect& bounds = frame->state.block_host->record.text_rect;
    const CRect ink = drawn.InkBounds();
    // Ink bounds are in pixels and the record is in drawing units, so the corners are scaled
    // before the comparison.
    EXPECT_TRUE(bounds.Contains({ink.left * kUnitsPerPixel, ink.top * kUnitsPerPixel}) &&
                bounds.Contains({ink.right * kUnitsPerPixel, ink.bottom * kUnitsPerPixel}))
        << text;
  }
}

TEST_F(TextEditorTest, ASavedSelectionIsCutToTheTextThatRemains) {
  EditInBox("one\rtwo\rthree");
  editor->SelectRange({1, 1}, {2, 4});
  editor->HideCaret();
  editor->SelectRange({1, 2}, {2, 5});
  // The selection saved by the first hide is kept through this second one, so showing the caret
  // returns to {1, 1} and not {1, 2}. Its end {2, 4} lies in a paragraph that Delete removed, so
  // it is cut to the end of "tw", {1, 2}.
  editor->HideCaret();
  Press(VK_DELETE);
  editor->ShowCaret();
  EXPECT_EQ(Selection(), Range({1, 1}, {1, 2}));
  // Offset 3 is past the end of "tw" and paragraph 2 no longer exists. Both calls refuse, and the
  // selection stays as it was.
  EXPECT_FALSE(editor->SelectRange({0, 0}, {1, 3}));
  EXPECT_FALSE(editor->SelectParagraph(2));
  EXPECT_EQ(Selection(), Range({1, 1}, {1, 2}));
}

TEST_F(TextEditorTest, TheMouseSelectsAcrossAChain) {
  const auto first = EngineFrame("aaaa\rbbbb", Box({1000, 1000, 20000, 7000}));
  const auto second = EngineFrame(std::nullopt, Box({1000, 15000, 20000, 28000}));
  const auto chain = MakeRef<CTextFrameChain>();
  const auto owners = {MakeRef<CTextSymbol>(first), MakeRef<CTextSymbol>(second)};
  ASSERT_TRUE(second->JoinChainEngine(*first));
  chain->AddFrame(*first);
  chain->AddFrame(*second);
  // With the blocks linked, the text runs on from the first frame into the second: "bbbb" lands in
  // the lower box, and either frame gives the text of the whole chain.
  TeLinkBlocks(first->engine_doc->context, first->state.block(), second->state.block());

  Edit(second, CPoint{19000, 17000});
  EXPECT_EQ(editor->status(), TE_OK);
  EXPECT_EQ(Selection(), Range({1, 4}, {1, 4}));
  EXPECT_FALSE(editor->OnMouseMove({1000, 3000}));
  // The editor was opened on the second frame, yet the drag may start in the first. It runs from
  // {0, 2} to {1, 1}, so the "-" replaces "aa", the paragraph end and "b".
  EXPECT_TRUE(editor->OnButtonDown({5400, 3000}));
  EXPECT_EQ(GetCapture(), window);
  EXPECT_TRUE(editor->OnMouseMove({3200, 17000}));
  EXPECT_TRUE(editor->OnButtonUp({3200, 17000}));
  EXPECT_EQ(GetCapture(), nullptr);
  editor->HideCaret();
  EXPECT_EQ(sheet.InkCount(), 0);
  editor->ShowCaret();
  Type("-");
  EXPECT_EQ(Text(), "aa-bbb");

  // Closing redraws every frame of the chain.
  Type("\r");
  editor->HideCaret();
  // Cleared with the caret already hidden, so that whatever is on the sheet afterwards was drawn
  // by closing.
  sheet.Clear();
  editor.reset();
  Sheet expected;
  for (const auto& owner : owners) owner->Draw(expected.context(), {});
  EXPECT_GT(sheet.InkCount(), 0);
  EXPECT_EQ(sheet.Differences(expected), 0);
}

TEST_F(TextEditorTest, APlainLabelIsClickedOnThePageRedrawnAndPlainAgain) {
  const auto symbol = MakeRef<CTextSymbol>(PlainFrame("label"));
  symbol->MoveTo(CPoint{20000, 10000});
  Edit(CRefPtr(symbol->GetTextFrame()), CPoint{20000, 12000});
  Type("a ");
  editor->HideCaret();
  sheet.Clear();
  editor.reset();
  EXPECT_TRUE(frame->state.plain_mode);
  EXPECT_EQ(frame->state.text, "a label");
  EXPECT_LE(sheet.Differences(Sheet(*symbol), 2), 5);

  // Without a click the caret starts before the text; a click that misses it leaves it after.
  for (const auto& [click, expected] :
       {std::pair<std::optional<CPoint>, std::string_view>{std::nullopt, "-a label"},
        {CPoint{90000, 90000}, "-a label-"}}) {
    // The two rounds build on each other: the first leaves "-a label", and the second adds its
    // mark to that text.
    Edit(CRefPtr(symbol->GetTextFrame()), click);
    Type("-");
    EXPECT_EQ(Text(), expected);
  }
}

TEST_F(TextEditorTest, TextThatNoLineShowsIsNotTypedOver) {
  Edit(EngineFrame("hidden", Box({0, 0, 30000, 100})));
  EXPECT_EQ(editor->status(), kEditorNoLines);
  Type("<");
  EXPECT_EQ(Text(), "<hidden");
  // With the engine's selection gone a key cannot be queued, but typing still works and goes after
  // the text, not back to the old caret behind "<".
  frame->engine_doc->selection = nullptr;
  EXPECT_FALSE(editor->QueueKey('x'));
  Type(">");
  EXPECT_EQ(Text(), "<hidden>");
}

TEST_F(TextEditorTest, TextOnAPathIsSelectedByItsCharactersAndTakesNoParagraphEnd) {
  const auto text = EngineFrame("path");
  ASSERT_TRUE(text->SetShape(MakeRef<CLineGeometry>(CPoint{5000, 15000}, CPoint{45000, 15000}),
                             {.flip = 1, .start_index = kNoPathStartIndex}, nullptr));
  Edit(text);
  ASSERT_EQ(frame->state.glyph_matrices.size(), 4u);
  // Copied before any mouse call; it is where the second character starts, so letting the button
  // up there selects "ath".
  const CPoint second = frame->state.glyph_matrices[1].TransformPoint({});
  editor->OnButtonDown(frame->state.glyph_matrices[3].TransformPoint({3000, 0}));
  EXPECT_EQ(Selection(), Range({0, 4}, {0, 4}));
  editor->OnButtonUp(second);
  EXPECT_EQ(Selection(), Range({0, 1}, {0, 4}));
  EXPECT_GT(sheet.InkCount(), 0);
  editor->HideCaret();
  EXPECT_EQ(sheet.InkCount(), 0);
  editor->ShowCaret();

  // No paragraph end goes in on a path. "lanets" replaces "ath", and there is again one matrix for
  // each character.
  Type("\rlanets");
  EXPECT_EQ(Text(), "planets");
  EXPECT_EQ(frame->state.glyph_matrices.size(), 7u);
}

TEST_F(TextEditorTest, FormatsAtACaretAddUpAndUnusedOnesArePruned) {
  EditInBox("abcd");
  editor->SelectRange({0, 2}, {0, 2});
  editor->SetCharFormat(BoldFont(), CharField::Weight);
  TextAttrRecord attr;
  attr.tracking = 300;
  // Must add to the bold that is already waiting at the caret, and the paragraph format set next
  // must not drop either of them.
  editor->SetTextAttr(attr, TextAttrField::Tracking);
  CParagraphFormat format;
  format.right_indent = 500;
  EXPECT_TRUE(editor->SetParagraphFormat(format, ParagraphField::RightIndent));
  Type("XY");
  editor.reset();

  EXPECT_EQ(TextOf(*frame), "abXYcd");
  for (int32_t i = 0; i < 6; ++i) {
    const CTextFormatHolder& style = StyleOf(*frame, {0, i});
    const bool typed = i == 2 || i == 3;
    EXPECT_EQ(style.char_format.weight, typed ? FW_BOLD : FW_NORMAL) << i;
    EXPECT_EQ(style.text_attr.tracking, typed ? 300 : 0) << i;
    EXPECT_EQ(style.paragraph_format.right_indent, 500) << i;
  }
  // One holder for the typed text and one for the rest; those made along the way, such as bold
  // without tracking, are gone after closing.
  EXPECT_EQ(frame->state.holders.size(), 2u);
}

TEST_F(TextEditorTest, ADropCapitalReachesTheWholeParagraphIfItFits) {
  EditInBox("first\rsecond");
  editor->SelectRange({1, 2}, {1, 4});
  TextAttrRecord attr;
  attr.tracking = 100;
  attr.extension = TestFont(8000);
  // The extension reaches the whole paragraph from offset 0, though the selection starts at 2,
  // while the tracking stays within the selection.
  editor->SetTextAttr(attr);
  EXPECT_EQ(Selection(), Range({1, 2}, {1, 4}));
  EXPECT_FALSE(StyleOf(*frame, {0, 0}).text_attr.extension);
  EXPECT_TRUE(StyleOf(*frame, {1, 0}).text_attr.extension);
  EXPECT_EQ(StyleOf(*frame, {1, 0}).text_attr.tracking, 0);
  EXPECT_EQ(StyleOf(*frame, {1, 2}).text_attr.tracking, 100);

  // Far taller than the box, which is 27000 high, so no extension is reported afterwards.
  attr.extension = TestFont(80000);
  editor->SetTextAttr(attr, TextAttrField::Extension);
  EXPECT_FALSE(frame->GetTextAttr()->extension);
}

TEST_F(TextEditorTest, ParagraphFormatsFollowTheFramesRules) {
  for (const bool shaped : {false, true}) {
    Edit(EngineFrame("one\r\rthree", shaped ? Box({0, 0, 45000, 28000}) : nullptr));
    CParagraphFormat format;
    format.paragraph_code = kParagraphJustified;
    format.bullet_symbol = typesetting::Dot(500);
    editor->SetParagraphFormat(format);
    format = {};
    format.space_after = 700;
    editor->SelectParagraph(1);
    editor->SetParagraphFormat(format, ParagraphField::SpaceAfter);
    EXPECT_EQ(Text(), "one||three");

    // Paragraphs are counted from 1 here but from 0 in SelectParagraph: of the three, number 3 is
    // the last and 4 fails. A frame without a box turns justified into left.
    ASSERT_TRUE(editor->GetParagraphFormat(format, 1));
    EXPECT_EQ(format.paragraph_code, shaped ? kParagraphJustified : kParagraphLeft);
    EXPECT_TRUE(format.bullet_symbol);
    ASSERT_TRUE(editor->GetParagraphFormat(format, CTextEditor::kCaretParagraph));
    EXPECT_EQ(format.space_after, 700);
    ASSERT_TRUE(editor->GetParagraphFormat(format, 3));
    EXPECT_EQ(format.space_after, 0);
    EXPECT_FALSE(editor->GetParagraphFormat(format, 4));
  }
  CParagraphFormat wide;
  wide.left_indent = kInt32Max;
  editor->SetParagraphFormat(wide, ParagraphField::LeftIndent);
  // The format is passed by reference, and the limit is written back into the caller's copy as
  // well.
  EXPECT_EQ(wide.left_indent, kMaxIndent);
  EXPECT_EQ(StyleOf(*frame, {1, 0}).paragraph_format.left_indent, kMaxIndent);
}

TEST_F(TextEditorTest, ArrowsFollowVerticalText) {
  const ScopedValue on(DoubleByteInputSwitch(), true);
  const auto columns = EngineFrame("abc\rdef", Box({1000, 1000, 30000, 28000}));
  ASSERT_TRUE(columns->SetLayoutCodes(kTeVerticalFlow));
  Edit(columns);
  // In vertical flow Down and Up move along the characters, while Left goes on to the next column,
  // here the next paragraph, at the same offset.
  Press(VK_DOWN, 2);
  Press(VK_UP);
  EXPECT_EQ(Selection(), Range({0, 1}, {0, 1}));
  Press(VK_LEFT);
  EXPECT_EQ(Selection(), Range({1, 1}, {1, 1}));
  Press(VK_RIGHT, 1, true);
  EXPECT_EQ(Selection(), Range({0, 1}, {1, 1}));
}

TEST_F(TextEditorTest, DoubleByteInputJoinsLeadAndTrailBytes) {
  const ScopedDoubleByteSystem japanese;
  const ScopedValue on(DoubleByteInputSwitch(), true);
  // No Japanese font is installed, so any font must do.
  ScriptProbes probes = SetScriptProbes({});
  // The first call hands back the probes it replaced; they are changed in this one entry and put
  // back, so the others keep working.
  probes.is_double_byte_charset = [](uint8_t) { return true; };
  SetScriptProbes(probes);
  Edit(EngineFrame(std::nullopt));
  // The trail byte is already in the message queue when the lead byte 0x83 is typed, and the
  // editor has to fetch it from there to form one character.
  PostMessageA(window, WM_CHAR, 'A', 1);
  Type("\x83");
  editor->InsertText("\x83\x42\x83", false, false);
  EXPECT_EQ(Text(), "\x83\x41\x83\x42\x83");
  // Two joined pairs and a lead byte left alone count as three characters in five bytes.
  EXPECT_EQ(frame->state.EngineTextLength(), 3);
}

// An input method with one window, which a display without a driver does not offer.
struct FakeIme {
  struct Context {
    BOOL open = FALSE;
    DWORD conversion = 0;
    bool alive = false;
    int completions = 0;
  };
  // A handle is just the address of a Context, so tests can read and set the state behind it.
  static Context& Of(HIMC handle) { return *reinterpret_cast<Context*>(handle); }
  static HIMC HandleOf(Context& context) { return reinterpret_cast<HIMC>(&context); }

  // Each creation overwrites the one shared context, which resets its modes and its count of
  // completions.
  static HIMC WINAPI Create() { return HandleOf(made = {.alive = true}); }
  static BOOL WINAPI Destroy(HIMC handle) { return std::exchange(Of(handle).alive, false); }
  // Returns the handle that was there before, as the real function does; an editor needs it to
  // hand the window's context back.
  static HIMC WINAPI Associate(HWND, HIMC handle) { return std::exchange(of_window, handle); }
  static HIMC WINAPI Get(HWND) { return of_window; }
  static BOOL WINAPI IsOpen(HIMC handle) { return handle && Of(handle).open; }
  static BOOL WINAPI SetOpen(HIMC handle, BOOL open) { return Of(handle).open = open; }
  static BOOL WINAPI GetModes(HIMC handle, DWORD* conversion, DWORD*) {
    if (handle) *conversion = Of(handle).conversion;
    return handle != nullptr;
  }
  static BOOL WINAPI SetModes(HIMC handle, DWORD conversion, DWORD) {
    return Of(handle).conversion = conversion;
  }
  static BOOL WINAPI Notify(HIMC handle, DWORD action, DWORD index, DWORD) {
    return Of(handle).completions += action == NI_COMPOSITIONSTR && index == CPS_COMPLETE;
  }
  // The initializers go by position and must keep the order of Imm32's members. Empty braces stand
  // for entries the fake does not supply, and the module stays the one really bound.
  static Imm32 Entries() {
    return {Imm32Entries().module,
            {Create},
            {Destroy},
            {Associate},
            {Get},
            {},
            {IsOpen},
            {SetOpen},
            {GetModes},
            {SetModes},
            {},
            {Notify}};
  }

  static Context made;
  static inline HIMC of_window = nullptr;
};
// Defined outside the class because the default member initializers of Context cannot be used
// until FakeIme is complete.
FakeIme::Context FakeIme::made;

TEST_F(TextEditorTest, AnInputContextOfItsOwnIsHandedBackWithItsModes) {
  BindImm32();
  EXPECT_FALSE(BindImm32());
  EXPECT_NE(Imm32Entries().notify.function, nullptr);
  const ScopedValue fake(Imm32Entries(), FakeIme::Entries());
  FakeIme::Context theirs{.open = TRUE, .conversion = IME_CMODE_NATIVE};
  FakeIme::Context& own = FakeIme::made;
  const ScopedValue associated(FakeIme::of_window, FakeIme::HandleOf(theirs));
  EditInBox("text");
  EXPECT_EQ(CImeBinding(window, false).context(), FakeIme::HandleOf(theirs));

  const ScopedValue on(DoubleByteInputSwitch(), true);
  // Opened anew with the switch on: the editor now makes its own context, which takes over the
  // open state and conversion mode of the window's.
  EditInBox("text");
  EXPECT_EQ(FakeIme::of_window, FakeIme::HandleOf(own));
  EXPECT_TRUE(own.open);
  EXPECT_EQ(own.conversion, DWORD{IME_CMODE_NATIVE});
  editor->InsertText("a", false, false);
  editor->SetCompositionActive(true);
  EXPECT_FALSE(editor->OnButtonDown({}));
  editor->InsertText("b", false, false);
  // Text inserted before the composition began asks for no completion; all the calls above make
  // one request together.
  EXPECT_EQ(own.completions, 1);
  own.open = FALSE;
  own.conversion = IME_CMODE_FULLSHAPE;
  // Closing copies the modes the user ended with, here closed and full-shape, to the window's own
  // context before the editor's is destroyed.
  editor.reset();
  EXPECT_EQ(FakeIme::of_window, FakeIme::HandleOf(theirs));
  EXPECT_FALSE(theirs.open || own.alive);
  EXPECT_EQ(theirs.conversion, DWORD{IME_CMODE_FULLSHAPE});

  // A window without a context is left without one.
  FakeIme::of_window = nullptr;
  EditInBox("text");
  EXPECT_TRUE(own.alive);
  editor.reset();
  EXPECT_FALSE(FakeIme::of_window || own.alive);
}

// As an import does it: each piece is a paragraph with formats of its own.
CRefPtr<CTextFrame> TypePieces(int count) {
  const auto frame = EngineFrame(std::nullopt);
  CTextEditor editor(*frame);
  editor.HideCaret();
  for (int i = 0; i < count; ++i) {
    // Taken before the insertion, which adds an empty paragraph at the end: the same index then
    // selects the piece just typed, and the next round starts in the new empty one.
    const uint32_t last = editor.GetParagraphCount() - 1;
    editor.SelectParagraph(last);
    editor.InsertText(std::to_string(i) + " \r", true, true);
    editor.SelectParagraph(last);
    CParagraphFormat format;
    format.paragraph_code = kParagraphCentered;
    format.space_after = i;
    editor.SetParagraphFormat(format);
    editor.SetCharFormat(TestFont(1000 + 500 * (i % 3)));
    frame->SetSecondFill(&EngineInvisibleFill());
  }
  editor.ShowCaret();
  return frame;
}

TEST(WindowlessEditorTest, TwoThreadsTypeAtOnce) {
  constexpr int kPieces = 30;
  std::array<CRefPtr<CTextFrame>, 2> frames;
  // Each thread writes its own element of the array, and both frames are read after the call.
  RunOnThreads(
      {[&] { frames[0] = TypePieces(kPieces); }, [&] { frames[1] = TypePieces(kPieces); }});
  for (const auto& frame : frames) {
    // One more than the pieces, for the empty paragraph after the last paragraph end.
    EXPECT_EQ(frame->state.GetParagraphCount(), kPieces + 1);
    EXPECT_TRUE(TextOf(*frame).ends_with("|28 |29 |"));
    for (int i = 0; i < kPieces; ++i) {
      EXPECT_EQ(StyleOf(*frame, {i, 0}).paragraph_format.space_after, i);
      EXPECT_EQ(StyleOf(*frame, {i, 0}).char_format.height, 1000 + 500 * (i % 3));
    }
    EXPECT_FALSE(frame->state.block_host->HasOverflow(*frame->engine_doc));
    // The frame has no box, so centred lines lie about x = 0, within a tolerance for uneven glyph
    // edges.
    EXPECT_NEAR(BoundsOf(*frame).Center().x, 0, 600);
  }
}

}  // namespace
}  // namespace tvn::test

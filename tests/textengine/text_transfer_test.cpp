/*
 * Moves text in and out of the engine, as records of characters with style runs and as plain
 * bytes, and checks what each form keeps, changes or drops. Code 18, written \22, ends a paragraph
 * in both.
 */
#include "fake_host.h"

namespace tvn::test {
namespace {

using TextTransfer = EngineTest;

TEST_F(TextTransfer, ARecordComesBackAsItWentIn) {
  const TeStyle complex = host.AddStyle({.complex_script = true});
  // Runs start at byte offsets. In the plain style the bytes 0x82 and 'z' stay two cells; in the
  // complex one they form the single cell 0x7a82, with the second byte on top.
  const TeTextRecord record{"\x82z\22\x82z\22\22x\22", {{0, plain}, {3, complex}, {7, plain}}};
  TeTextBlock* block = NewBlock(1000, 9000);
  ASSERT_EQ(TeAppendText(context, block, record), TE_OK);
  EXPECT_EQ(block->text->length(), 2);
  EXPECT_EQ(block->text->next->cells[0].code, 0x7a82);

  TeTextRecord back;
  ASSERT_EQ(TeGetText(context, block->text, back), TE_OK);
  EXPECT_EQ(back.characters, record.characters);
  EXPECT_EQ(back.runs, record.runs);
}

TEST_F(TextTransfer, SettingTheTextKeepsItsHeadAndDropsEmptyEnds) {
  TeTextBlock* block = NewBlock(1000, 9000, "one|two");
  TeParagraph* head = block->text;
  // The selection ends at the end of "two", so shorter texts must pull it back.
  Select(block, 1, 7);
  for (const auto& [text, lines] :
       {std::pair{"a||b|c", Strings{"a", "", "b", "c"}}, {"x||", {"x"}}, {"", {""}}}) {
    ASSERT_EQ(TeSetText(context, head, RecordOf(text, plain)), TE_OK);
    EXPECT_EQ(block->text, head);
    EXPECT_EQ(LinesOf(*block), lines);
    EXPECT_LE(context.selection.end.offset, context.selection.end.paragraph->length());
  }
  TeParagraph* unshown = nullptr;
  TeCopyText(context, head, unshown);
  EXPECT_EQ(TeSetText(context, unshown, {}), TE_ERR_LINK);
}

TEST_F(TextTransfer, PlainTextKeepsOnlyWhatItCanCarry) {
  TeParagraph* chain = nullptr;
  // The length is given because the text contains a zero byte, which ends the import. Code 1 is
  // dropped and the double hyphen becomes one.
  ASSERT_EQ(TeImportText(context, std::string_view("a--b\1\t\r\22\xff\0lost", 14), chain), TE_OK);
  EXPECT_EQ(TextOf(chain), "a-b\t\r|\xff");
  chain->next->cells.Append({0x7a82});
  std::string text;
  ASSERT_EQ(TeExportText(context, chain, text), TE_OK);
  // A paragraph break is exported as \r, just like the \r in the text.
  EXPECT_EQ(text, "a-b\t\r\r\xff\x82z");
  EXPECT_EQ(TeWritePlainText(context, chain, [](auto bytes) { return bytes.size() - 1; }),
            TE_ERR_STREAM);

  TeTextBlock* block = NewBlock(1000, 9000);
  ASSERT_EQ(TeAttachParagraphs(context, block, chain), TE_OK);
  EXPECT_EQ(TeFirstStyleOf(*chain), plain);
}

TEST_F(TextTransfer, PlainTextWithoutAStyleTakesTheDefaultThatThereIs) {
  TeTextBlock* block = NewBlock(1000, 9000);
  block->default_style = TeStyle::None;
  std::string_view bytes = "ab\22c";
  // Delivers one byte a call, so a short read must not be taken for the end; only 0 is.
  const TeReadFn read = [&](std::span<uint8_t> buffer) -> size_t {
    if (bytes.empty()) return 0;
    buffer[0] = bytes[0];
    bytes.remove_prefix(1);
    return 1;
  };
  ASSERT_EQ(TeReadPlainText(context, block, TeStyle::None, read), TE_OK);
  EXPECT_EQ(LinesOf(*block), (Strings{"ab", "c"}));
}

}  // namespace
}  // namespace tvn::test

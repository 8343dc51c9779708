/*
 * Checks how font descriptions are stored, matched and listed, and how text is cut into lines. The
 * storage tests build records byte by byte, read them through an archive and compare whole
 * descriptions. Others replace state that the process shares, such as the double-byte system or
 * the script probes, and have to put it back. The last tests ask GDI and the engine's own list, so
 * they depend on the fonts installed.
 */
#include <gtest/gtest.h>

#include "render/engine.h"
#include "render/fonts/font_list.h"
#include "render/fonts/font_matching.h"
#include "render/fonts/text_lines.h"
#include "render/fonts/window_dc.h"
#include "support/archives.h"
#include "support/double_byte.h"

namespace tvn::test {
namespace {

using namespace std::string_view_literals;

TEST(FontSpec, RiffFormHoldsFourStyleBitsAndKeepsTheOthersInMemory) {
  const auto stored = [](uint16_t style) {
    // The name has a fixed field of 32 bytes, 4 of text and 28 of filling, which makes a record of
    // 49 bytes.
    return Bytes().I32(-7).I32(4000).U16(700).U16(900).U8(2).U16(style).Text("Wide").Repeat(28).U16(
        0x1234);
  };
  CFontSpec font;
  // The low four bits come from the record and the others stay: 0x0102 read over with 0xf009 gives
  // 0x0109. Written out again, only the 9 is left.
  font.style = Flags<FontStyle>::FromBits(0x0102);
  RiffReader in(stored(0xf009));
  ASSERT_TRUE(font.ReadRiff(in));
  EXPECT_TRUE(in.AtEnd());

  CFontSpec expected({-7, 4000}, 700, 900, true, false, false, "Wide", 2, 0x1234);
  expected.style = Flags<FontStyle>::FromBits(0x0109);
  EXPECT_EQ(font, expected);
  EXPECT_EQ(WrittenRiff([&](CDocArchive& out) { return font.WriteRiff(out); }), stored(9));
  EXPECT_EQ(stored(9).size(), CFontSpec::GetRiffSize());

  // One byte short of a whole record, so that only the last field is cut.
  RiffReader cut(stored(9).First(48));
  EXPECT_FALSE(font.ReadRiff(cut));
}

TEST(FontSpec, StreamFormCutsLongFacesAndReadsOn) {
  // A face has room for 31 characters and a terminator. What is cut from a longer name must still
  // be read, or the archive would not stand at the end of the record.
  for (const size_t length : {0, 5, 31, 32, 300}) {
    const std::string face(length, 'f');
    const Bytes body = Bytes().U8(0x16).U8(3).U8(4).U16(400).U16(450).Point({10, 20});
    StreamReader in(Bytes().Record(Bytes(body).Length(length).Text(face)));
    std::unique_ptr<CFontSpec> font;
    ASSERT_TRUE(ReadFontSpecStream(in, font));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(*font, CFontSpec({10, 20}, 400, 450, false, true, true, face.substr(0, 31), 3, 4));
    EXPECT_EQ(font->face.back(), '\0');
  }
  // The 15 bytes fill the fields before the name; the length then claims far more than the 40
  // bytes that follow, and the read must fail.
  StreamReader liar(Bytes().Record(Bytes().Repeat(15).Length(0x3fffffff).Repeat(40)));
  std::unique_ptr<CFontSpec> font;
  EXPECT_FALSE(ReadFontSpecStream(liar, font));
}

TEST(FontSpec, OnlyVerticalDoubleByteTextGetsTheVerticalFace) {
  const ScopedDoubleByteSystem japanese;
  const auto matched = [](std::string_view face, uint8_t charset, bool vertical) {
    CFontSpec font({0, 10}, 400, 0, false, false, false, face, charset);
    MatchFaceToDirection(font, vertical);
    return std::string(font.Face());
  };
  EXPECT_EQ(matched("Ming", SHIFTJIS_CHARSET, true), "@Ming");
  EXPECT_EQ(matched("@Ming", SHIFTJIS_CHARSET, true), "@Ming");
  // Horizontal text loses the mark again, so a font can change direction both ways.
  EXPECT_EQ(matched("@Ming", SHIFTJIS_CHARSET, false), "Ming");
  EXPECT_EQ(matched("Ming", ANSI_CHARSET, true), "Ming");
  // The '@' takes one of the 31 places, so the last character goes.
  EXPECT_EQ(matched(std::string(31, 'x'), SHIFTJIS_CHARSET, true), '@' + std::string(30, 'x'));
}

TEST(Charset, IsAskedAboutOnceAndOnlyWhenItIsOne) {
  EXPECT_FALSE(IsComplexScriptCharset(ANSI_CHARSET));
  // A lambda without captures can count in a static variable but not in a local one. It is zeroed
  // separately so that a repeated run starts afresh.
  static int questions;
  questions = 0;
  const ScriptProbes real = SetScriptProbes({[](uint8_t) { return ++questions > 0; }, {}, {}});
  // 0 and 256 are the ends of the range, each asked about once in two calls. ANSI_CHARSET is 0 and
  // got false above, so setting new probes must also drop the remembered answers.
  for (const int32_t charset : {0, 256, 0, 256}) EXPECT_TRUE(IsComplexScriptCharset(charset));
  for (const int32_t charset : {-1, 257}) EXPECT_FALSE(IsComplexScriptCharset(charset));
  EXPECT_EQ(questions, 2);
  SetScriptProbes(real);
}

TEST(LineBreaks, NeverEatACharacterOrPassTheEnd) {
  const ScopedDoubleByteSystem japanese;
  const struct {
    std::string_view text;
    // The length of the line, then where the next one starts; both are the text's length if
    // nothing breaks it. "A\r\r\nB" gives 1 and 4, since all three bytes are one break, while a
    // lone "\r" is none.
    LineBreak expected;
  } cases[] = {
      {"A\r\nB", {1, 3}}, {"A\rB", {3, 3}},      {"A\r\r\nB", {1, 4}}, {"A\r\rB", {1, 3}},
      {"A\r\r", {1, 3}},  {"A\r", {2, 2}},       {"A\0B"sv, {1, 3}},   {"\x81\r\nB", {4, 4}},
      {"A\x81", {2, 2}},  {"\x81\0B"sv, {1, 3}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(FindLineBreak(text, true), expected) << testing::PrintToString(text);
  }
  // Without double-byte text 0x81 is a character by itself and the break counts. With it, 0x81
  // takes the "\r" as its second byte, and the "\n" left over breaks nothing.
  EXPECT_EQ(FindLineBreak("\x81\r\nB", false), (LineBreak{1, 3}));
}

TEST(FontList, SortsIntoGroupsAndSkipsVerticalFaces) {
  FontList list;
  EXPECT_EQ(list.GetFontListEntry(0), nullptr);
  const auto add = [&](std::string_view face, uint32_t type, Flags<MetricsFlag> flags = {}) {
    FontListEntry entry;
    entry.record.format.SetFace(face);
    entry.font_type = type;
    entry.metrics.flags = flags;
    list.Add(entry);
  };
  add("T1", TRUETYPE_FONTTYPE);
  add("R1", RASTER_FONTTYPE);
  add("O1", 0);
  add("@T", TRUETYPE_FONTTYPE);
  // Only the flag makes this an ATM font: R2, a device font without it, is sorted behind the
  // raster font.
  add("A1", DEVICE_FONTTYPE, MetricsFlag::Atm);
  add("R2", DEVICE_FONTTYPE);
  add("T2", TRUETYPE_FONTTYPE);

  std::string order;
  // Runs one past the end on purpose: index 6 of 6 entries gives the last one again, hence the
  // second R2. Only an empty list gives null.
  for (size_t i = 0; i <= list.Total(); ++i)
    order += list.GetFontListEntry(i)->record.format.Face();
  EXPECT_EQ(order, "T1T2A1O1R1R2R2");
  EXPECT_EQ(list.FindGroup("a1"), FontGroup::Atm);
  EXPECT_EQ(list.FindGroup("@T"), std::nullopt);
}

TEST(FontList, DescribesTheScreensFonts) {
  const FontListEntry* first = EngineFontList().GetFontListEntry(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->metrics.flags.Has(MetricsFlag::TrueType));
  EXPECT_GT(first->metrics.em_size, 0);
  EXPECT_FALSE(first->record.full_name.empty());

  const ScopedWindowDc screen(nullptr);
  EXPECT_TRUE(EnumerateDeviceFonts(screen.get(), {}, [](const FontListEntry& entry) {
    return (entry.font_type & TRUETYPE_FONTTYPE) == 0;
  }));
  int styles = 0;
  // The callback's false ends the enumeration and is also its result, so the count stays at 2
  // however many styles there are.
  EXPECT_FALSE(EnumerateDeviceFonts(screen.get(), "Liberation Sans",
                                    [&](const FontListEntry&) { return ++styles < 2; }));
  EXPECT_EQ(styles, 2);
}

TEST(FontMatching, CompletesADescriptionFromWhatGdiPicks) {
  LOGFONTA font{};
  font.lfHeight = -100;
  font.lfPitchAndFamily = FIXED_PITCH;
  ASSERT_TRUE(CompleteLogFont(nullptr, font));
  EXPECT_EQ(FaceOf(font), FindFaceForCharset(FIXED_PITCH, 0));
  // Windows sets TMPF_FIXED_PITCH for fonts of variable pitch, so a fixed one has it clear.
  EXPECT_EQ(font.lfPitchAndFamily & (TMPF_FIXED_PITCH | TMPF_TRUETYPE), TMPF_TRUETYPE);
  // A negative height asks for the characters' height; the completed one is that of the cell,
  // which adds the internal leading.
  EXPECT_GE(font.lfHeight, 100);
  EXPECT_GT(font.lfWidth, 0);
  EXPECT_TRUE(IsFaceAvailable(font));

  SetFaceOf(font, "No Such Face");
  EXPECT_FALSE(IsFaceAvailable(font));
  constexpr uint8_t kUnusedCharset = 99;
  EXPECT_EQ(FindFaceForCharset(0, kUnusedCharset), std::nullopt);
  font.lfCharSet = kUnusedCharset;
  EXPECT_FALSE(CompleteLogFont(reinterpret_cast<HWND>(0x1234), font));
  // A failed completion leaves the requested face in place.
  EXPECT_EQ(FaceOf(font), "No Such Face");
}

}  // namespace
}  // namespace tvn::test

/*
 * Checks that paragraph, character and text effect formats survive being stored, copied and
 * compared, and that styled text keeps its runs in step with its characters. The storage tests
 * build bytes by hand, read them through RiffReader or StreamReader, and compare what WrittenRiff
 * gives with the expected bytes. ReadRiff starts behind a group's opening tag, so a test either
 * leaves that tag out or reads it first. The bullet tests work through the flags of a format
 * holder and the allowance of the current call.
 */
#include <gtest/gtest.h>

#include "model/bodies/line_geometry.h"
#include "model/measuring_context.h"
#include "model/paint/line_end_attr.h"
#include "support/archives.h"
#include "text/bullets.h"
#include "text/formats/char_format.h"
#include "text/formats/text_effects.h"
#include "typesetting.h"

namespace tvn::test::typesetting {
namespace {

// The body of field 130. Its eight numbers differ, so that swapped fields show: the third becomes
// left_indent 3, the fourth line_spacing 4 and the eighth first_indent 8. The tab count comes last
// and announces the tab groups that follow.
Bytes ParagraphValues(int32_t tab_count) {
  Bytes values = Bytes().I16(0x41);
  for (int value = 1; value <= 8; ++value) values.I32(value);
  return values.I16(3).I16(-2).I16(tab_count);
}

Bytes TabGroup(int32_t position) {
  return Bytes().Group(0x80000082, Bytes().Field(131, Bytes().I32(position).I16(2).I16('.')));
}

TEST(ParagraphFormat, BothFormsGiveTheSameFormat) {
  const Bytes fields =
      Bytes().Field(130, ParagraphValues(1)).Add(TabGroup(500)).Field(139, {9, 0, 0, 0});
  // Only the closing tag is added, since ReadRiff expects the opening one to be read already. It
  // goes on a copy, because the plain fields are compared with the written ones below.
  RiffReader riff(Bytes(fields).U32(0x80000081));
  CParagraphFormat format;
  ASSERT_TRUE(format.ReadRiff(riff));
  EXPECT_EQ(format.left_indent, 3);
  EXPECT_EQ(format.line_spacing, 4);
  EXPECT_EQ(format.first_indent, 8);
  EXPECT_EQ(format.tab_stops, (std::vector<TabStop>{{500, 2, '.'}}));
  EXPECT_EQ(WrittenRiff([&](auto& out) { return format.WriteRiff(out); }),
            Bytes().Group(kParagraphFormatTag, fields));

  // The stream form puts the small values and the tab count first, and line spacing before left
  // indent, hence 4 ahead of 3. The closing 9 is what the RIFF form has in field 139.
  Bytes body = Bytes{1, 3}.U16(0x41).I16(-2).U16(1);
  for (const int value : {1, 2, 4, 3, 5, 6, 7, 8, 9}) body.I32(value);
  StreamReader stream(Bytes().Record(body.U16(2).U16('.').I32(500)));
  CParagraphFormat twin;
  ASSERT_TRUE(twin.ReadStream(stream));
  ParagraphFields different;
  CParagraphFormat::Compare(different, &format, &twin);
  EXPECT_EQ(different, ParagraphField::FirstIndentLines);  // Only the RIFF form extends signs.
}

// Two tab groups follow in each case. A count of -5 keeps none, 1 drops the second, 3 adds one
// that is missing, and 32767 stops at 256, so a false count cannot make a huge list. The reader
// must also pass over the four spare bytes of field 130 and the unused groups, or AtEnd would
// fail.
TEST(ParagraphFormat, KeepsNoMoreTabStopsThanAnnouncedAndFewThatAreMissing) {
  for (const auto& [announced, kept] : {std::pair{-5, 0u}, {1, 1u}, {3, 3u}, {32767, 256u}}) {
    RiffReader in(Bytes()
                      .Field(130, ParagraphValues(announced).U32(0))
                      .Add(TabGroup(1))
                      .Add(TabGroup(2))
                      .U32(0x80000081));
    CParagraphFormat format;
    EXPECT_TRUE(format.ReadRiff(in) && in.AtEnd());
    EXPECT_EQ(format.tab_stops.size(), kept);
  }
}

TEST(ParagraphFormat, OwnsItsBulletAndStoresItAsHanging) {
  CParagraphFormat format;
  format.bullet_symbol = Dot(100);
  const CParagraphFormat copy = format;
  EXPECT_NE(copy.bullet_symbol.get(), format.bullet_symbol.get());

  RiffReader in(*WrittenRiff([&](auto& out) { return format.WriteRiff(out); }));
  CParagraphFormat read;
  uint32_t tag;
  ASSERT_TRUE(in.Read(tag) && read.ReadRiff(in) && read.bullet_symbol);
  EXPECT_EQ(read.bullet_mode, kHangingBullet);
  // The format just read has a bullet and still equals a default one, so equality leaves the
  // bullet out and it has to be checked apart.
  EXPECT_TRUE(read == CParagraphFormat());
  // A shape symbol without geometry gives no bullet.
  EXPECT_FALSE(BulletSymbol(MakeRef<CShapeSymbol>()));
}

// Copying a holder can change the holder it is copied from, so the sources are not const and are
// checked along with the copies.
TEST(FormatHolder, ACopyKeepsARealBulletAndClearsAFalseClaimInBoth) {
  const CFontSpec font = TestFont();
  CParagraphFormat bulleted;
  bulleted.bullet_placement = 2;
  bulleted.bullet_offset = 30;
  bulleted.bullet_symbol = BulletSymbol(Dot(100));
  const Flags<HolderFlag> claim = HolderFlag::InlineBullet | HolderFlag::BulletBoundsStale;

  CTextFormatHolder real({&font, &bulleted}, nullptr);
  real.flags = claim;
  real.bullet_bounds = {1, 2, 3, 4};
  const CTextFormatHolder real_copy(real);
  EXPECT_EQ(real_copy.flags, claim);
  EXPECT_EQ(real.flags, claim);
  EXPECT_EQ(real_copy.bullet_bounds, real.bullet_bounds);
  EXPECT_EQ(real_copy.paragraph_format.bullet_offset, 30);
  ASSERT_TRUE(real_copy.paragraph_format.bullet_symbol);
  EXPECT_NE(real_copy.paragraph_format.bullet_symbol.get(), bulleted.bullet_symbol.get());

  // Flags without a symbol, and a symbol without flags.
  const CParagraphFormat plain;
  // The first pair claims a bullet that its format lacks, the second has a symbol that no flag
  // claims. In both cases the copy ends without flags, bounds, offset, placement and symbol.
  for (const auto& [format, flags] : {std::pair{&plain, claim}, {&bulleted, Flags<HolderFlag>{}}}) {
    CTextFormatHolder lacking({&font, format}, nullptr);
    lacking.flags = flags;
    lacking.bullet_bounds = {1, 2, 3, 4};
    const CTextFormatHolder copy(lacking);
    EXPECT_EQ(copy.flags, Flags<HolderFlag>{});
    EXPECT_EQ(lacking.flags, Flags<HolderFlag>{});
    EXPECT_EQ(copy.bullet_bounds, CRect{});
    EXPECT_EQ(copy.paragraph_format.bullet_offset, 0);
    EXPECT_EQ(copy.paragraph_format.bullet_placement, 0);
    EXPECT_FALSE(copy.paragraph_format.bullet_symbol);
  }
}

// A bullet whose marker ran short earlier in the call is measured again by a later call.
TEST(FormatHolder, AnInlineBulletThatTookUpShortBoundsIsMeasuredAgainLater) {
  CSymbolList strokes;
  for (int i = 0; i < 20; ++i) {
    strokes.push_back(
        MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(CPoint{0, 50 * i}, CPoint{900, 50 * i})));
  }
  // Builds the marker, line and format anew at each call, so that bounds worked out for one
  // holder's line are not at hand for the other's.
  const auto bullet = [&] {
    const auto marker = MakeRef<CGroupSymbol>(strokes);
    CLineEndAttr ends(MarkerKind::Arrow, MarkerKind::Arrow);
    ends.SetStartShape(marker.GetPtr());
    ends.SetEndShape(marker.GetPtr());
    auto line = MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(CPoint{0, 0}, CPoint{3000, 0}));
    line->SetLineEnds(&ends, AttributeWord::Of(PaintFlag::LineEnds, {}));
    CParagraphFormat format;
    format.bullet_symbol = BulletSymbol(GroupOf(line));
    return format;
  };
  const CFontSpec font = TestFont();
  const auto holder = [&](const CParagraphFormat& format) {
    CTextFormatHolder made({&font, &format}, nullptr);
    made.flags = HolderFlag::InlineBullet | HolderFlag::BulletBoundsStale;
    return made;
  };
  const CParagraphFormat format = bullet();
  CTextFormatHolder measured = holder(format);
  {
    // With an allowance of 0 the markers are left out and the advance is that of the bare line,
    // 3000. The second pass shows that the short result holds within the call.
    WorkMeter call(0);
    const ScopedCallAllowance paying(call);
    for (int time = 0; time < 2; ++time) EXPECT_EQ(InlineBulletAdvance(measured), 3000);
  }
  const CParagraphFormat fresh_format = bullet();
  CTextFormatHolder fresh = holder(fresh_format);
  // Once the allowance is gone the markers count and reach beyond the line. The holder that was
  // measured short must arrive at the same width as one that never was.
  EXPECT_GT(InlineBulletAdvance(fresh), 3000);
  EXPECT_EQ(InlineBulletAdvance(measured), InlineBulletAdvance(fresh));
}

TEST(TextAttrRecord, StoredForms) {
  // The last number, 65541, is 0x10005, and its low 16 bits are what is stored: 5.
  TextAttrRecord record{TextEffect::SmallCaps, 1, 2, 3, -4, 65541};
  EXPECT_EQ(WrittenRiff([&](auto& out) { return record.WriteRiff(out); }),
            Bytes().Group(kTextAttrTag,
                          Bytes().Field(133, Bytes{4}.I32(1).I32(2).I32(3).I32(-4).I16(5))));

  StreamReader stream(Bytes().Record(Bytes{0, 4, 255}.I32(1).I32(2).I32(3).I32(-4)));
  TextAttrRecord read;
  ASSERT_TRUE(read.ReadStream(stream));
  // The stream form has the preset in a single byte, and 255 is read as 255, not as -1.
  record.tracking_preset = 255;
  EXPECT_TRUE(read.IsEqual(record));

  record.extension = TestFont(5000);
  RiffReader in(*WrittenRiff([&](auto& out) { return record.WriteRiff(out); }));
  uint32_t tag;
  ASSERT_TRUE(in.Read(tag) && read.ReadRiff(in));
  EXPECT_EQ(read.extension, record.extension);
  // The extensions match, and IsEqual still says no for records that have one.
  EXPECT_FALSE(read.IsEqual(record));
}

TEST(CharFormat, EachFieldIsCopiedAndReportedAlone) {
  const CFontSpec plain = TestFont(1000);
  const CFontSpec other({7, 8}, FW_BOLD, 900, true, true, true, "Other", SYMBOL_CHARSET);
  // Nine bits, 1 to 0x100, for the nine values in which the two fonts differ. A field missing from
  // the copying or the comparing would leave its bit unreported.
  for (uint16_t bit = 1; bit <= 0x100; bit <<= 1) {
    CFontSpec changed = plain;
    AssignFormat(changed, other, CharFields::FromBits(bit));
    CharFields different;
    EXPECT_TRUE(CompareCharFormats(different, &plain, &changed));
    EXPECT_EQ(different.bits(), bit);
  }
}

TEST(TextEffects, SizesAndShifts) {
  // Bit 1 gives 583 thousandths and a shift of 233, bit 2 the same size and -291, and both
  // together act as bit 1. Small caps, bit 4, give 700; with bit 1 that is 0.7 * 583 = 408,
  // without a shift.
  const std::pair<uint8_t, EffectSize> cases[] = {
      {0, {1000, 0}}, {1, {583, 233}}, {2, {583, -291}}, {3, {583, 233}},
      {4, {700, 0}},  {5, {408, 0}},   {8, {1000, 0}}};
  for (const auto& [bits, size] : cases) {
    EXPECT_EQ(GetEffectSizeAndShift(1000, TextEffects::FromBits(bits)), size) << int{bits};
  }
  // The product 2000000000 * 583 does not fit in 32 bits, so the scaling has to be done in a wider
  // type.
  EXPECT_EQ(GetEffectSizeAndShift(2000000000, TextEffect::Subscript).height, 1166000000);
}

TEST(StyledText, RunsFollowTheCharacters) {
  using Runs = std::vector<TeTextRun>;
  constexpr TeStyle a{1}, b{2};
  CStyledText text("ab\x10XYZ");
  text.runs = {{0, a}, {2, b}, {3, a}, {4, b}};
  // Positions count from the start of the piece: it holds "b" and the marker, and the marker's run
  // starts at 1.
  EXPECT_EQ(text.Mid(1, 2).runs, (Runs{{0, a}, {1, b}}));
  EXPECT_EQ(text.Right(99).runs, text.runs);
  EXPECT_TRUE(text.Mid(6, 1).runs.empty());

  text.RemoveCode(kTeMarker);
  // The marker's run disappears with it, and the runs of style a on both sides of it join, so that
  // b now starts at 3.
  EXPECT_EQ(text.runs, (Runs{{0, a}, {3, b}}));
  // The text ends in style b already, so another Z adds no run, while the first letter opens one
  // at 6.
  text.Append(text.Right(1));
  text.Append(text.Left(1));
  EXPECT_EQ(text.characters, "abXYZZa");
  EXPECT_EQ(text.runs, (Runs{{0, a}, {3, b}, {6, a}}));

  // The run at 2 starts right behind the break and joins the one before it. The run at 3 has the
  // same style but does not follow a break, so it stays.
  text.AssignString("a\x12XYZ");
  text.runs = {{0, a}, {2, a}, {3, a}};
  MergeRunsAtBreaks(text);
  EXPECT_EQ(text.runs, (Runs{{0, a}, {3, a}}));
}

TEST(StyledText, CellsBecomeBytesWithTheirRuns) {
  const CFontSpec font = TestFont(2000);
  CTextFormatHolder first({&font}, nullptr), second({&font}, nullptr);
  TeParagraph paragraphs[2];
  // The marker is dropped. 0x4181 becomes two bytes, low byte first, with its advance on the
  // second. The scaled space leaves no byte: at font height 2000 its 500 counts as 1000, which
  // goes to the cell before it, 20 + 1000 = 1020.
  for (const auto& [code, advance] : {std::pair<uint16_t, int32_t>{kTeMarker, 0},
                                      {0x4181, 20},
                                      {kTeScaledSpace, 500},
                                      {'b', 30}}) {
    paragraphs[0].cells.Append({code, {}, advance});
  }
  paragraphs[0].runs = RunList({{0, ToStyle(&first)}, {3, ToStyle(&second)}}, 4);
  paragraphs[0].next = &paragraphs[1];
  paragraphs[1].cells.Append({'c', {}, 40});
  paragraphs[1].runs = RunList(ToStyle(&second));

  const CStyledCellText text = ConvertParagraphsToText(paragraphs);
  EXPECT_EQ(text.characters, std::string({'\x81', 'A', 'b', '\x12', 'c'}));
  EXPECT_EQ(text.cells, (std::vector{0, 1020, 30, 0, 40}));
  // The second style starts at cell 3, which is byte 2 of the result. It goes on through the break
  // into the next paragraph without a new run.
  EXPECT_EQ(text.runs, (std::vector<TeTextRun>{{0, ToStyle(&first)}, {2, ToStyle(&second)}}));
  EXPECT_EQ(text.Right(3).cells, (std::vector{30, 0, 40}));
}

}  // namespace
}  // namespace tvn::test::typesetting

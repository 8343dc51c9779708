/*
 * Checks how text frames are stored and read back, in the RIFF form and in the older stream form.
 * Some frames are made in memory, written to records and read again; others come from bytes that
 * Column, EngineHeader and EngineBytes put together by hand, including flows of several linked
 * frames. Results are compared by text, by state, by bytes and by the pixels that Picture draws.
 * The last tests feed the readers missing, false, nested and damaged parts.
 */
#include <gtest/gtest.h>

#include "model/bodies/ellipse_geometry.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "text/startup.h"
#include "text/stored_text.h"

namespace tvn::test {
namespace {

constexpr std::string_view kWords = "alpha bravo delta gamma hotel kilos";
const CSolidFill kRedInk(ColorRecord::Rgb(255, 0, 0));
const CSolidFill kGreenPaper(ColorRecord::Rgb(0, 255, 0));

CTextFrame& FrameOf(const CSymbolList& symbols, size_t index = 0) {
  // The symbol at the index must be a text symbol, and the list must outlive the reference, as it
  // keeps the frame alive.
  return *GetTextFrame(**std::next(symbols.begin(), index));
}

struct Picture : Sheet {
  explicit Picture(const CSymbolList& symbols) {
    for (const auto& symbol : symbols) EXPECT_TRUE(symbol->Draw(context(), {}));
  }
};

// ---- Frames made in memory

CSymbolList Alone(CRefPtr<CTextFrame> frame) { return {MakeRef<CTextSymbol>(std::move(frame))}; }

CRefPtr<CShapeGeometry> Oval() {
  // Covers 60 to 400 pixels across and 60 to 250 down, within the 500 by 300 of a Sheet.
  return MakeRef<CEllipseGeometry>(CRect{6000, 6000, 40000, 25000});
}

CSymbolList Plain() {
  const auto frame = PlainFrame("Label");
  frame->state.anchor = {20000, 9000};
  frame->SetParagraphValue(kParagraphRight);
  frame->SetAlignment(kAlignCenter);
  frame->SetSecondFill(&kGreenPaper);
  return Alone(frame);
}

CSymbolList Rich() {
  const auto frame = EngineFrame("black ");
  frame->AppendText("red\rand\t", &kRedInk, nullptr);
  frame->AppendText("marked", &EngineBlackFill(), &kGreenPaper);
  // Takes the pieces appended above into the frame's text before the layout is set.
  frame->FlushPendingText();
  // LayoutAndHostAreWrittenFieldByField expects the bytes of these three values, so they change
  // together.
  frame->SetFrameLayout({25000, 20000}, kParagraphCentered, kAlignBottom);
  return Alone(frame);
}

CSymbolList InRectangle() {
  // TheOldestFilesHaveTheSymbolsTransformInTheShape works out its result from this rectangle.
  const auto frame = EngineFrame(kWords, MakeRef<CRectGeometry>(CRect{0, 0, 30000, 28000}));
  frame->SetAlignment(kAlignBottom);
  return Alone(frame);
}

CSymbolList InOval() { return Alone(EngineFrame(kWords, Oval())); }

CSymbolList OnPath() {
  const auto frame = EngineFrame("round and round");
  frame->SetShape(Oval(), {.placement = 0x10, .side = 1, .start = 30, .start_index = 3}, nullptr);
  return Alone(frame);
}

CSymbolList Bulleted(int32_t mode) {
  const auto dot = MakeRef<CShapeSymbol>(MakeRef<CEllipseGeometry>(CRect{0, 0, 2000, 2000}));
  dot->SetFill(&kRedInk);
  // Plain, since copies of engine text get paragraph serials that depend on the clock.
  const auto nested = MakeRef<CTextSymbol>(PlainFrame("*"));
  CParagraphFormat format{.bullet_mode = mode, .left_indent = 5000, .bullet_symbol{}, .tab_stops{}};
  format.bullet_symbol = BulletSymbol(MakeRef<CGroupSymbol>(CSymbolList{dot, nested}));
  const auto frame =
      EngineFrame(std::nullopt, MakeRef<CRectGeometry>(CRect{5000, 5000, 45000, 20000}), format);
  // The character whose code is the mode's number stands ahead of the text, in the bullet's place.
  frame->state.SetText(std::string(1, static_cast<char>(mode)) + "item");
  if (mode == kInlineBullet)
    HolderAt(*frame).flags = HolderFlag::InlineBullet | HolderFlag::BulletBoundsStale;
  // Sets the same text once more with the flags in place. They could not be set earlier, because
  // HolderAt needs text to find a holder.
  frame->state.SetStyledText(*frame->state.GetPlainText());
  return Alone(frame);
}

// ---- Bodies written by hand

constexpr int32_t kColumnWidth = 15000;
// Room for two lines of TestFont's 4000 units but not for a third, which would take at least
// 12000, so longer text must run on into the next column.
constexpr int32_t kColumnHeight = 11500;
// The engine's bytes name their style by this key and the stored holder repeats it. The two must
// agree, or the text would not find its formats.
constexpr uint32_t kHolderKey = 0x00a1b2c4;

// Thirty bytes, high byte first, unlike the records around them. The links are ids, with 0 where
// there is no neighbour.
Bytes EngineHeader(uint16_t type, uint16_t size, uint16_t id, uint32_t next, uint32_t previous) {
  Bytes header = Bytes().BigU32(0xeedadaee).BigU16(type).BigU16(1).BigU16(size).BigU16(id);
  return header.BigU16(0).BigU32(0).BigU32(next).BigU32(previous).BigU32(0);
}

// A flow of `count` columns that holds kWords.
Bytes EngineBytes(uint32_t count) {
  // Blocks take their ids from 1 up, and with three at most this one stays free for the text.
  constexpr uint16_t kTextId = 100;
  Bytes bytes;
  for (uint32_t id = 1; id <= count; ++id) {
    // For three blocks the links are 1 to 2, 2 to 3 and 3 to 0, and backward 0, 1 and 2.
    bytes.Add(EngineHeader(3, 136, id, id < count ? id + 1 : 0, id - 1));
    bytes.BigU16(3).BigU16(1).BigU32(0).BigU32(kColumnWidth).BigU32(kColumnHeight).Repeat(60);
    bytes.BigU32(kTextId).BigU32(0).BigU32(kHolderKey).BigU32(0).BigU32(id - 1).BigU16(0).BigU32(2);
    // The text is stored once, with the first block; the others name it by its id.
    if (id == 1) {
      bytes.Add(EngineHeader(2, 76, kTextId, 0, 0)).BigU32(0).BigU32(1).BigU32(2).BigU32(0);
      bytes.BigU32(kWords.size()).BigU32(kWords.size() + 1).Repeat(20);
      for (const char c : kWords) bytes.BigU16(c).BigU16(0);
      bytes.BigU32(1).BigU32(kHolderKey);
    }
    // A header of type 0 closes each block.
    bytes.Add(EngineHeader(0, 0, 0, 0, 0));
  }
  return bytes;
}

// One frame of a flow, in both forms.
struct Column {
  int32_t place = 0;
  // The first frame of a chain has a positive number and its followers the same number negated,
  // such as 5, -5, -5.
  int32_t chain_index = 0;  // 0 for no chain.
  uint32_t frames = 1;      // As announced, and as the engine's bytes have them.
  // Goes into the host only. Rect() does not use it, so a bad width still leaves a good shape.
  int32_t width = kColumnWidth;

  CRect Rect() const {
    return {place * kColumnWidth, 0, (place + 1) * kColumnWidth, kColumnHeight};
  }

  static Bytes RiffFormats() {
    const CFontSpec font = TestFont();
    return *WrittenRiff([&](CRiffArchive& out) {
      return WriteAttributeSetRiff(out, {.char_format = &font}) &&
             CParagraphFormat().WriteRiff(out) && TextAttrRecord().WriteRiff(out);
    });
  }
  Bytes RiffHost() const {
    // These 86 bytes are three words, a rectangle, eight numbers, width, height, and 18 bytes for
    // the word about bounds and its rectangle. The third word stands for an address of the program
    // that wrote it, which a reader must not follow.
    Bytes host = Bytes().U32(7).U32(8).U32(0xdeadbeef).Rect(Rect()).Repeat(32).I32(width);
    return Bytes().Group(0x80000084, Bytes().Field(132, host.I32(kColumnHeight).Repeat(18)));
  }
  Bytes RiffLayout() const {
    Bytes layout = Bytes().Field(134, Bytes().Repeat(8).I16(5).I16(2).I16(2).Point({}));
    layout.Add(
        *WrittenRiff([&](CRiffArchive& out) { return CRectGeometry(Rect()).WriteRiff(out); }));
    return Bytes().Group(0x80000088, layout);
  }
  Bytes RiffText() const {
    Bytes text;
    if (chain_index != 0) {
      // The first frame alone announces how many frames the chain has.
      const Bytes count = chain_index > 0 ? Bytes().Field(135, Bytes().U32(frames)) : Bytes();
      text.Group(0xc0000082, Bytes().I32(chain_index).Add(count));
    }
    // A follower stores just its reference, since the text and its holder lie with the first
    // frame.
    if (chain_index < 0) return text;
    return text.Group(0x8000008a, Bytes().U32(kHolderKey).Add(RiffFormats()))
        .Field(129, EngineBytes(frames));
  }
  Bytes RiffFields() const {
    return RiffFormats().Add(RiffHost()).Add(RiffLayout()).Add(RiffText());
  }

  static Bytes StreamFormats() {
    return Bytes().Record(Bytes().U8(0).U8(5).U16(34).Repeat(36)).Record(Bytes().Repeat(19));
  }
  Bytes Stream() const {
    // The same host as in the RIFF form, but with width and height ahead of the rectangle.
    Bytes host = Bytes().U32(0).U32(7).U32(8).U32(0xdeadbeef).I32(width).I32(kColumnHeight);
    host.Repeat(16).Rect(Rect()).Repeat(32);
    Bytes layout = Bytes().U8(0x08).U8(0).U8(5).U8(2).Repeat(26).Repeat(4);
    layout.Record(Bytes().I32(0).U8(1).I32(0).Rect(Rect()));
    // The leading byte says whether a record about the chain follows.
    Bytes fields = Bytes().U8(chain_index != 0).Record(host).Add(StreamFormats()).Record(layout);
    if (chain_index < 0) fields.Record(Bytes().I32(chain_index));
    if (chain_index > 0) fields.Record(Bytes().I32(chain_index).U32(frames));
    if (chain_index >= 0) {
      fields.Record(Bytes().U8(0).U32(kHolderKey).Add(StreamFormats()).Add(StreamFontSet()));
      fields.Length(0).Record(EngineBytes(frames));
    }
    const Bytes body = Bytes().U8(0).Add(StreamFontSet()).Record(fields);
    return StreamSymbolBytes(0, 2, StreamTextFields(body));
  }
};

Bytes TextRecord(const Bytes& fields, int32_t id = 0) {
  // The id lets a nested record refer back to this symbol by the negated number. It is separate
  // from a chain's number.
  return SymbolBytes(0, 0x8000005e, Bytes().Group(0xc0000080, Bytes().I32(id).Add(fields)));
}

Bytes RiffColumns(const std::vector<Column>& columns) {
  Bytes bytes;
  for (const Column& column : columns) bytes.Add(TextRecord(column.RiffFields()));
  // The closing tag of a symbol list, which ReadUpToListEnd and CSymbolList::ReadRiff need. The
  // stream form has no such mark, and reading stops at the end of its bytes.
  return bytes.U32(0x80000047);
}

Bytes StreamColumns(const std::vector<Column>& columns) {
  Bytes bytes;
  for (const Column& column : columns) bytes.Add(column.Stream());
  return bytes;
}

// Places 0, 1 and 2 side by side. The first holds the text of the flow and announces three frames.
const std::vector<Column> kThreeColumns = {{0, 5, 3}, {1, -5}, {2, -5}};

CSymbolList Chained() {
  RiffReader in(RiffColumns(kThreeColumns));
  return ReadUpToListEnd(in);
}

// A kind added here goes through both the round trip and the damage test.
std::vector<std::pair<const char*, CSymbolList>> AllKinds() {
  return {{"plain", Plain()},
          {"rich", Rich()},
          {"rectangle", InRectangle()},
          {"oval", InOval()},
          {"path", OnPath()},
          {"hanging bullet", Bulleted(kHangingBullet)},
          {"inline bullet", Bulleted(kInlineBullet)},
          {"chain", Chained()}};
}

bool Reads(const Bytes& record) {
  // The record is closed as a list of its own, so that a failure comes from the record and not
  // from a missing end.
  RiffReader in(Bytes(record).U32(0x80000047));
  return CSymbolList().ReadRiff(in);
}

TEST(TextBody, EveryKindComesBackWithItsTextPixelsAndBytes) {
  for (const auto& [name, symbols] : AllKinds()) {
    SCOPED_TRACE(name);
    const CSymbolList read = SymbolsOfRecords(RecordsOfSymbols(symbols).value());
    ASSERT_EQ(read.size(), symbols.size());
    // The first load gives a default style to a block that was written without one.
    const Bytes settled = RecordsOfSymbols(read).value();
    // From the second round on nothing may change, so writing and reading must give the very same
    // bytes.
    EXPECT_EQ(RecordsOfSymbols(SymbolsOfRecords(settled)), settled);
    EXPECT_EQ(FrameOf(read).state.plain_mode, FrameOf(symbols).state.plain_mode);
    EXPECT_EQ(FrameOf(read).state.GetText(), FrameOf(symbols).state.GetText());
    const Picture before(symbols);
    // Without enough ink two blank pictures would pass as equal.
    EXPECT_GT(before.InkCount(), 300);
    EXPECT_EQ(Picture(read).Differences(before), 0);
  }
}

TEST(TextBody, VerticalFlowComesBack) {
  // The switch holds for this test and goes back to its former value at the end, so that later
  // tests are not affected.
  const ScopedValue input(DoubleByteInputSwitch(), true);
  const CSymbolList symbols = InOval();
  ASSERT_TRUE(FrameOf(symbols).SetLayoutCodes(kTeVerticalFlow));
  const CSymbolList read = SymbolsOfRecords(RecordsOfSymbols(symbols).value());
  EXPECT_EQ(FrameOf(read).state.GetFlowCodes(), kTeVerticalFlow);
  const Picture before(symbols);
  EXPECT_GT(before.InkCount(), 300);
  EXPECT_EQ(Picture(read).Differences(before), 0);
}

TEST(TextBody, APlainFrameHasItsStoredFieldsWhateverItsLength) {
  // No text at all, and a length that does not fit in 16 bits.
  for (const std::string& text : {std::string(), std::string(70000, 'x')}) {
    const auto frame = MakeRef<CTextFrame>(TextFrameInit{text});
    frame->state.anchor = {-3, 4};
    // The stored text includes its closing zero. The group at the end is empty because the frame
    // was given no font or fill.
    Bytes fields = Bytes().Field(128, Bytes().Text(text).U8(0)).Field(136, Bytes().Point({-3, 4}));
    fields.Field(137, Bytes().U16(5).U16(2)).Field(140, Bytes().I16(0)).Group(0x800000c0, {});
    EXPECT_EQ(WrittenRiff([&](CRiffArchive& out) { return frame->WriteTextBody(out); }),
              Bytes().Group(0xc0000080, Bytes().I32(0).Add(fields)));
    const CSymbolList read = SymbolsOfRecords(TextRecord(fields));
    EXPECT_EQ(FrameOf(read).state.text, text);
    EXPECT_FALSE(FrameOf(read).engine_doc);
  }
}

TEST(TextBody, FieldsOfOtherLengthsKeepTheReaderInStep) {
  // Field 137 has two bytes instead of four, so the paragraph value keeps its default of 5. Fields
  // 136 and 140 have four bytes too many, 999 is unknown, and the text ends at its first zero,
  // before "c".
  Bytes fields = Bytes().Field(136, Bytes().Point({1, 2}).U32(9)).Field(137, Bytes().U16(1));
  fields.Field(140, Bytes().I16(-2).U32(9))
      .Field(999, {1})
      .Field(128, Bytes().Text("ab").U8(0).Text("c"));
  const CSymbolList read = SymbolsOfRecords(TextRecord(fields), LoadStatus::FieldSkipped);
  const CTextFrameState& plain = FrameOf(read).state;
  EXPECT_EQ(std::tuple(plain.text, plain.anchor, plain.paragraph_value, plain.anchor_mode),
            std::tuple("ab", CPoint{1, 2}, 5, -2));

  // Fields 134, 138 and 141 are too long, 139 and 142 too short. AtEnd holds only if the reader
  // moves on by the stored lengths and not by what it made use of.
  Bytes layout = Bytes().Field(
      134, Bytes().I16(1).I16(7).I16(150).U16(0x12).I16(0).I16(1).I16(3).Point({5, 6}).U32(9));
  layout.Field(138, Bytes().I32(-1).I16(1).U32(9)).Field(139, {1, 2}).Field(142, {1});
  RiffReader in(layout.Field(141, Bytes().Point({7, 8}).U8(9)).U32(0x80000089),
                kOldestFormatVersion);
  CTextFrame frame;
  const CTextFrameState& state = frame.state;
  ASSERT_TRUE(frame.state.ReadLayoutRiff(in) && in.AtEnd());
  EXPECT_EQ(std::tuple(state.path_side, state.path_start, state.path_flip, state.path_start_index),
            std::tuple(0, 150, 1, -1));
  EXPECT_EQ(std::tuple(state.path_anchor, state.path_mode, state.path_direction),
            std::tuple(CPoint{7, 8}, FrameLayoutKind::OnPath, PathDirection::OldOffset));
}

TEST(TextBody, LayoutAndHostAreWrittenFieldByField) {
  const CSymbolList rich = Rich();
  Bytes fields = Bytes().Field(134, Bytes().Repeat(8).I16(0).I16(3).I16(1).Point({25000, 20000}));
  fields.Field(138, Bytes().Repeat(6)).Field(141, Bytes().Point(kNoPathAnchor)).Field(140, {0, 0});
  const Writer layout = [&](CRiffArchive& out) { return FrameOf(rich).state.WriteLayoutRiff(out); };
  // The oldest version has neither field 139, the transform, nor field 142; both are added below
  // for the current one.
  EXPECT_EQ(WrittenRiff(layout, kOldestFormatVersion), Bytes().Group(0x80000088, fields));
  fields.Field(139, Bytes().F64(1).F64(0).F64(0).F64(1).Repeat(22)).Field(142, {0, 0});
  EXPECT_EQ(WrittenRiff(layout), Bytes().Group(0x80000088, fields));

  const auto host = [](uint32_t address, int16_t collects) {
    Bytes body = Bytes().U32(1).U32(2).U32(address);
    // Each number differs, so that its place shows: 3 to 6 are the first rectangle, 7 to 14 the
    // next eight numbers, 15 the width and 16 the height. Hence text_rect.left is 7.
    for (int value = 3; value < 17; ++value) body.I32(value);
    return Bytes().Field(132, body.I16(collects).Rect({17, 18, 19, 20})).U32(0x80000085);
  };
  // Whatever the word that asks for the bounds of drawn text holds, it is written back.
  for (const int16_t collects : {0, 1, 2, -3}) {
    RiffReader in(host(0xdeadbeef, collects));
    CTextBlockHost read;
    ASSERT_TRUE(read.ReadRiff(in));
    // The stored address must not turn into a pointer; the block stays null.
    EXPECT_EQ(std::tuple(read.record.block, read.record.text_rect.left, read.record.height),
              std::tuple(nullptr, 7, 16));
    EXPECT_EQ(read.collect_bounds, collects);
    // In place of the address, the frame's place in its chain.
    EXPECT_EQ(WrittenRiff([&](CRiffArchive& out) { return read.WriteRiff(out, 3); }),
              Bytes().U32(0x80000084).Add(host(3, collects)));
  }
}

TEST(TextBody, TheOldestFilesHaveTheSymbolsTransformInTheShape) {
  const CSymbolList symbols = InRectangle();
  symbols.front()->SetTransform(CTransform({2, 0, 0, 0.5, 100, 200}));
  const Writer write = [&](CRiffArchive& out) { return symbols.front()->WriteRiff(out); };
  RiffReader in(WrittenRiff(write, kOldestFormatVersion)->U32(0x80000047), kOldestFormatVersion);
  const CSymbolList read = ReadUpToListEnd(in);
  EXPECT_TRUE(read.front()->IsIdentityTransform());
  // The transform has gone into the rectangle of 30000 by 28000: 2 * 30000 + 100 = 60100 and 0.5 *
  // 28000 + 200 = 14200. It must not stay on the symbol too, or it would apply twice.
  EXPECT_EQ(FrameOf(read).state.block_host->GetFrameRect(), (CRect{100, 200, 60100, 14200}));
}

TEST(TextBody, BothFormsGiveTheSameFrames) {
  // A frame without a chain, then a flow of three.
  for (const std::vector<Column>& columns : {{Column{}}, kThreeColumns}) {
    RiffReader riff(RiffColumns(columns));
    StreamReader stream(StreamColumns(columns));
    const CSymbolList first = ReadWhatCanBeRead(riff);
    const CSymbolList second = ReadWhatCanBeRead(stream);
    EXPECT_EQ(std::tuple(riff.status(), second.size()),
              std::tuple(LoadStatus::None, columns.size()));
    ASSERT_EQ(first.size(), columns.size());
    // Even the last frame gives the text of the whole flow.
    EXPECT_EQ(FrameOf(second, columns.size() - 1).state.GetText(), kWords);
    EXPECT_EQ(FrameOf(second).engine_doc->context.blocks.size(), columns.size());
    EXPECT_EQ(FrameOf(second).state.block_host->record.host_word1, 8u);
    const Picture picture(first);
    // For three columns the limit is 2.5 * 15000 / 100 = 375 pixels, which lies in the third
    // column, so the text has really flowed that far.
    EXPECT_GT(picture.InkBounds().right, (columns.size() - 0.5) * kColumnWidth / kUnitsPerPixel);
    EXPECT_EQ(Picture(second).Differences(picture), 0);
  }
  StreamReader in(StreamSymbolBytes(0, 2, StreamTextFields(PlainStreamBody("Hi", {3, 4}, 4, 1))));
  const CSymbolList plain = ReadWhatCanBeRead(in);
  const CTextFrameState& state = FrameOf(plain).state;
  EXPECT_EQ(std::tuple(state.text, state.anchor, state.paragraph_value, state.alignment),
            std::tuple("Hi", CPoint{3, 4}, 4, 1));
  EXPECT_EQ(state.char_format, TestFont());
}

TEST(TextBody, TheStreamFormHasPathsBulletsAndSecondFills) {
  const Bytes invisible_fill = Bytes().Record(Bytes().U8(0x82).Record({6, 1}));
  const Bytes empty_group = StreamSymbolBytes(0, 5, Bytes().Repeat(2));
  // The 30 is read back as the path's start and the 2 as its start index.
  Bytes layout = Bytes().U8(0x1c).U8(1).U8(5).U8(2).I16(0).I16(0x10).I16(30).I32(2);
  layout.Point({5000, 9000}).Point({}).Repeat(4);
  layout.Record(Bytes().I32(0).U8(1).I32(0).Rect({5000, 9000, 40000, 20000}));
  // The leading 3 announces two parts behind the font set, the second fill and the bullet. Column
  // writes 0 there and adds neither.
  Bytes holder = Bytes().U8(3).U32(kHolderKey).Add(Column::StreamFormats()).Add(StreamFontSet());
  // The host is all zeros but has its full length: 16 + 8 + 16 + 16 + 32 = 88 bytes, as in
  // Column::Stream.
  Bytes fields = Bytes().U8(0).Record(Bytes().Repeat(88)).Add(Column::StreamFormats());
  fields.Record(layout).Record(holder.Add(invisible_fill).Add(empty_group));
  fields.Length(0).Record(EngineBytes(1));
  // Here 2 announces the frame's second fill, as 1 announces plain text in PlainStreamBody.
  const Bytes body = Bytes().U8(2).Add(StreamFontSet()).Add(invisible_fill).Record(fields);
  StreamReader in(StreamSymbolBytes(0, 2, StreamTextFields(body)));
  const CSymbolList read = ReadWhatCanBeRead(in);
  ASSERT_EQ(read.size(), 1u);
  const CTextFrameState& state = FrameOf(read).state;
  EXPECT_TRUE(state.IsOnPath());
  EXPECT_EQ(std::tuple(state.path_side, state.path_start, state.path_flip, state.path_start_index),
            std::tuple(1, 30, 1, 2));
  EXPECT_TRUE(state.second_fill && HolderAt(state.frame).second_fill);
  EXPECT_TRUE(HolderAt(state.frame).paragraph_format.bullet_symbol);
  // A column is 150 pixels wide and the rectangle 350, so this width shows that the text runs
  // along the path.
  EXPECT_GT(Picture(read).InkBounds().Width(), 300);
}

TEST(TextBody, AChainWithTheWrongCountIsReportedAndKeepsItsText) {
  // One less and one more than the two frames present. The engine's bytes have the same wrong
  // number of blocks as the announcement.
  for (const uint32_t announced : {1, 3}) {
    RiffReader in(RiffColumns({{0, 5, announced}, {1, -5}}));
    const CSymbolList symbols = ReadWhatCanBeRead(in);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(in.status(), LoadStatus::DataBlockNotRead);
    EXPECT_EQ(FrameOf(symbols).state.GetText(), kWords);
  }
}

TEST(TextBody, AFrameOfImpossibleSizeShowsQuestionMarks) {
  for (const size_t broken : {0, 1, 2}) {
    std::vector<Column> columns = kThreeColumns;
    // Also when the frame that stores the text is the broken one, the other two must keep it.
    columns[broken].width = -1;
    // A single frame outside the chain, which is lost in each round.
    columns.push_back({.width = -1});
    StreamReader in(StreamColumns(columns));
    const CSymbolList symbols = ReadWhatCanBeRead(in);
    ASSERT_EQ(symbols.size(), 4u);
    for (size_t i = 0; i < symbols.size(); ++i) {
      const bool lost = i == broken || i == 3;
      EXPECT_EQ(FrameOf(symbols, i).state.GetText(), lost ? "???" : kWords);
      EXPECT_EQ(!FrameOf(symbols, i).engine_doc, lost);
      EXPECT_TRUE(FrameOf(symbols, i).state.shape) << i;
    }
  }
}

TEST(TextBody, AFrameThatStoresPlainTextKeepsItsShape) {
  const Bytes fields = Bytes().Field(128, Bytes().Text("ab").U8(0)).Add(Column().RiffLayout());
  const CSymbolList read = SymbolsOfRecords(TextRecord(fields));
  const CTextFrameState& state = FrameOf(read).state;
  EXPECT_TRUE(state.plain_mode);
  EXPECT_EQ(state.text, "ab");
  ASSERT_TRUE(state.shape);
  EXPECT_EQ(state.shape->kind(), GeometryKind::Rectangle);
}

TEST(TextBody, MissingPartsAndFalseReferencesFailAndRepeatsAreIgnored) {
  const Column column;
  const Bytes formats = Column::RiffFormats();
  // First the host is missing, then the formats.
  EXPECT_FALSE(Reads(TextRecord(Bytes(formats).Add(column.RiffLayout()))));
  EXPECT_FALSE(Reads(TextRecord(column.RiffHost().Add(column.RiffLayout()))));
  // Field 129 announces almost 4 GB, far more than follows.
  EXPECT_FALSE(Reads(TextRecord(Bytes(formats).Add(column.RiffHost()).U32(129).U32(0xfffffff0))));
  // These 200 bytes end within the text's block, before its first letter.
  EXPECT_FALSE(Reads(
      TextRecord(Bytes(formats).Add(column.RiffHost()).Field(129, EngineBytes(1).First(200)))));
  const Bytes follower = TextRecord(Column{1, -5}.RiffFields());
  // The first case has no chain 5 to follow. In the second a symbol has the id 5, which does not
  // make it a chain.
  EXPECT_FALSE(Reads(follower));
  EXPECT_FALSE(Reads(TextRecord(column.RiffFields(), 5).Add(follower)));

  const CSymbolList twice = SymbolsOfRecords(
      TextRecord(column.RiffFields().Add(Column{2}.RiffFields())), LoadStatus::FieldSkipped);
  // The first host and layout count; those for place 2 are passed over and reported as skipped.
  EXPECT_EQ(FrameOf(twice).state.block_host->GetFrameRect(), column.Rect());
}

TEST(TextBody, ABulletCanHoldNeitherItsOwnFrameNorTextWithoutEnd) {
  const auto with_bullet = [](const Bytes& member, int32_t id) {
    const Bytes bullet = SymbolBytes(0, 0x80000056, Bytes().Group(0x80000046, member));
    // This holder comes ahead of the one in RiffFields, which has the same key, and the text takes
    // this one with its bullet.
    Bytes fields = Bytes().Group(0x8000008a, Bytes().U32(kHolderKey).Add(bullet));
    return TextRecord(fields.Add(Column().RiffFields()), id);
  };
  // The bullet's member has the id -1 and so refers to frame 1, which is still being read and
  // would come to hold itself. The member stays without a frame and the rest is read.
  RiffReader in(with_bullet(TextRecord({}, -1), 1).U32(0x80000047));
  const CSymbolList symbols = ReadUpToListEnd(in);
  const CGroupSymbol* bullet =
      AsGroup(HolderAt(FrameOf(symbols)).paragraph_format.bullet_symbol.get());
  EXPECT_EQ(GetTextFrame(*bullet->children().front()), nullptr);

  Bytes nested;
  // Each record lies in a bullet of the next, and reading goes one level deeper for each. A
  // hundred levels must end in failure, not in an exhausted stack.
  for (int depth = 0; depth < 100; ++depth) nested = with_bullet(nested, 0);
  EXPECT_FALSE(Reads(nested));
}

TEST(TextBody, AHolderThatCannotBeWrittenFailsTheBody) {
  struct Unwritable : CGroupSymbol {
    // Copies must refuse to be written as well, because a format copies its bullet along with
    // itself.
    CRefPtr<CSymbol> CopyAround(CSymbolList) const override { return MakeRef<Unwritable>(); }
    bool WriteRiff(CDocArchive&) const override { return false; }
  };
  const CSymbolList symbols = Rich();
  HolderAt(FrameOf(symbols)).paragraph_format.bullet_symbol = BulletSymbol(MakeRef<Unwritable>());
  // The failure of one holder deep inside must reach the caller, who gets no records at all
  // instead of incomplete ones.
  EXPECT_FALSE(RecordsOfSymbols(symbols));
}

TEST(TextBody, DamagedBodiesAreHarmless) {
  constexpr int kMutations = 40;
  for (const auto& [name, symbols] : AllKinds()) {
    SCOPED_TRACE(name);
    ForEachDamagedCopy(RecordsOfSymbols(symbols).value(), kMutations,
                       UseDamagedSymbols<RiffReader>);
  }
  // The stream form has just this one example, so it gets four times as many changes, 160 instead
  // of 40.
  ForEachDamagedCopy(StreamColumns(kThreeColumns), 4 * kMutations, UseDamagedSymbols<StreamReader>);
}

}  // namespace
}  // namespace tvn::test

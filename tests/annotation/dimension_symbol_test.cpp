/*
 * Tests CDimensionSymbol as a whole: measuring, drawing, attributes, copying and both stored
 * forms. Most tests build a symbol with Dimension(), draw it on a Sheet, and then look at pixels,
 * ink bounds or the label's text. Later tests write the records byte by byte, once for RiffReader
 * and once for StreamReader, from the same anchors and style values, so that the two results can
 * be compared. The last ones feed in incomplete and damaged records.
 */
#include "annotation/dimension_symbol.h"

#include <gtest/gtest.h>

#include "attributes/line_end_pair.h"
#include "attributes/wide_pen.h"
#include "geometry/rects.h"
#include "model/paint/line_end_attr.h"
#include "render/context_guards.h"
#include "text/stored_text.h"

namespace tvn::test {
namespace {

constexpr LabelOptions kAbove{TextAngleMode::Readable, 0, LabelPosition::Centered,
                              LabelAlignment::Above};
// The anchors are 25400 apart, which measures as 1.00 in, and the middle between them is x =
// 24700.
constexpr LineSegment kAnchors{{12000, 20000}, {37400, 20000}};
constexpr CPoint kLabelPoint{20000, 10000};

CRefPtr<CDimensionSymbol> Dimension(DimensionKind kind = DimensionKind::Horizontal,
                                    LineSegment anchors = kAnchors,
                                    CPoint label_point = kLabelPoint,
                                    const LabelOptions& options = kAbove,
                                    const DimensionStyle& style = {}) {
  // The frame starts empty. The measured value is put between the two marks, so a label reads
  // "<1.00 in>" and a test can see that prefix and suffix survive.
  const auto label = [] {
    return MakeRef<CMeasureText>(UnitOfMeasure::BuiltIn(kInchesUnit), PlainFrame(""), "<", ">");
  };
  const auto dimension =
      MakeRef<CDimensionSymbol>(kind, label(), anchors, label_point, options, style);
  const CLineEndAttr arrows(MarkerKind::Arrow, MarkerKind::Arrow);
  dimension->SetLineEnds(&arrows);
  return dimension;
}

std::string LabelText(const CDimensionSymbol& dimension) {
  return dimension.label()->GetTextFrame()->state.GetText();
}

TEST(Dimension, MeasuresOnThePageAndKeepsItsGapsThere) {
  // The anchors are given right to left; the symbol has them left to right when they are read back
  // below.
  const auto dimension = Dimension(DimensionKind::Horizontal, {{25400, 0}, {}}, {100, 9000});
  dimension->GetBounds();
  EXPECT_EQ(LabelText(*dimension), "<1.00 in>");
  EXPECT_EQ(dimension->anchors(), (LineSegment{{}, {25400, 0}}));

  // The copy is taken before the scaling and stays out of the group, so it must still show the old
  // value at the end.
  const CRefPtr<CSymbol> copy = dimension->Copy();
  const auto group = MakeRef<CGroupSymbol>(CSymbolList{dimension});
  group->Scale({}, 2, 2);
  Sheet sheet;
  // The zoom belongs to the view and must not enter the value: only the group's scaling by 2 turns
  // 1.00 in into 2.00 in.
  const ScopedViewMatrix zoomed(sheet.context(), {3, 0, 0, 3, 0, 0});
  EXPECT_TRUE(group->Draw(sheet.context(), {}));
  EXPECT_EQ(LabelText(*dimension), "<2.00 in>");
  // The anchor and the dimension line scale, to 50800 and 18000, but the gap of 2540 and the
  // overshoot of 3175 do not: 18000 + 3175 = 21175.
  EXPECT_EQ(dimension->lines().extension_b, (LineSegment{{50800, 2540}, {50800, 21175}}));
  EXPECT_EQ(LabelText(static_cast<CDimensionSymbol&>(*copy)), "<1.00 in>");
}

TEST(Dimension, ALabelInTheTextEngineFollowsTheValueAndStaysCentered) {
  const auto dimension = MakeRef<CDimensionSymbol>(
      DimensionKind::Horizontal,
      MakeRef<CMeasureText>(UnitOfMeasure::BuiltIn(kInchesUnit), EngineFrame("old"), "", ""),
      kAnchors, kLabelPoint, kAbove, DimensionStyle{.extension_lines = false});
  const CSolidFill red(ColorRecord::Rgb(255, 0, 0));
  dimension->SetFill(&red);
  // With an invisible pen, no line ends and no extension lines, the label is the only ink, so the
  // ink bounds below are those of the text.
  dimension->SetPen(&EngineInvisiblePen());
  dimension->SetLineEnds(nullptr);
  const Sheet sheet(*dimension);
  EXPECT_EQ(LabelText(*dimension), "1.00 in");
  EXPECT_GT(sheet.Count(kRed), 100);
  // Centered wins over the label point's x of 20000: the middle, 24700, is pixel 247 at 100 units
  // a pixel.
  EXPECT_NEAR(sheet.InkBounds().Center().x, 247, 4);
  EXPECT_NEAR(sheet.InkBounds().bottom, 95, 7);
}

TEST(Dimension, LeavesTheContextWithItsWarps) {
  CTransform warping;
  StreamReader in(Bytes()
                      .U8(0)
                      .Length(1)
                      .Length(1)
                      .U8(0)
                      .U32(0)
                      .Length(1)
                      .Length(1)
                      .Point({9000, 9000})
                      .Point({})
                      .Point({})
                      .Point({9000, 500})
                      .Point({0, 9000})
                      .Point({7000, 9000}));
  ASSERT_TRUE(warping.ReadStream(in) && warping.Warps());
  Sheet sheet;
  const ScopedTransform outer(sheet.context(), warping);
  // Taken with the outer warp already in place, so the comparison finds a transform left behind as
  // well as one lost.
  const CTransformStack before = sheet.context().transforms();
  const auto dimension = Dimension();
  dimension->Draw(sheet.context(), {});
  dimension->ComputeBounds(sheet.context());
  EXPECT_EQ(sheet.context().transforms(), before);
  // The dimension has arrows of its own; they must not stay set in the context for whatever is
  // drawn next.
  EXPECT_FALSE(sheet.context().GetLineEnds().IsVisible());
}

TEST(Dimension, TheModeFiltersTheTextAngle) {
  using enum TextAngleMode;
  // Each case is a mode, the angle offered and the angle kept, in tenths of a degree. Readable
  // turns upside-down text by 1800, so 2700 becomes 900; Fixed ignores the offer and keeps the 77
  // from its options.
  const std::tuple<TextAngleMode, uint16_t, uint16_t> cases[] = {
      {Readable, 900, 900}, {Readable, 1800, 0},    {Readable, 2700, 900},
      {Along, 1800, 1800},  {VerticalOnly, 450, 0}, {VerticalOnly, 2700, 2700},
      {Horizontal, 450, 0}, {Fixed, 450, 77}};
  for (const auto& [mode, offered, taken] : cases) {
    const auto dimension = Dimension(DimensionKind::Aligned, {}, {}, {mode, 77});
    dimension->SetTextAngle(offered);
    EXPECT_EQ(dimension->label_options().angle, taken) << offered;
  }
}

TEST(Dimension, TheFillAndTheFontAreTheLabelsAndCopiesKeepTheirs) {
  const auto dimension = Dimension();
  const CRect bounds = dimension->GetBounds();
  // Copied before the fill and the font change, so red in the copy would mean that the two share a
  // label.
  const CRefPtr<CSymbol> copy = dimension->Copy();
  const CSolidFill red(ColorRecord::Rgb(255, 0, 0));
  const CFontSpec large = TestFont(8000);
  dimension->SetFill(&red);
  dimension->SetCharFormat(&large);
  EXPECT_LT(dimension->GetBounds().top, bounds.top - 3000);
  const Sheet sheet(*dimension);
  // Red is the label and black the lines with their arrows: the fill must not reach the latter.
  EXPECT_GT(sheet.Count(kRed), 300);
  EXPECT_GT(sheet.Count(kBlack), 300);
  EXPECT_EQ(Sheet(*copy).Count(kRed), 0);

  LabelOptions hidden = kAbove;
  hidden.shown = false;
  // Without the label the extension lines reach highest, 3175 above the dimension line at y =
  // 10000.
  EXPECT_EQ(
      Dimension(DimensionKind::Horizontal, kAnchors, kLabelPoint, hidden)->GetGeometricBounds().top,
      10000 - 3175);
}

TEST(Dimension, OutsideArrowsPointInwardWhateverTheLineEnds) {
  const CLineEndAttr custom(MarkerKind::Arrow, MarkerKind::Arrow);
  const CLineEndPair pair(MarkerKind::Arrow, MarkerKind::Arrow);
  // Covers two classes of visible line ends, the engine's set for none, and a null pointer.
  for (const CLineEndAttrBase* ends : std::initializer_list<const CLineEndAttrBase*>{
           &custom, &pair, &EngineNoLineEnds(), nullptr}) {
    const auto dimension = Dimension(DimensionKind::Horizontal, kAnchors, kLabelPoint, kAbove,
                                     {.outside_length = 10000, .arrows_outside = true});
    dimension->SetLineEnds(ends);
    const Sheet sheet(*dimension);
    const COLORREF head = ends && ends->IsVisible() ? kBlack : kWhite;
    // Arrow tips touch the extension lines at pixels 120 and 374, so the heads cover points 22
    // pixels outside them, at 98 and 396. Row 103 is three pixels off the line, which by itself
    // leaves it white.
    EXPECT_EQ(std::tuple(sheet.At(98, 103), sheet.At(396, 103)), std::tuple(head, head));
    // The outer ends of the pieces are at pixels 20 and 474. These points lie 22 pixels inward
    // from them, where a head would show if the arrows were put on the wrong ends.
    EXPECT_EQ(std::tuple(sheet.At(42, 103), sheet.At(452, 103)), std::tuple(kWhite, kWhite));
    // The outer piece is drawn with or without heads, and nothing joins the two pieces in the
    // middle.
    EXPECT_EQ(std::tuple(sheet.At(42, 100), sheet.At(250, 100)), std::tuple(kBlack, kWhite));
  }
}

TEST(Dimension, AWideLineStaysBehindItsArrowTips) {
  // Extension lines would hide the tips: without them the leftmost ink is that of the dimension
  // line or its arrow.
  const auto dimension = Dimension(DimensionKind::Horizontal, kAnchors, kLabelPoint, kAbove,
                                   {.extension_lines = false});
  const CWidePen pen({1600, 1600}, EngineBlackFill().Clone());
  dimension->SetPen(&pen);
  Sheet sheet;
  // Pulling back is off in both contexts. The dimension shortens its line all the same, while the
  // group's line reaches farther left.
  sheet.context().SetPullBackLines(false);
  dimension->Draw(sheet.context(), {});
  const int pulled_back = sheet.InkBounds().left;
  Sheet whole;
  whole.context().SetPullBackLines(false);
  dimension->ToGroup()->Draw(whole.context(), {});
  EXPECT_GT(pulled_back, whole.InkBounds().left + 2);
}

TEST(Dimension, TheOldestFilesGetAGroupThatLooksTheSame) {
  for (const DimensionKind kind :
       {DimensionKind::Horizontal, DimensionKind::Vertical, DimensionKind::Aligned}) {
    for (const bool outside : {false, true}) {
      const auto dimension = Dimension(kind, {{15000, 20000}, {30000, 12000}}, {9000, 9000}, kAbove,
                                       {.outside_length = 5000, .arrows_outside = outside});
      dimension->Move({2000, 1000});
      const Writer write = [&](CRiffArchive& out) { return dimension->WriteRiff(out); };
      // At the default version WriteRiff yields no records here; only the oldest version gets the
      // group in place of the dimension.
      EXPECT_FALSE(WrittenRiff(write));
      const CSymbolList read = SymbolsOfRecords(WrittenRiff(write, kOldestFormatVersion).value());
      // Two extension lines, the dimension line and the label make four; arrows outside split the
      // dimension line in two, which makes five.
      EXPECT_EQ(AsGroup(read.front().GetPtr())->children().size(), outside ? 5u : 4u);
      const Sheet sheet(*dimension);
      EXPECT_EQ(Sheet(*read.front()).Differences(sheet), 0);
      // The 200 units of slack are two pixels, for ink that rounds outward to whole pixels.
      const CRect bounds = InflatedRect(dimension->GetBounds(), 200, 200);
      const CRect ink = sheet.InkBounds();
      EXPECT_TRUE(bounds.Contains({ink.left * kUnitsPerPixel, ink.top * kUnitsPerPixel}) &&
                  bounds.Contains({ink.right * kUnitsPerPixel, ink.bottom * kUnitsPerPixel}));
    }
  }
}

// ---- Records written by hand

constexpr LineSegment kStoredAnchors{{10000, 22000}, {30000, 7000}};

Bytes UnitText() { return Bytes().Text(EncodeUnitText(UnitOfMeasure::BuiltIn(kCentimetersUnit))); }

Bytes RiffLabel(uint32_t end_tag = 0x800000b5) {
  Bytes label = Bytes().U32(0x800000b4).Field(176, UnitText());
  // The prefix is four bytes, "L=", a zero and an x. The text ends at the zero, so the x must not
  // turn up in the label.
  label.U32(4).Text("L=").U8(0).U8('x').U32(1).Text("!").U32(end_tag);
  const CFontSpec font = TestFont();
  const auto frame = MakeRef<CTextFrame>(TextFrameInit{"old", &font});
  frame->SetParagraphValue(kParagraphLeft);
  frame->SetAlignment(kAlignBottom);
  return label.Add(*RecordsOfSymbols({MakeRef<CTextSymbol>(frame)}));
}

Bytes LabelField() {
  return Bytes().Field(178, Bytes().Point({5000, 5000}).I16(1).U16(0).I16(1).I16(0));
}

Bytes RiffDimension(uint32_t class_tag, const Bytes& label) {
  Bytes labeled = Bytes().Group(0x800000b0, {}).Add(label).Field(179, {1});
  Bytes values = Bytes().Point(kStoredAnchors.start).Point(kStoredAnchors.end);
  // The same overshoot, gap and outside length as in StreamDimension; the test of both forms
  // relies on that.
  values.I32(1000).I32(2000).I32(3000).U16(1).U16(1);
  Bytes fields = Bytes().I32(0).U32(class_tag).Group(0x800000b2, labeled).Field(182, values);
  return Bytes().Group(0xc0000050, fields.U32(0x800000b7));
}

Bytes StreamLabelText(uint8_t code = 2) {
  return StreamSymbolBytes(0, code, StreamTextFields(PlainStreamBody("old", {}, 5, 3)));
}

Bytes StreamDimension(uint8_t code, const Bytes& text = StreamLabelText()) {
  Bytes body = Bytes().Length(0).U8(1).U8(1).U8(1).U8(0).U16(0).Point({5000, 5000});
  body.Record(UnitText()).Record(Bytes().Text("L=")).Record({'!'}).Add(text);
  body.U8(3).I32(1000).I32(2000).I32(3000).Point(kStoredAnchors.start).Point(kStoredAnchors.end);
  return StreamSymbolBytes(0, code, body);
}

TEST(Dimension, BothFormsGiveTheSameSymbol) {
  // At 10000 units a centimeter the anchors give 2.00, 1.50 and 2.50, for horizontal, vertical and
  // aligned. The index also picks the class: tags go up by 2 from 0x800000b6, stream codes by 1
  // from 104.
  const char* const texts[] = {"L=2.00 cm!", "L=1.50 cm!", "L=2.50 cm!"};
  for (int i = 0; i < 3; ++i) {
    const CSymbolList riff =
        SymbolsOfRecords(RiffDimension(0x800000b6 + 2 * i, LabelField().Add(RiffLabel())));
    StreamReader in(StreamDimension(104 + i));
    const auto dimension = RefCast<CDimensionSymbol>(NextStreamSymbol(in));
    ASSERT_TRUE(dimension && riff.size() == 1);
    EXPECT_EQ(Sheet(*dimension).Differences(Sheet(*riff.front())), 0);
    EXPECT_EQ(LabelText(*dimension), texts[i]);
    const DimensionStyle& style = dimension->style();
    EXPECT_EQ(std::tuple(style.overshoot, style.gap, style.outside_length, style.arrows_outside),
              std::tuple(1000, 2000, 3000, true));
  }
}

TEST(Dimension, AMissingLabelIsHarmlessAndABadOneFails) {
  // The label's field is cut to two bytes and no label follows. The reader skips the field and
  // says so, but still gives a dimension.
  CSymbolList bare = SymbolsOfRecords(RiffDimension(0x800000b6, Bytes().Field(178, {1, 2})),
                                      LoadStatus::FieldSkipped);
  StreamReader without_frame(StreamDimension(104, Bytes().Record(Bytes().I32(-1))));
  bare.AddTail(NextStreamSymbol(without_frame));
  ASSERT_EQ(bare.size(), 2u);
  for (const auto& symbol : bare) {
    const CFontSpec font = TestFont();
    symbol->SetCharFormat(&font);
    symbol->SetFill(&EngineBlackFill());
    // The fill is kept in the label, so without one SetFill has no effect and GetFill gives null;
    // the lines are drawn all the same.
    EXPECT_EQ(symbol->GetFill(), nullptr);
    EXPECT_GT(Sheet(*symbol).InkCount(), 50);
  }

  // The label closes with a tag that is not its own, and the whole dimension is dropped rather
  // than kept without a label.
  RiffReader unclosed(RiffDimension(0x800000b6, LabelField().Add(RiffLabel(0x800000b3))));
  EXPECT_TRUE(ReadWhatCanBeRead(unclosed).empty());
  StreamReader no_text(StreamDimension(104, StreamLabelText(1)));
  EXPECT_FALSE(NextStreamSymbol(no_text));
  // A stream label needs the factory behind this hook; while it is suspended the dimension cannot
  // be read. The guard lasts to the end of the test, so this case comes last.
  const ScopedService suspended(MeasureTextFactoryHook);
  StreamReader no_factory(StreamDimension(104));
  EXPECT_FALSE(NextStreamSymbol(no_factory));
}

TEST(Dimension, DamagedRecordsAreHarmless) {
  constexpr int kMutations = 150;
  // Both records are of the aligned kind, 0x800000b6 + 2 * 2 and 104 + 2, and complete with label,
  // so damage can fall on any of their parts.
  ForEachDamagedCopy(RiffDimension(0x800000ba, LabelField().Add(RiffLabel())), kMutations,
                     UseDamagedSymbols<RiffReader>);
  ForEachDamagedCopy(StreamDimension(106), kMutations, UseDamagedSymbols<StreamReader>);
}

}  // namespace
}  // namespace tvn::test

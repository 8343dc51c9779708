/*
 * Pins down the bytes in which line ends and tile fills are stored, and what comes back from them.
 * There are two layouts: a RIFF form of tagged fields and groups, which is both written and read
 * here, and a stream form of records, which is only read. The helpers build the bytes by hand, and
 * ReadRiffSet and ReadStreamSet pass them through the attribute set readers. Written bytes are
 * compared literally, so the order of values in the helpers is the stored order, and a change to
 * it is a change of format.
 */
#include <gtest/gtest.h>

#include "attributes/wide_pen.h"
#include "model/paint/line_end_attr.h"
#include "model/paint/tile_fill.h"
#include "model/symbol_factory.h"
#include "motifs.h"
#include "support/archives.h"

namespace tvn::test {
namespace {

// Takes int so that 40000 and -10 can stand in one list. Each value ends up as two bytes, 65535
// with the same bits as -1.
Bytes Words(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) bytes.I16(value);
  return bytes;
}

// A failed write throws from value(), so no comparison runs on half-written bytes. The version
// matters for values that are stored differently in an older format, as the additive sizing is.
Bytes Stored(const CAttribute& attribute, uint16_t version = kCurrentFormatVersion) {
  return WrittenRiff([&](CRiffArchive& out) { return attribute.WriteRiff(out); }, version).value();
}

Bytes Stored(const CSymbol& symbol) {
  return WrittenRiff([&](CRiffArchive& out) { return symbol.WriteRiff(out); }).value();
}

Bytes ColorField(const ColorRecord& color) {
  return WrittenRiff(
             [&](CRiffArchive& out) { return WriteTypedValueRiff(out, TypedValue::Color, &color); })
      .value();
}

Bytes SelfTagged(uint32_t factory, const Bytes& fields) {
  return Bytes().Group(0x800000c2, Bytes().U32(factory).Add(fields));
}

// Supplies the tag that closes the set, so the items must come without it. A set that is read but
// leaves bytes over gives no value either.
std::optional<AttributeSet> ReadRiffSet(const Bytes& items) {
  RiffReader in(Bytes(items).U32(0x800000c1));
  AttributeSet set;
  if (!ReadAttributeSetRiff(in, kAllFamilies, set) || !in.AtEnd()) return std::nullopt;
  return set;
}

std::optional<AttributeSet> ReadStreamSet(const Bytes& items) {
  StreamReader in(Bytes().Record(items));
  AttributeSet set;
  if (!ReadAttributeSet(in, kAllFamilies, set) || !in.AtEnd()) return std::nullopt;
  return set;
}

// The reference leads into the set and must not be kept beyond it. Where a temporary set is
// passed, the result has to be used within the same expression. A missing set throws from value(),
// an attribute of another type from the cast.
const CLineEndAttr& EndsOf(const std::optional<AttributeSet>& set) {
  return dynamic_cast<const CLineEndAttr&>(*set.value().line_ends.get());
}

const CTileFill& FillOf(const std::optional<AttributeSet>& set) {
  return dynamic_cast<const CTileFill&>(*set.value().fill.get());
}

// In the stream form: a symbol without properties, transform, attributes and contents.
Bytes BareStreamSymbol(uint8_t type_code) {
  return Bytes().Record(Bytes().I32(0).U8(type_code).Repeat(9));
}

// The values go by position, in the order in which the fields are declared. The measures all
// differ from one another, so that two swapped fields would show.
CLineEndAttr UnusualEnds() {
  CLineEndAttr ends;
  ends.markers() = {{MarkerKind::Arrow, 65535, 80, -10, 20, -1, MarkerMirror::Along, 0},
                    {MarkerKind::Slash, 50, 60, 30, -40, 3000, MarkerMirror::Across, 1},
                    2000,
                    kAdditiveMarkerSizing};
  return ends;
}

// 40000 does not fit a signed 16-bit number, so a scale read back with a sign would come out
// wrong.
CTileFill UnusualFill() {
  CTileFill fill;
  fill.arrangement() = {true,
                        TileLayout::Columns,
                        40000,
                        70,
                        -10,
                        20,
                        30,
                        -40,
                        50,
                        3599,
                        TileRotation::WholeGrid,
                        TileMirrorPattern::EveryOtherLine,
                        TileFlip::Horizontal};
  fill.SetRecolorMode(TileRecolor::Pen);
  fill.SetOpaqueBackground(false);
  fill.SetForeColor(EngineColorRed);
  fill.SetBackColor(EngineColorBlue);
  return fill;
}

// The stream form of UnusualFill around `tile`, after the item's code.
Bytes StreamUnusualFill(const Bytes& tile) {
  // The eight measures keep the order of the RIFF form, while the switches before them are single
  // bytes and the colours four bytes each, red before blue. The tile comes last, so its length can
  // vary without moving the rest.
  const Bytes measures = Words({40000, 70, -10, 20, 30, -40, 50, 3599});
  const Bytes stream_colors{0, 255, 0, 0, 0, 0, 0, 255};
  return Bytes().Record(Bytes{0, 1, 1, 1, 0, 3, 2}.Add(measures).Add(stream_colors).Add(tile));
}

TEST(LineEndAttrForms, BothFormsHoldEveryField) {
  const auto riff = [](int start_kind, int factor) {
    return SelfTagged(0x180007,
                      Bytes().Field(0xc6, Words({start_kind, 65535, 80, -10, 20, -1, 2, 0,  //
                                                 8, 50, 60, 30, -40, 3000, 1, 1, 2000, factor})));
  };
  EXPECT_EQ(Stored(UnusualEnds()), riff(2, 0xffff));
  // Version 0x100 has no mark for the additive sizing and gets a factor of 4 in its place.
  EXPECT_EQ(Stored(UnusualEnds(), 0x100), riff(2, 4));
  EXPECT_TRUE(EndsOf(ReadRiffSet(riff(2, 0xffff))).IsEqual(UnusualEnds()));
  // A kind that no marker has is kept as it was read, not replaced by another.
  EXPECT_EQ(EndsOf(ReadRiffSet(riff(-1, 4))).markers().start.kind, MarkerKind{-1});

  const auto stream = [](uint8_t flags, const Bytes& shapes) {
    const Bytes sizes = Words({65535, 80, -10, 20, -1, 50, 60, 30, -40, 3000, 2000, 0xffff});
    return Bytes().U8(102).Record(Bytes{0, flags, 2, 8, 2, 1}.Add(sizes).Add(shapes));
  };
  EXPECT_TRUE(EndsOf(ReadStreamSet(stream(0x2, {}))).IsEqual(UnusualEnds()));
  // 0xe adds 0x4 and 0x8 to the flags above, and two symbols follow. The one of type 1 is read but
  // gives no shape, while the one of type 5 does. The malformed record in the last check fails the
  // whole set.
  const auto shaped = ReadStreamSet(stream(0xe, BareStreamSymbol(1).Add(BareStreamSymbol(5))));
  EXPECT_FALSE(EndsOf(shaped).start_shape());
  EXPECT_TRUE(EndsOf(shaped).end_shape());
  EXPECT_FALSE(ReadStreamSet(stream(0x4, Bytes().Record(Bytes().I32(-7)))));
}

TEST(LineEndAttrForms, ToleratesOddRecordsButNotAShapeGroupWithoutASymbol) {
  const auto read = [](const Bytes& fields) { return ReadRiffSet(SelfTagged(0x180007, fields)); };
  const auto wedge = WedgeMotif({0, 0, 10, 10});
  // The full record is 18 words, or 36 bytes. One of 35 is passed over and leaves the defaults.
  // One of 40 is accepted, and its last word in use is 0x0101 = 257.
  EXPECT_TRUE(EndsOf(read(Bytes().Field(0xc6, Bytes().Repeat(35, 1)))).IsEqual(CLineEndAttr()));
  EXPECT_EQ(EndsOf(read(Bytes().Field(0xc6, Bytes().Repeat(40, 1)))).markers().size_factor, 257u);
  // A lone shape in place of a group leaves the start shape unset, and field 9 is skipped on the
  // way to the end shape. A group that holds no symbol is an error instead.
  EXPECT_FALSE(
      EndsOf(read(Bytes().Group(0x800000c6, Stored(*wedge->children().front())))).start_shape());
  EXPECT_TRUE(EndsOf(read(Bytes().Field(9, {1}).Group(0x800000c8, Stored(*wedge)))).end_shape());
  EXPECT_FALSE(read(Bytes().Group(0x800000c6, Bytes().Field(9, {1}))));
}

TEST(TileFillForms, BothFormsHoldEveryField) {
  const auto riff = [](const Bytes& settings, const Bytes& colors) {
    return SelfTagged(0x170008, Bytes().Field(0xc5, settings).Group(0x800000c4, colors));
  };
  EXPECT_EQ(Stored(CTileFill()),
            riff(Words({3, 1, 2, 100, 100, 0, 0, 0, 0, 0, 0, 1, 0, 0}),
                 ColorField(EngineColorBlack).Add(ColorField(EngineColorWhite))));
  const Bytes measures = Words({40000, 70, -10, 20, 30, -40, 50, 3599});
  const Bytes settings = Words({1, 0, 1}).Add(measures).Add(Words({0, 3, 2}));
  const Bytes colors = ColorField(EngineColorRed).Add(ColorField(EngineColorBlue));
  EXPECT_EQ(Stored(UnusualFill()), riff(settings, colors));
  // A third colour is ignored, and the check after it shows that an empty colour group is accepted
  // too. There, two words and 24 zero bytes make up the 14 words of settings.
  const Bytes three_colors = Bytes(colors).Add(ColorField(EngineColorGreen));
  EXPECT_TRUE(FillOf(ReadRiffSet(riff(settings, three_colors))).IsEqual(UnusualFill()));
  const auto on_page = ReadRiffSet(riff(Words({0, 2}).Repeat(24), {}));
  EXPECT_FALSE(FillOf(on_page).arrangement().follows_object);

  const auto stream = [](const Bytes& tile) {
    return Bytes().U8(101).Add(StreamUnusualFill(tile));
  };
  EXPECT_TRUE(FillOf(ReadStreamSet(stream(BareStreamSymbol(1)))).IsEqual(UnusualFill()));
  EXPECT_TRUE(FillOf(ReadStreamSet(stream(BareStreamSymbol(5)))).tile());
  EXPECT_FALSE(ReadStreamSet(stream(Bytes().Record(Bytes().I32(-7)))));
}

TEST(TileFillForms, AStreamTileFillForThePenGoesToAWidePenOnly) {
  // Item 103 carries the same record as item 101 but belongs to the pen read before it, so the
  // order of the items decides whether it has anywhere to go.
  const Bytes tile_for_pen = Bytes().U8(103).Add(StreamUnusualFill(BareStreamSymbol(1)));
  const Bytes red_fill = Bytes().U8(0x82).Record(Bytes{2, 2, 0, 255, 0, 0});
  const Bytes wide_pen = Bytes().U8(0).Record(
      Bytes{4, 0, 1, 0}.U16(0).Point({30, 20}).Record(Bytes{2, 2, 0, 0, 0, 255}));
  const Bytes color_pen = Bytes().U8(0).Record(Bytes{2, 0, 0, 0, 0, 255});

  const auto wide = ReadStreamSet(Bytes(wide_pen).Add(tile_for_pen).Add(red_fill));
  // Whether the pen is wide is asserted first because the static_cast below checks nothing.
  ASSERT_TRUE(wide && wide->pen && wide->pen->IsWide());
  const auto& stroke = static_cast<const CWidePen&>(*wide->pen.get()).GetStrokeFill();
  EXPECT_TRUE(stroke.IsEqual(UnusualFill()));
  // Without a wide pen before it, the tile fill is read and dropped, and the set goes on.
  for (const Bytes& before : {color_pen, Bytes()}) {
    const auto set = ReadStreamSet(Bytes(before).Add(tile_for_pen).Add(red_fill));
    ASSERT_TRUE(set);
    // After color_pen a pen that is not wide must remain, and after nothing there must be none.
    // The red fill that follows shows that the reader is still in step.
    EXPECT_EQ(set->pen && !set->pen->IsWide(), !before.empty());
    EXPECT_TRUE(set->fill && set->fill->IsEqual(CSolidFill(EngineColorRed, FillMode::Winding)));
  }
}

TEST(MotifForms, ComeBackWithTheirSharedChildrenAndNeverHalfRead) {
  const auto wedge = WedgeMotif({0, 0, 10, 10});
  CTileFill fill;
  fill.SetTileSymbol(wedge.GetPtr());
  CLineEndAttr ends;
  ends.SetStartShape(wedge.GetPtr());
  const CWidePen pen({5, 5}, fill.Clone());
  const Bytes whole = WrittenRiff([&](CRiffArchive& out) {
                        return WriteAttributeSetRiff(out, {&pen, &ends, &fill});
                      }).value();
  // Cuts off the opening and the closing tag, four bytes each, since ReadRiffSet adds the closing
  // one itself.
  const auto items = Bytes(std::span(whole).subspan(4, whole.size() - 8));

  const auto set = ReadRiffSet(items);
  // The lists hold references, so they are equal only when the tile and the start shape came back
  // with the very same children and not with two copies.
  EXPECT_EQ(FillOf(set).tile()->children(), EndsOf(set).start_shape()->children());
  EXPECT_EQ(FillOf(set).tile()->GetTransform(), fill.tile()->GetTransform());
  EXPECT_TRUE(static_cast<const CWidePen&>(*set->pen.get()).GetStrokeFill().IsEqual(FillOf(set)));
  // Steps of 7 let the cuts fall at each position within a four-byte word. Wherever the items
  // break off, reading must fail and not pass off part of a set as a whole one.
  for (size_t size = 0; size < items.size(); size += 7) {
    RiffReader in(items.First(size));
    AttributeSet partial;
    EXPECT_FALSE(ReadAttributeSetRiff(in, kAllFamilies, partial)) << size;
  }
}

TEST(MotifForms, ATileThatAlsoStandsElsewhereIsACopy) {
  const auto wedge = WedgeMotif({0, 0, 10, 10});
  // Not used by name. It holds a second reference to the wedge while the wedge is written.
  const auto second_holder = wedge;
  RiffReader in(WrittenRiff([&](CRiffArchive& out) {
                  return wedge->WriteRiff(out) && wedge->WriteRiff(out) && out.Write(0x800000c3u);
                }).value());
  uint32_t tag;
  CRefPtr<CSymbol> elsewhere;
  CTileFill fill;
  // The tag is read first because ReadSymbolRiff starts behind it. The && keeps the reads in the
  // order of writing: the first wedge goes to elsewhere, the second into the fill.
  ASSERT_TRUE(in.Read(tag) && ReadSymbolRiff(in, elsewhere) && fill.ReadRiff(in));
  elsewhere->Move({5, 5});
  ASSERT_TRUE(fill.tile());
  EXPECT_TRUE(fill.tile()->IsIdentityTransform());
}

TEST(MotifEquality, GoesByTheIdentityOfTheChildren) {
  const auto wedge = WedgeMotif({0, 0, 10, 10});
  // The same points and colour, but other objects. Equality does not look at what the children
  // look like.
  const auto look_alike = WedgeMotif({0, 0, 10, 10});
  CTileFill a, b;
  a.SetTileSymbol(wedge.GetPtr());
  EXPECT_FALSE(a.IsEqual(b));
  b.SetTileSymbol(look_alike.GetPtr());
  EXPECT_FALSE(a.IsEqual(b));
  b.SetTileSymbol(wedge.GetPtr());
  EXPECT_TRUE(a.IsEqual(b));

  CLineEndAttr arrow(MarkerKind::Arrow), bar(MarkerKind::Bar);
  EXPECT_FALSE(arrow.IsEqual(bar));
  // With the same shape on both, the kinds they were made with no longer tell them apart. Naming a
  // kind for bar again does, although arrow was made with that same kind.
  arrow.SetStartShape(wedge.GetPtr());
  bar.SetStartShape(wedge.GetPtr());
  EXPECT_TRUE(arrow.IsEqual(bar));
  bar.SetStartKind(MarkerKind::Arrow);
  EXPECT_FALSE(arrow.IsEqual(bar));
}

}  // namespace
}  // namespace tvn::test

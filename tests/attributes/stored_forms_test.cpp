/*
 * Checks that fills, pens, line ends and shadows agree with their two stored forms, RIFF and
 * stream, by comparing attributes built in code with hand-made bytes. Factories pairs the two
 * readers of one family, and its Check runs them together with the RIFF writer, Clone, IsEqual and
 * GetRiffSize on one expected attribute. It also feeds in shortened and altered records, so a test
 * body mostly supplies an attribute and two byte sequences. The small byte helpers are nested
 * where one attribute holds another, such as the red fill inside a wide pen or a shadow.
 */
#include <gtest/gtest.h>

#include "attributes/attribute_factories.h"
#include "attributes/gradient_fill.h"
#include "attributes/hatch_fill.h"
#include "attributes/image_fill.h"
#include "attributes/line_end_pair.h"
#include "attributes/shadow.h"
#include "attributes/wide_pen.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/invisible_attributes.h"
#include "render/attributes/solid_fill.h"
#include "support/archives.h"

namespace tvn::test {
namespace {

// A colour takes seven bytes in the RIFF form, with red at index 4 and blue at index 6. The stream
// form takes four, with red at index 1 and blue at index 3.
const Bytes kRiffRed{0, 0, 0, 0, 255, 0, 0};
const Bytes kRiffBlue{0, 0, 0, 0, 0, 0, 255};
const Bytes kStreamRed{0, 255, 0, 0};
const Bytes kStreamBlue{0, 0, 0, 255};

// Appends 16 bits for each value, so Words({2, 2}) has four bytes where Bytes{2, 2} has two. RIFF
// records store many fields as words that the stream form keeps in single bytes.
Bytes Words(std::initializer_list<int> words) {
  Bytes bytes;
  for (const int word : words) bytes.I16(word);
  return bytes;
}

// The first 2 is the type of a solid fill and the second goes with RedFill's Winding mode. Fills
// below that set no mode have 1 there.
Bytes RiffRedFill() { return Words({2, 2}).Add(kRiffRed); }
Bytes StreamRedFill() { return Bytes{2, 2}.Add(kStreamRed); }
std::unique_ptr<CFillAttr> RedFill() {
  return std::make_unique<CSolidFill>(EngineColorRed, FillMode::Winding);
}

// Holds no value when the attribute cannot be written, which the image and shadow tests rely on.
std::optional<Bytes> Written(const CAttribute& attribute) {
  return WrittenRiff([&](CDocArchive& out) { return attribute.WriteRiff(out); });
}

// Stands for a tile fill.
class SelfTaggedFill final : public CFillAttr {
 public:
  SelfTaggedFill() : CFillAttr(FillType::Tile, FillMode::Alternate) {}
  // The constructor fixes the whole state, so a fresh object is a full copy.
  std::unique_ptr<CFillAttr> Clone() const override { return std::make_unique<SelfTaggedFill>(); }
};

template <class Family>
struct Factories {
  using Read = bool (*)(CDocArchive&, std::unique_ptr<Family>&);
  // A reader returns whether the record was good and hands over the attribute separately. For
  // fills, AnUnknownTypeGivesNoAttribute shows that true can come with a null pointer, so callers
  // have to test both.
  Read riff;
  Read stream;

  // Null unless the bytes are exactly one good record.
  std::unique_ptr<Family> FromRiff(const Bytes& bytes) const {
    RiffReader in(bytes);
    std::unique_ptr<Family> read;
    // AtEnd refuses left-over bytes, so a reader that takes too few fails just like one that runs
    // out.
    return riff(in, read) && in.AtEnd() ? std::move(read) : nullptr;
  }
  std::unique_ptr<Family> FromStream(const Bytes& body) const {
    // The record is put around the body as given. When Check shortens a body, the frame still fits
    // it, and the reader itself has to notice the missing field.
    StreamReader in(Bytes().Record(body));
    std::unique_ptr<Family> read;
    return stream(in, read) && in.AtEnd() ? std::move(read) : nullptr;
  }

  // Both records give `expected`, which writes the RIFF one; no beginning of either is accepted.
  void Check(const Family& expected, const Bytes& riff_bytes, const Bytes& stream_body) const {
    // Writing a clone instead of the original also shows that Clone copies what gets stored.
    EXPECT_EQ(Written(*expected.Clone()), riff_bytes);
    EXPECT_EQ(expected.GetRiffSize(), riff_bytes.size());
    for (const auto& read : {FromRiff(riff_bytes), FromStream(stream_body)}) {
      // A null result stops at the first operand. Equality is asked from both sides because either
      // object's IsEqual may be the one that overlooks a field.
      EXPECT_TRUE(read && read->IsEqual(expected) && expected.IsEqual(*read->Clone()));
    }
    for (size_t size = 0; size < riff_bytes.size(); ++size) {
      EXPECT_FALSE(FromRiff(riff_bytes.First(size))) << size;
    }
    for (size_t size = 0; size < stream_body.size(); ++size) {
      EXPECT_FALSE(FromStream(stream_body.First(size))) << size;
    }
    CheckEveryFieldCounts(expected, riff_bytes);
  }

  // The render context keeps an attribute that it finds equal, so no difference may be overlooked.
  void CheckEveryFieldCounts(const Family& expected, const Bytes& bytes) const {
    for (size_t at = 0; at < bytes.size(); ++at) {
      Bytes changed = bytes;
      // Flips bits 0, 1 and 7, so a 2 becomes 0x81: small enumerations, flags and signs all
      // change.
      changed[at] ^= 0x83;
      const std::unique_ptr<Family> read = FromRiff(changed);
      // These cases prove nothing about IsEqual: the changed record is refused, the change is not
      // kept, or the attribute carries an extra word. That word takes no part in equality, since
      // the stream record {6, 1} has no room for it and must still equal CInvisibleFill(7).
      if (!read || Written(*read) == bytes || read->GetExtraWord() != 0) continue;
      EXPECT_FALSE(read->IsEqual(expected) || expected.IsEqual(*read)) << "byte " << at;
    }
  }
};

constexpr Factories<CFillAttr> kFills{ReadFillAttrRiff, ReadFillAttrStream};
constexpr Factories<CPenAttr> kPens{ReadPenAttrRiff, ReadPenAttrStream};
constexpr Factories<CLineEndAttrBase> kLineEnds{ReadLineEndAttrRiff, ReadLineEndAttrStream};
constexpr Factories<CShadowAttr> kShadows{ReadShadowAttrRiff, ReadShadowAttrStream};

TEST(StoredAttributes, SolidFillAndColorPen) {
  kFills.Check(*RedFill(), RiffRedFill(), StreamRedFill());
  // The pen's 7 is a word after the colour in RIFF, but a byte before the colour in the stream.
  kPens.Check(CColorPen(7, EngineColorBlue), Words({2}).Add(kRiffBlue).U16(7),
              Bytes{2, 7}.Add(kStreamBlue));
}

TEST(StoredAttributes, InvisibleOnesAreTypeOneUnlessTheyCarryAWord) {
  // In RIFF, type 1 has no extra word, while type 6 is followed by one. The stream form uses 6 for
  // both fills and drops the word.
  kFills.Check(CInvisibleFill(), Words({1, 1}), {6, 1});
  kFills.Check(CInvisibleFill(7), Words({6, 1, 7}), {6, 1});
  kPens.Check(CInvisiblePen(), Words({1}), {5});
  kPens.Check(CInvisiblePen(7), Words({5, 7}), {5});
  kShadows.Check(CNoShadow(), Words({1}), {4});
  kShadows.Check(CNoShadow(7), Words({4, 7}), {4});
  kLineEnds.Check(CNoLineEnds(), Words({1}), {1});
  // Check cannot notice a word that was read wrongly, because equality ignores it.
  EXPECT_EQ(kFills.FromRiff(Words({6, 1, 7}))->GetExtraWord(), 7);
}

TEST(StoredAttributes, HatchFill) {
  const CHatchFill fill(
      {.line_sets = {{HatchStyle::Custom, -300, 70000, 20, 30, 4}, {.style = HatchStyle::Cross}},
       .line_color = EngineColorRed,
       .background_color = EngineColorBlue,
       .paints_background = false,
       .scale_percent = 80,
       .width_percent = 150,
       .default_width = 400});
  // Type 3, mode 1 and two line sets, the first with style 6. The second gives just its style, 4
  // for Cross; its other fields fill 2 + 4 + 6 = 12 bytes.
  Bytes riff = Words({3, 1, 2, 6, -300}).U32(70000).Add(Words({20, 30, 4, 4})).Repeat(12);
  riff.Add(kRiffRed).Add(kRiffBlue).Add(Words({0, 80, 150})).U32(400);
  Bytes stream = Bytes{3, 1, 2}.U16(80).U16(150).U32(400).Add(kStreamRed).Add(kStreamBlue);
  // A count far beyond the data must be refused. Length appends to its object, so it works on a
  // copy here and leaves `stream` as it is for the next line.
  EXPECT_FALSE(kFills.FromStream(Bytes(stream).Length(1 << 29)));
  // Style and last field are single bytes here, so a line set has 1 + 1 + 6 + 4 = 12 bytes. The
  // second one is its style and 11 more.
  stream.Length(2).Add({6, 4}).Add(Words({20, 30, -300})).U32(70000).U8(4).Repeat(11);
  kFills.Check(fill, riff, stream);
}

TEST(StoredAttributes, GradientFill) {
  const CGradientFill fill({.kind = GradientKind::Rectangular,
                            .second_word = 9,
                            .angle = 450,
                            .band_count = 6,
                            .center_x_percent = 20,
                            .center_y_percent = 30,
                            .start_color = EngineColorRed,
                            .end_color = EngineColorBlue,
                            .stops = {{EngineColorBlue, 40}}});
  Bytes riff = Words({5, 1, 2, 9, 450}).Add({6, 1, 20, 30}).Add(kRiffRed).Add(kRiffBlue);
  const Bytes head = Bytes{5, 1, 20, 30, 6, 2, 9}.U16(450).Add(kStreamRed).Add(kStreamBlue);
  // A stop is stored as colour, then position in RIFF, but as position, then colour in the stream.
  kFills.Check(fill, riff.Add(kRiffBlue).U16(40), Bytes(head).Length(1).U8(40).Add(kStreamBlue));
  // A stop takes five bytes in the stream, one for the position and four for the colour. 255 stops
  // are the limit, which is also the most that the one-byte count of the RIFF record can hold.
  EXPECT_TRUE(kFills.FromStream(Bytes(head).Length(255).Repeat(255 * 5)));
  EXPECT_FALSE(kFills.FromStream(Bytes(head).Length(256).Repeat(256 * 5)));
}

TEST(StoredAttributes, ImageFillIsReadButNotWritten) {
  CDibImage image;
  image.MakeHatchPattern(3, EngineColorRed, EngineColorBlue);
  CImageFill fill(/*allows_pattern_brush=*/true, 250, /*scales_with_object=*/false);
  fill.SetImage(CImageHolder(image));
  const Bytes dib = WrittenRiff([&](CDocArchive& out) { return image.WriteRiff(out); }).value();
  const Bytes riff = Words({4, 1, 3, 250, 2}).Add(dib);
  const std::unique_ptr<CFillAttr> read = kFills.FromRiff(riff);
  ASSERT_TRUE(read);
  // The two fills hold separate images, so this equality rests on the images' contents.
  EXPECT_TRUE(read->IsEqual(fill));
  EXPECT_EQ(fill.GetRiffSize(), riff.size());
  EXPECT_FALSE(Written(fill));

  EXPECT_TRUE(read->SetBackColor(EngineColorGreen));
  EXPECT_EQ(read->GetForeColor(), EngineColorRed);
  EXPECT_EQ(read->GetBackColor(), EngineColorGreen);
  EXPECT_FALSE(read->IsEqual(fill));

  // The record ends without an image, so there is no colour to set and black is reported.
  const std::unique_ptr<CFillAttr> bare = kFills.FromStream(Bytes{4, 1, 2}.U16(250).U8(0));
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->IsEqual(CImageFill(false, 250, true)));
  EXPECT_FALSE(bare->SetForeColor(EngineColorRed));
  EXPECT_EQ(bare->GetForeColor(), EngineColorBlack);
}

TEST(StoredAttributes, WidePen) {
  CWidePen pen({300, 200}, RedFill());
  pen.SetNibAngle(450);
  pen.SetDashStyle(5);
  pen.SetJoin(JoinKind::Miter);
  pen.SetCap(CapKind::Flat);
  pen.SetBehindFill(true);
  // The last byte, 0x8a, holds the join, the cap and the behind-fill flag together. The stream
  // form moves it up to follow the type, and puts the fill at the end as a record of its own.
  const Bytes stroke = Bytes().Point({300, 200}).U16(450).U16(5).U8(0x8a);
  kPens.Check(pen, Words({4, 0}).Add(RiffRedFill()).Add(stroke),
              Bytes{4, 0x8a, 1, 5}.U16(450).Point({300, 200}).Record(StreamRedFill()));
  // Type 3 lacks the word after the type and goes straight on to the fill. It is accepted in
  // reading, while writing gives type 4.
  EXPECT_TRUE(kPens.FromRiff(Words({3}).Add(RiffRedFill()).Add(stroke))->IsEqual(pen));

  pen.SetStrokeFill(std::make_unique<SelfTaggedFill>());
  // The 1 says that no fill follows. That leaves 4 bytes and the 13 of the stroke, 17 in all.
  EXPECT_EQ(Written(pen), Words({4, 1}).Add(stroke));
  EXPECT_EQ(pen.GetRiffSize(), 17u);

  // Without a fill it has no colour to change, and counts as black.
  const std::unique_ptr<CPenAttr> bare = kPens.FromRiff(Words({4, 1}).Add(stroke));
  EXPECT_FALSE(bare->SetForeColor(EngineColorRed));
  EXPECT_TRUE(bare->IsEqual(*bare->Clone()));
  // The missing fill is written as a solid black one: type 2, mode 1 and seven colour bytes. The
  // record therefore differs from the one just read.
  EXPECT_EQ(Written(*bare), Words({4, 0, 2, 1}).Repeat(7).Add(stroke));
}

TEST(StoredAttributes, LineEndPair) {
  CLineEndPair pair;
  pair.start() = {MarkerKind::Arrow, 110, 120, -10, 20, 300, MarkerMirror::Along, 0};
  pair.end() = {MarkerKind::Circle, 130, 140, 30, -40, -500, MarkerMirror::Across, 1};
  pair.SetSizes(2000, 5);
  kLineEnds.Check(
      pair, Words({2, 2, 110, 120, -10, 20, 300, 2, 0, 12, 130, 140, 30, -40, -500, 1, 1, 2000, 5}),
      Bytes{2, 2, 2, 12, 2, 1}.Add(
          Words({110, 120, -10, 20, 300, 130, 140, 30, -40, -500, 2000, 5})));
}

TEST(StoredAttributes, Shadow) {
  CShadow shadow({1, 0, 0, 1, 500, 0}, 0x11);
  EXPECT_TRUE(shadow.IsEqual(*shadow.Clone()));
  shadow.SetFill(RedFill());
  // Of the six matrix elements just the 500 is stored, the one that differs from the identity. It
  // has index 4, and 0x10 is 1 << 4.
  const Bytes matrix = Bytes{0x10}.F64(500);
  // A shadow without a pen still ends with the record of an invisible one: the word 1 in RIFF, the
  // byte 5 in the stream.
  kShadows.Check(shadow, Words({2, 0x11}).Add(matrix).Add(RiffRedFill()).U16(1),
                 Bytes{2, 0x11}.Add(matrix).Record(StreamRedFill()).Record({5}));

  // This pen can be written by itself, with the 1 that stands for no fill, yet a shadow that holds
  // it refuses. The pen is removed afterwards so that the last check depends on the shadow's own
  // fill.
  shadow.SetPen(std::make_unique<CWidePen>(CSize{9, 9}, std::make_unique<SelfTaggedFill>()));
  EXPECT_FALSE(Written(shadow));
  shadow.SetPen(nullptr);
  shadow.SetFill(std::make_unique<SelfTaggedFill>());
  EXPECT_FALSE(Written(shadow));
}

TEST(StoredAttributes, AnUnknownTypeGivesNoAttribute) {
  // Starts out set, so the checks show that the reader clears the pointer.
  std::unique_ptr<CFillAttr> fill = RedFill();
  RiffReader riff(Words({9}));
  EXPECT_TRUE(ReadFillAttrRiff(riff, fill));
  EXPECT_FALSE(fill);

  StreamReader stream(Bytes().Record({9, 1, 2, 3}).Record(StreamRedFill()));
  EXPECT_TRUE(ReadFillAttrStream(stream, fill));
  EXPECT_FALSE(fill);
  // The unknown record was passed over as a whole, its bytes 1, 2 and 3 included, so reading goes
  // on at the red fill.
  EXPECT_TRUE(ReadFillAttrStream(stream, fill) && fill && fill->IsEqual(*RedFill()));
}

}  // namespace
}  // namespace tvn::test

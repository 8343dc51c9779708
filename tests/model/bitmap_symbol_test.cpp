/*
 * Draws a bitmap of two pixels, red and blue, and reads the canvas back to see where each colour
 * landed. The same pair of pixels serves the placement tests, the crossed frame and the hand-built
 * records of both file forms. Placement is checked twice, by the symbol's own bounds and by the
 * ink on the canvas.
 */
#include "model/symbols/bitmap_symbol.h"

#include "record_bytes.h"
#include "render/context_guards.h"
#include "support/canvas.h"

namespace tvn::test {
namespace {

// Right and bottom edges are inclusive: 0 to 1 across and 0 to 0 down is an image of 2 by 1
// pixels.
constexpr CRect kSource{0, 0, 1, 0};
constexpr CRect kDestination{20, 10, 60, 30};
// Blue comes first in a 24-bit pixel, and the last two bytes pad the row of six to a multiple of
// four.
const Bytes kPixels{0, 0, 255, 255, 0, 0, 0, 0};  // Red, then blue.

CRefPtr<CBitmapSymbol> RedAndBlue() {
  return MakeRef<CBitmapSymbol>(MakeRef<CImageRef>(CDibImage({2, 1, 24}, kPixels)), kSource,
                                kDestination);
}

void Paint(Canvas& canvas, CSymbol& symbol, PaintFlags flags = {}) {
  EXPECT_TRUE(symbol.Draw(*CRenderContext::CreateForDC(canvas.dc()), flags));
}

void ExpectRedAndBlueIn(CSymbol& symbol, const CRect& place) {
  Canvas canvas(120, 60);
  Paint(canvas, symbol);
  EXPECT_EQ(symbol.GetBounds(), place);
  EXPECT_EQ(canvas.InkBounds(), place);
  EXPECT_EQ(canvas.At(place.left, place.top), kRed);
  EXPECT_EQ(canvas.At(place.right, place.bottom), kBlue);
}

TEST(BitmapSymbol, IsNeverMirroredOrSheared) {
  const auto bitmap = RedAndBlue();
  bitmap->Scale({40, 20}, -1, 1);
  ExpectRedAndBlueIn(*bitmap, kDestination);
  // About x = 42, the edge 20 goes to 42 + 2 * 22 = 86 and 60 goes to 42 - 2 * 18 = 6; red must
  // still be on the left.
  bitmap->Scale({42, 20}, -2, 1);
  ExpectRedAndBlueIn(*bitmap, {6, 10, 86, 30});
  // A shear is not taken over, so the placement from the scaling above stays.
  bitmap->SetTransform(CTransform({1, 0.5, 0, 1, 0, 0}));
  ExpectRedAndBlueIn(*bitmap, {6, 10, 86, 30});
  // The new transform replaces the scaling and starts from kDestination again: 100 - 60 = 40 and
  // 100 - 20 = 80 across.
  bitmap->SetTransform(CTransform({-1, 0, 0, -1, 100, 50}));
  ExpectRedAndBlueIn(*bitmap, {40, 20, 80, 40});
}

TEST(BitmapSymbol, WithoutPixelsHasNoBounds) {
  for (const auto& image : {CRefPtr<CImageRef>(), MakeRef<CImageRef>()}) {
    const auto bitmap = MakeRef<CBitmapSymbol>(image, kSource, kDestination);
    bitmap->Scale({}, -1, 1);
    EXPECT_EQ(bitmap->GetBounds(), kEmptyRect);
  }
}

TEST(BitmapSymbol, DrawsAsAnUnfilledCrossedFrame) {
  const auto bitmap = RedAndBlue();
  bitmap->SetFill(&EngineGreyFill());
  Canvas canvas(80, 40);
  Paint(canvas, *bitmap, PaintFlag::BitmapsAsFrames);
  EXPECT_EQ(canvas.InkBounds(), kDestination);
  EXPECT_EQ(canvas.Count(kBlack), canvas.InkCount());
  // This point and the next lie on the two diagonals; (40, 13) lies between them and would be grey
  // if the fill were used.
  EXPECT_EQ(canvas.At(30, 15), kBlack);
  EXPECT_EQ(canvas.At(50, 15), kBlack);
  EXPECT_EQ(canvas.At(40, 13), kWhite);
}

TEST(BitmapSymbol, BothFormsShareAnImage) {
  const Bytes rects = Bytes().Rect(kSource).Rect(kDestination);
  const Bytes riff_dib = Bytes().U16(2).I32(2).I32(1).U16(24).Repeat(18).Add(kPixels);
  const auto riff = [&](const Bytes& image) {
    return SymbolBytes(0, 0x80000058,
                       Bytes().Field(83, Bytes().U32(SRCCOPY).Add(rects)).Group(0xc0000060, image));
  };
  const Bytes stream_dib = Bytes{24}.Repeat(15).I32(2).I32(1).Add(kPixels);
  const auto stream = [&](const Bytes& image) {
    return StreamSymbolBytes(0, 3, Bytes{0, 0, 1}.Add(rects).Record(image));
  };
  StreamReader in(
      stream(Bytes().I32(4).Record(Bytes{2}.Record(stream_dib))).Add(stream(Bytes().I32(-4))));

  // Braces evaluate their elements from left to right, so the symbol that defines image 4 is read
  // before the one that refers to it as -4.
  for (const CSymbolList& pair :
       {SymbolsOfRecords(riff(Bytes().I32(4).Field(226, riff_dib)).Add(riff(Bytes().I32(-4)))),
        CSymbolList{NextStreamSymbol(in), NextStreamSymbol(in)}}) {
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(RefCast<CBitmapSymbol>(pair.front())->image(),
              RefCast<CBitmapSymbol>(pair.back())->image());
    ExpectRedAndBlueIn(*pair.back(), kDestination);
    EXPECT_FALSE(RecordsOfSymbols(pair));  // Images cannot be saved.
  }
}

TEST(BitmapSymbol, KeepsItsFillAndPlacementThroughARecord) {
  // Without an image, as a symbol that has one cannot be written.
  const auto bitmap = MakeRef<CBitmapSymbol>(nullptr, kSource, kDestination, SRCAND);
  bitmap->SetFill(&EngineGreyFill(), {0xffffffff});
  const auto read =
      RefCast<CBitmapSymbol>(SymbolsOfRecords(*RecordsOfSymbols({bitmap->Copy()})).front());
  EXPECT_EQ(read->rop(), uint32_t{SRCAND});
  EXPECT_EQ(read->destination(), kDestination);
  // Of the word of all ones given with the fill, these four bits are what the record brings back.
  EXPECT_EQ(read->attribute_word().bits, 0x30300000u);
  EXPECT_TRUE(read->GetFill()->IsEqual(EngineGreyFill()));
}

}  // namespace
}  // namespace tvn::test

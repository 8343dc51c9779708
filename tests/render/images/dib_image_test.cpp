/*
 * Checks how a DIB image fills pixels, makes hatch patterns, keeps its palette and passes through
 * its packed and RIFF forms, and then how image holders compare. Blank makes an image of a given
 * depth with known colours, and ValueAt reads a pixel straight from the stored bits, so fills are
 * not judged by the image's own drawing code. Expected layouts are spelled out byte by byte.
 */
#include "render/images/dib_image.h"

#include <gtest/gtest.h>

#include "render/images/image_holder.h"
#include "support/archives.h"

namespace tvn {
namespace {

using test::Bytes;

// Its palette is a ramp of reds.
CDibImage Blank(int32_t width, int32_t height, uint32_t bits) {
  std::vector<ColorRecord> reds;
  // At 4 bits the entries are 16 apart, so that the first 16 run from 0 to 240.
  for (int i = 0; i < 256; ++i) reds.push_back(ColorRecord::Rgb(bits == 4 ? i * 16 : i, 0, 0));
  CDibImage image({.width = width, .height = height, .bit_count = bits}, {}, reds);
  image.SetPixels();
  return image;
}

uint32_t ValueAt(const CDibImage& image, int x, int y) {
  // Rows are stored from the bottom up: with three rows, y 0 starts two row sizes in.
  const auto row = image.pixels().subspan((image.GetHeight() - 1 - y) * image.GetRowSize());
  uint32_t value = 0;
  // Takes bits from the highest down, so one loop serves every depth. A 24-bit pixel comes out in
  // byte order, blue first: red 40, green 1, blue 2 read as 0x020128.
  for (uint32_t bit = x * image.GetBitCount(); bit < (x + 1) * image.GetBitCount(); ++bit) {
    value = value << 1 | (row[bit / 8] >> (7 - bit % 8) & 1);
  }
  return value;
}

TEST(DibImage, FillsExactlyTheCoveredPixelsOfItsOwnCopy) {
  // Red 40 lies midway between two entries of the 4-bit palette; the later one wins.
  for (const auto& [bits, value] : {std::pair{1, 1u}, {4, 3u}, {8, 40u}, {24, 0x020128u}}) {
    const CDibImage blank = Blank(19, 3, bits);
    // Edges are inclusive. At 1 bit these lie within one byte, run past the bottom, span a whole
    // byte between two partial ones, stick out on three sides, and miss the image, whose last
    // column is 18.
    for (const CRect& rect :
         {CRect{1, 0, 2, 0}, {2, 1, 2, 9}, {3, 1, 17, 1}, {-4, -4, 19, 1}, {19, 0, 30, 2}}) {
      // Each round starts from blank again, so a fill that reached the original's pixels would
      // show up in the next one.
      CDibImage image = blank;
      image.FillRect(rect, ColorRecord::Rgb(40, 1, 2));
      for (int i = 0; i < 19 * 3; ++i) {
        ASSERT_EQ(ValueAt(image, i % 19, i / 19), rect.Contains({i % 19, i / 19}) ? value : 0)
            << bits << " bits, pixel " << i;
      }
    }
  }
  CDibImage mono = Blank(8, 1, 1);
  mono.FillRect({0, 0, 7, 0}, EngineColorWhite);
  mono.FillRect({2, 0, 4, 0}, ColorRecord::Rgb(1, 0, 0));  // Its lightness is 0.
  // White sets all eight bits, then pixels 2 to 4 from the left are cleared: 11000111.
  EXPECT_EQ(mono.pixels()[0], 0xc7);
}

TEST(DibImage, HatchPatternsStandUpright) {
  CDibImage image;
  ASSERT_TRUE(image.MakeHatchPattern(31, EngineColorRed, EngineColorBlue));
  // 31 is the last pattern. The refused call must leave the image as it was, since the checks
  // below still expect the first one.
  EXPECT_FALSE(image.MakeHatchPattern(32, EngineColorWhite, EngineColorWhite));
  // Each row is one byte of pattern padded to four, so these are the two lowest rows, and byte 28
  // begins the eighth.
  EXPECT_EQ(Bytes(image.pixels().first(8)), (Bytes{0xaa, 0, 0, 0, 0xd5, 0, 0, 0}));
  EXPECT_EQ(image.pixels()[28], 0);
  EXPECT_EQ(image.palette()[1], EngineColorBlue);
}

TEST(DibImage, ThePaletteIsAlwaysWholeAndPackedBitmapsSaySo) {
  CDibImage image({.width = 2, .height = 1, .bit_count = 4, .colors_used = 3}, Bytes{0x12},
                  std::array{EngineColorRed});
  ASSERT_EQ(image.palette().size(), 16u);
  // Only the first colour has a place, at entry 15, and the second is dropped; a start at 16 is
  // refused.
  EXPECT_TRUE(image.SetPaletteEntries(std::array{EngineColorBlue, EngineColorGreen}, 15));
  EXPECT_FALSE(image.SetPaletteEntries(std::array{EngineColorBlue}, 16));

  Bytes header = Bytes().U32(40).I32(2).I32(1).U16(1).U16(4).Repeat(16);
  // Copied because header is extended again below. The table is written with all 16 entries, red,
  // 14 blank ones and blue, although the image was made with 3 colours used.
  const Bytes expected =
      Bytes(header).U32(16).U32(0).U32(0xff0000).Repeat(14 * 4).U32(0xff).U32(0x12);
  const UniqueGlobal block = image.ToGlobalDib();
  EXPECT_EQ(Bytes(ScopedGlobalLock(block.get()).bytes().first(expected.size())), expected);
  EXPECT_EQ(image.ToPackedDib(/*header_only=*/true).size(), expected.size() - 4);

  // The table holds the one colour it declares and the pixels follow at once; a reader that
  // assumed 16 entries would look for them 60 bytes too far on.
  const auto short_table = CDibImage::FromPackedDib(header.U32(1).U32(0).U32(0xff0000).U32(0x12));
  ASSERT_TRUE(short_table);
  EXPECT_EQ(short_table->pixels()[0], 0x12);
  EXPECT_EQ(short_table->palette()[0], EngineColorRed);
}

TEST(DibImage, SurvivesTheRiffForm) {
  CDibImage image = Blank(10, 5, 1);
  image.SetPaletteEntries(std::array{ColorRecord::Cmyk(1, 2, 3, 4)}, 0);
  image.FillRect({1, 1, 4, 2}, EngineColorWhite);
  const auto bytes = test::WrittenRiff([&](CRiffArchive& out) { return image.WriteRiff(out); });
  ASSERT_TRUE(bytes);
  // The last 20 are the pixels: five rows of ten bits, each padded to 4 bytes.
  EXPECT_EQ(bytes->size(), 28u + 8 + 7 + 20);
  EXPECT_EQ(image.GetRiffSize(), bytes->size());
  test::RiffReader in(*bytes);
  CDibImage read;
  ASSERT_TRUE(read.ReadRiff(in));
  EXPECT_TRUE(read.IsEqual(image));
}

TEST(ImageHolder, DiffersWhereverItsImageDoes) {
  const auto device_bitmap = [](uint8_t last_byte) {
    // 70400 bytes that differ only in the last one, so a comparison that stops at 64 KB would find
    // the two bitmaps equal.
    const Bytes bits = Bytes().Repeat(64 * 1100 - 1).U8(last_byte);
    return CDeviceBitmap(UniqueBitmap(CreateBitmap(512, 1100, 1, 1, bits.data())));
  };
  const auto indexed_frame = [](uint8_t red) {
    auto frame = FrameOpen(FRMDATATYPE::Indexed, 2, 2, 0);
    // The two frames have the same pixels and differ in the colour map alone.
    frame->color_map = {{0, 0, 0}, {red, 0, 0}};
    CFrameImage image;
    image.Attach(std::move(frame));
    return image;
  };
  CDibImage transparent = Blank(2, 2, 1);
  transparent.SetTransparent(true);
  std::vector<CImageHolder> holders = {CImageHolder(),
                                       CImageHolder(CDibImage()),
                                       CImageHolder(CFrameImage()),
                                       CImageHolder(Blank(2, 2, 1)),
                                       CImageHolder(transparent),
                                       CImageHolder(indexed_frame(1)),
                                       CImageHolder(indexed_frame(2)),
                                       CImageHolder(device_bitmap(0)),
                                       CImageHolder(device_bitmap(1))};
  // Adds filled copies of a DIB, a frame and a device bitmap as holders 9 to 11. The fill must
  // change the copy and not its source, or the two would compare equal below.
  for (size_t i : {3, 5, 7}) {
    holders.push_back(holders[i]);
    holders.back().FillRect({1, 1, 2, 2}, EngineColorWhite);
  }
  for (size_t i = 0; i < holders.size(); ++i) {
    const CImageHolder copy = holders[i];
    for (size_t k = 0; k < holders.size(); ++k)
      EXPECT_EQ(copy.IsEqual(holders[k]), i == k) << i << " " << k;
  }
  EXPECT_TRUE(holders[7].IsMonochrome());
  EXPECT_FALSE(holders[7].ToDib());
  // Holder 10 is the filled copy of holder 5. The fill is cut to the one pixel inside the 2 by 2
  // frame, which takes entry 1, the nearer of the two to white.
  EXPECT_EQ(Bytes(holders[10].GetFrame()->frame()->pixels), (Bytes{0, 0, 0, 1}));
}

}  // namespace
}  // namespace tvn

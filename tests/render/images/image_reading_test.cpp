/*
 * Builds image records byte by byte in the RIFF and stream forms, reads them through
 * `CImageHolder` and checks the kind, fields and pixels that result. The builders write a record's
 * header, and the tests append palettes, maps and rows. Records meant to succeed mostly pass
 * through `ReadWhole`, which also tries them cut short; oversized or contradictory ones are read
 * directly and must be refused.
 */
#include <gtest/gtest.h>

#include "render/images/image_holder.h"
#include "support/archives.h"

namespace tvn {
namespace {

using test::Bytes;

// The first number is the record's kind, 2 for a DIB, and the constants at the end differ from
// each other so that swapped fields would show in the comparison.
Bytes RiffDib(int32_t width, int32_t height, int bits, uint32_t size = 0, int compression = 0) {
  return Bytes()
      .U16(2)
      .I32(width)
      .I32(height)
      .U16(bits)
      .U16(compression)
      .U32(size)
      .I32(5)
      .I32(6)
      .U16(2)
      .U16(1);
}
Bytes RiffFrame(int32_t width, int32_t height, int type, uint32_t byte_width) {
  return Bytes().U16(3).U32(1).I32(width).I32(height).U16(type).U32(byte_width).U32(72);
}
Bytes Planar(int32_t width, int32_t height, int planes, int bits, uint32_t row_size) {
  return Bytes().U16(4).U32(1).I32(width).I32(height).U8(planes).U8(bits).U32(row_size);
}

// Expects all the bytes to be needed, and none to be left.
template <class Reader>
CImageHolder ReadWhole(const Bytes& bytes, bool (CImageHolder::*read)(CDocArchive&)) {
  CImageHolder holder;
  // Short records are cut at each length, longer ones at about a hundred: 941 bytes give a step of
  // 10 and 95 cuts. The same holder takes the failed reads and then the whole one, so a failure
  // must not spoil a later read.
  for (size_t size = 0; size < bytes.size(); size += 1 + bytes.size() / 100) {
    Reader in(bytes.First(size));
    EXPECT_FALSE((holder.*read)(in)) << size;
  }
  Reader in(bytes);
  EXPECT_TRUE((holder.*read)(in));
  EXPECT_TRUE(in.AtEnd());
  return holder;
}
CImageHolder FromRiff(const Bytes& bytes) {
  return ReadWhole<test::RiffReader>(bytes, &CImageHolder::ReadRiff);
}
CImageHolder FromStream(const Bytes& bytes) {
  return ReadWhole<test::StreamReader>(bytes, &CImageHolder::ReadStream);
}

Bytes PixelsOf(const CImageHolder& holder) {
  if (holder.GetDib()) return Bytes(holder.GetDib()->pixels());
  // A holder of kind Frame may have no frame inside, as after an empty record, so both pointers
  // are tested.
  return holder.GetFrame() && holder.GetFrame()->frame() ? Bytes(holder.GetFrame()->frame()->pixels)
                                                         : Bytes();
}

TEST(ImageReading, BothFormsGiveTheSameDib) {
  const Bytes pixels{0x80, 0, 0, 0, 0x40, 0, 0, 0};
  // A palette entry is four zero bytes and three color bytes in RIFF, but one zero byte and three
  // color bytes in a stream. The stream also puts 5 and 6 ahead of the width and height.
  const CImageHolder riff =
      FromRiff(RiffDib(3, 2, 1).U32(0).Add({1, 2, 3}).U32(0).Add({4, 5, 6}).Add(pixels));
  Bytes fields = Bytes().U8(1).U8(0).Length(2).Length(1).U32(0).I32(5).I32(6).I32(3).I32(2);
  fields.Add({0, 1, 2, 3, 0, 4, 5, 6}).Add(pixels);
  EXPECT_TRUE(riff.IsEqual(FromStream(Bytes().Record(Bytes().U8(2).Record(fields)))));
  ASSERT_TRUE(riff.GetDib());
  EXPECT_EQ(riff.GetDib()->fields(), (DibFields{3, 2, 1, 0, 0, 5, 6, 2, 1}));
  EXPECT_EQ(riff.GetDib()->palette()[1], ColorRecord::Rgb(4, 5, 6));
  EXPECT_EQ(PixelsOf(riff), pixels);
}

TEST(ImageReading, BothFormsGiveTheSameFrameWithItsLastRowFirst) {
  // Three bytes and 897 more make 300 entries of three bytes, of which the frame keeps 256.
  const Bytes map = Bytes{9, 8, 7}.Repeat(299 * 3);
  // Each row has two pixels and two bytes of padding; 0xee would give the padding away if it
  // reached the frame.
  const Bytes rows{1, 2, 0xee, 0xee, 3, 4, 0xee, 0xee};
  const CImageHolder riff =
      FromRiff(RiffFrame(2, 2, 2, 4).U16(300).U16(0xffff).Repeat(5).Add(map).Add(rows));
  Bytes fields =
      Bytes().Length(8).U8(2).U32(4).U32(72).I32(2).I32(2).Length(300).Add(map).Add(rows);
  EXPECT_TRUE(riff.IsEqual(FromStream(Bytes().Record(Bytes().U8(3).Record(fields)))));
  ASSERT_EQ(PixelsOf(riff), (Bytes{3, 4, 1, 2}));
  const Frame& frame = *riff.GetFrame()->frame();
  EXPECT_EQ(frame.resolution, 72);
  EXPECT_EQ(frame.color_map.size(), 256u);
  EXPECT_EQ(frame.color_map[0], (RgbColor{9, 8, 7}));
}

TEST(ImageReading, OtherFrameTypesTakeTheirDepthFromTheRows) {
  // For type 9 the depth is the largest listed one that fits the row: 12 bytes give 96 / 9 = 10
  // bits, hence 8, and 28 bytes give 24. Type 3 is 24 bits deep even with a row of 9 bytes.
  const std::array<uint32_t, 3> cases[] = {// Type, bytes of a row of 9 pixels, bits per pixel.
                                           {9, 2, 1},   {9, 12, 8}, {9, 18, 16}, {9, 28, 24},
                                           {9, 36, 32}, {1, 2, 1},  {0, 9, 8},   {3, 9, 24}};
  for (const auto& [type, row_size, bits] : cases) {
    const CImageHolder holder = FromRiff(RiffFrame(9, 1, type, row_size).U16(0).Repeat(row_size));
    ASSERT_TRUE(holder.GetFrame());
    EXPECT_EQ(holder.GetFrame()->GetBitsPerPixel(), bits) << row_size;
  }
}

TEST(ImageReading, PlanarRecordsBecomeDibsAndFrames) {
  // The plane count 0x81 stands for one plane and a transparent image. Two palette entries of four
  // bytes come before the rows, which end up in reverse order and padded to four bytes.
  const CImageHolder mono =
      FromRiff(Planar(3, 2, 0x81, 1, 1).Add({1, 2, 3, 0, 4, 5, 6, 0, 0x80, 0x40}));
  ASSERT_TRUE(mono.GetDib());
  EXPECT_EQ(PixelsOf(mono), (Bytes{0x40, 0, 0, 0, 0x80, 0, 0, 0}));
  EXPECT_EQ(mono.GetDib()->palette()[0], ColorRecord::Rgb(4, 5, 6));
  EXPECT_TRUE(mono.GetDib()->IsTransparent());

  // Planes of two bytes, and of one where the row has no room for that.
  const Bytes merged{0x92, 0xc0, 0, 0};
  EXPECT_EQ(
      PixelsOf(FromRiff(Planar(3, 1, 4, 1, 8).Repeat(64).U16(0x80).U16(0x40).U16(0x20).U16(0xa0))),
      merged);
  EXPECT_EQ(PixelsOf(FromRiff(Planar(3, 1, 4, 1, 4).Repeat(64).Add({0x80, 0x40, 0x20, 0xa0}))),
            merged);
  // Two bytes cannot hold eight planes, so the row is taken as it is and only padded.
  EXPECT_EQ(PixelsOf(FromRiff(Planar(3, 1, 8, 1, 2).Repeat(1024).Add({5, 6}))),
            (Bytes{5, 6, 0, 0}));

  Bytes extended = Planar(1, 2, 1, 24, 3).U32(0).Add({1, 2, 3, 4, 5, 6});
  // Kind 5 has the header of kind 4 with four more bytes after it, so changing the first byte is
  // enough. At 24 bits the rows keep their order.
  extended[0] = 5;
  const CImageHolder color = FromRiff(extended);
  EXPECT_EQ(color.GetKind(), ImageKind::Frame);
  EXPECT_EQ(PixelsOf(color), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(ImageReading, EmptyRecordsGiveEmptyImages) {
  EXPECT_EQ(FromRiff(Bytes().U16(1)).GetKind(), ImageKind::None);
  EXPECT_EQ(FromRiff(Bytes().U16(3).U32(0)).GetKind(), ImageKind::Frame);
  EXPECT_EQ(FromRiff(Bytes().U16(5).U32(0)).GetWidth(), 0);
  EXPECT_EQ(FromStream({0}).GetKind(), ImageKind::None);
  test::StreamReader planar(Bytes{9, 5}.Repeat(8));
  EXPECT_FALSE(CImageHolder().ReadStream(planar));
}

TEST(ImageReading, RefusesSizesThatTheBytesDoNotBearOut) {
  // Four rows of 12 bytes need 48, one more than this size states. Further down, 1 << 30 pixels of
  // 32 bits make a row of 2^32 bytes, which would wrap to 0 in 32 bits.
  const Bytes cases[] = {RiffDib(4, 4, 24, 47),
                         RiffDib(-1, 1, 24, 4),
                         RiffDib(1, -1, 24),
                         RiffDib(1 << 30, 4, 32),
                         RiffDib(1, 1, 24, 0xfffffff0),
                         RiffDib(4, 4, 0, 4),
                         RiffDib(9000, 9000, 4, 2, BI_RLE4),
                         RiffFrame(8000, 8000, 3, 0),
                         RiffFrame(8000, 8000, 3, 24000),
                         RiffFrame(50000000, 1, 3, 4),
                         RiffFrame(1, kInt32Max, 2, 0),
                         RiffFrame(0, 1, 3, 4),
                         Planar(8000, 8000, 1, 24, 0),
                         Planar(1, kInt32Max, 1, 1, 0),
                         Planar(-8, 0, 1, 1, 1),
                         Planar(8, 1, 24, 1, 24),
                         Planar(8, 1, 3, 1, 3)};
  for (const Bytes& bytes : cases) {
    // The 2000 extra bytes let small records be refused for what their fields say, not because the
    // input ends.
    test::RiffReader in(Bytes(bytes).Repeat(2000));
    CImageHolder holder;
    EXPECT_FALSE(holder.ReadRiff(in)) << "case " << &bytes - cases;
    EXPECT_EQ(holder.GetKind(), ImageKind::None);
  }
}

}  // namespace
}  // namespace tvn

/*
 * Tests frames as pixel stores and their conversion to and from packed Windows bitmaps. GDI serves
 * as the reference: a packed bitmap is drawn by StretchDIBits and compared pixel by pixel with the
 * frame. Input is built in memory by Header and Noise, so sizes, palettes and truncation can be
 * controlled to the byte. The last test covers row conversion between frame types and the exported
 * functions that assign and destroy converters.
 */
#include "raster/frame.h"

#include <gtest/gtest.h>

#include "raster/frame_dib.h"
#include "raster/frame_type_convert_exports.h"
#include "support/bytes.h"
#include "support/canvas.h"

namespace tvn {
namespace {

using test::Bytes;

RgbColor ColorAt(const Frame& frame, int x, int y) {
  // For an indexed frame the red channel holds the index, which the next line looks up. The
  // checked access throws if the map has no such entry.
  const RgbColor color = LoadPixel(FrameDepth(frame), FramePointerRaw(frame, y).data(), x);
  return frame.type == FRMDATATYPE::Indexed ? frame.color_map.at(color.red) : color;
}

// Expects the frame to show what GDI makes of the packed bitmap, whose pixels start at `offset`.
void ExpectAsGdiDraws(const Frame& frame, std::span<const uint8_t> packed, size_t offset) {
  test::Canvas canvas(frame.width, frame.height);
  // The offset is passed separately because a palette or colour masks may lie between the header
  // and the pixels.
  StretchDIBits(canvas.dc(), 0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                &packed[offset], reinterpret_cast<const BITMAPINFO*>(packed.data()), DIB_RGB_COLORS,
                SRCCOPY);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const RgbColor color = ColorAt(frame, x, y);
      ASSERT_EQ(canvas.At(x, y), RGB(color.red, color.green, color.blue)) << x << "," << y;
    }
  }
}

// Builds the 40-byte BITMAPINFOHEADER. A negative height means that the rows run from top to
// bottom.
Bytes Header(int width, int height, int bits, uint32_t compression = BI_RGB, uint32_t colors = 0,
             uint32_t size = 0) {
  Bytes header;
  header.U32(40).I32(width).I32(height).U16(1).U16(bits).U32(compression).U32(size);
  // 11811 pixels per metre are 300 per inch: 11811 * 0.0254 = 299.9994, which the reader has to
  // round.
  return header.I32(11811).I32(11811).U32(colors).U32(0);
}

Bytes Noise(size_t count) {
  Bytes bytes;
  // The unsigned product wraps, which scatters the bits but yields the same bytes in each run, so
  // a failure can be repeated.
  for (uint32_t i = 1; i <= count; ++i) bytes.U8(i * 2654435761u >> 13);
  return bytes;
}

TEST(Frame, RefusesImpossibleSizes) {
  EXPECT_FALSE(FrameOpen(FRMDATATYPE::Rgb, 0, 1, 0));
  EXPECT_FALSE(FrameOpen(FRMDATATYPE::Rgb, 1, -1, 0));
  // One row would take 2^30 * 4 = 2^32 bytes, which wraps to 0 in 32 bits and could pass for a
  // tiny frame.
  EXPECT_FALSE(FrameOpen(FRMDATATYPE::Cmyk, 1 << 30, 4, 0));
  EXPECT_FALSE(FrameOpen(FRMDATATYPE{77}, 1, 1, 0));
}

TEST(Frame, SamplesPixelCentresAndWidensBits) {
  const auto frame = FrameOpen(FRMDATATYPE::LineArt, 12, 1, 0);
  FrameSetRGB(*frame, GreyColor(255), 7, 0, 2);
  // The run of 100 is cut off at the end of the row, so only column 11 is set. With columns 7 and
  // 8 this gives 0x01 and 0x80 | 0x10 = 0x90.
  FrameSetRGB(*frame, GreyColor(255), 11, 0, 100);
  EXPECT_EQ(Bytes(frame->pixels), (Bytes{0x01, 0x90}));

  std::vector<uint8_t> row(4);
  // Samples lie at the centres of the steps: 6.25, 6.75, 7.25 and 7.75, so columns 6 and 7 are
  // read twice each. Set bits widen to 255.
  ASSERT_TRUE(FrameSample(*frame, 6, 0, row, 0.5));
  EXPECT_EQ(Bytes(row), (Bytes{0, 0, 255, 255}));
  ASSERT_TRUE(FrameSample(*frame, 6, 0, row, 2));  // Columns 7, 9, 11 and one past the end.
  EXPECT_EQ(Bytes(row), (Bytes{255, 0, 255, 255}));
  // A start outside the frame is refused, whereas a row that merely runs past the right edge is
  // filled.
  EXPECT_FALSE(FrameSample(*frame, 12, 0, row, 1));
  EXPECT_FALSE(FrameSample(*frame, 0, 1, row, 1));
}

TEST(FrameDib, ReadsEveryBitmapFormatAsGdiDoes) {
  const Bytes palette = Noise(12);
  const Bytes rle8{2, 1, 0, 3, 2, 0, 1, 0, 0, 0, 5, 2, 0, 1};
  const Bytes rle4{2, 0x12, 0, 3, 0x20, 0x10, 0, 0, 5, 0x21, 0, 1};
  const std::pair<Bytes, Bytes> cases[] = {
      {Header(11, 3, 1).Add(Noise(8)), Noise(12)},
      {Header(11, -3, 4).Add(Noise(64)), Noise(24)},
      {Header(4, 1, 8, BI_RGB, 3).Add(palette), {2, 0, 1, 2}},
      {Header(7, 3, 24), Noise(72)},
      {Header(7, 3, 32), Noise(84)},
      {Header(2, 1, 16), Bytes().U16(0x7c00).U16(0x03ff)},
      {Header(2, 1, 16, BI_BITFIELDS).U32(0xf800).U32(0x07e0).U32(0x1f),
       Bytes().U16(0x07e0).U16(0xf81f)},
      {Header(5, 2, 8, BI_RLE8, 3, rle8.size()).Add(palette), rle8},
      {Header(5, 2, 4, BI_RLE4, 3, rle4.size()).Add(palette), rle4},
      {Bytes().U32(12).U16(9).U16(2).U16(1).U16(1).Add(Noise(6)), Noise(8)},
  };
  for (const auto& [info, pixels] : cases) {
    SCOPED_TRACE(testing::PrintToString(info.First(18)));
    const Bytes packed = Bytes(info).Add(pixels);
    const auto frame = DIBToFrame(packed);
    ASSERT_TRUE(frame);
    ExpectAsGdiDraws(*frame, packed, info.size());
    // The uncompressed cases have no spare byte, so each shorter length must be refused.
    // Run-length data may break off anywhere once header and palette are complete.
    for (size_t size = 0; size < packed.size(); ++size) {
      const bool coded = pixels == rle8 || pixels == rle4;
      EXPECT_EQ(DIBToFrame(packed.First(size)) != nullptr, coded && size >= info.size());
    }
  }
  EXPECT_EQ(DIBToFrame(Header(1, 1, 24).U32(0))->resolution, 300);
}

TEST(FrameDib, SmallBitmapsCannotClaimLargeFrames) {
  // Run-length data may end early, so its length does not bound the frame; a claim of 100 million
  // pixels from two bytes has to be refused by other means.
  EXPECT_FALSE(DIBToFrame(Header(10000, 10000, 8, BI_RLE8, 1).U32(0).U16(0x100)));
  EXPECT_FALSE(DIBToFrame(Header(1 << 30, 4, 32).Repeat(64)));
  // The smallest 32-bit integer has no positive counterpart, so the height cannot simply be
  // negated.
  EXPECT_FALSE(DIBToFrame(Header(1, kInt32Min, 24).Repeat(64)));
  // The palette would take 0x40000001 * 4 bytes, which wraps to 4 in 32 bits and would seem to
  // fit.
  EXPECT_FALSE(DIBToFrame(Header(1, 1, 8, BI_RGB, 0x40000001).Repeat(64)));
}

TEST(FrameDib, WritesAPartOfEveryFrameType) {
  using enum FRMDATATYPE;
  for (const auto& [type, colors] :
       {std::pair{LineArt, 2}, {Grey, 256}, {Indexed, 256}, {Rgb, 0}, {Cmyk, 0}, {Rgb555, 0}}) {
    const auto frame = FrameOpen(type, 13, 4, 0);
    frame->pixels = Noise(frame->pixels.size());
    // The noise may hold any index from 0 to 255, so the map needs an entry for each.
    frame->color_map = CompleteColorMap(FrameCreateFixedColorMap());
    // The rectangle is inclusive and is cut to the frame: columns 3 to 12 and rows 1 to 2 make 10
    // by 2.
    const std::vector<uint8_t> packed = FrameToDIB(*frame, CRect{3, 1, 100, 2});
    const auto part = DIBToFrame(packed);
    ASSERT_TRUE(part && part->width == 10 && part->height == 2);
    ExpectAsGdiDraws(*part, packed, 40 + 4 * colors);
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(ColorAt(*part, i % 10, i / 10), ColorAt(*frame, 3 + i % 10, 1 + i / 10));
    }
    // Starts just past the last column, 12, so nothing is left to write.
    EXPECT_TRUE(FrameToDIB(*frame, CRect{13, 0, 20, 3}).empty());
  }
}

TEST(FrameTypeConvert, ConvertsThroughColorMapsAndSurvivesTheExportedMembers) {
  using enum FRMDATATYPE;
  const FrameColorMap map{{255, 0, 0}, {0, 0, 255}};
  std::vector<uint8_t> row(6);
  CFrameTypeConvert converter;
  EXPECT_FALSE(converter.Init(FrameSetTypeInfo(Rgb), FrameSetTypeInfo(Indexed)));
  // After a failed Init the converter refuses to work.
  EXPECT_FALSE(converter.ConvertData(Bytes{1, 2, 3}, row, 1));
  ASSERT_TRUE(converter.Init(FrameSetTypeInfo(Rgb), FrameSetTypeInfo(Indexed, map)));
  // {10, 0, 200} is nearer to blue, entry 1, and {200, 0, 10} is nearer to red, entry 0.
  ASSERT_TRUE(converter.ConvertData(Bytes{10, 0, 200, 200, 0, 10}, row, 2));
  EXPECT_EQ(Bytes(row).First(2), (Bytes{1, 0}));

  ASSERT_TRUE(converter.Init(FrameSetTypeInfo(Indexed, map), FrameSetTypeInfo(Rgb)));
  // An array as Visual C++ lays it out.
  auto* length = static_cast<size_t*>(operator new[](sizeof(size_t) + 2 * sizeof converter));
  *length = 2;
  // The count of elements sits just in front of the first one, where the exported delete looks for
  // it.
  auto* copies = reinterpret_cast<CFrameTypeConvert*>(length + 1);
  // Assignment needs live objects to write to, so both are constructed first.
  std::uninitialized_default_construct_n(copies, 2);
  EXPECT_EQ(TvnFrameTypeConvertAssign(&copies[1], &converter), &copies[1]);
  // Index 9 is beyond the two entries of the map and comes out black.
  ASSERT_TRUE(copies[1].ConvertData(Bytes{1, 9}, row, 2));
  EXPECT_EQ(Bytes(row), (Bytes{0, 0, 255, 0, 0, 0}));
  // Three RGB pixels need 9 bytes, but the row holds 6.
  EXPECT_FALSE(copies[1].ConvertData(Bytes{1, 0, 1}, row, 3));
  // Destroys both elements and frees the block from its count onwards, so the test must not
  // release it again.
  TvnFrameTypeConvertVectorDelete(copies, kDestroyArray | kFreeMemory);
  TvnFrameTypeConvertScalarDelete(new CFrameTypeConvert(converter), kFreeMemory);
}

}  // namespace
}  // namespace tvn

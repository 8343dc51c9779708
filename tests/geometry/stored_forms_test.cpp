/*
 * Checks the exact bytes in which matrices, transforms, envelope warps, shapes and polygon lists
 * are stored. The helpers compare the written bytes and the announced size with an expected
 * sequence, then read that sequence back and require the same value. Two readers are covered: the
 * RIFF form, which is also written here, and a stream form that is only read. Other tests feed
 * counts or kinds out of range and look at what a refused read leaves behind.
 */
#include <gtest/gtest.h>

#include "geometry/polygon_list.h"
#include "geometry/shape_record.h"
#include "geometry/transform.h"
#include "support/archives.h"

namespace tvn::test {
namespace {

// The bytes give the value, and no shorter run of them can be read.
template <class Reader, class T, class Read>
void ExpectReads(const Bytes& bytes, const T& expected, Read read) {
  T value;
  Reader in(bytes);
  EXPECT_TRUE(std::invoke(read, value, in));
  // Bytes left over would mean that the reader and the expected form disagree on the length.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(value, expected);
  // Cuts the data at each possible place, so a read that ignores a failure partway through is
  // caught. The value is reused, so reads also start from an object already filled.
  for (size_t size = 0; size < bytes.size(); ++size) {
    Reader cut(bytes.First(size));
    EXPECT_FALSE(std::invoke(read, value, cut)) << size;
  }
}

// The optional is empty when the write is refused, so a refusal cannot pass for an empty form.
template <class T>
std::optional<Bytes> Written(const T& value) {
  return WrittenRiff([&](CDocArchive& out) { return value.Write(out); });
}

template <class T>
void ExpectRiffForm(const T& value, const Bytes& bytes) {
  EXPECT_EQ(Written(value), bytes);
  // The announced size must equal the bytes really written.
  EXPECT_EQ(value.GetStreamSize(), bytes.size());
  ExpectReads<RiffReader>(bytes, value, &T::Read);
}

TEST(StoredForms, MatricesKeepWhatDiffersFromTheIdentity) {
  // Negative zero compares equal to zero, so it counts as the identity and the flag byte stays 0.
  ExpectRiffForm(CAffineMatrix(1, 0, 0, 1, -0.0, 0), {0});
  ExpectRiffForm(CAffineMatrix(2, 3, 4, 5, 6, 7),
                 Bytes{0x3f}.F64(2).F64(3).F64(4).F64(5).F64(6).F64(7));
  // Bits 2 and 3 mark the third and fourth values. The fourth is stored although it is 0, because
  // the identity has 1 there.
  ExpectRiffForm(CLinearMatrix(1, 0, 4, 0), Bytes{0x0c}.F64(4).F64(0));
}

TEST(StoredForms, TransformsHaveAFormForEachKindOfFile) {
  CEnvelopeWarp warp{{}, 2, 1, true, 77, 100, 200, -3, -4};
  Bytes grid;
  // Two by one patches of cubics share their borders, so the grid has 3 * 2 + 1 = 7 points by 3 *
  // 1 + 1 = 4.
  for (int i = 0; i < 7 * 4; ++i) grid.Point(warp.control_points.emplace_back(CPoint{i, -i}));
  CTransform transform({2, 0, 0, 1, 0, 9});
  transform.envelopes.Add({});
  transform.envelopes.Add(warp);
  // Bits 0 and 5 stand for the first and sixth values, 2 and 9, the two that differ from the
  // identity.
  const Bytes matrix = Bytes{0x21}.F64(2).F64(9);
  const Bytes rest = Bytes().I32(100).I32(200).I32(-3).I32(-4).Add(grid);

  // An empty warp still takes 24 bytes here: four 16-bit words and four 32-bit ones, with no
  // points after them.
  ExpectRiffForm(transform, Bytes(matrix).U16(2).Repeat(24).U16(2).U16(1).U16(1).U16(77).Add(rest));
  ExpectReads<StreamReader>(
      Bytes(matrix).Length(2).Length(0).Length(1).U8(1).U32(77).Length(2).Length(1).Add(rest),
      transform, &CTransform::ReadStream);
}

TEST(StoredForms, GridsLargerThanTheFileAreRefused) {
  CEnvelopeWarp warp;
  // These counts would need about 39 billion points from 200 bytes, so they must be refused before
  // any storage is sized by them.
  RiffReader riff(Bytes().U16(0xffff).U16(0xffff).Repeat(200));
  EXPECT_FALSE(warp.Read(riff));
  // Each side would have 3 * 0x3fffffff + 1 points, and their product no longer fits in a signed
  // 64-bit number.
  StreamReader stream(Bytes{1, 1}.U32(0).Length(0x3fffffff).Length(0x3fffffff).Repeat(200));
  EXPECT_FALSE(warp.ReadStream(stream));
  EXPECT_TRUE(warp.IsEmpty());
}

// The RIFF form counts warps in 16 bits, and the stream form may hold no more, though an empty warp
// takes it a single byte.
TEST(StoredForms, AnEnvelopeListHoldsNoMoreWarpsThanSixteenBitsCount) {
  for (const uint32_t count : {0xffffu, 0x10000u}) {
    CEnvelopeList list;
    StreamReader in(Bytes().Length(count).Repeat(count));
    EXPECT_EQ(list.ReadStream(in), count <= 0xffff);
    // A refused list must be left empty, not partly filled.
    EXPECT_EQ(list.size(), count <= 0xffff ? count : 0);
  }
}

// The closed and pie words are any nonzero value in some files, and are written back as read.
TEST(StoredForms, ShapesAreCheckedAndArcsRunCounterClockwise) {
  const auto stored = [](int kind, int mode) {
    return Bytes()
        .U16(kind)
        .U16(2)
        .U16(mode)
        .U16(2)
        .U16(5)
        .U16(0xffff)
        .Rect({1, 2, 3, 4})
        .Point({5, 6})
        .Point({7, 8})
        .Point({9, 10})
        .U16(1)
        .Point({11, 12});
  };
  CShapeRecord arc{.points = {{11, 12}},
                   .kind = ShapeKind::Arc,
                   .closed = 2,
                   .pie = 0xffff,
                   .curve_mode = CurveMode::ReachNeitherEnd,
                   .degree = 2,
                   .reserved = 5,
                   .box = {1, 2, 3, 4},
                   .corner = {5, 6},
                   .arc_start = {7, 8},
                   .arc_end = {9, 10}};
  ExpectRiffForm(arc, stored(0, 3));
  arc.clockwise = true;
  // A clockwise arc is written with its ends exchanged, so swapping them beforehand gives the same
  // bytes as the counter-clockwise one.
  std::swap(arc.arc_start, arc.arc_end);
  EXPECT_EQ(Written(arc), stored(0, 3));

  // Kind 8 is one past the last, and 0x100 would pass for kind 0 if cut to its low byte. Mode 4 is
  // one past the last as well.
  for (const Bytes& bad : {stored(8, 0), stored(0x100, 0), stored(5, 4)}) {
    RiffReader in(bad);
    EXPECT_FALSE(arc.Read(in));
    // A failed read empties the points but leaves the direction as it was.
    EXPECT_TRUE(arc.points.empty() && arc.clockwise);
  }
  // The direction is not stored: a record read over a clockwise one runs counter-clockwise.
  RiffReader in(stored(0, 3));
  EXPECT_TRUE(arc.Read(in));
  EXPECT_FALSE(arc.clockwise);
  EXPECT_EQ(Written(arc), stored(0, 3));
}

TEST(StoredForms, PolygonsHaveSixteenBitCounts) {
  const auto written = [](const PolygonList& list) {
    return WrittenRiff([&](CDocArchive& out) { return WritePolygonList(out, list); });
  };
  const PolygonList list{{{1, 2}, {3, -4}}, {}};
  const Bytes points = Bytes().Point({1, 2}).Point({3, -4});
  // The list count comes first, then a count before each polygon's points, so the empty second
  // polygon is a single zero word.
  const Bytes bytes = Bytes().U16(2).U16(2).Add(points).U16(0);
  EXPECT_EQ(written(list), bytes);
  EXPECT_EQ(GetPolygonListStreamSize(list), bytes.size());
  ExpectReads<RiffReader>(bytes, list,
                          [](auto& value, auto& in) { return ReadPolygonList(in, value); });
  ExpectReads<StreamReader>(Bytes().Length(2).Add(points), list[0],
                            [](auto& value, auto& in) { return ReadPointArrayStream(in, value); });
  // 0x10000 would become 0 in a 16-bit count, so the write is refused instead.
  EXPECT_FALSE(written({PointArray(0x10000)}));
  EXPECT_FALSE(written(PolygonList(0x10000)));
}

}  // namespace
}  // namespace tvn::test

/*
 * Runs single rows through the converters to 24-bit, colour cube and four-bit pixels and compares
 * the bytes, then checks the large threshold matrix that dithering reads. A DitherState must have
 * its matrices reset before a converter or a check uses it.
 */
#include "raster/row_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/bytes.h"

namespace tvn {
namespace {

using test::Bytes;

TEST(RowConversion, GivesKnownBytes) {
  struct Case {
    RowFunction* convert;
    Bytes source;
    size_t count;
    uint32_t x, y;
    Bytes expected;
  };
  const Case cases[] = {
      {GreyToBgr24, {7}, 1, 0, 0, {7, 7, 7}},
      {RgbToBgr24, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 0, 0, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
      {CmykToBgr24, {0, 55, 255, 128}, 1, 0, 0, {0, 100, 128}},
      {GreyToCube8, {128, 128, 0, 255}, 4, 0, 7, {86, 86, 0, 215}},
      // Thresholds 0, 32, 8 and 40; 100 lies 36 and 101 lies 37 sixty-fourths above level 1.
      {RgbToCube8,
       {64, 0, 0, 100, 100, 101, 128, 128, 128, 100, 100, 101},
       4,
       8,
       0,
       {36, 86, 86, 43}},
      {CmykToCube8, {0, 255, 255, 0}, 1, 0, 0, {180}},
      // The threshold is 10 at x = 0, y = 6, and 58 beside it.
      {RgbToVga4, {200, 10, 10, 0, 100, 120, 255, 250, 253}, 3, 0, 6, {0x94, 0xf0}},
      {RgbToVga4, {128, 128, 128, 192, 192, 192}, 2, 0, 0, {0x87}},
      // Thresholds 2, 236, 60 and 220.
      {GreyToVga4, {30, 100, 200, 230}, 4, 0, 0, {0x80, 0x77}},
      {CmykToVga4, {200, 255, 0, 0, 200, 255, 0, 0, 0, 0, 0, 255}, 3, 0, 0, {0xdc, 0x00}},
      {GreyThreshold4, {112, 97, 255}, 3, 0, 0, {0x0f, 0xf0}},
      // The first error goes down, so the second pixel does not add it.
      {GreyDiffuse4, {100, 100}, 2, 0, 0, {0x00}},
      {RgbDiffuse4, {128, 127, 255}, 1, 0, 0, {0xd0}},
  };
  for (const Case& c : cases) {
    DitherState state;
    ResetDitherMatrices(state);
    // One zeroed error per source byte, renewed with the state for each case, so that no case
    // inherits diffusion from the one before.
    std::vector<int32_t> errors(c.source.size());
    // The filler shows what a converter leaves unwritten: with an odd count of four-bit pixels,
    // the spare low half of the last byte must become 0, not stay 0xe.
    Bytes out = Bytes().Repeat(c.expected.size(), 0xee);
    c.convert({c.source.data(), c.count, out.data(), c.x, c.y, errors}, state);
    EXPECT_EQ(out, c.expected) << "case " << &c - cases;
  }
}

TEST(RowConversion, TheLargeMatrixHasItsOuterRowsAndAnEvenSpread) {
  DitherState state;
  ResetDitherMatrices(state);
  const std::span matrix(state.matrix16);
  EXPECT_EQ(Bytes(matrix.first(16)),
            (Bytes{2, 236, 60, 220, 16, 232, 56, 216, 3, 233, 57, 217, 13, 229, 53, 213}));
  EXPECT_EQ(Bytes(matrix.last(16)),
            (Bytes{172, 108, 156, 92, 168, 104, 152, 88, 169, 105, 153, 89, 165, 101, 149, 85}));
  // The span refers to the state's own matrix, so sorting destroys its layout; the row checks have
  // to come first.
  std::ranges::sort(matrix);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(matrix[i], i, 1);
}

}  // namespace
}  // namespace tvn

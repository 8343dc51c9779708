/*
 * Feeds a LoadProgress ten equal pieces of a file and compares the percentages its observer hears
 * with the expected list.
 */
#include "interface/load_progress.h"

#include <gtest/gtest.h>

namespace tvn::test {
namespace {

using Percents = std::vector<uint32_t>;

// What the observer hears while a file is read in ten equal pieces.
Percents Reports(uint32_t file_size, uint32_t step, uint32_t abort_at = 101) {
  Percents heard;
  // Returning true stops further reports; the default limit of 101 lies above any percentage.
  const auto report = [&](uint32_t percent) { return heard.emplace_back(percent) >= abort_at; };
  LoadProgress progress({report, step}, file_size);
  for (int i = 0; i < 10; ++i) progress.AddBytes(file_size / 10);
  return heard;
}

TEST(LoadProgress, ReportsEachStepOnceUntilAborted) {
  const Percents tens{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  EXPECT_EQ(Reports(1000, 10), tens);
  EXPECT_EQ(Reports(1000, 0), tens);
  EXPECT_EQ(Reports(2'000'000'000, 10), tens);
  // Pieces of 10% first reach 25, 50, 75 and 100 at 30, 50, 80 and 100.
  EXPECT_EQ(Reports(1000, 25), (Percents{30, 50, 80, 100}));
  EXPECT_EQ(Reports(1000, 10, 30), (Percents{10, 20, 30}));
}

}  // namespace
}  // namespace tvn::test

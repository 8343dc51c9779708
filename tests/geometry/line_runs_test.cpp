/*
 * Compares the stepping of lines in runs with a plain pixel-by-pixel loop, with and without a
 * window, and checks the merging of points on a line. Random lines must give the same runs in the
 * same order.
 */
#include "geometry/line_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "geometry/rects.h"

namespace tvn {
namespace {

using Runs = std::vector<LineRun>;

Runs RunsOf(CPoint from, CPoint to, const CRect& window = kOpenRect) {
  Runs runs;
  const auto collect = [&](const LineRun& run) {
    runs.push_back(run);
    return true;
  };
  EXPECT_TRUE(StepLineRuns(from, to, collect, window));
  return runs;
}

// Bresenham's loop, a pixel at a time.
Runs SteppedRuns(CPoint from, CPoint to) {
  // Read before the axes are swapped. It changes ties only where the longer side is odd: for 3 the
  // error starts at 2 instead of 1.
  const bool upward = to.y < from.y;
  const bool vertical = std::abs(to.y - from.y) >= std::abs(to.x - from.x);
  if (vertical) from = {from.y, from.x}, to = {to.y, to.x};
  const int major = std::abs(to.x - from.x);
  const int minor = std::abs(to.y - from.y);
  const CPoint step{to.x < from.x ? -1 : 1, to.y < from.y ? -1 : 1};
  Runs runs;
  for (int left = major, error = (major + upward) / 2; left > 0; error += major) {
    // `minor == 0` keeps a level line of length 1 whole, as its error starts at 0.
    const int start = from.x;
    while (left-- > 0 && ((error -= minor) > 0 || minor == 0)) from.x += step.x;
    runs.push_back({start, from.x, from.y, vertical, runs.empty()});
    from = from + step;
  }
  return runs;
}

TEST(LineRuns, AreBresenhamsWithinAnyWindow) {
  std::mt19937 random(1);
  for (int i = 0; i < 2000; ++i) {
    // The small range yields many ties, single points and empty overlaps.
    const auto pick = [&] { return static_cast<int32_t>(random() % (i % 2 ? 40 : 4)) - 2; };
    const CPoint from{pick(), pick()};
    const CPoint to{pick(), pick()};
    const CRect window = NormalizedRect({pick(), pick(), pick(), pick()});
    Runs expected = SteppedRuns(from, to);
    ASSERT_EQ(RunsOf(from, to), expected) << i;
    // Runs touching the window stay whole; the others drop out.
    std::erase_if(expected, [&](const LineRun& r) {
      const CRect box =
          r.vertical ? CRect{r.at, r.from, r.at, r.to} : CRect{r.from, r.at, r.to, r.at};
      return !RectsOverlap(NormalizedRect(box), window);
    });
    ASSERT_EQ(RunsOf(from, to, window), expected) << i;
  }
  EXPECT_EQ(RunsOf({0, 0}, {10, 1}), (Runs{{0, 4, 0, false, true}, {5, 10, 1, false, false}}));
  // The first run lies outside the window, so the last flag is false.
  EXPECT_EQ(RunsOf({kInt32Min, kInt32Min}, {kInt32Max, kInt32Max}, {5, 5, 5, 5}),
            (Runs{{5, 5, 5, true, false}}));
}

TEST(PointArrays, MergeRunsButKeepTurns) {
  const std::pair<PointArray, PointArray> cases[] = {
      {{{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 2}}},
      {{{0, 0}, {5, 0}, {9, 0}, {9, 0}}, {{0, 0}, {9, 0}}},
      {{{0, 0}, {0, 5}, {0, 2}}, {{0, 0}, {0, 5}, {0, 2}}},
  };
  for (const auto& [points, expected] : cases) {
    PointArray merged;
    PointArrayAppendMerged(merged, points);
    EXPECT_EQ(merged, expected);
  }
}

}  // namespace
}  // namespace tvn

#include "textengine/run_list.h"

#include <gtest/gtest.h>

#include <random>

namespace tvn {
namespace {

constexpr TeStyle A{1}, B{2}, C{3}, D{4}, E{5};

std::vector<TeRun> RunsOf(const RunList& list) { return {list.begin(), list.end()}; }

std::vector<TeRun> RunsOf(std::span<const TeStyle> characters) {
  std::vector<TeRun> runs;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (i == 0 || characters[i] != characters[i - 1]) runs.push_back({int32_t(i), characters[i]});
  }
  return runs;
}

TEST(RunList, EditsAgreeWithAStylePerCharacter) {
  std::mt19937 random(1);
  const auto upto = [&](size_t limit) { return int32_t(random() % (limit + 1)); };
  std::vector<TeStyle> model(20, A);
  RunList list(A);
  for (int round = 0; round < 2000; ++round) {
    const auto length = int32_t(model.size());
    const int32_t from = upto(length);
    const int32_t to = from + upto(std::min(length - from, 9));
    const int32_t action = upto(3);
    if (action < 2) {
      const TeStyle style{uintptr_t(1 + upto(3))};
      std::fill(model.begin() + from, model.begin() + to, style);
      list.SetRange(length, from, to, style);
    } else if (action == 2 && to - from < length) {
      model.erase(model.begin() + from, model.begin() + to);
      list.DeleteRange(int32_t(model.size()), from, to);
    } else {
      const std::vector<TeStyle> piece(model.begin() + from, model.begin() + to);
      const int32_t at = upto(length);
      model.insert(model.begin() + at, piece.begin(), piece.end());
      list.InsertRuns(length, list.CopyRange(from, to), to - from, at);
    }
    ASSERT_EQ(RunsOf(list), RunsOf(model)) << round;
  }
}

TEST(RunList, ACaretHasTheStyleOfTheCharacterBeforeIt) {
  const RunList list({{0, A}, {3, B}}, 10);
  EXPECT_EQ(list.ValueAt(0), A);
  EXPECT_EQ(list.ValueAt(3), A);
  EXPECT_EQ(list.ValueAt(4), B);
}

TEST(RunList, AnEmptyParagraphKeepsOneRun) {
  RunList list({{0, A}, {3, B}}, 5);
  list.DeleteRange(0, 0, 5);
  EXPECT_EQ(list, RunList(B));
  list.SetRange(0, 0, 0, C);
  EXPECT_EQ(list, RunList(C));
}

TEST(RunList, ShiftingBackDropsTheRunsOvertaken) {
  RunList list({{0, A}, {4, B}, {6, C}, {9, D}}, 20);
  list.Shift(6, -2);
  EXPECT_EQ(RunsOf(list), (std::vector<TeRun>{{0, A}, {4, C}, {7, D}}));
  list.Shift(0, 3);
  EXPECT_EQ(RunsOf(list), (std::vector<TeRun>{{0, A}, {7, C}, {10, D}}));
}

TEST(RunList, StoredRunsAreRepaired) {
  const auto resolve = [](std::vector<TeStoredRun> stored, TeStyle fallback) {
    const auto find = [](uint32_t word) { return word < 9 ? TeStyle{word} : TeStyle::None; };
    return RunList::ResolveValues(stored, 10, find, fallback);
  };
  EXPECT_EQ(RunsOf(*resolve({{0, 1}, {2, 2}, {4, 9}, {6, 3}}, E)),
            (std::vector<TeRun>{{0, A}, {2, B}}));
  EXPECT_EQ(RunsOf(*resolve({{3, 1}, {99, 2}, {5, 3}, {-7, 4}}, E)),
            (std::vector<TeRun>{{0, A}, {5, D}}));
  EXPECT_EQ(resolve({{0, 9}}, E), RunList(E));
  EXPECT_FALSE(resolve({{0, 9}}, TeStyle::None));
}

}  // namespace
}  // namespace tvn

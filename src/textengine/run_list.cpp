/*
 * Keeps a paragraph's styles as runs that last until the next one starts. SetRange, DeleteRange
 * and InsertRuns may put runs out of order or on top of one another and rely on Normalize, where
 * the later run in the list wins. Normalize does not grow the vector, so it needs no memory once a
 * list has been changed.
 */
#include "textengine/run_list.h"

#include <algorithm>
#include <utility>

namespace tvn {

RunList::RunList(std::vector<TeRun> runs, int32_t length) : runs_(std::move(runs)) {
  if (runs_.empty()) runs_.emplace_back();
  Normalize(length);
}

std::optional<RunList> RunList::ResolveValues(std::span<const TeStoredRun> stored, int32_t length,
                                              const std::function<TeStyle(uint32_t)>& find,
                                              TeStyle fallback) {
  std::vector<TeRun> runs;
  for (const TeStoredRun& run : stored) {
    const TeStyle value = find(run.word);
    if (value == TeStyle::None) break;
    // Runs past the end must not reach Normalize: with length 10 and starts 0, 20 and 5, the run
    // at 20 would swallow the one at 5 and then be trimmed.
    if (runs.empty() || run.start < length || run.start <= 0) runs.push_back({run.start, value});
  }
  if (!runs.empty()) return RunList(std::move(runs), length);
  if (fallback == TeStyle::None) return std::nullopt;
  return RunList(fallback);
}

size_t RunList::Find(int32_t position) const {
  // A run starting at the position itself is not yet in force: with starts 0, 5 and 9, Find(5)
  // gives index 0 and Find(6) gives 1.
  const auto later = std::partition_point(runs_.begin() + 1, runs_.end(),
                                          [&](const TeRun& run) { return run.start < position; });
  return static_cast<size_t>(later - runs_.begin()) - 1;
}

void RunList::SetRange(int32_t length, int32_t from, int32_t to, TeStyle value) {
  if (length == 0 && from == 0) {
    runs_.assign(1, {0, value});
    return;
  }
  from = std::max(from, 0);
  if (from >= to) return;
  const size_t before = Find(from);
  // With A at 0, B at 4 and C at 8, setting [2, 6) to X lists A 0, X 2, A 6, B 4, C 8, and
  // Normalize merges the third and fourth into B at 6.
  const TeRun inserted[] = {{from, value}, {to, runs_[before].value}};
  // Runs that began inside the range now follow the one at `to`, and the last of them replaces it.
  runs_.insert(runs_.begin() + before + 1, std::begin(inserted), std::end(inserted));
  Normalize(length);
}

void RunList::DeleteRange(int32_t length, int32_t from, int32_t to) {
  for (TeRun& run : runs_) {
    // Deleting [4, 10) moves a start of 12 to 6 and one of 6 to 4.
    if (run.start > from) run.start = std::max(from, Saturate(int64_t{run.start} - to + from));
  }
  Normalize(length);
}

void RunList::InsertRuns(int32_t old_length, const RunList& source, int32_t inserted_length,
                         int32_t at) {
  const size_t before = Find(at);
  std::vector<TeRun> runs(runs_.begin(), runs_.begin() + before + 1);
  for (const TeRun& run : source) runs.push_back({SaturatingAdd(run.start, at), run.value});
  // The split run resumes behind the insertion; a run that began exactly at `at` moves to the same
  // start and replaces it.
  runs.push_back({SaturatingAdd(at, inserted_length), runs_[before].value});
  for (size_t i = before + 1; i < size(); ++i) {
    runs.push_back({SaturatingAdd(runs_[i].start, inserted_length), runs_[i].value});
  }
  *this = RunList(std::move(runs), SaturatingAdd(old_length, inserted_length));
}

void RunList::Shift(int32_t position, int32_t delta) {
  // The first run goes too when a later one is moved to 0, which then takes its place.
  size_t kept = 1;
  for (size_t i = 1; i < size(); ++i) {
    TeRun run = runs_[i];
    if (run.start >= position) run.start = std::max(0, SaturatingAdd(run.start, delta));
    while (kept > 0 && runs_[kept - 1].start >= run.start) --kept;
    runs_[kept++] = run;
  }
  runs_.resize(kept);
}

RunList RunList::CopyRange(int32_t from, int32_t to) const {
  const size_t first = FindCharacter(from);
  std::vector<TeRun> runs{{0, runs_[first].value}};
  for (size_t i = first + 1; StartOf(i) < to; ++i) {
    runs.push_back({SaturatingSub(runs_[i].start, from), runs_[i].value});
  }
  return RunList(std::move(runs), SaturatingSub(to, from));
}

void RunList::Normalize(int32_t length) {
  runs_.front().start = 0;
  size_t last = 0;
  for (size_t i = 1; i < size(); ++i) {
    if (runs_[i].start <= runs_[last].start) {
      runs_[last].value = runs_[i].value;
    } else {
      runs_[++last] = runs_[i];
    }
  }
  while (last > 0 && runs_[last].start >= length) --last;
  runs_.resize(last + 1);
  const auto same_value = [](const TeRun& a, const TeRun& b) { return a.value == b.value; };
  // Overwriting values above can leave equal neighbours, so merging comes last.
  runs_.erase(std::unique(runs_.begin(), runs_.end(), same_value), runs_.end());
}

}  // namespace tvn

// The styles of one paragraph's characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/numeric.h"
#include "textengine/style_value.h"

namespace tvn {

// A style in force from `start` up to the start of the next run.
struct TeRun {
  int32_t start = 0;
  TeStyle value = TeStyle::None;

  friend bool operator==(const TeRun&, const TeRun&) = default;
};

// A run as a stream holds it: `word` is the host's key of the style.
struct TeStoredRun {
  int32_t start = 0;
  uint32_t word = 0;
};

// There is always a first run, and it starts at 0. Once normalised, starts increase strictly, no
// other run starts at or past the end of the text, and neighbours differ in value.
// `length` arguments are the paragraph's character count after the edit, unless said otherwise.
// An operation that throws std::bad_alloc leaves the list as it was.
class RunList {
 public:
  static constexpr int32_t kStoredRunSize = 8;

  explicit RunList(TeStyle value = TeStyle::None) : runs_{{0, value}} {}
  // Any runs, normalised.
  RunList(std::vector<TeRun> runs, int32_t length);

  // Turns stored runs into a list. The first word that `find` answers with TeStyle::None ends the
  // list; when that leaves no run, the text takes `fallback`, and without one there is no list.
  static std::optional<RunList> ResolveValues(std::span<const TeStoredRun> stored, int32_t length,
                                              const std::function<TeStyle(uint32_t)>& find,
                                              TeStyle fallback);

  friend bool operator==(const RunList&, const RunList&) = default;

  size_t size() const { return runs_.size(); }
  const TeRun& operator[](size_t index) const { return runs_[index]; }
  const TeRun& front() const { return runs_.front(); }
  const TeRun& back() const { return runs_.back(); }
  auto begin() const { return runs_.begin(); }
  auto end() const { return runs_.end(); }
  // Past the last run this gives kInt32Max.
  int32_t StartOf(size_t index) const { return index < size() ? runs_[index].start : kInt32Max; }
  int32_t StoredSize() const { return Saturate(uint64_t{size()} * kStoredRunSize); }

  // The run of the character before a caret at `position`; the first run for position 0.
  size_t Find(int32_t position) const;
  TeStyle ValueAt(int32_t position) const { return runs_[Find(position)].value; }
  // The run of the character with this index.
  size_t FindCharacter(int32_t index) const { return Find(SaturatingAdd(index, 1)); }

  // Gives [from, to) the value. An empty range changes only the run of an empty paragraph.
  void SetRange(int32_t length, int32_t from, int32_t to, TeStyle value);
  // The characters [from, to) were deleted.
  void DeleteRange(int32_t length, int32_t from, int32_t to);
  // `inserted_length` characters styled by `source` were inserted at `at`.
  void InsertRuns(int32_t old_length, const RunList& source, int32_t inserted_length, int32_t at);
  // Moves every run but the first that starts at or after `position`; runs that it overtakes go.
  // Does not normalise.
  void Shift(int32_t position, int32_t delta);
  // The runs of [from, to), moved to start at 0.
  RunList CopyRange(int32_t from, int32_t to) const;
  // Of runs that are empty or out of order, the later one wins.
  void Normalize(int32_t length);

 private:
  std::vector<TeRun> runs_;
};

}  // namespace tvn

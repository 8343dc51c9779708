// How far the line breaker has come in a line, and the places that it can go back to.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "textengine/compose/line_frame.h"

namespace tvn {

// The width of some word spaces when they are squeezed, left alone and stretched.
struct TeSpaceTotals {
  int64_t minimum = 0;
  int64_t normal = 0;
  int64_t maximum = 0;
};

struct TeLineState {
  int32_t start = 0;    // the line's first character
  int32_t index = 0;    // the next one
  size_t next_run = 0;  // the first run not yet entered
  TeBreakKind kind = TeBreakKind::Word;

  int64_t x = 0;      // the advances of everything but word spaces
  int64_t min_x = 0;  // a scaled space can move left of the start
  int32_t letters = 0;
  int32_t fills = 0;

  // Spaces since the last tab. They are pending until a word follows them.
  int32_t spaces = 0;
  int32_t pending_spaces = 0;
  TeSpaceTotals committed;
  TeSpaceTotals pending;
  bool between_words = true;

  bool no_break_after = false;  // the last character may not end a line
  int32_t group_skip = 0;       // characters still to come under an annotation

  int64_t NaturalWidth() const { return x + committed.normal; }
  int64_t SqueezedWidth() const { return x + committed.minimum; }
  bool IsInsideWord() const {
    return kind == TeBreakKind::Hyphenation || kind == TeBreakKind::Hyphen;
  }
};

// The latest break points of a line. They are numbered from 0 in the order of pushing, and keep
// their numbers when older ones are forgotten.
class TeBreakStack {
 public:
  void Clear() { oldest_ = end_ = 0; }
  void Push(const TeLineState& state) {
    points_[end_++ % kCapacity] = state;
    oldest_ = std::max(oldest_, end_ - kCapacity);
  }
  // Forgets this point and all later ones.
  void DropFrom(int32_t number) {
    end_ = number;
    oldest_ = std::min(oldest_, number);
  }

  int32_t oldest() const { return oldest_; }
  int32_t newest() const { return end_ - 1; }
  const TeLineState& operator[](int32_t number) const { return points_[number % kCapacity]; }
  // Whether a break there would leave the line empty.
  bool IsLineStart(int32_t number) const {
    return number == 0 && points_[0].index == points_[0].start;
  }

 private:
  static constexpr int32_t kCapacity = 99;

  std::array<TeLineState, kCapacity> points_;
  int32_t oldest_ = 0;
  int32_t end_ = 0;
};

}  // namespace tvn

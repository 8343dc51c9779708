// The choice of a line's break point, with new ones inside the word that crosses the line's end.
#include <cstdlib>

#include "textengine/compose/char_metrics.h"
#include "textengine/compose/line_breaker.h"
#include "textengine/compose/style_measures.h"

namespace tvn {
namespace {

// The latest point, from `from` down, that `accept` takes.
template <class Accept>
std::optional<int32_t> FindBack(const TeBreakStack& breaks, int32_t from, Accept accept) {
  for (int32_t number = from; number >= breaks.oldest(); --number) {
    if (accept(breaks[number])) return number;
  }
  return std::nullopt;
}

// The point that leaves the least room when the spaces are squeezed; it must leave some.
int32_t TeLastJustifiedFit(const TeBreakStack& breaks, int64_t available) {
  // If no point leaves room, the newest is returned. With 450 available and squeezed widths of
  // 470, 445 and 430, the rooms are -20, 5 and 20, and the point at 445 wins.
  int32_t choice = breaks.newest();
  int64_t best = INT64_MAX;
  for (int32_t number = breaks.newest(); number >= breaks.oldest(); --number) {
    const int64_t room = available - breaks[number].SqueezedWidth();
    if (-room > best) break;
    if (room > 0 && room < best) {
      best = room;
      choice = number;
    }
  }
  return choice;
}

}  // namespace

void TeLineBreaker::TakeBreak() {
  int32_t choice = IsJustified() ? ChooseJustifiedBreak() : ChooseRaggedBreak();
  // A break at the very start would give an empty line, and the next one would start at the same
  // place; if there is a later point, that one is taken.
  if (breaks_.IsLineStart(choice) && choice < breaks_.newest()) ++choice;
  TeLineState chosen = breaks_[choice];
  // Spaces at the end of the line aren't stretched: of 5 spaces with 1 pending, 4 remain.
  chosen.spaces -= chosen.pending_spaces;
  // A run that begins at the break belongs to the next line.
  while (chosen.next_run - 1 > first_run_ &&
         paragraph_->runs.StartOf(chosen.next_run - 1) >= chosen.index) {
    --chosen.next_run;
  }
  Restore(chosen);
  if (state_.index == state_.start) return;

  TeCell& last = cells()[state_.index - 1];
  if (state_.kind != TeBreakKind::Hyphenation) {
    // The cell may still bear the grade of a hyphenation that was tried here and not used.
    last.flags.Clear(TeCellFlag::Grade);
    // The alignment takes effect only if the line really ends at this code. The codes are
    // consecutive, so the first one gives 0.
    if (TeIsAlignmentBreak(last.code)) alignment_ = last.code - kTeBreakCentered;
  } else if (last.flags.Has(TeCellFlag::Kerned)) {
    // The kerning was meant for the next letter, which has gone to the next line. An advance
    // kerned from 10 to 9 gives its 1 back to x.
    state_.x += int64_t{TeCharAdvance(context_, last.code)} - last.advance;
  }
}

// The style belongs to the state: style_ refers to the context's current one, which would
// otherwise remain that of a run further on.
void TeLineBreaker::Restore(const TeLineState& state) {
  state_ = state;
  TeSetCurrentStyle(context_, paragraph_->runs[state_.next_run - 1].value);
}

int32_t TeLineBreaker::ChooseRaggedBreak() {
  const auto fits = [&](const TeLineState& point) { return point.NaturalWidth() <= available_; };
  // A word break close enough to full is taken without trying to hyphenate: with 450 available and
  // a tolerance of 30, a width of 425 will do, but 415 won't.
  if (tolerance_ != 0) {
    const auto close = FindBack(breaks_, breaks_.newest(), [&](const TeLineState& point) {
      return !point.IsInsideWord() && fits(point) &&
             point.NaturalWidth() >= available_ - tolerance_;
    });
    if (close) return *close;
  }
  int32_t overflow = breaks_.newest();
  for (int32_t number = overflow; number >= breaks_.oldest(); --number) {
    const TeLineState& point = breaks_[number];
    if (point.IsInsideWord()) continue;
    if (fits(point)) {
      // The loop has to stop here, since TryHyphenation rebuilds the points that its numbers and
      // references stand for.
      TryHyphenation(number, overflow);
      break;
    }
    if (point.NaturalWidth() <= breaks_[overflow].NaturalWidth()) overflow = number;
  }
  // The search starts again from the newest point, because hyphenation may have added points that
  // fit. If none does, the newest is used and the line overflows.
  return FindBack(breaks_, breaks_.newest(), fits).value_or(breaks_.newest());
}

int32_t TeLineBreaker::ChooseJustifiedBreak() {
  int32_t overflow = breaks_.newest();
  std::optional<int32_t> candidate;
  int64_t best = INT64_MAX;
  for (int32_t number = breaks_.newest(); number >= breaks_.oldest(); --number) {
    const TeLineState& point = breaks_[number];
    const int64_t slack = available_ - point.NaturalWidth();
    if (std::abs(slack) > best) break;
    if (point.IsInsideWord()) continue;
    if (slack < 0) overflow = number;
    // This is the width left for the spaces. At 450 available and x at 400 they need 50, which
    // works if they can vary between 30 and 80; a need equal to either limit is refused.
    const int64_t need = available_ - point.x;
    if (point.committed.minimum < need && need < point.committed.maximum &&
        std::abs(slack) < best) {
      best = std::abs(slack);
      candidate = number;
    }
  }
  if (candidate) return *candidate;
  const auto word_start = FindBack(breaks_, overflow, [&](const TeLineState& point) {
    return !point.IsInsideWord() && point.NaturalWidth() < available_;
  });
  // Without a word start both arguments are the same number, and the call returns at once.
  TryHyphenation(word_start.value_or(overflow), overflow);
  return TeLastJustifiedFit(breaks_, available_);
}

// Walks the word between the two points again, which also pushes its start anew.
void TeLineBreaker::TryHyphenation(int32_t word_start, int32_t overflow) {
  // Both are copies, because the rewind drops the points themselves from the stack.
  const TeLineState before = breaks_[word_start];
  const TeLineState after = breaks_[overflow];
  if (word_start == overflow || after.NaturalWidth() <= available_) return;
  const bool alone = breaks_.IsLineStart(word_start);
  hyphen_points_.clear();
  if (may_hyphenate_ && style_.hyphenate) {
    TeHyphenateWord(context_, cells().Range(before.index, after.index), hyphen_points_);
  }
  // With nothing to insert, the points stay as they are and the word moves to the next line. A
  // word that starts the line has to be broken all the same.
  if (hyphen_points_.empty() && !alone) return;

  const auto rewind = [&] {
    breaks_.DropFrom(word_start);
    Restore(before);
  };
  rewind();
  if (!PushHyphenationPoints() && alone) {
    rewind();
    BreakWithinWord(after);
  }
  // The end of the word goes back on top, so the choice still sees the overflowing point behind
  // the new ones.
  breaks_.Push(after);
}

bool TeLineBreaker::Overflows() const {
  return (IsJustified() ? state_.SqueezedWidth() : state_.NaturalWidth()) > available_;
}

void TeLineBreaker::PushHyphenation(TeHyphenGrade grade) {
  PushBreak(TeBreakKind::Hyphenation);
  Flags<TeCellFlag>& flags = cells()[state_.index - 1].flags;
  // The grade's values double as cell flags. A soft hyphen keeps its own mark and gets no grade.
  if (!flags.Has(TeCellFlag::SoftHyphen)) flags |= static_cast<TeCellFlag>(grade);
}

// Up to the first point that overflows; returns whether any came before that.
bool TeLineBreaker::PushHyphenationPoints() {
  // Positions count from the word's start, which is where the rewind has put the index.
  const int32_t word_start = state_.index;
  bool any_fits = false;
  for (const TeHyphenPoint& point : hyphen_points_) {
    while (state_.index < word_start + point.position) {
      if (!StepChar()) return any_fits;
    }
    PushHyphenation(point.grade);
    // The overflowing point stays on the stack but doesn't count as fitting.
    if (Overflows()) break;
    any_fits = true;
  }
  return any_fits;
}

// Pushes a point after each letter until one overflows. Reaching the letter count of the word's
// end stops the loop first, so no hyphen follows the last letter.
void TeLineBreaker::BreakWithinWord(const TeLineState& overflow) {
  while (StepChar() && state_.letters != overflow.letters) {
    PushHyphenation(TeHyphenGrade::Weak);
    if (Overflows()) break;
  }
}

}  // namespace tvn

// What each character does to the line.
#include <algorithm>

#include "textengine/char_classes.h"
#include "textengine/compose/annotation.h"
#include "textengine/compose/char_metrics.h"
#include "textengine/compose/line_breaker.h"
#include "textengine/compose/style_measures.h"

namespace tvn {
namespace {

// The spaces that are part of a word: never a break point, never stretched.
bool IsFixedSpace(uint16_t code) {
  // These codes go through StepWordChar and add to x like letters, so they never enter the pending
  // or committed widths. The range test relies on the codes from figure space to em space being
  // consecutive.
  return TeIsValueSpaceCode(code) || (kTeFigureSpace <= code && code <= kTeEmSpace);
}

bool TeIsTabTextEnd(uint16_t code) {
  return code == kTeEndOfText || code == kTeTab || code == kTeFillSpace || TeEndsLine(code);
}

}  // namespace

// next_run is one past the current run, so the current one is found at next_run - 1 throughout the
// walk.
void TeLineBreaker::EnterRun() {
  const RunList& runs = paragraph_->runs;
  const size_t run = state_.next_run++;
  std::optional<int32_t> annotation_ascent;
  if (const auto annotation = TeAnnotationOf(context_.host, *paragraph_, run, 0)) {
    const TeAnnotationStyle small(context_, runs, run);
    annotation_ascent = small.ascent();
    for (int32_t i = annotation->cells.from; i < annotation->cells.to; ++i) {
      TeCell& cell = cells()[i];
      // The annotation's cells get their advances here, while its small style object exists; the
      // run's own style is made current only afterwards.
      if (cell.code >= kTeSpace) cell.advance = TeCharAdvance(context_, cell.code);
    }
  }
  TeSetCurrentStyle(context_, runs[run].value);
  // A marker that opens the line may have a style of its own.
  if (state_.index - 1 == state_.start) alignment_ = style_.alignment;
  // The vector only grows. After Restore has gone back, entering a run again overwrites its slot
  // and leaves the others alone.
  run_metrics_.resize(std::max(run_metrics_.size(), run - first_run_ + 1));
  run_metrics_[run - first_run_] = {
      .style = runs[run].value,
      .leading = style_.leading,
      .left_extent = style_.left_extent,
      .ascent = annotation_ascent.value_or(SaturatingSub(style_.ascent, style_.baseline_shift)),
      .descent = SaturatingSub(style_.descent, style_.baseline_shift),
      .annotation = annotation_ascent.has_value()};
}

// Each step first enters the runs that begin at or before the index, so that the character is
// measured in its own style. It may be called again for cells already walked, since TryHyphenation
// rewinds the state.
bool TeLineBreaker::StepChar() {
  if (state_.index == cells().size()) {
    PushBreak(TeBreakKind::TextEnd);
    return false;
  }
  while (paragraph_->runs.StartOf(state_.next_run) <= state_.index) EnterRun();
  TeCell& cell = cells()[state_.index];
  // The marks of an earlier walk must go, or a cell would still pass for a line end or a
  // hyphenation point.
  cell.flags.Clear(TeCellFlag::LineEnd | TeCellFlag::Grade);
  switch (cell.code) {
    // The marker takes no width and isn't counted as a letter; MeasureIndentMarker looks up its
    // place once the line is set.
    case kTeIndentMarker:
      cell.advance = 0;
      ++state_.index;
      return true;
    case kTeSpace:
      StepSpace(cell);
      return true;
    case kTeTab:
      return StepTab(cell);
    case kTeNewline:
      return EndLineAfter(cell, TeBreakKind::Forced);
    case kTeBlockBreak:
      return EndLineAfter(cell, TeBreakKind::NextBlock);
    default:
      if (!TeIsAlignmentBreak(cell.code)) return StepWordChar(cell);
      // As the last cell, an alignment break ends the text itself, so no empty line follows it. A
      // newline there is still a forced end, with another line to come.
      return EndLineAfter(
          cell, state_.index + 1 == cells().size() ? TeBreakKind::TextEnd : TeBreakKind::Forced);
  }
}

void TeLineBreaker::PushBreak(TeBreakKind kind) {
  TeLineState point = state_;
  point.kind = kind;
  // Only the copy is widened by the hyphen: with x at 290 and a hyphen of 6, the point stands at
  // 296 and the walk goes on from 290.
  if (kind == TeBreakKind::Hyphenation) point.x += style_.hyphen_width;
  breaks_.Push(point);
}

// The point is pushed before the test, so a full line already has its break when this returns
// false. Its width leaves out the pending spaces: at a squeezed width of 440 with 8 pending and
// 445 available, a letter ends the line, while a hyphen or fill space, which doesn't count them,
// goes on.
bool TeLineBreaker::PushWordBreak(bool count_pending_spaces) {
  PushBreak(TeBreakKind::Word);
  return state_.SqueezedWidth() + (count_pending_spaces ? state_.pending.minimum : 0) <= available_;
}

// Pending spaces become part of the line only when something follows them. The spaces counter
// stays as it is, because StepSpace has already counted them.
void TeLineBreaker::CommitSpaces() {
  state_.committed.minimum += state_.pending.minimum;
  state_.committed.normal += state_.pending.normal;
  state_.committed.maximum += state_.pending.maximum;
  state_.pending = {};
  state_.pending_spaces = 0;
  state_.between_words = false;
}

bool TeLineBreaker::StepWordChar(TeCell& cell) {
  const uint16_t code = cell.code;
  const bool is_letter = code != kTeHyphen && code != kTeFillSpace && !IsFixedSpace(code);
  if (is_letter && style_.script_kind == kTeCjkScript) return StepCjkChar(cell);
  // The break point is made at the first character after the spaces, so several spaces in a row
  // give one point, and they stay on the line before it.
  if (state_.between_words) {
    if (!PushWordBreak(code != kTeHyphen && code != kTeFillSpace)) return false;
    CommitSpaces();
  }
  // A fill space has no width while the line is filled; TeAlignLine shares out the free width by
  // the count in fills.
  if (code == kTeFillSpace) {
    cell.advance = 0;
    ++state_.fills;
  } else if (code == kTeScaledSpace) {
    state_.x += TeEmFraction(style_.em_size, cell.advance);
    // This keeps the leftmost x reached, for a scaled space that moves backwards; SetLineBounds
    // extends the box to it.
    state_.min_x = std::min(state_.min_x, state_.x);
  } else {
    state_.x += cell.advance;
  }
  if (is_letter || code == kTeHyphen) ++state_.letters;
  state_.no_break_after = false;
  ++state_.index;
  // The point is pushed after the index has moved, so the hyphen stays on this line with its width
  // counted.
  if (code == kTeHyphen) PushBreak(TeBreakKind::Hyphen);
  return true;
}

// Annotation runs belong to ideographic text; in other scripts their letters are plain letters.
bool TeLineBreaker::StepCjkChar(const TeCell& cell) {
  if (run_metrics_[state_.next_run - 1 - first_run_].annotation) {
    StepAnnotationChar();
    return true;
  }
  // The characters of an annotated group take no break points between them: with a group length of
  // 2, the next two pass without one.
  if (state_.group_skip > 0) {
    --state_.group_skip;
  } else {
    // A break needs the consent of both sides: this character may start a line, and the one before
    // it may end one. The spaces are committed even where no break is allowed.
    const bool may_break = !TeIsNoLineStartChar(cell.code) && !state_.no_break_after;
    if (may_break && !PushWordBreak(true)) return false;
    CommitSpaces();
  }
  state_.x += cell.advance;
  ++state_.letters;
  ++state_.index;
  state_.no_break_after = TeIsNoLineEndChar(cell.code);
  return true;
}

// Only the first annotation character starts the group; the others find group_skip already set.
// None of them moves x, so the annotation doesn't widen the line.
void TeLineBreaker::StepAnnotationChar() {
  if (state_.group_skip == 0) {
    state_.group_skip = context_.host.HostAnnotationGroupLength(style_.format.style);
    CommitSpaces();
  }
  state_.no_break_after = false;
  ++state_.index;
}

// Spaces are taken without a test for room. The width is checked when the next word starts, so
// they can run past the end of the line.
void TeLineBreaker::StepSpace(TeCell& cell) {
  state_.between_words = true;
  state_.no_break_after = false;
  state_.pending.minimum += style_.space_width.minimum;
  state_.pending.normal += style_.space_width.normal;
  state_.pending.maximum += style_.space_width.maximum;
  cell.advance = style_.space_width.normal;
  ++state_.pending_spaces;
  ++state_.spaces;
  ++state_.index;
}

bool TeLineBreaker::StepTab(TeCell& cell) {
  // This point lies before the tab, so a tab that doesn't fit goes to the next line.
  PushBreak(TeBreakKind::Word);
  const int64_t origin = left_ + indent_;
  const int64_t used = state_.NaturalWidth() + state_.pending.normal;
  const TeStyle style = style_.format.style;
  const TeTabStop stop = TeStyleTabStop(context_.host, style, Saturate(origin + used));

  // Of the text after the tab: all that must fit, and what goes before the stop.
  const int64_t trail = stop.kind == TeTabKind::Left ? 0 : MeasureTabText(kTeEndOfText);
  int64_t lead = trail;
  if (stop.kind == TeTabKind::Center) lead = trail / 2;
  // If the text lacks the decimal character, the lead equals the trail and the text ends at the
  // stop.
  if (stop.kind == TeTabKind::Decimal)
    lead = MeasureTabText(context_.host.TeHostDecimalChar(style));
  // With a stop at 300, an origin of 20, 180 used and a lead of 30, the tab is 70 wide. Text too
  // long for the gap makes it 0, never negative.
  cell.advance = Saturate(std::max<int64_t>(stop.position - origin - used - lead, 0));
  // A tab with nothing before it is taken even if its text doesn't fit, so the line always moves
  // forward.
  if (used > 0 && used + cell.advance + trail > available_) return false;

  // Only the spaces after the last tab are stretched.
  state_.x = used + cell.advance;
  // The spaces so far are now a fixed part of x; leaving them here too would count them twice.
  state_.committed = state_.pending = {};
  state_.spaces = state_.pending_spaces = 0;
  // The next word thus pushes a break point behind the tab, as after a space.
  state_.between_words = true;
  state_.no_break_after = false;
  ++state_.index;
  return true;
}

int64_t TeLineBreaker::MeasureTabText(uint16_t stop_code) const {
  int64_t width = 0;
  for (const TeCell& cell : cells().Range(state_.index + 1, cells().size())) {
    if (cell.code == stop_code || TeIsTabTextEnd(cell.code)) break;
    if (cell.code == kTeScaledSpace) {
      width += TeEmFraction(style_.width_scale, cell.advance);
    } else {
      width += cell.code == kTeSpace ? style_.space_width.normal : cell.advance;
    }
  }
  return width;
}

// The index moves before the point is pushed, so the character belongs to the line it ends, and
// the next line starts behind it.
bool TeLineBreaker::EndLineAfter(TeCell& cell, TeBreakKind kind) {
  cell.advance = 0;
  ++state_.index;
  PushBreak(kind);
  return false;
}

}  // namespace tvn

// The beginning and the end of a line.
#include "textengine/compose/line_breaker.h"

#include <algorithm>
#include <span>

#include "textengine/char_classes.h"
#include "textengine/compose/annotation.h"
#include "textengine/compose/char_metrics.h"
#include "textengine/compose/line_align.h"
#include "textengine/compose/style_measures.h"

namespace tvn {
namespace {

// A limit of kTeUnboundedWidth or more counts as no limit; PlaceLine then aligns the line to the
// left for the time being.
bool IsBounded(const TeLineFrame& frame) { return frame.width_limit < kTeUnboundedWidth; }

// Whether the line has just been ended by one of its own characters.
bool IsForcedEnd(const TeCellArray& cells, const TeLineState& state) {
  // The cell before the index is read only once the line has taken one, so an empty line is never
  // a forced end.
  return state.index > state.start && TeEndsLine(cells[state.index - 1].code);
}

// The initial's top is raised to the line's own top if it lies lower, and its bottom edge is
// corrected by the baseline shift before the two boxes are joined.
TeRect WithInitial(const TeRect& bounds, const CRect& initial, int32_t baseline_shift) {
  return TeRectUnion(bounds,
                     TeRect::FromEdges(initial.left, std::min(initial.top, bounds.y), initial.right,
                                       int64_t{initial.bottom} - baseline_shift));
}

}  // namespace

TeComposedLine TeLineBreaker::TeComposeLine(TeParagraph& paragraph, const TeLineCarry& carry,
                                            TeLineFrame& frame) {
  // This must come before BeginLine, because cells() and the run lookups go through paragraph_.
  paragraph_ = &paragraph;
  TeComposedLine line{.layout = {.start = carry.start,
                                 .end = carry.start,
                                 .bounds = {},
                                 .line_index = carry.line_number,
                                 .more_lines_follow = true},
                      .next = carry};
  TeLineLayout& layout = line.layout;
  // BeginLine changes only the copy in line.next. The caller's carry keeps the old line number and
  // hyphen count, which are still read below.
  BeginLine(frame, line.next);
  ++line.next.line_number;
  // No character is taken here: the end and the next start both stay at carry.start, so the same
  // text can be tried again. Only the line number has moved on.
  if (available_ <= 0) {
    frame.width = IsBounded(frame) ? frame.width_limit : 0;
    frame.alignment = alignment_;
    layout.bounds = {frame.x, SaturatingAdd(frame.y, frame.ascent), 0,
                     SaturatingSub(frame.descent, frame.ascent)};
    line.has_room = false;
    line.indent_will_shrink = FirstLineIndent(carry.line_number) > 0 || line.next.initial;
    return line;
  }

  // FillLine has finished before PlaceLine begins, so PlaceLine works on the state of the chosen
  // break point and on the alignment that TakeBreak may have changed.
  layout.letter_spacing = PlaceLine(frame, FillLine());
  line.kind = state_.kind;
  layout.end = line.next.start = state_.index;
  layout.more_lines_follow = line.kind != TeBreakKind::TextEnd;
  // One line that ends in any other way sets the count back to 0, which allows hyphenation again
  // after a full row of hyphenated lines.
  line.next.hyphenated_lines =
      line.kind == TeBreakKind::Hyphenation ? carry.hyphenated_lines + 1 : 0;

  // The bounds are built from frame.x and frame.width, which PlaceLine has just set.
  layout.bounds = SetLineBounds(frame);
  if (carry.line_number == 0 && line.next.initial) {
    layout.bounds = WithInitial(layout.bounds, *line.next.initial, frame.baseline_shift);
  }
  layout.bounds = TeFitAnnotations(context_.host, paragraph, {layout.start, layout.end},
                                   layout.letter_spacing, layout.bounds);
  MeasureIndentMarker(layout.letter_spacing, line.next);
  // An empty line has no last cell to mark. StepChar clears the flag when the cell is walked
  // again.
  if (layout.end > layout.start) cells()[layout.end - 1].flags |= TeCellFlag::LineEnd;
  return line;
}

// The order matters: EnterRun fills the emptied run metrics and makes the style of the first run
// current, and the alignment, indents and tolerance below are read from that style.
void TeLineBreaker::BeginLine(const TeLineFrame& frame, TeLineCarry& carry) {
  state_ = {};
  state_.start = state_.index = carry.start;
  state_.next_run = first_run_ = paragraph_->runs.FindCharacter(carry.start);
  breaks_.Clear();
  run_metrics_.clear();
  EnterRun();
  alignment_ = style_.alignment;
  left_ = frame.x;
  const TeStyle style = style_.format.style;
  // With a limit of 2, a line may be hyphenated after 0 or 1 hyphenated lines in a row, but not
  // after 2.
  may_hyphenate_ = context_.host.TeHostHyphenLimitOn(style) &&
                   carry.hyphenated_lines < context_.host.TeHostHyphenLimit(style);

  // The indent comes first, since CheckInitial places the drop capital at it and then widens it.
  // IndentOf also needs the y of the line before, which is overwritten only afterwards.
  indent_ = IndentOf(frame, carry);
  if (carry.line_number == 0) CheckInitial(frame, carry);
  carry.previous_y = frame.y;
  // This may be zero or negative, which TeComposeLine reports as no room. A limit of 500 with an
  // indent of 40 and a right indent of 10 leaves 450.
  available_ = Saturate(frame.width_limit - indent_ - style_.indents.right);
  // A tolerance wider than the line would accept any break, so it falls to half the width: 60 on a
  // line of 40 becomes 20.
  tolerance_ = style_.tolerance <= available_ ? style_.tolerance : available_ / 2;
}

// The drop capital stands where the text would have started, and takes no part in the walk.
void TeLineBreaker::CheckInitial(const TeLineFrame& frame, TeLineCarry& carry) {
  const std::optional<TeInitial> initial =
      IsFlushLeft() ? TeObjectBox(context_, *paragraph_) : std::nullopt;
  // The flag is written in both cases, so that a mark from an earlier composition goes when there
  // is no initial any more.
  cells()[0].flags.Set(TeCellFlag::Initial, initial.has_value());
  if (!initial) return;
  const CPoint origin{Saturate(frame.x + indent_), frame.y};
  const CPoint top_left = origin + initial->box.TopLeft();
  const CPoint bottom_right = origin + initial->box.BottomRight();
  carry.initial = CRect{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  indent_ += initial->box.right;
  // The walk starts behind the initial's cells, while state_.start stays put, so they still belong
  // to this line.
  state_.index = initial->cells;
}

int32_t TeLineBreaker::FirstLineIndent(int32_t line_number) const {
  return IsFlushLeft() && line_number < style_.indents.first_lines ? style_.indents.first : 0;
}

int64_t TeLineBreaker::IndentOf(const TeLineFrame& frame, TeLineCarry& carry) {
  int64_t indent = FirstLineIndent(carry.line_number);
  // A line that goes on along the previous baseline is clear of the initial and the marker.
  if (carry.previous_y != frame.y) {
    // A line whose y equals the initial's bottom still runs beside it; the first one below drops
    // it for the rest of the paragraph.
    if (carry.initial && frame.y > carry.initial->bottom) carry.initial.reset();
    if (carry.initial) indent += int64_t{carry.initial->right} - frame.x;
    // An empty optional compares as less than any number, so without a marker nothing is added. A
    // marker at 120 in an area that starts at 100 adds 20.
    if (carry.indent_marker >= frame.x) indent += int64_t{*carry.indent_marker} - frame.x;
  }
  const uint16_t first_code = cells()[state_.start].code;
  if (IsFlushLeft() && (alignment_ & kTeHangAtStart) &&
      TeClassOf(first_code).Has(TeCharClass::Punctuation)) {
    // The punctuation moves out to the left by its own advance, and the line gains the same amount
    // of room.
    indent -= TeCharAdvanceRaw(context_, first_code);
  }
  return indent;
}

int32_t TeLineBreaker::NextHyphen(int32_t from, int64_t limit) const {
  const TeCellArray& text = cells();
  for (int32_t i = from; i < std::min<int64_t>(limit, text.size()); ++i) {
    const TeCell& cell = text[i];
    if (cell.code == kTeHyphen || cell.flags.Has(TeCellFlag::SoftHyphen)) return i;
    if (cell.code == kTeSpace || cell.code == kTeTab || cell.code == kTeEndOfText ||
        TeEndsLine(cell.code)) {
      return -1;
    }
  }
  return -1;
}

// Returns whether the line takes the rest of the text at its normal spacing.
bool TeLineBreaker::FillLine() {
  // The end of a word that far past the end of the line no longer matters for where it is split,
  // unless a hyphen or a soft hyphen lies between there and the end of the word.
  constexpr int32_t kLookAhead = kTeMaxHyphenatedLetters + 1;
  // No word of a sound text runs on this far past the end of its line.
  constexpr int32_t kFarthestHyphen = 1024;
  int32_t past_the_end = 0;
  int32_t overflow_start = 0;
  int32_t hyphen_ahead = -1;  // the walk goes on at least up to it
  while (StepChar()) {
    // Spaces at the end never count as overflow, and the squeezed width is used because a
    // justified line may still shrink its spaces to take the word.
    const bool overflowing = !state_.between_words && state_.SqueezedWidth() > available_;
    past_the_end = overflowing ? past_the_end + 1 : 0;
    if (past_the_end == 1) overflow_start = state_.index;
    if (past_the_end <= kLookAhead || state_.index >= cells().size()) continue;
    // The search is repeated only after the walk has passed the hyphen found last, so the same
    // stretch isn't scanned at every step.
    if (state_.index > hyphen_ahead) {
      hyphen_ahead = NextHyphen(state_.index, int64_t{overflow_start} + kFarthestHyphen);
    }
    if (hyphen_ahead < 0) {
      PushBreak(TeBreakKind::Word);
      break;
    }
  }
  // This is worked out before TakeBreak, which may move the state back; the index is then compared
  // again. A text that closes with a line-ending character doesn't count as ended here, so
  // PlaceLine justifies such a line if its alignment asks for it.
  const bool at_text_end = state_.index == cells().size() && !IsForcedEnd(cells(), state_);
  const bool fits = state_.NaturalWidth() <= available_;
  TakeBreak();
  return at_text_end && fits && state_.index == cells().size();
}

// Returns the letter spacing.
int32_t TeLineBreaker::PlaceLine(TeLineFrame& frame, bool text_ended) {
  frame.alignment = alignment_;
  TeLineFit fit{state_, available_, IsBounded(frame), alignment_};
  // Such a line is aligned once the block's width is known.
  if (!fit.bounded || TeHasAutoWidth(frame.size_mode)) {
    fit.alignment = static_cast<uint16_t>(TeAlignment::Left);
  }
  // A justified last line that isn't to be stretched keeps these values: no shift, its natural
  // width and no letter spacing.
  TeAlignedLine aligned{0, state_.NaturalWidth()};
  int32_t letter_spacing = 0;
  if (TeAlignmentOf(fit.alignment) != TeAlignment::Justified) {
    aligned = TeAlignLine(context_, cells(), fit);
  } else if (!text_ended || ((fit.alignment & kTeJustifyLastLine) && cells().size() > 0)) {
    const TeJustifiedLine justified = TeJustifyLine(context_, cells(), fit);
    letter_spacing = justified.letter_spacing;
    aligned.width = justified.width;
  }
  frame.x = Saturate(frame.x + indent_ + aligned.shift);
  frame.width = Saturate(aligned.width);
  return letter_spacing;
}

TeRect TeLineBreaker::SetLineBounds(TeLineFrame& frame) const {
  int32_t left_extent = frame.left_extent;
  // The walk may have entered runs beyond the chosen break. Only those up to next_run belong to
  // the line, though run_metrics_ can hold more.
  const std::span entered(run_metrics_.data(), state_.next_run - first_run_);
  // Going from the last run to the first with a strict comparison, the later of two runs with
  // equal leading gives the style.
  for (auto run = entered.rbegin(); run != entered.rend(); ++run) {
    if (run->leading > frame.leading) {
      frame.leading = run->leading;
      frame.leading_style = run->style;
    }
    // Ascents are offsets from the baseline with y growing downwards, so the smallest reaches
    // highest.
    frame.ascent = std::min(frame.ascent, run->ascent);
    frame.descent = std::max(frame.descent, run->descent);
    left_extent = std::min(left_extent, run->left_extent);
  }
  // The last character reaches as far as the font's box, whatever its advance.
  int32_t last_advance = 0;
  if (state_.index > state_.start && cells()[state_.index - 1].code >= kTeSpace) {
    // The last advance is replaced by the font's right extent: at x 0 with width 300, an advance
    // of 8 and an extent of 12 give a right edge of 304.
    last_advance = cells()[state_.index - 1].advance;
  }
  return TeRect::FromEdges(frame.x + state_.min_x + left_extent, int64_t{frame.y} + frame.ascent,
                           int64_t{frame.x} + frame.width + style_.right_extent - last_advance,
                           int64_t{frame.y} + frame.descent);
}

void TeLineBreaker::MeasureIndentMarker(int32_t letter_spacing, TeLineCarry& carry) const {
  const auto line = cells().Range(state_.start, state_.index);
  const auto marker = std::ranges::find(line, kTeIndentMarker, &TeCell::code);
  // Without a marker in this line, the one carried from earlier lines stays in force. Only the
  // first marker of a line counts.
  if (marker == line.end()) return;
  int64_t x = int64_t{carry.indent_marker.value_or(0)} + left_;
  // The widths include the letter spacing and the advances set by justification, so this has to
  // run after PlaceLine.
  for (int32_t i = state_.start; i < state_.start + (marker - line.begin()); ++i) {
    x += TeCellWidth(context_.host, *paragraph_, i, letter_spacing);
  }
  carry.indent_marker = Saturate(x);
}

}  // namespace tvn

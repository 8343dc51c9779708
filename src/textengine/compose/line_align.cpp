/*
 * Shares out the width a finished line leaves over. TeAlignLine moves the line as a whole and
 * stretches its fill spaces, while TeJustifyLine divides the slack between spaces and letters
 * through ShareSlack. Both write the widths of spaces straight into the cells and return the rest,
 * an offset or a letter spacing, with the width. TeSpreadSpaces works apart from them, on a cell
 * range and a target width alone.
 */
#include "textengine/compose/line_align.h"

#include <algorithm>

#include "textengine/char_classes.h"
#include "textengine/compose/char_metrics.h"

namespace tvn {
namespace {

bool EndsHyphenated(const TeLineState& state) { return state.kind == TeBreakKind::Hyphenation; }

int32_t TeHangingWidth(TextEngineContext& context, const TeCellArray& cells,
                       const TeLineState& state) {
  // Half of the hyphen may stand in the margin; otherwise half of the last visible character, if
  // it is punctuation. A full stop 250 wide hangs by 125.
  if (EndsHyphenated(state)) return TeCharHalfAdvance(context, context.style.hyphen_char);
  int32_t last = state.index - 1;
  while (last >= state.start && TeIsWhiteSpace(cells[last].code)) --last;
  if (last < state.start || !TeClassOf(cells[last].code).Has(TeCharClass::Punctuation)) return 0;
  return TeCharHalfAdvance(context, cells[last].code);
}

// The letter spacing behind the last character, which need not fit.
int32_t TrailingSpacing(const TextEngineContext& context, const TeLineState& state) {
  return EndsHyphenated(state) ? 0 : context.style.letter_spacing.normal;
}

// The width of the line's area, with what may hang into the right margin.
int64_t HangingAreaWidth(TextEngineContext& context, const TeCellArray& cells,
                         const TeLineFit& fit) {
  const int32_t hanging =
      fit.alignment & kTeHangAtEnd ? TeHangingWidth(context, cells, fit.state) : 0;
  return fit.available + hanging;
}

// For text that ends at the right edge of its area.
int64_t FlushWidth(TextEngineContext& context, const TeCellArray& cells, const TeLineFit& fit) {
  return HangingAreaWidth(context, cells, fit) + TrailingSpacing(context, fit.state);
}

// All of it when there is no gap to share it.
double Share(int64_t amount, int32_t gaps) {
  return static_cast<double>(amount) / (gaps != 0 ? gaps : 1);
}

void TeSetSpaceWidths(TeCellArray& cells, const TeLineState& state, int32_t width) {
  // The pending spaces at the line's end are passed over and keep their widths. For a line "a b"
  // with two more spaces behind it, only the one between the letters is set.
  int32_t trailing = state.pending_spaces;
  int32_t remaining = state.spaces;
  for (int32_t i = state.index - 1; i >= state.start && remaining > 0; --i) {
    if (cells[i].code != kTeSpace || trailing-- > 0) continue;
    cells[i].advance = width;
    --remaining;
  }
}

struct Justification {
  int32_t space_width = 0;
  int32_t letter_spacing = 0;
};

// The spaces take the slack within their limits, then the letters within theirs, then the spaces
// the rest.
Justification ShareSlack(const TeStyleMeasures& style, const TeLineState& state, int64_t slack,
                         int32_t gaps) {
  // The slack is all the room the spaces have to fill, not an excess over their normal width. The
  // caller has ruled out a line without spaces.
  const int32_t width = TeRound(Share(slack, state.spaces));
  // The characters alone are already too wide, so the spaces shrink to nothing and every gap takes
  // a share of the overrun, without regard to the limits.
  if (width < 0) return {0, RoundToInt(Share(slack, gaps))};
  const TeSpacing& spaces = style.space_width;
  if (spaces.minimum <= width && width <= spaces.maximum) return {width, 0};

  // With 4 letters and 1 space there are 3 gaps, of which 2 lie between letters inside words.
  const int32_t letter_gaps = gaps - state.spaces;
  const bool stretched = width > spaces.maximum;
  // With 2 spaces of at most 400, a slack of 1000 and 10 letter gaps, the spaces take 800 and each
  // letter gap wants 20.
  const int32_t wanted = stretched
                             ? TeRound(Share(slack - state.committed.maximum, letter_gaps))
                             : RoundToInt(Share(slack - state.committed.minimum, letter_gaps));
  const int32_t allowed =
      std::clamp(wanted, style.letter_spacing.minimum, style.letter_spacing.maximum);
  if (allowed == wanted) return {stretched ? spaces.maximum : spaces.minimum, wanted};
  // The letters stop at their limit and the spaces go past theirs. If the letters in that example
  // may take only 10, each space becomes 450.
  return {Saturate((slack - int64_t{allowed} * letter_gaps) / state.spaces), allowed};
}

}  // namespace

TeAlignedLine TeAlignLine(TextEngineContext& context, TeCellArray& cells, const TeLineFit& fit) {
  const TeLineState& state = fit.state;
  int64_t width = state.NaturalWidth();
  if (state.fills > 0 && fit.bounded) {
    // An available width of 1000 with 700 used and 2 fills makes each fill 150.
    const int32_t share = TeRound(Share(fit.available - width, state.fills));
    for (int32_t i = state.start; i < state.index; ++i) {
      if (cells[i].code == kTeFillSpace) cells[i].advance = share;
    }
    width = fit.available;
  }
  switch (TeAlignmentOf(fit.alignment)) {
    case TeAlignment::Centered:
      // The spacing behind the last character cannot be seen, so it is left out of the balance. An
      // area of 1000 and a width of 620 with 20 trailing give an offset of 200, and the visible
      // 600 has 200 on each side.
      return {TeRound(Share(fit.available - width + TrailingSpacing(context, state), 2)), width};
    case TeAlignment::Right:
      // The offset grows by the hanging part, which pushes the last character that far past the
      // right edge.
      return {FlushWidth(context, cells, fit) - width, width};
    default:
      return {0, width};
  }
}

TeJustifiedLine TeJustifyLine(TextEngineContext& context, TeCellArray& cells,
                              const TeLineFit& fit) {
  const TeLineState& state = fit.state;
  const int64_t width = HangingAreaWidth(context, cells, fit);
  const int64_t slack = width + TrailingSpacing(context, state) - state.x;
  const bool shows_hyphen =
      state.index > state.start && cells[state.index - 1].flags.Has(TeCellFlag::Hyphenated);
  // A hyphen shown at the end adds one more gap, the one between it and the last letter.
  const int32_t gaps = state.letters - 1 + shows_hyphen;
  // Shared by -1 gaps, the slack would put the end of a line of no letters, such as a blank one,
  // a whole width left of its start.
  if (state.spaces == 0) return {gaps < 0 ? 0 : RoundToInt(Share(slack, gaps)), width};
  const Justification result = ShareSlack(context.style, state, slack, gaps);
  // Must follow ShareSlack, whose letter spacing is right only together with these space widths.
  TeSetSpaceWidths(cells, state, result.space_width);
  return {result.letter_spacing, width};
}

bool TeSpreadSpaces(TeCellArray& cells, int32_t start, int32_t end, int32_t target) {
  int64_t others = 0;
  int32_t spaces = 0;
  int32_t inner_spaces = 0;
  for (const TeCell& cell : cells.Range(start, end)) {
    if (cell.code == kTeSpace) {
      ++spaces;
      continue;
    }
    others += cell.advance;
    // Remembers the spaces met before the last printable character, so those at the end are not
    // counted. With two letters of 300, one space between them and a target of 1000, that space
    // becomes 400 whatever follows.
    if (TeIsPrintable(cell.code)) inner_spaces = spaces;
  }
  if (inner_spaces == 0) return false;
  const int32_t width = Saturate((target - others) / inner_spaces);
  bool changed = false;
  // Needs no check against the end, because at least inner_spaces spaces were counted in this
  // range.
  for (int32_t i = start; inner_spaces > 0; ++i) {
    if (cells[i].code != kTeSpace) continue;
    changed |= cells[i].advance != width;
    cells[i].advance = width;
    --inner_spaces;
  }
  return changed;
}

}  // namespace tvn

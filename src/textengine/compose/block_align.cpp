/*
 * Moves a composed block's lines within the block's height and finds out which of them changed.
 * TeAlignLines picks one way per block: zero offsets, one common shift, or wider gaps, and each
 * way writes only the offsets, never the composed baselines. The free height comes from
 * RoomBelowLines less what the host reserves below the last line. For change tracking,
 * TeSnapshotBlockLines has to run before the lines are recomposed and TeCompareBlockLines after
 * they are aligned, since the two meet only through the context's line_snapshot.
 */
#include "textengine/compose/block_align.h"

#include <algorithm>
#include <optional>

#include "textengine/compose/char_metrics.h"
#include "textengine/compose/style_measures.h"

namespace tvn {
namespace {

void TeResetLineOffsets(TeTextBlock& block) {
  for (TeLine* line = block.first_line; line; line = line->next) line->offset = 0;
}

// From the lowest baseline to the block's bottom; for columns, to its left edge.
int64_t RoomBelowLines(const TeTextBlock& block) {
  // Stays at INT64_MAX when there are no lines, so callers make sure of a first line before they
  // do arithmetic with the result.
  int64_t room = INT64_MAX;
  for (const TeLine* line = block.first_line; line; line = line->next) {
    room =
        std::min(room, block.flow_codes.IsVertical() ? line->x : int64_t{block.height} - line->y);
  }
  return room;
}

int64_t FreeHeight(TeHost& host, const TeTextBlock& block) {
  return RoomBelowLines(block) - host.HostSpaceBelowLastLine(block.host_data);
}

// The first baseline lies a whole font height below the top, more than its ascent needs.
int64_t CenteringShift(TeHost& host, const TeTextBlock& block) {
  const TeStyle style = block.first_line->style;
  const int32_t size = host.TeStyleFontHeight(style);
  const int64_t ascent = int64_t{TeRound(static_cast<double>(size) / kTeUnitsPerEm)} *
                         host.HostGetLineMetrics(host.TeStyleCharFormat(style)).ascent;
  // Makes the gap above the first line's ascent equal to the gap below the last baseline. With
  // size 12000, an ascent of 8400 and 40000 of room, the shift is 18200, which leaves 21800 on
  // both sides.
  return (RoomBelowLines(block) - size + ascent) / 2;
}

void TeShiftBlockLines(TeTextBlock& block, int64_t shift) {
  for (TeLine* line = block.first_line; line; line = line->next) {
    TeSetLineOffset(*line, Saturate(shift));
  }
  // The bounds depend on the offsets, so they are taken again only after the last line has moved.
  block.text_bounds = TeTextBoundsOf(block);
}

// All the gaps of one kind: between lines, or between paragraphs.
struct Gaps {
  int64_t sum = 0;
  std::optional<int32_t> ratio;  // the largest factor that keeps each within its limit
  double factor = 1;

  void Add(int32_t gap, int32_t limit) {
    sum += gap;
    // A whole-number factor: a gap of 400 with a limit of 900 gives 2. A limit below the gap still
    // gives 1, so the gap does not shrink, and a negative gap gives -1, which makes CanGrow refuse
    // the whole kind.
    const int32_t own =
        gap > 0 ? std::max(1, TeRound(static_cast<double>(limit) / gap)) : (gap == 0 ? 1 : -1);
    ratio = std::min(ratio.value_or(own), own);
  }
  bool CanGrow() const { return sum >= 0 && ratio.value_or(0) >= 0; }
  double FullSize() const { return static_cast<double>(sum) * ratio.value_or(1); }
  double FullGrowth() const { return FullSize() - static_cast<double>(sum); }
  void GrowBy(double amount) {
    // Replaces the factor rather than adding to it, so a second call must pass the total growth. A
    // sum of 0 leaves the factor at 1 and avoids the division.
    if (sum > 0) factor = amount / static_cast<double>(sum) + 1;
  }
};

// Paragraph gaps grow first, then line gaps, each up to their limit; then both beyond it.
void ShareHeight(double free, Gaps& paragraphs, Gaps& lines) {
  for (Gaps* gaps : {&paragraphs, &lines}) {
    if (free <= gaps->FullGrowth()) return gaps->GrowBy(free);
    free -= gaps->FullGrowth();
    gaps->GrowBy(gaps->FullGrowth());
  }
  // Not zero, because the caller turns away two empty sums and each ratio is then at least 1.
  const double total = paragraphs.FullSize() + lines.FullSize();
  for (Gaps* gaps : {&paragraphs, &lines}) {
    gaps->GrowBy(gaps->FullGrowth() + RoundToInt(gaps->FullSize() / total * free));
  }
}

// Needs a previous line, so it must not be asked of the block's first one.
bool StartsParagraph(const TeLine& line) { return line.paragraph != line.previous->paragraph; }

int32_t GapAbove(TeHost& host, const TeLine& line) {
  return StartsParagraph(line) ? TeStyleParagraphGap(host, line.style)
                               : host.TeStyleLineSpacing(line.style);
}

void TeJustifyBlockLines(TeHost& host, TeTextBlock& block) {
  Gaps paragraphs;
  Gaps lines;
  for (const TeLine* line = block.first_line->next; line; line = line->next) {
    if (StartsParagraph(*line)) {
      paragraphs.Add(GapAbove(host, *line), host.HostParagraphGapLimit(line->style));
    } else {
      lines.Add(GapAbove(host, *line), host.HostLineGapLimit(line->style));
    }
  }
  const int64_t free = FreeHeight(host, block);
  // A single line has no gaps, so both sums are 0 and it stays at the top, as do lines that
  // already fill the height.
  if (!paragraphs.CanGrow() || !lines.CanGrow() || paragraphs.sum + lines.sum == 0 || free <= 0) {
    return TeResetLineOffsets(block);
  }
  ShareHeight(static_cast<double>(free), paragraphs, lines);
  int32_t offset = 0;
  for (TeLine* line = block.first_line; line; line = line->next) {
    if (line->previous) {
      const double factor = (StartsParagraph(*line) ? paragraphs : lines).factor;
      // The offset adds up, because each line moves by the growth of all the gaps above it. A gap
      // of 401 at factor 1.25 adds 100; the fraction is dropped at each gap.
      offset = SaturatingAdd(offset, TruncToInt((factor - 1) * GapAbove(host, *line)));
    }
    TeSetLineOffset(*line, offset);
  }
  block.text_bounds = TeTextBoundsOf(block);
}

}  // namespace

void TeAlignLines(TextEngineContext& context, TeTextBlock& block) {
  using enum TeBlockAlignment;
  block.flags.Clear(TeFlag::Realign);
  if (!block.first_line) return;
  // A shaped block keeps its lines at the top, since their places were chosen to fit the shape at
  // that height.
  const TeBlockAlignment alignment = TeIsShaped(block.size_mode) ? Top : block.alignment;
  if (alignment == Center) {
    TeShiftBlockLines(block, CenteringShift(context.host, block));
  } else if (alignment == Bottom) {
    TeShiftBlockLines(block, FreeHeight(context.host, block));
  } else if (alignment == Justify || (alignment == JustifyExceptLast && block.next)) {
    TeJustifyBlockLines(context.host, block);
  } else {
    TeResetLineOffsets(block);
  }
}

void TeSnapshotBlockLines(TextEngineContext& context, const TeTextBlock& block) {
  context.line_snapshot.clear();
  for (const TeLine* line = block.first_line; line; line = line->next) {
    // Stores the line by value, so the old geometry survives when the block's lines are changed or
    // removed.
    context.line_snapshot.push_back(*line);
  }
}

void TeCompareBlockLines(TextEngineContext& context, TeTextBlock& block) {
  if (context.line_snapshot.empty()) TeAddDamage(block, {0, 0, block.width, block.height});
  TeLine* line = block.first_line;
  for (const TeLine& old : context.line_snapshot) {
    // Lines are paired by their order in the block. A null line means the block now has fewer
    // lines, and the area of the old one still has to be damaged.
    if (!line || !TeSameLineGeometry(*line, old)) {
      TeAddDamage(block, TeGetLineArea(old));
      if (line) line->flags |= TeFlag::Changed;
    }
    if (line) line = line->next;
  }
  // New lines are drawn as lines; they damage nothing that was drawn before.
  for (; line; line = line->next) line->flags |= TeFlag::Changed;
}

}  // namespace tvn

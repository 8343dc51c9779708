/*
 * Settles in the constructor which cells and drop capital a line shows, so that painting and caret
 * placement use the same widths, hyphen rule and points.
 */
#include "textengine/output/shown_line.h"

#include "textengine/compose/style_measures.h"

namespace tvn {

TeShownLine::TeShownLine(TextEngineContext& context, const TeLine& line)
    : context_(context), line_(line), cells_(TeClampRange(*line.paragraph, line.start, line.end)) {
  if (line.line_index != 0 || !line.paragraph->cells[0].flags.Has(TeCellFlag::Initial)) return;
  TeSetComposeFlow(context, line.flow_codes);
  initial_ = TeObjectBox(context, *line.paragraph);
  // A drop capital with more cells than the clamped line holds is left out whole.
  if (initial_ && initial_->cells > cells_.to) initial_.reset();
}

int32_t TeShownLine::CellWidth(int32_t index) const {
  return TeCellWidth(context_.host, *line_.paragraph, index, line_.letter_spacing);
}

bool TeShownLine::ShowsHyphen() const {
  if (cells_.to <= TextStart()) return false;
  const TeCell& last = line_.paragraph->cells[cells_.to - 1];
  return last.flags.Has(TeCellFlag::Hyphenated) && last.code != kTeHyphen;
}

CPoint TeShownLine::PointAt(int64_t x, int64_t rise) const {
  // With offset 20 and rise 5, a line_.x of 100 gives 85 here; in horizontal flow a line_.y of 100
  // gives 115.
  if (IsVertical()) return {Saturate(int64_t{line_.x} - line_.offset + rise), Saturate(x)};
  return {Saturate(x), Saturate(int64_t{line_.y} + line_.offset - rise)};
}

}  // namespace tvn

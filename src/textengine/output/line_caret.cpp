/*
 * Walks a composed line cell by cell to turn a point into a caret offset and an offset into an x.
 * OffsetAt and CaretX share CaretWalk, which starts behind the drop capital, so both handle the
 * drop capital before walking. TeHitLine runs one after the other, and the x it returns is the
 * caret's, not the point's.
 */
#include "textengine/output/line_caret.h"

#include <algorithm>

#include "textengine/compose/annotation.h"
#include "textengine/compose/style_measures.h"
#include "textengine/output/shown_line.h"

namespace tvn {
namespace {

// A caret that steps along a line from behind its drop capital.
class CaretWalk {
 public:
  CaretWalk(TextEngineContext& context, const TeLine& line, const TeShownLine& shown)
      : context_(context),
        line_(line),
        shown_(shown),
        index_(shown.TextStart()),
        x_(shown.TextX()) {
    EnterRun();
  }

  int32_t index() const { return index_; }
  TeStyle style() const { return runs()[run_].value; }
  bool AtEnd() const { return index_ >= shown_.cells().to; }
  bool InAnnotation() const { return annotation_.has_value(); }
  // The cells of an annotation take no room on the line.
  int32_t Width() const { return annotation_ ? 0 : shown_.CellWidth(index_); }
  int64_t pen() const { return x_; }

  // Where the caret is shown.
  int32_t X() {
    // Behind the last cell the caret stands after the added hyphen too. ValueAt takes the run of
    // the character before the caret, so the hyphen's width comes from the last character's style.
    if (AtEnd() && shown_.ShowsHyphen()) {
      TeSetCurrentStyle(context_, runs().ValueAt(index_));
      return Saturate(x_ + context_.style.hyphen_width);
    }
    return Saturate(annotation_ && inside_ != 0 ? x_ + annotation_->Offset(inside_) : x_);
  }

  void Step() {
    x_ += Width();
    if (annotation_) inside_ = SaturatingAdd(inside_, line_.paragraph->cells[index_].advance);
    if (++index_ >= runs().StartOf(run_ + 1)) EnterRun();
  }

 private:
  const RunList& runs() const { return line_.paragraph->runs; }

  void EnterRun() {
    run_ = runs().FindCharacter(index_);
    annotation_ = TeAnnotationOf(context_.host, *line_.paragraph, run_, line_.letter_spacing);
    inside_ = 0;
  }

  TextEngineContext& context_;
  const TeLine& line_;
  const TeShownLine& shown_;
  int32_t index_;
  int64_t x_;
  size_t run_ = 0;
  std::optional<TeAnnotation> annotation_;
  int32_t inside_ = 0;  // how far into the annotation
};

int32_t OffsetAt(TextEngineContext& context, const TeLine& line, const TeShownLine& shown,
                 int32_t x) {
  if (shown.initial() && x <= int64_t{shown.TextX()} - shown.initial()->box.right / 2) return 0;
  CaretWalk walk(context, line, shown);
  // The caret goes behind a cell from its middle on: with width 10 at pen 100, x 104 stops before
  // it and x 105 steps over it. Annotation cells do not move the pen, so they are stepped over as
  // soon as x reaches them.
  while (!walk.AtEnd() && walk.pen() <= x &&
         (walk.InAnnotation() || walk.pen() + walk.Width() / 2 <= x)) {
    walk.Step();
  }
  // With cells [5, 12), a point past the end gives 12 on a last line or before a break, and 11
  // otherwise.
  if (!walk.AtEnd() || line.last_line || TeLineEndsAtBreak(line)) return walk.index();
  // The place behind the last character belongs to the next line.
  return std::max(shown.cells().to - 1, shown.cells().from);
}

int32_t CaretX(TextEngineContext& context, const TeLine& line, const TeShownLine& shown,
               int32_t offset) {
  if (shown.initial() && offset <= 0)
    return SaturatingSub(shown.TextX(), shown.initial()->box.right);
  // An offset inside the drop capital's cells gives TextX, because the walk starts behind them;
  // one past the line stops at its end.
  CaretWalk walk(context, line, shown);
  while (!walk.AtEnd() && walk.index() < offset) walk.Step();
  return walk.X();
}

}  // namespace

TeCaretHit TeHitLine(TextEngineContext& context, const TeLine& line, CPoint point) {
  const TeShownLine shown(context, line);
  const int32_t offset = OffsetAt(context, line, shown, shown.IsVertical() ? point.y : point.x);
  const int32_t x = CaretX(context, line, shown, offset);
  const CPoint caret = shown.PointAt(x);
  const double dx = static_cast<double>(point.x) - caret.x;
  const double dy = static_cast<double>(point.y) - caret.y;
  return {offset, x, dx * dx + dy * dy};
}

int32_t TeLineCharX(TextEngineContext& context, const TeLine& line, int32_t offset) {
  return CaretX(context, line, TeShownLine(context, line), offset);
}

uint16_t TeLastLineChar(const TeLine& line) {
  const TeRange cells = TeClampRange(*line.paragraph, line.start, line.end);
  return line.paragraph->cells[std::max(cells.to - 1, cells.from)].code;
}

void TeForEachLineChar(TextEngineContext& context, const TeLine& line, int32_t from, int32_t to,
                       CPoint frame_origin) {
  const TeShownLine shown(context, line);
  // The drop capital is reported as one character, if its last cell lies in the range: one of 2
  // cells is left out of [0, 1).
  if (const auto& initial = shown.initial();
      initial && from < initial->cells && initial->cells <= to) {
    context.host.HostLineChar(initial->code, initial->box.right, line.paragraph->runs.front().value,
                              shown.PointAt(CaretX(context, line, shown, 0)), frame_origin);
  }
  for (CaretWalk walk(context, line, shown); !walk.AtEnd() && walk.index() < to; walk.Step()) {
    // A skipped character still goes through Step, so the pen stays right for those behind it.
    if (walk.index() < from || TeSetCurrentStyle(context, walk.style()) != TE_OK) continue;
    context.host.HostLineChar(line.paragraph->cells[walk.index()].code, walk.Width(), walk.style(),
                              shown.PointAt(walk.X(), context.style.baseline_shift), frame_origin);
  }
}

}  // namespace tvn

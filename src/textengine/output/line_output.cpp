/*
 * Turns a line's cells into glyph runs for the host, in one pass from the drop capital to the
 * added hyphen. LinePainter moves a pen along the line and gathers glyphs that share one run
 * description; Flush hands them over, so it must run before that description changes. BeginRun
 * copies the context's current style, which therefore has to be set first. Tabs and fill spaces
 * can become rows of leader characters.
 */
#include "textengine/output/line_output.h"

#include <algorithm>
#include <array>

#include "textengine/compose/annotation.h"
#include "textengine/compose/char_metrics.h"
#include "textengine/compose/style_measures.h"
#include "textengine/output/shown_line.h"

namespace tvn {
namespace {

constexpr size_t kMaxRunGlyphs = 200;

// How leader characters sit in their span. A fill space takes the kind of its tab stop as this.
enum class LeaderKind : uint8_t {
  OnGrid = 0,
  Staggered = 1,  // odd lines are half a character off the grid
  FromStart = 2,
  ToEnd = 3,  // and any other code
  Stretched = 4,
};

struct Leader {
  int64_t lead = 0;  // the gap before the first character
  int64_t pitch = 0;
};

// With start 23, span 47 and width 10, the grid kind leaves a gap of 7 and begins at 30; the
// staggered one leaves 12 on an odd line; the one flush with the end leaves 47 % 10 = 7; the
// stretched one shares those 7 among 4 characters, 7 / 4 = 1, for a pitch of 11.
Leader TeLayoutTabLeader(LeaderKind kind, int64_t start, int64_t span, int32_t line_number,
                         int64_t width) {
  // With no room for one character the gap takes the whole span. This also keeps the divisor span
  // / width below from being zero.
  if (span < width) return {span, width};
  const int64_t to_grid = FloorMod(-start, width);
  switch (kind) {
    case LeaderKind::OnGrid:
      return {to_grid, width};
    case LeaderKind::Staggered:
      return {std::min(span, to_grid + line_number % 2 * (width / 2)), width};
    case LeaderKind::FromStart:
      return {0, width};
    case LeaderKind::Stretched:
      return {0, width + span % width / (span / width)};
    default:
      return {span % width, width};
  }
}

class LinePainter {
 public:
  LinePainter(TextEngineContext& context, const TeLine& line, TeDrawArgument argument)
      : context_(context),
        line_(line),
        paragraph_(*line.paragraph),
        shown_(context, line),
        argument_(argument),
        first_run_(line.start == 0),
        x_(shown_.TextX()) {}

  void Draw() {
    if (shown_.initial()) DrawInitial(*shown_.initial());
    const RunList& runs = paragraph_.runs;
    const int32_t end = shown_.cells().to;
    for (int32_t index = shown_.TextStart(); index < end;) {
      // Flushing at the top of the loop, not the bottom, leaves the last run's glyphs in the
      // buffer for the hyphen to join.
      Flush();
      const size_t run = runs.FindCharacter(index);
      const TeRange cells{index, std::min(end, runs.StartOf(run + 1))};
      if (const auto annotation =
              TeAnnotationOf(context_.host, paragraph_, run, line_.letter_spacing)) {
        PlaceAnnotation(*annotation, run, cells);
      } else if (TeSetCurrentStyle(context_, runs[run].value) == TE_OK) {
        AddCells(cells);
      }
      index = cells.to;
    }
    if (count_ > 0 && shown_.ShowsHyphen()) AddHyphen(paragraph_.cells[end - 1]);
    Flush();
  }

 private:
  void BeginRun() {
    const TeStyleMeasures& style = context_.style;
    run_ = {.font = style.format.font,
            .style = style.format.style,
            .extra = context_.host.TeHostRunExtra(style.format.style),
            .font_size = style.em_size,
            .width_scale = style.width_scale,
            .slant = style.slant,
            .flow_codes = line_.flow_codes};
    SetRise(style.baseline_shift);
  }

  void SetRise(int64_t rise) {
    rise_ = rise;
    const CPoint origin = shown_.PointAt(shown_.TextX(), rise);
    run_.x = origin.x;
    run_.y = origin.y;
  }

  void Add(uint16_t code, int64_t advance) {
    if (count_ == kMaxRunGlyphs) Flush();
    if (count_ == 0) run_x_ = x_;
    TeGlyphPos& glyph = glyphs_[count_++];
    // The cross direction stays 0, which lets AddHyphen get the advance back as dx + dy.
    glyph = {.code = MapSpecialCharToPlain(code)};
    (shown_.IsVertical() ? glyph.dy : glyph.dx) = Saturate(advance);
    x_ += advance;
  }

  void Flush() {
    if (count_ == 0) return;
    const CPoint origin = shown_.PointAt(run_x_, rise_);
    context_.host.HostDrawRun(std::span(glyphs_).first(count_), origin.x, origin.y, run_, argument_,
                              line_.bounds, first_run_, line_.block);
    count_ = 0;
  }

  void AddCells(TeRange cells) {
    BeginRun();
    for (int32_t i = cells.from; i < cells.to; ++i) {
      const TeCell& cell = paragraph_.cells[i];
      if (cell.code == kTeTab || cell.code == kTeFillSpace) {
        AddTabOrFill(cell);
      } else {
        Add(cell.code, shown_.CellWidth(i));
      }
    }
  }

  void AddTabOrFill(const TeCell& cell) {
    const bool is_tab = cell.code == kTeTab;
    const TeTabStop stop = is_tab ? TeStyleTabStop(context_.host, run_.style, Saturate(x_))
                                  : TeStyleFillLeader(context_.host, run_.style);
    const int32_t width = stop.fill_char > kTeSpace ? TeCharAdvance(context_, stop.fill_char) : 0;
    // The order matters: width is a divisor, so it is checked before the host is asked. If the
    // host refuses, the cell becomes one glyph with its full advance.
    if (width < 1 || cell.advance < 0 ||
        !context_.host.HostPayForCharacters(cell.advance / width)) {
      return Add(cell.code, cell.advance);
    }
    const int64_t end = x_ + cell.advance;
    const LeaderKind kind = is_tab ? LeaderKind::OnGrid : static_cast<LeaderKind>(stop.kind);
    const Leader leader = TeLayoutTabLeader(kind, x_, cell.advance, line_.line_index, width);
    Add(kTeTab, 0);
    if (leader.lead != 0) Add(kTeLeaderGap, leader.lead);
    while (x_ + leader.pitch <= end) Add(stop.fill_char, leader.pitch);
    // The closing gap brings the pen exactly to the cell's end, so the text behind it keeps its
    // place: 4 characters of pitch 11 in a span of 47 leave 3.
    if (x_ != end) Add(kTeLeaderGap, end - x_);
  }

  void AddHyphen(const TeCell& last) {
    // When a paragraph's first line has gathered nothing but the marker, neither marker nor hyphen
    // is drawn.
    if (line_.start == 0 && count_ == 1 && last.code == kTeMarker) {
      count_ = 0;
      return;
    }
    // It was kerned against a letter that went to the next line.
    if (last.flags.Has(TeCellFlag::Kerned)) {
      // The pen goes back before the letter is added again, because Add takes the run's start from
      // it if the buffer is now empty. Without letter spacing, a letter of width 10 kerned to 9
      // gets its 10 back, and the hyphen stands 1 further on.
      const TeGlyphPos& kerned = glyphs_[--count_];
      x_ -= int64_t{kerned.dx} + kerned.dy;
      Add(last.code, int64_t{line_.letter_spacing} + TeCharAdvance(context_, last.code));
    }
    Add(context_.style.hyphen_char, 0);
  }

  void DrawInitial(const TeInitial& initial) {
    TeSetCurrentStyle(context_, paragraph_.runs.front().value);
    BeginRun();
    run_.font = initial.font;
    run_.font_size = initial.font_size;
    SetRise(rise_ - initial.drop);
    // Stepping back by the box and adding the same advance leaves the pen at TextX, where the text
    // starts.
    x_ -= initial.box.right;
    Add(initial.code, initial.box.right);
  }

  void PlaceAnnotation(const TeAnnotation& annotation, size_t run, TeRange cells) {
    using enum TeAnnotationAlignment;
    TeSetComposeFlow(context_, line_.flow_codes);
    const TeAnnotationStyle small(context_, paragraph_.runs, run);
    BeginRun();
    const TeAnnotationAlignment alignment = annotation.alignment;
    const bool spread = alignment != Centered && alignment != Start && alignment != End;
    // Base width 100, annotation width 70 and 4 cells give room 30 over 3 gaps, so 10 each; a
    // single cell has no gap to widen. If the annotation is wider than its base, the scale and the
    // advances both go through Offset instead.
    const int64_t room = int64_t{annotation.base_width} - annotation.width;
    const bool squeezed = spread && room < 0;
    const int32_t gaps = cells.to - cells.from - 1;
    const int64_t gap = spread && !squeezed && gaps > 0 ? room / gaps : 0;
    if (squeezed) run_.width_scale = annotation.Offset(run_.width_scale);

    const ScopedValue pen(x_, x_ + annotation.Offset(0));
    for (const TeCell& cell : paragraph_.cells.Range(cells.from, cells.to)) {
      Add(cell.code, squeezed ? annotation.Offset(cell.advance) : cell.advance + gap);
    }
    // Emptying the buffer here also means that a line ending in an annotation gets no hyphen in
    // the annotation's style.
    Flush();
  }

  TextEngineContext& context_;
  const TeLine& line_;
  const TeParagraph& paragraph_;
  const TeShownLine shown_;
  const TeDrawArgument argument_;
  bool first_run_;
  int64_t x_;  // the pen, along the line

  // The run that is being gathered.
  TeRunDesc run_;
  int64_t run_x_ = 0;
  int64_t rise_ = 0;
  std::array<TeGlyphPos, kMaxRunGlyphs> glyphs_;
  size_t count_ = 0;
};

}  // namespace

void TeDrawLine(TextEngineContext& context, TeLine& line, TeDrawArgument argument) {
  LinePainter(context, line, argument).Draw();
  line.flags.Clear(TeFlag::Changed);
}

uint16_t MapSpecialCharToPlain(uint16_t code) {
  if (code == kTeHardHyphen) return kTeHyphen;
  // A blank of any width becomes a plain space; its real width lives on in the advance that Add
  // stores.
  const bool blank = (kTeLeaderGap <= code && code <= kTeBlockBreak) ||
                     (kTeBreakCentered <= code && code <= kTeFillSpace) ||
                     (kTeFigureSpace <= code && code <= kTeEmSpace);
  return blank ? kTeSpace : code;
}

}  // namespace tvn

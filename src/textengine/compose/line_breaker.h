// Fills one line of a paragraph: walks its characters, notes each place where the line may end and,
// once the text no longer fits, goes back to the best of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/scope_guard.h"
#include "textengine/compose/hyphenation.h"
#include "textengine/compose/line_frame.h"
#include "textengine/compose/line_state.h"
#include "textengine/context.h"

namespace tvn {

// The codes that end their line and give it their alignment.
constexpr bool TeIsAlignmentBreak(uint16_t code) {
  return kTeBreakCentered <= code && code <= kTeBreakJustified;
}

constexpr bool TeEndsLine(uint16_t code) {
  return code == kTeNewline || code == kTeBlockBreak || TeIsAlignmentBreak(code);
}

// What a line hands on to the next one of its paragraph.
struct TeLineCarry {
  int32_t start = 0;
  int32_t line_number = 0;
  int32_t hyphenated_lines = 0;          // in a row, just before
  std::optional<int32_t> previous_y;     // nothing at the start of a paragraph or block
  std::optional<int32_t> indent_marker;  // later lines are indented to this x
  std::optional<CRect> initial;          // the drop capital that lines still run beside
};

struct TeComposedLine {
  TeBreakKind kind = TeBreakKind::Word;
  TeLineLayout layout;
  TeLineCarry next;
  // When the indents leave no room the line is empty; this tells whether they will still shrink.
  bool has_room = true;
  bool indent_will_shrink = false;
};

// Keeps its buffers from line to line, and shares nothing with other line breakers.
class TeLineBreaker : Pinned {
 public:
  explicit TeLineBreaker(TextEngineContext& context) : context_(context), style_(context.style) {}

  // The frame gives the line's area and receives its place and measures. The advances and flags
  // of the line's cells are set for drawing.
  TeComposedLine TeComposeLine(TeParagraph& paragraph, const TeLineCarry& carry,
                               TeLineFrame& frame);

 private:
  struct RunMetrics {
    TeStyle style{};
    int32_t leading = 0;
    int32_t left_extent = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    bool annotation = false;
  };

  // The beginning and the end of a line.
  void BeginLine(const TeLineFrame& frame, TeLineCarry& carry);
  void CheckInitial(const TeLineFrame& frame, TeLineCarry& carry);
  int64_t IndentOf(const TeLineFrame& frame, TeLineCarry& carry);
  int32_t FirstLineIndent(int32_t line_number) const;
  bool FillLine();
  // The first cell from `from` on that is a hyphen or is followed by a soft hyphen; -1 when the
  // word or the limit comes first.
  int32_t NextHyphen(int32_t from, int64_t limit) const;
  int32_t PlaceLine(TeLineFrame& frame, bool text_ended);
  TeRect SetLineBounds(TeLineFrame& frame) const;
  void MeasureIndentMarker(int32_t letter_spacing, TeLineCarry& carry) const;

  // The characters. Those that return bool do so with false when the line is full or must end; they
  // have then just pushed a break point.
  void EnterRun();
  bool StepChar();

  bool PushWordBreak(bool count_pending_spaces);
  void CommitSpaces();
  bool StepWordChar(TeCell& cell);
  bool StepCjkChar(const TeCell& cell);
  void StepAnnotationChar();
  void StepSpace(TeCell& cell);
  bool StepTab(TeCell& cell);
  int64_t MeasureTabText(uint16_t stop_code) const;
  bool EndLineAfter(TeCell& cell, TeBreakKind kind);
  void PushBreak(TeBreakKind kind);

  // The choice among the break points, which go by their numbers.
  void TakeBreak();
  int32_t ChooseRaggedBreak();
  int32_t ChooseJustifiedBreak();
  void TryHyphenation(int32_t word_start, int32_t overflow);
  bool PushHyphenationPoints();
  void BreakWithinWord(const TeLineState& overflow);
  void Restore(const TeLineState& state);
  void PushHyphenation(TeHyphenGrade grade);
  bool Overflows() const;

  TeCellArray& cells() const { return paragraph_->cells; }
  bool IsJustified() const { return TeAlignmentOf(alignment_) == TeAlignment::Justified; }
  // Only text that starts at the left edge is indented, hangs there or has a drop capital.
  bool IsFlushLeft() const {
    return TeAlignmentOf(alignment_) == TeAlignment::Left || IsJustified();
  }

  TextEngineContext& context_;
  const TeStyleMeasures& style_;  // the current one

  TeParagraph* paragraph_ = nullptr;
  TeLineState state_;
  TeBreakStack breaks_;
  size_t first_run_ = 0;
  std::vector<RunMetrics> run_metrics_;  // of the runs from first_run_ on
  std::vector<TeHyphenPoint> hyphen_points_;

  uint16_t alignment_ = 0;
  int32_t left_ = 0;  // of the line area
  int64_t indent_ = 0;
  int64_t available_ = 0;  // between the indents
  int64_t tolerance_ = 0;  // a ragged line this close to full is good enough
  bool may_hyphenate_ = false;
};

}  // namespace tvn

// Turns paragraphs into lines, block after block of their flow.
#pragma once

#include <cstdint>
#include <optional>

#include "base/scope_guard.h"
#include "textengine/compose/block_frame.h"
#include "textengine/compose/line_breaker.h"
#include "textengine/context.h"

namespace tvn {

// The baseline proposed for the first line of the paragraph that follows this line, which ends its
// own paragraph.
int32_t TeParagraphStart(TeHost& host, const TeLine& previous_end);

// All the working state of one reflow.
class TeParagraphComposer : Pinned {
 public:
  TeParagraphComposer(TextEngineContext& context, TeTextBlock& flow)
      : context_(context), flow_(flow), block_(context), breaker_(context) {}

  // Composes the paragraph behind its predecessor or, given `restart_in`, from the top of that
  // block. Its old lines are used again in order. What finds no room gets no lines.
  TeStatus TeComposeBlock(TeParagraph& paragraph, TeTextBlock* restart_in);
  // Ends the block that was filled last.
  void Finish() { block_.End(); }

 private:
  void StartOver();
  TeStatus GoToTopOf(TeTextBlock& block);
  TeStatus FillBlocks();
  bool FillBlock();
  TeLineFrame NextLineFrame();
  bool ComposeNextLine();
  bool IsWorthAnEmptyLine(const TeComposedLine& line, int32_t leading) const;
  bool LowerLine(TeComposedLine& line, TeLineFrame& frame, int32_t growth);
  TeLine& TakeLineObject();
  void KeepTogether();
  bool KeepBack();

  TextEngineContext& context_;
  TeTextBlock& flow_;  // its first block
  TeBlockFrame block_;
  TeLineBreaker breaker_;

  TeParagraph* paragraph_ = nullptr;
  TeKeepSettings keep_;
  TeLineCarry carry_;
  TeBreakKind last_break_ = TeBreakKind::Word;
  TeLine* last_line_ = nullptr;  // in this block; the next one goes behind it
  int32_t y_ = kTeBlockTop;      // proposed for the next line, or the last line's
  bool add_leading_ = false;     // y_ is the last line's
  int32_t lines_in_block_ = 0;
  int32_t empty_lines_ = 0;  // in a row
  bool crossed_block_ = false;
  // Once one line of the paragraph has changed, the blocks of all later ones are redrawn.
  bool line_changed_ = false;
};

}  // namespace tvn

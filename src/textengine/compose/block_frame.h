// The block that is being filled with lines, and where it has room for the next one.
#pragma once

#include <cstdint>
#include <optional>

#include "base/scope_guard.h"
#include "textengine/band_index.h"
#include "textengine/band_region.h"
#include "textengine/compose/line_frame.h"
#include "textengine/context.h"

namespace tvn {

class TeBlockFrame : Pinned {
 public:
  explicit TeBlockFrame(TextEngineContext& context) : context_(context) {}
  ~TeBlockFrame() { Release(); }

  // Null between End and Begin.
  TeTextBlock* block() const { return block_; }

  // Ends the block being composed and begins this one, unless they are the same. `style` is that
  // of the text about to go in. TE_ERR_NO_MEMORY when the block's shape cannot be inset.
  TeStatus Begin(TeTextBlock& block, TeStyle style);
  // Fits an automatic size to the lines, aligns them and notes what changed.
  void End();

  // The next line is a paragraph's first. It may go on beside the last line of the paragraph
  // before, but a growth of its leading lowers it rather than searching again.
  void StartParagraph();
  // Whether the next line may go beside the last one; it moves down by itself when it cannot.
  bool IsShaped() const { return area_ != nullptr; }
  // Whether there is room for any number of lines.
  bool IsEndless() const;

  // Gives the line, whose measures are those of the current style and whose baseline is proposed,
  // its place and width limit; false when the block is full.
  bool TeQueryLineArea(TeLineFrame& line);
  // The same once more for the last line, whose leading has grown by `growth`.
  bool Refit(TeLineFrame& line, int32_t growth);

 private:
  // Where the search for a slot in a shaped area goes on.
  struct SlotCursor {
    int32_t y = kTeBlockTop;  // the baseline
    int32_t x = kInt32Min;
  };

  void Release();
  TeSizeMode SizeModeInFlow() const;
  bool PlaceInRectangle(TeLineFrame& line) const;
  bool PlaceInShape(TeLineFrame& line);

  TextEngineContext& context_;
  TeTextBlock* block_ = nullptr;
  const BandRegion* area_ = nullptr;  // the block's own, or inset_area_
  std::optional<BandRegion> inset_area_;
  std::optional<BandIndex> area_index_;  // of area_, made at its first line
  SlotCursor cursor_;                    // behind the last line
  SlotCursor line_start_;                // before it
  int32_t line_ascent_ = 0;              // with which it was placed
  bool at_paragraph_start_ = false;
  bool line_follows_ = false;  // the last line placed follows a line of its own paragraph
};

}  // namespace tvn

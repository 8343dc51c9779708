// Paragraphs: their life, their chains and their composed lines.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/numeric.h"
#include "textengine/objects/cells.h"
#include "textengine/objects/object.h"
#include "textengine/run_list.h"
#include "textengine/status.h"
#include "textengine/style_value.h"

namespace tvn {

struct TeLine;
struct TeTextBlock;

// As offsets: the start and the end of a paragraph. As x values: those of a line.
inline constexpr int32_t kTeBeforeStart = kInt32Min;
inline constexpr int32_t kTeAfterEnd = kInt32Max;

// The stored form records how far a paragraph's run and cell arrays have grown. Those arrays grow
// in fixed steps from these sizes, and `run_capacity` and `cell_capacity` follow the steps; the
// containers themselves size as they like.
inline constexpr int32_t kTeFirstRunCapacity = 10;   // pairs, the end pair included
inline constexpr int32_t kTeFirstCellCapacity = 30;  // cells, the terminator included
inline constexpr int32_t kTeCellGrowth = 100;        // cells, whenever the array is full
inline constexpr int32_t kTeRunGrowth = 5;           // pairs, for a style range or text read in
inline constexpr int32_t kTeKeyRunGrowth = 2;        // pairs, for a key that brings a style

// Grows `capacity` by `step` when `used` reaches it.
void TeGrowWhenReached(int32_t& capacity, int64_t used, int32_t step);
// Raises `capacity` to `needed` when it is below.
void TeGrowToAtLeast(int32_t& capacity, int64_t needed);

struct TeParagraph : TeChained<TeParagraph> {
  TeLine* first_line = nullptr;
  // Every line that points here, in no order, whether or not `first_line` leads to it.
  std::vector<TeLine*> lines;
  RunList runs;
  TeCellArray cells;
  int32_t run_capacity = kTeFirstRunCapacity;
  int32_t cell_capacity = kTeFirstCellCapacity;
  std::array<uint32_t, 2> reserved{};  // only carried from load to save
  uint32_t serial = 0;                 // shared by the pieces cut from one paragraph
  int32_t index = 0;                   // in its chain

  int32_t length() const { return cells.size(); }
};

struct TeTextPiece {
  TeParagraph* paragraph = nullptr;
  TeRange range;
};

// An empty paragraph, linked behind `previous` when that is given.
TeParagraph& TeCreateParagraph(TextEngineContext& context, TeStyle style,
                               TeParagraph* previous = nullptr, int32_t index = 0);
// Also removes its lines and takes it out of its chain and of every selection.
void TeDestroyParagraph(TextEngineContext& context, TeParagraph& paragraph);
// Destroys the paragraph and all that follow it.
void TeFreeChain(TextEngineContext& context, TeParagraph* first);

// The copies belong to `context`; the source may belong to another.
TeParagraph& TeCopyParagraph(TextEngineContext& context, const TeParagraph& source,
                             TeParagraph* after);
TeParagraph& TeCopyParagraphRange(TextEngineContext& context, const TeParagraph& source,
                                  int32_t from, int32_t to);
TeParagraph& TeCopyChain(TextEngineContext& context, const TeParagraph& first);
// A paragraph for each piece; null without any.
TeParagraph* TeCopyPieces(TextEngineContext& context, std::span<const TeTextPiece> pieces);

// Links `first` and its followers behind the last paragraph of `chain`, and numbers them.
void TeAppendParagraphs(TeParagraph& chain, TeParagraph& first);
// Removes every line that shows it.
void TeReleaseLines(TeParagraph& paragraph);
// Keeps its lines' ranges within a text that became shorter.
void TeClampLines(TeParagraph& paragraph);
// Removes its lines and takes it out of its chain; blocks whose text it began get the next one.
void TeUnlinkParagraph(TextEngineContext& context, TeParagraph& paragraph);

// The two ends in order and within the paragraph.
TeRange TeClampRange(const TeParagraph& paragraph, int32_t a, int32_t b);
// The code before the position; the first code for position 0.
uint16_t TeCharBefore(const TeParagraph& paragraph, int32_t position);
// The style of the character before the position; of the first for position 0.
TeStyle TeGetStyleAt(const TeParagraph& paragraph, int32_t position);
TeStyle TeFirstStyleOf(const TeParagraph& paragraph);
TeStyle TeLastStyleOf(const TeParagraph& paragraph);
bool TeParagraphUsesStyle(const TeParagraph& paragraph, TeStyle style);

// The next line of the same paragraph, in this block or a later one.
TeLine* TeNextLineOfParagraph(const TeLine& line);
// The first line with start <= position <= end.
TeLine* TeLineAtPosition(const TeParagraph& paragraph, int32_t position);
// The line that ends the paragraph; null when its end is not shown.
TeLine* TeLastLineOfParagraph(const TeParagraph& paragraph);
// The last line that shows any of it.
TeLine* TeFinalLine(const TeParagraph& paragraph);
// From this paragraph on, the last before the first without lines; null when it has none itself.
TeParagraph* TeLastComposedParagraph(TeParagraph& paragraph);
// This paragraph or the nearest before it that has lines.
TeParagraph* TePrevComposedParagraph(TeParagraph& paragraph);
void TeMarkLinesInRange(const TeParagraph& paragraph, int32_t from, int32_t to);
// Removes the paragraph's lines after `line` (all of them without one) that lie in `block` or a
// later block (anywhere without one). Behind a text's last paragraph the rest of the block goes
// too.
void TeDropLinesAfter(TeParagraph& paragraph, TeLine* line, const TeTextBlock* block);

}  // namespace tvn

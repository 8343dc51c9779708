// Positions and selections: finding their lines, ordering, widening and moving them.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/scope_guard.h"
#include "textengine/host.h"
#include "textengine/objects/paragraph.h"
#include "textengine/objects/position.h"
#include "textengine/status.h"

namespace tvn {

// One end of a selection as the host sees it. The first fields name the position and survive
// composition; the measures are kTeBeforeStart while no line shows it.
struct TePositionInfo {
  TeParagraph* chain = nullptr;  // the text's first paragraph
  TeHostData host_data = nullptr;
  int32_t paragraph_index = 0;
  int32_t offset = 0;
  bool at_line_end = false;
  // Of the character before: kTeParagraphEnd at offset 0, kTeEndOfText past the end.
  uint16_t code = 0;
  bool scaled_advance = false;  // the advance is in thousandths of the em
  int32_t advance = 0;
  TeStyle style{};
  int32_t x = 0;
  int32_t goal_x = 0;
  TeFont char_format = nullptr;
  int32_t height = 0;
  int32_t line_y = 0;
  int32_t line_width = 0;
  int32_t letter_spacing = 0;
  int32_t space_advance = 0;
};

// A copy of a selection that forgets objects as they are destroyed, as the context's own do.
class TeTrackedSelection : public TeSelection, Pinned {
 public:
  TeTrackedSelection(TextEngineContext& context, const TeSelection& source);
  ~TeTrackedSelection();

 private:
  TextEngineContext& context_;
};

// Whether the host's pointer is a selection. A copy that the host kept loses what no longer exists.
bool TeAcceptSelection(TextEngineContext& context, TeSelection* selection);

// Takes the position off its line. `unset` is kTeBeforeStart for a start, kTeAfterEnd for an end.
void TeResetPosition(TeTextPosition& position, int32_t unset, bool clear_paragraph);
void TeResetSelection(TeSelection& selection);
// Fills in everything that follows from the line, and the offset; x and goal_x stay.
void TeSetPositionLine(TeTextPosition& position, TeLine& line, int32_t offset);

struct TeLineHit {
  TeLine* line = nullptr;
  int32_t x = kTeBeforeStart;
  bool at_line_end = false;
};
TeLineHit TeFindLineOfPosition(TextEngineContext& context, const TeParagraph& paragraph,
                               int32_t position, bool at_line_end);
// Finds the position's line and x again; false when no line shows it.
bool TeResolvePosition(TextEngineContext& context, TeTextPosition& position);
// Takes the offset and x nearest to goal_x on the line.
void TeHitLineAtGoal(TextEngineContext& context, TeTextPosition& position, TeLine& line);
// Resolves both ends where they are.
bool TeResolveSelection(TextEngineContext& context, TeSelection& selection);
// Moves both ends by `delta` characters, or a line for kTeBeforeStart and kTeAfterEnd. With `soft`,
// a step of one also stops on each side of a soft line break. False when an end could not move
// or is not shown.
bool TeMovePositions(TextEngineContext& context, TeSelection& selection, int32_t delta, bool soft);

// By paragraph and offset.
std::strong_ordering TeCompareEnds(const TeTextPosition& a, const TeTextPosition& b);
bool TeIsOrdered(const TeSelection& selection);
void TeOrderSelection(TeSelection& selection);
bool TeSameSelection(const TeSelection& a, const TeSelection& b);
bool TeIsCollapsed(const TeSelection& selection);
// Nothing without a start; a missing end is put behind the text's last line.
std::optional<TeSelection> TeCheckSelection(const TeSelection& selection);

// From the start of the paragraph to the end of its text; not resolved.
TeSelection TeSelectionFrom(TeParagraph& first);
// What an ordered selection covers of each paragraph; nothing when an end is unset.
std::vector<TeTextPiece> TeSelectedPieces(const TeSelection& ordered);

// Widen the selection around its start.
void TeSelectWordAt(TextEngineContext& context, TeSelection& selection);
void TeSelectLineOf(TextEngineContext& context, TeSelection& selection);
void TeSelectParagraphOf(TextEngineContext& context, TeSelection& selection);
void TeSelectAllOf(TextEngineContext& context, TeSelection& selection);

// Makes it the context's current selection, and returns that.
TeSelection* TeStoreSelection(TextEngineContext& context, const TeSelection& selection);
// Resolves the current selection after a composition.
void TeRevalidateSelection(TextEngineContext& context);
void TeSelectionParagraphDeleted(TextEngineContext& context, const TeParagraph& paragraph);
void TeSelectionChainRemoved(TextEngineContext& context, const TeParagraph& first);

TePositionInfo TeFillPositionInfo(TextEngineContext& context, const TeTextPosition& position);
TeTextPosition TePositionFromRecord(TextEngineContext& context, const TePositionInfo& record);
// The number, from 1, of the start's line in its block; -1 without one.
int32_t TeSelectionLineNumber(const TeSelection& selection);

// For the host.
TeStatus TeGetSelectionEnds(TextEngineContext& context, TeSelection* selection,
                            TePositionInfo& start, TePositionInfo& end);
// Makes the current selection from two records; a null record leaves that end unset.
TeStatus TeSetSelectionEnds(TextEngineContext& context, const TePositionInfo* start,
                            const TePositionInfo* end, TeSelection*& selection);
// TE_NOTHING_DONE when the chain has no such paragraph.
TeStatus TeSelectParagraph(TextEngineContext& context, TeParagraph* chain, int32_t index,
                           TeSelection*& selection);
// The first paragraph of the selection's text.
TeStatus TeGetSelectionText(TextEngineContext& context, TeSelection* selection, TeParagraph*& text);

enum class TeMotion : int32_t {
  SelectPreviousWord = 0,
  SelectNextWord = 1,
  SelectPreviousLetters = 2,
  SelectNextLetters = 3,
  WordStart = 4,
  WordEnd = 5,
  LineUp = 6,
  LineDown = 7,
  SelectPreviousLine = 8,
  SelectNextLine = 9,
  LineStart = 10,
  LineEnd = 11,
  SelectPreviousParagraph = 12,
  SelectNextParagraph = 13,
  ParagraphStart = 14,
  ParagraphEnd = 15,
  SelectFirstParagraph = 16,
  SelectLastParagraph = 17,
  SelectPreviousBlock = 18,
  SelectNextBlock = 19,
  BlockStart = 20,
  BlockEnd = 21,
};
// The result becomes the current selection. TE_NOTHING_DONE when there is nowhere to go.
TeStatus TeMoveSelection(TextEngineContext& context, TeSelection* selection, TeMotion motion);

}  // namespace tvn

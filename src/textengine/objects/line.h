// Composed lines: a range of one paragraph's characters, placed in a block.
#pragma once

#include <cstdint>

#include "textengine/flow_codes.h"
#include "textengine/objects/object.h"
#include "textengine/style_value.h"
#include "textengine/te_rect.h"

namespace tvn {

struct TeParagraph;
struct TeTextBlock;

// The alignment word of a style or a line: one of these in the low four bits, and option bits.
enum class TeAlignment : uint16_t { Centered = 0, Left = 1, Right = 2, Justified = 3 };
inline constexpr uint16_t kTeAlignmentMask = 0x0f;
inline constexpr uint16_t kTeJustifyLastLine = 0x10;
inline constexpr uint16_t kTeHangAtStart = 0x100;
inline constexpr uint16_t kTeHangAtEnd = 0x200;
inline constexpr uint16_t kTeNoRealignment = 0xffff;

constexpr TeAlignment TeAlignmentOf(uint16_t word) {
  return static_cast<TeAlignment>(word & kTeAlignmentMask);
}

// A plain value apart from its links, so a copy serves as a snapshot.
struct TeLine : TeChained<TeLine> {
  TeStyle style{};  // of the run with the largest leading
  TeTextBlock* block = nullptr;
  TeParagraph* paragraph = nullptr;
  bool last_line = false;  // ends its paragraph
  int32_t y = 0;           // the baseline
  int32_t offset = 0;      // vertical alignment; added when drawing and hit testing
  int32_t x = 0;
  int32_t width = 0;        // composed
  int32_t width_limit = 0;  // of the line area
  TeRect bounds;
  int32_t top = 0;  // y + ascent and y + descent; in vertical flow x - ascent and x - descent
  int32_t bottom = 0;
  int32_t letter_spacing = 0;
  // Always within the paragraph, but out of date between an edit and the next composition.
  int32_t start = 0;
  int32_t end = 0;
  int32_t line_index = 0;                 // in its paragraph
  uint16_t alignment = kTeNoRealignment;  // applied once the block's final width is known
  TeFlowCodes flow_codes;
  size_t slot = 0;  // in the paragraph's `lines`
};

// What the composer found for a line, in the flow's own coordinates.
struct TeLineLayout {
  int32_t start = 0;
  int32_t end = 0;
  int32_t letter_spacing = 0;
  TeRect bounds;
  int32_t line_index = 0;
  bool more_lines_follow = false;
};

// Linked behind `previous`; without one, at the front of the block.
TeLine& TeCreateLine(TeParagraph& paragraph, TeTextBlock& block, TeLine* previous);
TeLine& TeCreateLineBefore(TeParagraph& paragraph, TeTextBlock& block, TeLine& next);
// Destroys the line. Its area joins the block's damage; its paragraph and all selections forget it.
void TeUnlinkLine(TeLine& line);

// The neighbours across the blocks of the flow.
TeLine* TePrevLine(const TeLine& line);
TeLine* TeNextLine(const TeLine& line);

struct TeLineFrame;
// Gives the line its place, turned for vertical flow. Returns whether more than its range changed.
bool TeStoreLine(TeLine& line, const TeLineLayout& layout, const TeLineFrame& frame);
// Aligns lines that were composed without a limit in their final `width`, which in vertical flow is
// the block's height. Indents play no part.
void TeRealignLine(TeLine& line, int32_t width);
void TeRealignBlockLines(TeTextBlock& block);

// With TeFlag::Changed the line's area also joins the block's damage.
void TeMarkLine(TeLine& line, TeFlags flags);
// Marks the line when the offset differs.
void TeSetLineOffset(TeLine& line, int32_t offset);
// `rect` moved by the line's offset.
TeRect TeOffsetRectByLine(const TeLine& line, TeRect rect);
inline TeRect TeGetLineRect(const TeLine& line) { return TeOffsetRectByLine(line, line.bounds); }
// The same at least one unit wide, so that an empty line counts in a union.
TeRect TeGetLineArea(const TeLine& line);

// Whether the line ends at a hyphenation point or a hyphen.
bool TeLineEndsAtBreak(const TeLine& line);
// The style that a caret at the line's start has.
TeStyle TeLineStartStyle(const TeLine& line);
bool TeLineUsesStyle(const TeLine& line, TeStyle style);
bool TeSameLineGeometry(const TeLine& a, const TeLine& b);

}  // namespace tvn

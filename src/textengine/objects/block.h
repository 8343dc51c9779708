// Text blocks: the frames into which text flows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "textengine/band_region.h"
#include "textengine/flow_codes.h"
#include "textengine/host.h"
#include "textengine/objects/object.h"
#include "textengine/objects/paragraph.h"
#include "textengine/style_value.h"
#include "textengine/te_rect.h"

namespace tvn {

enum class TeSizeMode : uint32_t {
  Fixed = 0,
  Polygon = 1,  // only on a stream, which holds no polygon: it loads as Fixed
  Region = 4,
  AutoHeight = 0x10,  // the height follows the text
  AutoWidth = 0x20,
  AutoSize = 0x30,
};

constexpr bool TeHasAutoHeight(TeSizeMode mode) {
  return mode == TeSizeMode::AutoHeight || mode == TeSizeMode::AutoSize;
}
constexpr bool TeHasAutoWidth(TeSizeMode mode) {
  return mode == TeSizeMode::AutoWidth || mode == TeSizeMode::AutoSize;
}
constexpr bool TeIsShaped(TeSizeMode mode) {
  return mode == TeSizeMode::Polygon || mode == TeSizeMode::Region;
}

// Where the lines stand in the block's height. Any other code means Top.
enum class TeBlockAlignment : uint32_t {
  Top = 0,
  Center = 1,
  Bottom = 3,
  JustifyExceptLast = 4,  // the last block of a flow is not justified
  Justify = 5,
};

// All blocks of a flow point to the same text.
struct TeTextBlock : TeChained<TeTextBlock> {
  TeFlowCodes flow_codes;
  int32_t width = 0;
  int32_t height = 0;
  TeRect text_bounds;  // the union of the lines, refreshed when the block is reported
  TeSizeMode size_mode = TeSizeMode::Fixed;
  std::optional<BandRegion> region;  // present exactly in TeSizeMode::Region
  TeRect damage;                     // vacated since the block was last drawn
  TeRect reserved_rect;              // starts the redraw area of each report
  TeParagraph* text = nullptr;
  TeLine* first_line = nullptr;
  TeStyle default_style{};
  TeHostData host_data = nullptr;
  int32_t index = 0;  // in its flow
  TeBlockAlignment alignment = TeBlockAlignment::Top;
};

// An empty block, registered in the context.
TeTextBlock& TeNewBlock(TextEngineContext& context, TeHostData host_data, int32_t width,
                        int32_t height);
// Destroys the block and its lines and takes it out of its flow; the text stays.
void TeFreeBlock(TextEngineContext& context, TeTextBlock& block);

// Joins `area` to the block's damage and marks the block changed.
void TeAddDamage(TeTextBlock& block, const TeRect& area);
// Removes every line, into the damage.
void TeFreeBlockLines(TeTextBlock& block);
// Turns a shaped block into a plain rectangle.
void TeFreeBlockArea(TeTextBlock& block);

// The style of text that comes without one: the block's own or, lacking that, its context's.
TeStyle TeDefaultStyleOf(const TeTextBlock& block);

TeLine* TeLastLineOfBlock(const TeTextBlock& block);
// The first line of the first block with lines from `block` on.
TeLine* TeFirstLineInFlow(const TeTextBlock* block);
// The union of the lines' areas.
TeRect TeTextBoundsOf(const TeTextBlock& block);
// The block's rectangle; an automatic dimension is that of the composed text.
TeRect TeBoundsOf(const TeTextBlock& block);
// Whether text goes on beyond the block.
bool TeTextOverflows(const TeTextBlock& block);

// What the block's lines show of each paragraph.
std::vector<TeTextPiece> TeShownPieces(const TeTextBlock& block);

// Gives every block of the flow this text.
void TeSetFlowText(TeTextBlock& member, TeParagraph* text);
// Every block whose text is `old_text` gets `new_text`.
void TeReplaceText(TextEngineContext& context, const TeParagraph& old_text, TeParagraph* new_text);
// The first block of the flow whose text holds the paragraph, or null.
TeTextBlock* TeFindFlowOfText(const TextEngineContext& context, const TeParagraph& paragraph);

}  // namespace tvn

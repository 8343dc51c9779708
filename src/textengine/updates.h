// How the host learns which blocks changed and where to redraw.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "textengine/host.h"
#include "textengine/te_rect.h"

namespace tvn {

struct TextEngineContext;

// Lines of a block, numbered from 1, and the area that they cover.
struct TeLineRange {
  uint16_t first = 0;
  uint16_t last = 0;
  TeRect area;
};

struct TeBlockUpdate {
  TeTextBlock* block = nullptr;
  TeHostData host_data = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  TeRect text_bounds;
  TeRect vacated_area;
  TeRect redraw_area;
  bool overflow = false;
  std::optional<TeLineRange> caret_data;  // the lines that typing touched
};

// What the last operation that changes layout reported; valid until the next such operation.
std::span<const TeBlockUpdate> TeGetUpdates(const TextEngineContext& context);

// Empties the report. Every operation that reports does this first.
void TeBeginReport(TextEngineContext& context);
// Appends the block's record, and clears its and its lines' TeFlag::Changed.
void TeSetResultRecord(TextEngineContext& context, TeTextBlock& block);
// Reports, in flow order, every block of the flow that is marked changed.
void TeReportMarkedBlocks(TextEngineContext& context, TeTextBlock& member);
// False when the block has no record.
bool TeMarkUpdateCaretData(TextEngineContext& context, const TeTextBlock& block,
                           const TeLineRange& lines);

}  // namespace tvn

// One instance of the text engine: all of its objects and all of its working state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/rect.h"
#include "base/scope_guard.h"
#include "textengine/flow_codes.h"
#include "textengine/host.h"
#include "textengine/objects/block.h"
#include "textengine/objects/line.h"
#include "textengine/objects/object.h"
#include "textengine/objects/paragraph.h"
#include "textengine/objects/position.h"
#include "textengine/status.h"
#include "textengine/updates.h"

namespace tvn {

class TeLoader;

// A minimum, a normal and a maximum width.
struct TeSpacing {
  int32_t minimum = 0;
  int32_t normal = 0;
  int32_t maximum = 0;
};

// The measures of the current style, in engine units unless noted.
struct TeStyleMeasures {
  TeRunFormat format;  // a null style while none is loaded
  int32_t em_size = 0;
  int32_t width_scale = 0;  // thousandths
  double vertical_scale = 0;
  double horizontal_scale = 0;
  int16_t slant = 0;  // hundredths of a degree
  int32_t leading = 0;
  int32_t baseline_shift = 0;
  TeSpacing letter_spacing;  // the normal one is part of every advance
  TeSpacing space_width;
  uint16_t alignment = 0;
  TeIndents indents;
  int32_t tolerance = 0;
  int32_t script_kind = 0;
  bool kerning = false;

  bool hyphenate = false;
  bool hyphenate_capitalized = false;
  bool hyphenate_all_capitals = false;
  int32_t min_letters_before_hyphen = 0;
  int32_t min_letters_after_hyphen = 0;
  int32_t min_hyphenated_word = 0;
  uint16_t hyphen_char = 0;
  int32_t hyphen_width = 0;

  int32_t left_extent = 0;
  int32_t ascent = 0;  // negative: above the baseline
  int32_t right_extent = 0;
  int32_t descent = 0;
};

inline constexpr int32_t kTeUnknownAdvance = kInt32Min;

struct TeDragState {
  CPoint last_point;
  TeSelection dragged;
  TeSelection drawn;
};

// Used by one thread at a time. Contexts share nothing, so several may work at once.
struct TextEngineContext : Pinned {
  explicit TextEngineContext(TeHost& host_object);
  // Frees everything without calling the host.
  ~TextEngineContext();

  TeHost& host;

  TeObjectPool<TeTextBlock> block_pool;
  TeObjectPool<TeParagraph> paragraph_pool;
  TeObjectPool<TeLine> line_pool;
  // Oldest first; operations on all blocks go from the back.
  std::vector<TeTextBlock*> blocks;
  uint32_t paragraph_serial = 0;
  TeStyle default_style{};
  uint16_t host_mode = 0;

  // Composition.
  bool composition_allowed = true;  // while not, edits only mark blocks
  TeFlowCodes flow_codes;
  TeStyleMeasures style;
  std::array<int32_t, kTeFirstDoubleByte> advance_cache{};
  std::vector<TeLine> line_snapshot;  // of the block being composed or aligned

  // Selections. Every one that is listed here forgets the objects that are destroyed.
  TeSelection selection;
  TeDragState drag;
  std::vector<TeSelection*> tracked_selections{&selection, &drag.dragged, &drag.drawn};

  std::vector<TeBlockUpdate> updates;

  // Drawing. Leaders beyond this many characters in one pass over a block are left blank.
  static constexpr int32_t kLeaderCharsPerPass = 1 << 18;
  int32_t leader_chars_left = kLeaderCharsPerPass;

  // Storing and loading.
  uint16_t last_save_id = 0;
  std::unique_ptr<TeLoader> loader;
};

// Whether the pointer, which may be null or stale, is a live object of the context.
inline bool TeIsContextBlock(const TextEngineContext& context, const TeTextBlock* block) {
  return context.block_pool.Contains(block);
}
inline bool TeIsEngineObject(const TextEngineContext& context, const TeParagraph* paragraph) {
  return context.paragraph_pool.Contains(paragraph);
}

// Destroys every block and text, telling the host of each paragraph that a block shows.
void TeTerminate(TextEngineContext& context);

// The style of new blocks, and of paragraphs that the engine makes on its own.
inline void TeSetDefaultStyle(TextEngineContext& context, TeStyle style) {
  context.default_style = style;
}
// While the mode is not 0, selected characters go to TeHost::HostLineChar and are not highlighted.
inline void TeSetHostMode(TextEngineContext& context, uint16_t mode) { context.host_mode = mode; }
inline uint16_t TeGetHostMode(const TextEngineContext& context) { return context.host_mode; }

// Gives spare room back; returns about how many bytes.
size_t TeReleaseMemory(TextEngineContext& context);

}  // namespace tvn

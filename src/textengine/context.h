// One instance of the text engine: all of its objects and all of its working state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/flags.h"
#include "base/rect.h"
#include "base/scope_guard.h"
#include "textengine/current_style.h"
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

// Answers a query that no host has a use for: the answer is always 0.
inline TeStatus TeReservedQuery(const TextEngineContext&, int32_t, int32_t, int32_t,
                                int32_t& answer) {
  answer = 0;
  return TE_OK;
}

// The memory modes of the engine's allocator. The standard allocator has none, so setting one
// changes nothing.
inline void TeSetMemoryMode(int32_t) {}
inline TeStatus TeMemoryMode0() {
  TeSetMemoryMode(0);
  return TE_OK;
}
inline TeStatus TeMemoryMode1() {
  TeSetMemoryMode(1);
  return TE_OK;
}
inline TeStatus TeMemoryMode2() {
  TeSetMemoryMode(2);
  return TE_OK;
}

// What TeReleaseMemory may give back.
enum class TeSpareMemory : uint32_t {
  StyleValues = 0x1,
  Updates = 0x2,
  TextRecord = 0x4,
};
TVN_FLAG_ENUM(TeSpareMemory)

// Gives back the spare room of what is asked for, and returns how many bytes that was, counted as
// hosts have always been told: 88 bytes for each update record of room given back. Room for ten
// records, and every record still waiting, is kept. Style-value sets and text records are handed
// out whole, so none of them is kept here to give back.
size_t TeReleaseMemory(TextEngineContext& context, Flags<TeSpareMemory> what);

}  // namespace tvn

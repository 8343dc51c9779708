/*
 * Empties a context of its texts and blocks, and trims the room that its update records take.
 */
#include "textengine/context.h"

#include <algorithm>

#include "textengine/store/loader.h"

namespace tvn {

TextEngineContext::TextEngineContext(TeHost& host_object) : host(host_object) {}

TextEngineContext::~TextEngineContext() = default;

void TeTerminate(TextEngineContext& context) {
  context.loader.reset();
  context.updates.clear();
  // The loop relies on TeFreeBlock taking the block off this list; the text is freed first, while
  // its block still exists.
  while (!context.blocks.empty()) {
    TeTextBlock& block = *context.blocks.back();
    TeFreeChain(context, block.text);
    TeFreeBlock(context, block);
  }
}

size_t TeReleaseMemory(TextEngineContext& context, Flags<TeSpareMemory> what) {
  constexpr size_t kKeptUpdates = 10;
  constexpr size_t kUpdateRecordSize = 88;
  std::vector<TeBlockUpdate>& updates = context.updates;
  const size_t capacity = updates.capacity();
  if (!what.Has(TeSpareMemory::Updates) || capacity <= kKeptUpdates) return 0;
  // Records that wait for the host are kept, however many.
  std::vector<TeBlockUpdate> kept;
  kept.reserve(std::max(updates.size(), kKeptUpdates));
  kept.assign(updates.begin(), updates.end());
  updates = std::move(kept);
  // With room for 64 records and 3 waiting, room for 10 stays, and 54 * 88 = 4752 is returned.
  return (capacity - updates.capacity()) * kUpdateRecordSize;
}

}  // namespace tvn

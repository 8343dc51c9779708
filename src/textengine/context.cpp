#include "textengine/context.h"

#include "textengine/store/loader.h"

namespace tvn {

TextEngineContext::TextEngineContext(TeHost& host_object) : host(host_object) {}

TextEngineContext::~TextEngineContext() = default;

void TeTerminate(TextEngineContext& context) {
  context.loader.reset();
  context.updates.clear();
  while (!context.blocks.empty()) {
    TeTextBlock& block = *context.blocks.back();
    TeFreeChain(context, block.text);
    TeFreeBlock(context, block);
  }
}

size_t TeReleaseMemory(TextEngineContext& context) {
  const size_t before = context.updates.capacity();
  context.updates = std::vector<TeBlockUpdate>();
  return before * sizeof(TeBlockUpdate);
}

}  // namespace tvn

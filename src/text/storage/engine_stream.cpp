/*
 * Turns the engine blocks of a flow into one run of bytes and back. Both directions walk
 * FramesOfFlow in the same order, so the first block read belongs to the first frame, and both
 * hold a MeasuringPortGuard over the engine calls. Saving assigns ids before it writes; loading
 * reads, then links, and only then replaces the old blocks.
 */
#include "text/storage/engine_stream.h"

#include <algorithm>

#include "archive/doc_archive.h"

namespace tvn {
namespace {

TeReadFn MemStreamRead(std::span<const uint8_t> bytes) {
  return [bytes](std::span<uint8_t> buffer) mutable {
    // Near the end the count falls short: with 10 bytes left, a buffer of 16 gets 10, and the next
    // call gets 0.
    const size_t count = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), count, buffer.begin());
    bytes = bytes.subspan(count);
    return count;
  };
}

TeWriteFn GlobalStreamWrite(std::vector<uint8_t>& stream) {
  return [&stream](std::span<const uint8_t> bytes) {
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    return bytes.size();
  };
}

}  // namespace

std::vector<CTextFrame*> FramesOfFlow(CTextFrame& frame) {
  if (!frame.chain) return {&frame};
  return {frame.chain->begin(), frame.chain->end()};
}

std::optional<std::vector<uint8_t>> SaveEngineStream(CTextFrame& frame, CDocArchive& out) {
  CTextEngineDoc& doc = *frame.engine_doc;
  const MeasuringPortGuard guard(doc);
  HolderWriter holders{out};
  const ScopedValue installed(doc.holder_writer, &holders);
  const std::vector<CTextFrame*> frames = FramesOfFlow(frame);

  TeBeginSave(doc.context);
  // Ids are given to the blocks of all frames before any is written, so that a block can name one
  // that follows it.
  for (const CTextFrame* member : frames) {
    if (TeAssignSaveIds(doc.context, member->state.block()) != TE_OK) return std::nullopt;
  }
  std::vector<uint8_t> stream;
  const TeWriteFn write = GlobalStreamWrite(stream);
  for (const CTextFrame* member : frames) {
    if (TeWriteObject(doc.context, member->state.block(), write) != TE_OK || holders.failed)
      return std::nullopt;
  }
  return stream;
}

TeStatus LoadEngineStream(CTextFrame& frame, std::span<const uint8_t> bytes) {
  CTextEngineDoc& doc = *frame.engine_doc;
  const MeasuringPortGuard guard(doc);
  const std::vector<CTextFrame*> frames = FramesOfFlow(frame);
  const TeReadFn read = MemStreamRead(bytes);

  TeBeginLoad(doc.context);
  ScopeExit abort([&] { TeAbortLoad(doc.context); });
  std::vector<TeTextBlock*> blocks(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    TextBlockHostRecord& record = frames[i]->state.block_host->record;
    if (const TeStatus status = TeReadBlock(doc.context, &record, blocks[i], read)) return status;
  }
  for (TeTextBlock* block : blocks) {
    if (const TeStatus status = TeResolveLoadedLinks(doc.context, block)) return status;
  }
  abort.Dismiss();

  for (size_t i = 0; i < frames.size(); ++i) {
    CTextBlockHost& host = *frames[i]->state.block_host;
    // The old block is deleted as the new one takes its place. Nothing returns early once the
    // swaps begin, so a flow is not left half replaced.
    TeDeleteBlock(doc.context, std::exchange(host.record.block, blocks[i]));
    host.region.reset();
  }
  return TeEndLoad(doc.context);
}

}  // namespace tvn

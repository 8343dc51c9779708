/*
 * Wraps a data block that draws, measures and stores itself, and finds or makes that block when a
 * record is read. Reading asks a registered service for the block first and falls back to a
 * generic one that keeps the data. In RIFF the block sits in a chunk of its own, so reading and
 * writing must leave the record's chunk and continue in a new one. SetDataBlock is the one way in
 * for a block after construction, as it also drops the cached bounds.
 */
#include "model/symbols/embedded_symbol.h"

#include "model/bodies/tagged_data_block.h"
#include "model/symbols/builtin_symbols.h"
#include "render/render_context.h"

namespace tvn {
namespace {

// After either tag the block follows in a chunk of its own, and the record goes on in another.
constexpr uint32_t kPlainBlockTag = 0x20000052;
constexpr uint32_t kTaggedBlockTag = 0x28000052;
constexpr ChunkName kBlockChunk = PlainChunk("drbb");
constexpr ChunkName kContinuationChunk = PlainChunk("drad");

constexpr uint8_t kStreamTagged = 1;
constexpr uint8_t kStreamHasNoBlock = 2;

// The library reads only the named bits; the others are reported as they are.
constexpr Capabilities kCapabilitiesWithoutBlock =
    Capability::NotTurned | Capabilities::FromBits(0x18);

// Null both when no service is registered and when the service makes nothing; the callers need not
// tell these apart.
CRefPtr<CDataBlock> MakeFromService(CDocArchive& in, ServiceId<DataBlockFactory> id) {
  const auto factory = GetService(id);
  return factory ? factory(in) : nullptr;
}

// For a component that is not present.
CRefPtr<CDataBlock> MakeKeeper(uint32_t class_id, bool tagged) {
  if (tagged) return MakeRef<CTaggedDataBlock>(class_id);
  return MakeRef<CDataBlock>(HIWORD(class_id), class_id);
}

// At the start of the block's chunk. Null when it cannot be read.
CRefPtr<CDataBlock> ReadBlockChunk(CRiffArchive& in, bool tagged) {
  uint32_t class_id;
  if (!in.Read(class_id)) return nullptr;
  int32_t id = 0;
  if (in.Peek(id) && id < 0) return in.GetObject<CDataBlock>(id);

  CRefPtr<CDataBlock> block;
  // A service of this kind reads the whole block itself, so its result is returned without a call
  // to ReadRiff.
  if (class_id == RiffDataBlockReader(HIWORD(class_id)).value) {
    block = MakeFromService(in, {class_id});
    if (block) return block;
    // The service may have read part of the chunk before it gave up. The keeper has to start just
    // behind the class id again.
    in.Rewind();
    if (!in.Read(class_id)) return nullptr;
  } else if (class_id == RiffDataBlockFactory(HIWORD(class_id)).value) {
    // A service of this kind only makes the block, which then reads itself below.
    block = MakeFromService(in, {class_id});
  }
  if (!block) block = MakeKeeper(class_id, tagged);
  block->SetChunk(*in.GetChunkInfo());
  // If reading fails and the block was already entered under its id, the entry is replaced by
  // null, so that later references do not get a half-read block.
  if (block->ReadRiff(in)) return block;
  // In a plain block that word is no id.
  if (id > 0 && in.GetLinkedObject<CDataBlock>(-id) == block) in.AddObject(id, nullptr);
  return nullptr;
}

bool EnterNextChunk(CRiffArchive& in, ChunkName& name) {
  // Cleared first, so that a failed Ascend does not leave the previous chunk's name behind.
  name = {};
  return in.Ascend() && in.Descend(name) == DescendResult::Entered;
}

bool WriteBlockField(CRiffArchive& out, const CDataBlock& block) {
  // The tag still goes into the record's current chunk. The continuation chunk is left open for
  // the fields that follow.
  return out.Write(block.IsTagged() ? kTaggedBlockTag : kPlainBlockTag) && out.Ascend() &&
         out.CreateChunk(kBlockChunk) && block.WriteRiff(out) && out.Ascend() &&
         out.CreateChunk(kContinuationChunk);
}

}  // namespace

void CEmbeddedSymbol::SetDataBlock(CRefPtr<CDataBlock> block) {
  block_ = std::move(block);
  InvalidateBounds();
}

Capabilities CEmbeddedSymbol::GetCapabilities() const {
  return block_ ? block_->GetCapabilities() : kCapabilitiesWithoutBlock;
}

int32_t CEmbeddedSymbol::GetPrimitiveCount() const {
  // The symbol counts as one itself: a block of 4 gives 5, and no block gives 1.
  return SaturatingAdd(1, block_ ? block_->GetPrimitiveCount() : 0);
}

bool CEmbeddedSymbol::DrawContents(CRenderContext& context, PaintFlags flags) {
  if (!block_) return true;
  if (!flags.Has(PaintFlag::EmbeddedAsFrames)) {
    // The block's result is not passed on, so a block that fails to draw does not make the symbol
    // fail.
    block_->Draw(context, flags);
  } else if (CRect frame = GetGeometricBounds(); frame.IsValid()) {
    // The bounds include the symbol's transform, which would otherwise be applied twice to the
    // frame.
    GetTransform().matrix.InverseTransformRect(frame);
    context.DrawRectangle(frame);
  }
  return true;
}

CRect CEmbeddedSymbol::CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  return block_ ? block_->GetBounds(context, mode, flags) : kEmptyRect;
}

bool CEmbeddedSymbol::ReadBlockField(CRiffArchive& in, bool tagged) {
  ChunkName name;
  if (!EnterNextChunk(in, name)) return false;
  SetDataBlock(name == kBlockChunk ? ReadBlockChunk(in, tagged) : nullptr);
  if (!block_) in.ReportStatus(LoadStatus::DataBlockNotRead);
  // If the block's chunk was absent, the first chunk entered is already the continuation, and
  // another step would skip the remaining fields.
  return name == kContinuationChunk || EnterNextChunk(in, name);
}

bool CEmbeddedSymbol::ReadRiff(CDocArchive& in) {
  return ReadRecord(in, kEmbeddedSymbolTag, [&](uint32_t tag) {
    if (tag != kPlainBlockTag && tag != kTaggedBlockTag) return in.SkipTaggedField(tag);
    // Fails for an archive that is not RIFF, because the block needs chunks.
    return in.AsRiff() && ReadBlockField(*in.AsRiff(), tag == kTaggedBlockTag);
  });
}

bool CEmbeddedSymbol::WriteRiff(CDocArchive& out) const {
  return WriteRecord(out, kEmbeddedSymbolTag, [&] {
    return !block_ || (out.AsRiff() && WriteBlockField(*out.AsRiff(), *block_));
  });
}

bool CEmbeddedSymbol::ReadStream(CDocArchive& in) {
  uint8_t flags, component;
  int32_t id;
  if (!CSymbol::ReadStream(in) || !in.Read(flags)) return false;
  if (flags & kStreamHasNoBlock) return true;
  if (!in.Read(component, id)) return false;
  if (id < 0) {
    SetDataBlock(in.GetObject<CDataBlock>(id));
    return true;
  }

  const auto service = StreamDataBlockFactory(component);
  CRefPtr<CDataBlock> block = MakeFromService(in, service);
  // The service id doubles as the class id that the keeper stores.
  if (!block) block = MakeKeeper(service.value, flags & kStreamTagged);
  // Here an unreadable block fails the whole symbol, and its id is never entered.
  if (!block->ReadStream(in)) return false;
  in.AddObject(id, block);
  SetDataBlock(std::move(block));
  return true;
}

}  // namespace tvn

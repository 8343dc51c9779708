/*
 * Keeps the ordered list of frames that share one text, and moves frames into and out of their
 * common engine document. The list holds plain pointers while each frame holds a reference to the
 * chain, so leaving must take care of both sides. When a frame leaves, shared pointers and holders
 * pass to the first remaining frame before its blocks are destroyed. The chain is stored as an
 * object index with a frame count, which a reader hands to the document.
 */
#include "text/frame_chain.h"

#include <algorithm>

#include "model/symbol.h"
#include "text/line_flow.h"
#include "text/selection_display.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

constexpr uint32_t kFrameCountTag = 135;
constexpr uint32_t kChainEndTag = FieldTag(kFrameChainTag).EndTag();

// Forward iterators give the first match and reverse ones the last, which matters where frames
// overlap. Frames without a block host are passed over.
template <class Iterator>
CTextFrame* FirstHolding(Iterator begin, Iterator end, CPoint point) {
  if (end - begin < 2) return nullptr;
  const auto found = std::find_if(begin, end, [&](const CTextFrame* frame) {
    return frame->state.block_host && frame->state.block_host->GetFrameRect().Contains(point);
  });
  return found != end ? *found : nullptr;
}

// Destroys the blocks that name the host. Unless `with_text`, their text goes to the rest of the
// flow, if there is one.
bool DestroyBlocks(CTextEngineDoc& doc, CTextBlockHost& host, bool with_text) {
  // Collected beforehand, because destroying a block changes the list being walked.
  std::vector<TeTextBlock*> blocks;
  for (TeTextBlock* block : doc.context.blocks) {
    if (block->host_data == &host.record) blocks.push_back(block);
  }
  const MeasuringPortGuard guard(doc);
  const ScopedHiddenSelection selection(doc);
  bool destroyed = true;
  for (TeTextBlock* block : blocks) {
    // The host may be destroyed right after this, so the block must not keep pointing at its
    // record.
    block->host_data = nullptr;
    const bool alone = !block->previous && !block->next;
    // A block without neighbours has nobody to take its text, so it is deleted along with it. A
    // failure is remembered but does not stop the loop.
    destroyed &= (with_text || alone ? TeDeleteBlock : TeRemoveBlock)(doc.context, block) == TE_OK;
    FlowLinesIntoRects(doc, doc.frame);
  }
  return destroyed;
}

}  // namespace

// A clone is another reference to the same chain, so its holder still refers to the same list of
// frames.
CRefPtr<CRefObject> CTextFrameChain::Clone() const {
  return CRefPtr(const_cast<CTextFrameChain*>(this));
}

// Only compares addresses, so the frame passed in need not be a member.
CTextFrame* CTextFrameChain::FindFrame(const CTextFrame* frame) const {
  const auto found = std::ranges::find(frames_, frame);
  return found != frames_.end() ? *found : nullptr;
}

CTextFrame* CTextFrameChain::FindFrameAt(CPoint point) const {
  return FirstHolding(begin(), end(), point);
}

TextBlockHostRecord* CTextFrameChain::FindBlockRecordAt(CPoint point) const {
  CTextFrame* frame = FirstHolding(frames_.rbegin(), frames_.rend(), point);
  return frame ? &frame->state.block_host->record : nullptr;
}

void CTextFrameChain::AddFrame(CTextFrame& frame) {
  frames_.push_back(&frame);
  frame.chain.Assign(this);
}

void CTextFrameChain::Reorder(std::vector<CTextFrame*> frames) {
  std::vector<CTextFrame*> sorted = frames;
  std::ranges::sort(sorted);
  std::vector<CTextFrame*> own = frames_;
  std::ranges::sort(own);
  // Sorted copies show whether both lists hold the same frames: for A, B, C the order C, A, B is
  // accepted, while A, B or A, A, B changes nothing.
  if (sorted == own) frames_ = std::move(frames);
}

// The others keep the document, and the holders that its text may use.
bool CTextFrameChain::Leave(CTextFrame& frame, bool with_text) {
  const ScopedObjectLock lock;
  // The frame may hold the last reference; this one keeps the chain alive until the function ends.
  const CRefPtr<CTextFrameChain> alive = std::move(frame.chain);
  std::erase(frames_, &frame);
  // The last frame loses its place in the chain but keeps its document, block and text.
  if (frames_.empty()) return true;

  CTextFrame& heir = *frames_.front();
  const std::shared_ptr<CTextEngineDoc> doc = heir.engine_doc;
  // Must come before DestroyBlocks, which flows the lines again through `doc->frame`.
  if (doc && doc->frame == &frame) doc->frame = &heir;
  if (doc && doc->last_caret_frame == &frame) doc->last_caret_frame = &heir;
  heir.state.holders.ShareHolders(frame.state.holders);
  for (const CTextFrame* other : frames_) {
    if (!other->owner) continue;
    other->owner->InvalidateBounds();
    other->owner->NoteEdited();
  }
  frame.engine_doc.reset();
  std::unique_ptr<CTextBlockHost>& host = frame.state.block_host;
  const bool destroyed = !doc || !host || DestroyBlocks(*doc, *host, with_text);
  // Only now can the host go, since DestroyBlocks finds the blocks by the address of its record.
  host.reset();
  return destroyed;
}

bool CTextFrameChain::UnlinkFrame(CTextFrame& frame) { return Leave(frame, /*with_text=*/false); }

bool CTextFrameChain::RemoveFrame(CTextFrame& frame) {
  if (frames_.size() < 2 || !frame.state.IsEngineMode()) return UnlinkFrame(frame);
  // Copied before leaving, because Leave deletes the text of this frame's blocks from the shared
  // document.
  const CRefPtr<CTextFrame> copy = frame.Duplicate();
  const bool removed = Leave(frame, /*with_text=*/true);
  frame.engine_doc = std::move(copy->engine_doc);
  // The document came from the copy, which dies at the end of this function, so its frame pointers
  // must name this frame instead.
  frame.engine_doc->frame = frame.engine_doc->last_caret_frame = &frame;
  frame.state.block_host = std::move(copy->state.block_host);
  frame.state.holders.ShareHolders(copy->state.holders);
  return removed;
}

// ---- Stored forms

bool CTextFrameChain::WriteRiff(CDocArchive& out, int32_t& index) const {
  // A negative index leaves just the tag, the index and the end tag; the count was stored the
  // first time.
  index = out.FindOrAddObject(this);
  return out.Write(kFrameChainTag, index) &&
         (index < 0 || out.WriteField(kFrameCountTag, Saturate<uint32_t>(GetCount()))) &&
         out.Write(kChainEndTag);
}

bool CTextFrameChain::ReadRiff(CTextEngineDoc& doc, CDocArchive& in) {
  int32_t index;
  if (!in.Read(index)) return false;
  // Registered before the group is read, so that a later index can be resolved to this chain.
  if (index > 0) in.AddObject(index, CRefPtr(this));
  return in.ReadGroup(kChainEndTag, [&](uint32_t tag) {
    return tag == kFrameCountTag ? in.ReadField(doc.frames_expected) : in.SkipTaggedField(tag);
  });
}

// Here the caller has already read the index, and the count follows bare, without a tag or an end
// tag.
bool CTextFrameChain::ReadOldCount(CTextEngineDoc& doc, CDocArchive& in, int32_t index) {
  if (index > 0) in.AddObject(index, CRefPtr(this));
  return in.Read(doc.frames_expected);
}

// ---- A frame's side

CTextFrame& CTextFrame::Head() {
  CTextFrame* first = chain ? chain->GetFirstFrame() : nullptr;
  return first ? *first : *this;
}

TextBlockHostRecord* CTextFrame::FindBlockRecordAt(CPoint point) {
  // The chain finds nothing when it has a single frame or the point lies outside them all; the
  // frame's own record then serves.
  if (auto* record = chain ? chain->FindBlockRecordAt(point) : nullptr) return record;
  return state.block_host ? &state.block_host->record : nullptr;
}

bool CTextFrame::UnlinkFromChain() {
  // Comes first because RemoveFrame checks for engine mode, and without it the frame would leave
  // its text behind.
  EnsureEngine();
  return chain && chain->RemoveFrame(*this);
}

// Has to run before AddFrame, since a frame already listed in its chain is refused.
bool CTextFrame::JoinChainEngine(CTextFrame& first) {
  if (!first.engine_doc || first.engine_doc == engine_doc || !state.block_host ||
      (chain && chain->FindFrame(this)))
    return false;
  const MeasuringPortGuard guard(*first.engine_doc);
  TextBlockHostRecord& record = state.block_host->record;
  std::optional<BandRegion> region;
  TeTextRecord text;
  TeSizeMode size_mode = TeSizeMode::Fixed;
  // Region, size mode and text are taken out of the old document now, because replacing
  // `engine_doc` below may free it. A shaped size mode is not carried over; the block stays fixed.
  if (engine_doc && TeIsContextBlock(engine_doc->context, record.block)) {
    region = record.block->region;
    if (!TeIsShaped(record.block->size_mode)) size_mode = record.block->size_mode;
    if (state.EngineTextLength() > 0) TeGetText(engine_doc->context, state.FirstParagraph(), text);
  }

  engine_doc = first.engine_doc;
  TextEngineContext& context = engine_doc->context;
  // The old pointer belongs to the document just given up.
  record.block = nullptr;
  if (TeCreateBlock(context, &record, record.block, record.width, record.height) != TE_OK)
    return false;
  record.block->size_mode = size_mode;
  state.block_host->region = region;
  return (!region || TeSetBlockRegion(context, record.block, &*region) == TE_OK) &&
         (text.characters.empty() || TeAppendText(context, record.block, text) == TE_OK);
}

}  // namespace tvn

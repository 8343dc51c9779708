#include "text/storage/stored_body.h"

#include "text/storage/engine_stream.h"

namespace tvn {
namespace {

void TakeAttributes(CTextFrameState& state, StoredFormats& formats) {
  AttributeSet& set = formats.attributes;
  state.pen = std::move(set.pen);
  state.fill = std::move(set.fill);
  state.shadow = std::move(set.shadow);
  state.second_fill = std::move(formats.second_fill);
  if (set.char_format) state.char_format = *set.char_format;
}

void AddHolder(CTextFrameState& state, const StoredHolder& stored) {
  const AttributeRefs set = stored.attributes.Refs();
  CTextFormatHolder& holder = state.NewHolder({set.char_format, PointerTo(stored.paragraph_format),
                                               PointerTo(stored.text_attr), set.fill,
                                               stored.second_fill.get(), set.pen, set.shadow});
  if (stored.bullet) {
    holder.paragraph_format.bullet_symbol = stored.bullet;
    holder.flags = HolderFlag::InlineBullet | HolderFlag::BulletBoundsStale;
  }
  state.holders.SetHolderId(holder, stored.key);
}

// The frame shares its document with no other. It keeps its shape, and whatever layout was read.
void MakePlain(CTextFrame& frame, std::string text) {
  CTextFrameState& state = frame.state;
  frame.engine_doc.reset();
  state.plain_mode = true;
  state.text = std::move(text);
  state.block_host.reset();
  state.holders.Clear();
  state.paragraph_format.reset();
  state.text_attr.reset();
}

// The engine makes no block of such a size.
bool HasImpossibleSize(const CTextBlockHost& host) {
  return host.record.width < 0 || host.record.height < 0;
}

// So that the drawing still loads. The text of a chain stays with its other frames.
void ShowAsUnreadable(CTextFrame& frame) {
  if (const CRefPtr<CTextFrameChain> chain = frame.chain) chain->UnlinkFrame(frame);
  MakePlain(frame, "???");
  CTextFrameState& state = frame.state;
  state.second_fill = {};
  state.pen = {};
  state.shadow = {};
  state.paragraph_value = kParagraphLeft;
  state.alignment = kAlignTop;
  state.anchor = {};
}

void LayIntoShape(CTextFrame& frame) {
  CTextFrameState& state = frame.state;
  const CTransform transform = state.transform;
  frame.SetTransform(state.shape, &transform);
  const int32_t alignment = state.GetAlignment();
  const bool in_rectangle = state.shape && state.shape->kind() == GeometryKind::Rectangle;
  if ((in_rectangle && alignment != kAlignTop) || state.GetFlowCodes() == kTeVerticalFlow)
    frame.SetAlignment(alignment);
}

bool LayAlongPath(CTextFrame& frame) {
  CTextFrameState& state = frame.state;
  const CTransform transform = state.transform;
  if (!state.shape || !frame.SetShape(state.shape, state.GetPathParameters(), &transform))
    return false;
  if (state.path_layout && state.path_anchor != CPoint{})
    state.path_layout->FindNearestSegment(state.path_anchor);
  return true;
}

bool RebuildLayout(CTextFrame& frame) {
  const CTextFrameState& state = frame.state;
  const FrameLayoutKind kind = state.path_mode;
  if (kind == FrameLayoutKind::OnPath) return LayAlongPath(frame);
  if (kind == FrameLayoutKind::InShape && state.shape) {
    LayIntoShape(frame);
  } else if (kind == FrameLayoutKind::InShape || kind == FrameLayoutKind::Shapeless) {
    frame.SetFrameLayout(state.anchor, state.GetParagraphValue(), state.GetAlignment());
  }
  return true;
}

// The frames of a chain arrive in the order of the file, and its text holds a block for each in
// the order of the chain. When each frame says where it stood, the chain takes that order again,
// and its first frame the holders, which came with the frame that arrived first.
void RestoreChainOrder(CTextFrameChain& chain) {
  std::vector<CTextFrame*> ordered(chain.GetCount());
  for (CTextFrame* frame : chain) {
    const uint32_t place = frame->state.block_host->stored_place;
    if (place == 0 || place > ordered.size() || ordered[place - 1]) return;
    ordered[place - 1] = frame;
  }
  CTextFrame& arrived_first = *chain.GetFirstFrame();
  chain.Reorder(ordered);
  CTextFrame& head = *chain.GetFirstFrame();
  if (&head != &arrived_first) head.state.holders.ShareHolders(arrived_first.state.holders);
}

// Only text on a path needs more than the stored fields to be laid out.
bool CanRebuildLayout(const CTextFrameState& state) {
  return state.path_mode != FrameLayoutKind::OnPath || state.shape;
}

// Loads the text that has waited for the frames of the chain, and lays them out: the place of a
// frame that stands above or about its anchor depends on its share of the text.
bool LoadChainText(CTextFrame& member, CDocArchive& in) {
  if (member.chain) RestoreChainOrder(*member.chain);
  const auto stream = std::exchange(member.engine_doc->engine_data, std::nullopt);
  const bool loaded = !stream || LoadEngineStream(member, *stream) == TE_OK;
  bool laid_out = true;
  for (CTextFrame* frame : FramesOfFlow(member)) {
    if (HasImpossibleSize(*frame->state.block_host)) ShowAsUnreadable(*frame);
    if (loaded && !frame->state.plain_mode && !RebuildLayout(*frame) && frame == &member)
      laid_out = false;
  }
  return loaded ? laid_out : in.Fail(LoadStatus::OutOfMemory);
}

// Should the chain's last frames never come, its text goes to those that did.
void CompleteAtEndOfObjects(CRefPtr<CTextFrameChain> chain, CDocArchive& in) {
  in.AtEndOfObjects([chain = std::move(chain), &in] {
    CTextFrame* first = chain->GetFirstFrame();
    if (!first || first->engine_doc->frames_read >= first->engine_doc->frames_expected) return;
    in.ReportStatus(LoadStatus::DataBlockNotRead);
    LoadChainText(*first, in);
  });
}

bool EnterChain(CTextFrame& frame, StoredBody& body, CDocArchive& in) {
  if (body.starts_chain) {
    frame.engine_doc->engine_data = std::move(body.engine_stream);
    CompleteAtEndOfObjects(body.chain, in);
  } else {
    TextBlockHostRecord& record = frame.state.block_host->record;
    const ScopedValue width(record.width, record.block->width);
    const ScopedValue height(record.height, record.block->height);
    CTextFrame* first = body.chain->GetFirstFrame();
    if (!first || !frame.JoinChainEngine(*first)) return false;
  }
  body.chain->AddFrame(frame);
  CTextEngineDoc& doc = *frame.engine_doc;
  if (++doc.frames_read < doc.frames_expected) return CanRebuildLayout(frame.state);
  if (doc.frames_read > doc.frames_expected) in.ReportStatus(LoadStatus::DataBlockNotRead);
  return LoadChainText(frame, in);
}

// With an empty block, which stands in for the stored one until that is loaded.
void StartEngineFrame(CTextFrame& frame, StoredBody& body) {
  CTextFrameState& state = frame.state;
  CTextEngineDoc& doc = frame.EnsureEngineDoc();
  state.plain_mode = false;
  state.paragraph_format = std::move(body.paragraph_format);
  state.text_attr = std::move(body.text_attr);
  state.block_host = std::move(body.block_host);
  TextBlockHostRecord& record = state.block_host->record;
  TeCreateBlock(doc.context, &record, record.block, std::max(record.width, 0),
                std::max(record.height, 0));
  for (const StoredHolder& holder : body.holders) AddHolder(state, holder);
}

}  // namespace

bool BuildFrame(CTextFrame& frame, StoredBody body, CDocArchive& in) {
  TakeAttributes(frame.state, body);
  if (body.plain_text) {
    MakePlain(frame, std::move(*body.plain_text));
    return true;
  }
  if (!body.block_host || !body.paragraph_format || !body.text_attr) return false;

  const ScopedObjectLock lock;
  const bool unreadable = HasImpossibleSize(*body.block_host);
  StartEngineFrame(frame, body);
  if (body.chain) return EnterChain(frame, body, in);
  if (unreadable) {
    ShowAsUnreadable(frame);
  } else if (body.engine_stream && LoadEngineStream(frame, *body.engine_stream) != TE_OK) {
    return in.Fail(LoadStatus::OutOfMemory);
  }
  return unreadable || RebuildLayout(frame);
}

}  // namespace tvn

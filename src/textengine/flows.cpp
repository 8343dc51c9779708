// Making and destroying blocks, linking them into flows, and giving flows their text.
#include <utility>

#include "textengine/blocks.h"
#include "textengine/compose/reflow.h"
#include "textengine/edit/paragraph_edit.h"
#include "textengine/edit/selection.h"

namespace tvn {
namespace {

void FreeLinesFrom(TeTextBlock* block) {
  for (; block; block = block->next) TeFreeBlockLines(*block);
}

// After a change to the blocks of a flow any paragraph may have to move.
TeStatus ComposeWholeFlow(TextEngineContext& context, TeTextBlock& member) {
  // Any block of the flow will do as `member`, since numbering, flagging and composing start from
  // the head. When composing fails, nothing is reported, but the callers' changes to the links
  // remain.
  TeTextBlock& first = *TeGetFirstInChain(&member);
  TeNumberFrom(&first);
  TeSetChainFlags(first.text, TeFlag::Compose);
  const TeStatus status = TeMarkAndCompose(context, first);
  if (status == TE_OK) TeReportMarkedBlocks(context, first);
  return status;
}

// Makes the paragraph the head of a chain of its own, shown by no line.
void CutChainBefore(TeParagraph& head) {
  // The paragraphs after the head leave the chain with it, so their lines must go too; otherwise
  // blocks would keep lines of text they no longer hold.
  for (TeParagraph* paragraph = &head; paragraph; paragraph = paragraph->next) {
    TeReleaseLines(*paragraph);
  }
  TeCutChainBefore(head);
  TeNumberFrom(&head);
}

// Makes the paragraph the head of a text that no block shows.
void CutTextBefore(TextEngineContext& context, TeParagraph& head) {
  // Blocks point to the first paragraph of their text. A head without a predecessor is that
  // paragraph, so they must let go of it; otherwise their pointer still names the right head.
  if (!head.previous) TeReplaceText(context, head, nullptr);
  CutChainBefore(head);
}

// Returns a block of the rest of the flow; null, and nothing happens, when the block is alone.
TeTextBlock* LeaveFlow(TeTextBlock& block) {
  TeTextBlock* neighbour = block.previous ? block.previous : block.next;
  if (!neighbour) return nullptr;
  // Comes before the unlinking because FreeLinesFrom follows `next`: text moves up into the blocks
  // behind this one, so their lines are void as well.
  FreeLinesFrom(&block);
  TeUnlink(block);
  block.text = nullptr;
  block.index = 0;
  return neighbour;
}

// With lines, the copy holds just the ranges they cover. Without lines, the first block of a flow
// stands for the whole chain, while a later block yields null.
TeParagraph* CopyShownText(TextEngineContext& context, const TeTextBlock& block) {
  if (!block.first_line) {
    return block.text && !block.previous ? &TeCopyChain(context, *block.text) : nullptr;
  }
  return TeCopyPieces(context, TeShownPieces(block));
}

TeTextBlock& NewUnshapedCopy(TextEngineContext& context, const TeTextBlock& source,
                             TeHostData host_data, TeParagraph* text) {
  TeTextBlock& block = TeNewBlock(context, host_data, source.width, source.height);
  // The region is not copied, and mode Region requires one, so a shaped source gives a Fixed copy.
  // Automatic sizes carry over.
  block.size_mode = TeIsShaped(source.size_mode) ? TeSizeMode::Fixed : source.size_mode;
  block.alignment = source.alignment;
  block.text = text;
  TeSetChainFlags(text, TeFlag::Measure | TeFlag::Compose);
  return block;
}

TeStatus TeJoinFlows(TextEngineContext& context, TeTextBlock* first, TeTextBlock* second,
                     bool merge_text) {
  if (!TeIsContextBlock(context, first) || !TeIsContextBlock(context, second)) {
    return TE_ERR_NOT_OBJECT;
  }
  // `second` must head its flow, and `first` must not belong to that flow. With A linked to B,
  // joining B to A would close a ring that no walk along `next` could leave.
  if (second->previous || TeGetFirstInChain(first) == second) return TE_ERR_LINK;
  if (const TeStatus status = TeSetBlockFlowCodes(context, second, first->flow_codes))
    return status;

  TeBeginReport(context);
  FreeLinesFrom(first->next);
  FreeLinesFrom(second);
  TeInsertChainAfter(*first, *second);
  // Appending is needed only when both flows have text. When just one has, the next call hands it
  // to all the joined blocks, and there is nothing to merge.
  TeParagraph* appended = first->text ? second->text : nullptr;
  TeSetFlowText(*first, first->text ? first->text : second->text);
  if (appended) {
    TeAppendParagraphs(*first->text, *appended);
    if (merge_text) TeMergeWithPrevious(context, *appended);
  }
  return ComposeWholeFlow(context, *first);
}

}  // namespace

TeStatus TeMarkAndCompose(TextEngineContext& context, TeTextBlock& block) {
  block.flags |= TeFlag::ComposeFlow;
  return TeComposeFlow(context, block);
}

TeStatus TeAppendToFlow(TextEngineContext& context, TeTextBlock& block, TeParagraph& chain) {
  for (TeParagraph* paragraph = &chain; paragraph; paragraph = paragraph->next) {
    paragraph->flags |= TeFlag::Compose;
    // A paragraph that brings a style keeps its runs. One without gets a single run in the block's
    // default style, and must then be measured in that style before it is composed.
    if (TeFirstStyleOf(*paragraph) != TeStyle::None) continue;
    paragraph->runs = RunList(TeDefaultStyleOf(block));
    paragraph->flags |= TeFlag::Measure;
  }
  if (block.text) {
    TeAppendParagraphs(*block.text, chain);
  } else {
    TeSetFlowText(block, &chain);
  }
  TeBeginReport(context);
  return TeMarkAndCompose(context, *TeGetFirstInChain(&block));
}

TeStatus TeCreateBlock(TextEngineContext& context, TeHostData host_data, TeTextBlock*& block,
                       int32_t width, int32_t height) {
  if (width < 0 || height < 0) return TE_ERR_BAD_ARG;
  block = &TeNewBlock(context, host_data, width, height);
  return TE_OK;
}

TeStatus TeCreateBlockLike(TextEngineContext& context, const TeTextBlock* source,
                           TeHostData host_data, TeTextBlock*& block) {
  if (!TeIsContextBlock(context, source)) return TE_ERR_NOT_OBJECT;
  TeTextBlock& like = TeNewBlock(context, host_data, source->width, source->height);
  like.region = source->region;
  // A block has no field for a polygon, so that mode is left out and the new block stays Fixed.
  if (source->size_mode != TeSizeMode::Polygon) like.size_mode = source->size_mode;
  block = &like;
  return TE_OK;
}

TeStatus TeDuplicateBlock(TextEngineContext& context, const TeTextBlock* source,
                          TeHostData host_data, TeTextBlock*& block) {
  if (!TeIsContextBlock(context, source)) return TE_ERR_NOT_OBJECT;
  block = &NewUnshapedCopy(context, *source, host_data, CopyShownText(context, *source));
  return TE_OK;
}

TeStatus TeDuplicateFlowText(TextEngineContext& context, const TeTextBlock* source,
                             TeHostData host_data, TeTextBlock*& block) {
  if (!TeIsContextBlock(context, source)) return TE_ERR_NOT_OBJECT;
  // The blocks of a flow share one text pointer, so whichever block is the source, the copy also
  // takes in what its neighbours show.
  TeParagraph* text = source->text ? &TeCopyChain(context, *source->text) : nullptr;
  block = &NewUnshapedCopy(context, *source, host_data, text);
  TeBeginReport(context);
  return TeMarkAndCompose(context, *block);
}

TeStatus TeReplaceWithDuplicate(TextEngineContext& context, TeTextBlock*& block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // The copy comes first because it is read from the old block's lines, which deletion frees.
  TeTextBlock& copy =
      NewUnshapedCopy(context, *block, block->host_data, CopyShownText(context, *block));
  // The old block is gone even when composing the rest of its flow fails.
  return TeDeleteBlock(context, std::exchange(block, &copy));
}

TeStatus TeDeleteBlock(TextEngineContext& context, TeTextBlock* block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // Inside a flow, only what this block shows is deleted, since its neighbours show the rest. A
  // lone block takes its whole chain along, including text beyond its last line.
  if (block->previous || block->next) {
    for (const auto& [paragraph, range] : TeShownPieces(*block)) {
      TeDeleteRange(context, *paragraph, range.from, range.to);
    }
  } else {
    TeFreeChain(context, block->text);
  }
  return TeRemoveBlock(context, block);
}

TeStatus TeRemoveBlock(TextEngineContext& context, TeTextBlock* block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  TeTextBlock* rest = LeaveFlow(*block);
  // LeaveFlow clears the text of a block that had neighbours, so this refuses a lone block that
  // still has text, before anything is destroyed.
  if (block->text) return TE_ERR_LINK;
  TeBeginReport(context);
  TeFreeBlock(context, *block);
  return rest ? ComposeWholeFlow(context, *rest) : TE_OK;
}

TeStatus TeDestroyObject(TextEngineContext& context, TeTextBlock* block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // A flow is destroyed from its end: a block with a successor is refused, and the shared text is
  // freed with the block that has no predecessor. Nothing is composed again.
  if (block->next) return TE_ERR_NOT_FOUND;
  if (!block->previous) TeFreeChain(context, block->text);
  TeFreeBlock(context, *block);
  return TE_OK;
}

TeStatus TeDestroyObject(TextEngineContext& context, TeParagraph* chain) {
  if (!TeIsEngineObject(context, chain)) return TE_ERR_NOT_OBJECT;
  TeFreeChain(context, chain);
  return TE_OK;
}

TeStatus TeLinkBlocks(TextEngineContext& context, TeTextBlock* first, TeTextBlock* second) {
  return TeJoinFlows(context, first, second, false);
}

TeStatus TeLinkBlocksMergeText(TextEngineContext& context, TeTextBlock* first,
                               TeTextBlock* second) {
  return TeJoinFlows(context, first, second, true);
}

TeStatus TeUnlinkBlocks(TextEngineContext& context, TeTextBlock* first, TeTextBlock* second) {
  if (!TeIsContextBlock(context, first) || !TeIsContextBlock(context, second)) {
    return TE_ERR_NOT_OBJECT;
  }
  if (first->next != second) return TE_ERR_LINK;

  TeBeginReport(context);
  TeParagraph* second_text = nullptr;
  // `second` may be without lines while a later block has some, so the search runs down the flow.
  // If it finds none, `second_text` stays null and all the text remains with `first`.
  if (const TeLine* line = TeFirstLineInFlow(second)) {
    second_text = line->paragraph;
    // The texts can part only between paragraphs. If the line starts at character 40 of 100,
    // characters 0 to 39 stay with `first` and 40 to 99 become the head of the second text.
    if (line->start > 0) second_text = &TeSplitParagraph(context, *second_text, line->start);
    CutTextBefore(context, *second_text);
  }
  FreeLinesFrom(second);
  TeCutChainBefore(*second);
  // Has to follow the cut: TeSetFlowText starts from the head of the flow, so on blocks still
  // linked it would give `second_text` to those of `first` too.
  TeSetFlowText(*second, second_text);
  const TeStatus first_status = ComposeWholeFlow(context, *first);
  const TeStatus second_status = ComposeWholeFlow(context, *second);
  return first_status != TE_OK ? first_status : second_status;
}

TeStatus TeDetachBlock(TextEngineContext& context, TeTextBlock* block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  TeBeginReport(context);
  TeTextBlock* rest = LeaveFlow(*block);
  if (!rest) return TE_OK;
  if (const TeStatus status = ComposeWholeFlow(context, *rest)) return status;
  // The block is no longer linked to the rest, whose report cannot reach it, so it gets a record
  // of its own.
  TeSetResultRecord(context, *block);
  return TE_OK;
}

TeStatus TeGetBlockText(const TextEngineContext& context, const TeTextBlock* block,
                        TeParagraph*& text) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  text = block->text;
  return TE_OK;
}

TeStatus TeAttachParagraphs(TextEngineContext& context, TeTextBlock* block, TeParagraph* chain) {
  if (!TeIsContextBlock(context, block) || !TeIsEngineObject(context, chain)) {
    return TE_ERR_NOT_OBJECT;
  }
  if (chain->previous || TeFindFlowOfText(context, *chain)) return TE_ERR_LINK;
  return TeAppendToFlow(context, *block, *chain);
}

TeStatus TeDetachText(TextEngineContext& context, TeParagraph* chain) {
  if (!TeIsEngineObject(context, chain)) return TE_ERR_NOT_OBJECT;
  TeBeginReport(context);
  TeTextBlock* flow = TeFindFlowOfText(context, *chain);
  if (!flow || flow->text != chain) return TE_ERR_LINK;
  TeSelectionChainRemoved(context, *chain);
  CutTextBefore(context, *chain);
  // `flow` was found before the cut; now that its blocks have lost their text, the same search
  // would not find it.
  for (; flow; flow = flow->next) TeSetResultRecord(context, *flow);
  return TE_OK;
}

TeStatus TeDeleteText(TextEngineContext& context, TeParagraph* chain) {
  const TeStatus status = TeDetachText(context, chain);
  if (status == TE_ERR_NOT_OBJECT) return status;
  // Detaching also fails for a chain that no block holds, and that one can be freed at once. A
  // later paragraph of a flow's text is still in use, so the error is passed on.
  if (status != TE_OK && TeFindFlowOfText(context, *chain)) return status;
  TeFreeChain(context, chain);
  return TE_OK;
}

TeStatus TeCopyText(TextEngineContext& context, const TeParagraph* chain, TeParagraph*& copy) {
  if (!TeIsEngineObject(context, chain)) return TE_ERR_NOT_OBJECT;
  copy = &TeCopyChain(context, *chain);
  return TE_OK;
}

TeStatus TeSplitText(TextEngineContext& context, TeParagraph* first, TeParagraph* paragraph) {
  if (!TeIsEngineObject(context, first) || !TeIsEngineObject(context, paragraph)) {
    return TE_ERR_NOT_OBJECT;
  }
  if (TeGetFirstInChain(paragraph) != first) return TE_ERR_NO_POSITION;
  // Blocks that show the chain go on showing it; at its head nothing is cut off but the lines.
  CutChainBefore(*paragraph);
  return TE_OK;
}

TeStatus TeGetTextLength(const TextEngineContext& context, const TeParagraph* paragraph,
                         int32_t& length) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  length = 0;
  // Counts from the given paragraph to the end of the chain, leaving out what precedes it.
  for (; paragraph; paragraph = paragraph->next) {
    length = SaturatingAdd(length, paragraph->length());
  }
  return TE_OK;
}

TeStyle TeGetParagraphStartStyle(const TextEngineContext& context, const TeParagraph* paragraph) {
  return TeIsEngineObject(context, paragraph) ? TeFirstStyleOf(*paragraph) : TeStyle::None;
}

}  // namespace tvn

/*
 * Flags on paragraphs and blocks say what is out of date. TeReflow walks the text from its first
 * paragraph, hands the marked ones to a TeParagraphComposer and marks the next one whenever its
 * place has moved. TeComposeFlow turns block marks into paragraph marks before it calls TeReflow.
 * While context.composition_allowed is false nothing is composed and the marks stay on the blocks,
 * until TeResumeComposition works them off. A report has to be begun before composing, because the
 * walk adds the changed blocks to it.
 */
#include "textengine/compose/reflow.h"

#include "base/scope_guard.h"
#include "textengine/compose/block_align.h"
#include "textengine/compose/paragraph_composer.h"
#include "textengine/compose/style_measures.h"
#include "textengine/compose/vertical_flow.h"
#include "textengine/edit/measure.h"
#include "textengine/edit/selection.h"

namespace tvn {
namespace {

// Whether the next paragraph's old lines begin exactly where they would be composed now.
bool NextStaysInPlace(TeHost& host, const TeParagraph& paragraph) {
  const TeLine* end = TeLastLineOfParagraph(paragraph);
  // Lines are chained within one block, so a next paragraph that starts in a later block finds no
  // line here and counts as moved.
  const TeLine* line = end ? end->next : nullptr;
  if (!line || line != paragraph.next->first_line || line->line_index != 0) return false;
  const TeStyle style = paragraph.next->runs.front().value;
  if (style == TeStyle::None) return false;
  // A line that was lowered can stand at that baseline only by chance.
  return host.TeStyleLineSpacing(line->style) == host.TeStyleLineSpacing(style) &&
         TeLineBaseline(*line) == TeParagraphStart(host, *end);
}

// When the paragraph has been parted from a predecessor that must stay with it, removes the lines
// of both, and returns the block in which the predecessor starts anew.
TeTextBlock* KeepPreviousWith(TeParagraph& paragraph) {
  TeParagraph* previous = paragraph.previous;
  if (!previous || !previous->flags.Has(TeFlag::KeepWithNext)) return nullptr;
  TeLine* first = previous->first_line;
  // Nothing is gained by moving a paragraph that is already at the top of its block.
  if (!first || !first->previous || !paragraph.first_line) return nullptr;
  TeTextBlock* from = first->block;
  TeTextBlock* to = paragraph.first_line->block;
  if (from == to) return nullptr;
  // Both paragraphs will be placed again from from->next on, so the blocks after `from` are
  // emptied up to and including the one where the paragraph began.
  TeDropLinesFrom(*from, first->previous);
  for (TeTextBlock* block = from->next; block != to->next; block = block->next) {
    TeDropLinesFrom(*block, nullptr);
  }
  previous->flags |= TeFlag::Compose;
  paragraph.flags |= TeFlag::Compose;
  return from->next;
}

// A non-null restart_in sends the walk back to the predecessor, which is then composed from the
// top of that block. Its first line has no line before it there, so KeepPreviousWith does not send
// the same pair back again. With several kept paragraphs in a row the walk steps back one at a
// time.
TeStatus ComposeMarked(TextEngineContext& context, TeParagraphComposer& composer,
                       TeParagraph* paragraph) {
  TeTextBlock* restart_in = nullptr;
  while (paragraph) {
    if (paragraph->flags.Has(TeFlag::Measure)) {
      TeMeasureParagraph(context, *paragraph);
      paragraph->flags |= TeFlag::Compose;
    }
    if (paragraph->flags.Has(TeFlag::Compose)) {
      const TeStatus status = composer.TeComposeBlock(*paragraph, restart_in);
      // The paragraphs not reached keep their marks, so a later reflow can still compose them.
      if (status != TE_OK) return status;
      // This is how far a change spreads: once a following paragraph still stands at the right
      // baseline, it is left alone unless it has a mark of its own.
      if (paragraph->next && !NextStaysInPlace(context.host, *paragraph)) {
        paragraph->next->flags |= TeFlag::Compose;
      }
    }
    restart_in = KeepPreviousWith(*paragraph);
    paragraph = restart_in ? paragraph->previous : paragraph->next;
  }
  return TE_OK;
}

void AlignAndReport(TextEngineContext& context, TeTextBlock& block) {
  // The snapshot has to come before aligning, or the comparison would have no earlier places to
  // set against the new ones.
  TeSnapshotBlockLines(context, block);
  TeAlignLines(context, block);
  TeCompareBlockLines(context, block);
  TeSetResultRecord(context, block);
}

void NoteStyleChange(TextEngineContext& context, TeTextBlock& flow, TeParagraph& paragraph,
                     TeStyle style, Flags<TeStyleChange> change) {
  // The mark goes to the block where the paragraph begins, or to the flow's first block if it has
  // no lines; TeComposeFlow later finds the paragraph through it. Measuring is put off as well, so
  // the paragraph must remember it with a flag of its own.
  if (!context.composition_allowed) {
    (paragraph.first_line ? *paragraph.first_line->block : flow).flags |= TeFlag::ComposeFlow;
    if (change.Has(TeStyleChange::Measure)) paragraph.flags |= TeFlag::Measure;
    return;
  }
  if (change.Has(TeStyleChange::Measure)) TeMeasureParagraph(context, paragraph, style);
  if (change.Any()) paragraph.flags |= TeFlag::Compose;
  if (change.Has(TeStyleChange::DropWidths)) TeMarkLinesInRange(paragraph, 0, kTeAfterEnd);
}

}  // namespace

TeStatus TeReflow(TextEngineContext& context, TeTextBlock* block, TeParagraph* paragraph) {
  // Without a block the flow is looked up from the paragraph; with neither there is nothing to do.
  if (!block && paragraph) block = TeFindFlowOfText(context, *paragraph);
  if (!block) return TE_OK;
  if (!context.composition_allowed) {
    block->flags |= TeFlag::ComposeFlow;
    return TE_OK;
  }
  if (!paragraph) return TE_OK;

  TeParagraphComposer composer(context, *TeGetFirstInChain(block));
  // A paragraph is placed behind its predecessor, so none before it may be left waiting.
  const TeStatus status = ComposeMarked(context, composer, TeGetFirstInChain(paragraph));
  // The block filled last is ended even after a failure, before the status is looked at.
  composer.Finish();
  if (status != TE_OK) return status;
  // Text that has become shorter may leave old lines in blocks behind its new end. Without a last
  // line there is no such end, and the later blocks are left as they are.
  if (const TeLine* end = TeLastLineOfParagraph(*TeGetLastInChain(paragraph))) {
    for (TeTextBlock* unused = end->block->next; unused; unused = unused->next) {
      TeDropLinesFrom(*unused, nullptr);
    }
  }
  TeReportMarkedBlocks(context, *block);
  return TE_OK;
}

TeStatus TeComposeFlow(TextEngineContext& context, TeTextBlock& block) {
  if (context.composition_allowed) {
    // Only this block and later ones are looked at, so a caller that wants the whole flow must
    // pass its first block.
    for (TeTextBlock* member = &block; member; member = member->next) {
      if (member->flags.Has(TeFlag::ComposeFlow)) TeMarkShownParagraphs(*member);
      member->flags.Clear(TeFlag::ComposeFlow);
    }
  }
  return TeReflow(context, &block, block.text);
}

TeStatus TeComposeMarkedFlows(TextEngineContext& context) {
  TeStatus status = TE_OK;
  for (auto block = context.blocks.rbegin(); block != context.blocks.rend(); ++block) {
    // Composing a flow clears this flag on all its blocks, so a flow with three marked blocks is
    // composed once. A failure does not keep the other flows from their turn.
    if (!(*block)->flags.Has(TeFlag::ComposeFlow)) continue;
    const TeStatus composed = TeComposeFlow(context, *TeGetFirstInChain(*block));
    if (status == TE_OK) status = composed;
  }
  return status;
}

TeParagraph* TeMarkShownParagraphs(TeTextBlock& block) {
  const TeLine* first = block.first_line;
  for (const TeLine* line = first; line; line = line->next) {
    line->paragraph->flags |= TeFlag::Compose;
  }
  // An empty block shows no paragraph, yet text may now flow into it. The nearest line before it
  // tells which paragraph could reach it; both searches are skipped when the block has lines.
  for (const TeTextBlock* before = block.previous; before && !first; before = before->previous) {
    first = TeLastLineOfBlock(*before);
  }
  for (const TeTextBlock* after = block.next; after && !first; after = after->next) {
    first = after->first_line;
  }
  TeParagraph* paragraph = first ? first->paragraph : block.text;
  if (paragraph) paragraph->flags |= TeFlag::Compose;
  return paragraph;
}

void TeDropLinesFrom(TeTextBlock& block, TeLine* line) {
  // Each pass reads the link again, because unlinking has brought the next line into its place.
  // The block counts as changed only if a line really goes.
  while (TeLine* dropped = line ? line->next : block.first_line) {
    block.flags |= TeFlag::Changed;
    TeUnlinkLine(*dropped);
  }
}

TeStatus TeRecomposeBlock(TextEngineContext& context, TeTextBlock* block) {
  // The check guards the access to the block; for a foreign one TeComposeIfMarked returns the
  // error.
  if (TeIsContextBlock(context, block)) block->flags |= TeFlag::ComposeFlow;
  return TeComposeIfMarked(context, block);
}

TeStatus TeForceRecomposeBlock(TextEngineContext& context, TeTextBlock* block) {
  const ScopedValue allowed(context.composition_allowed, true);
  return TeRecomposeBlock(context, block);
}

TeStatus TeComposeIfMarked(TextEngineContext& context, TeTextBlock* block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  TeBeginReport(context);
  return block->flags.Has(TeFlag::ComposeFlow) ? TeComposeFlow(context, *block) : TE_OK;
}

void TeSuspendComposition(TextEngineContext& context) { context.composition_allowed = false; }

TeStatus TeResumeComposition(TextEngineContext& context) {
  // This must come first, since TeReflow would otherwise only mark the blocks again.
  context.composition_allowed = true;
  TeBeginReport(context);
  const TeStatus status = TeComposeMarkedFlows(context);
  // Aligning waits until all flows are composed, so that it works on their new lines. It is done
  // even if composing failed.
  for (auto block = context.blocks.rbegin(); block != context.blocks.rend(); ++block) {
    if ((*block)->flags.Has(TeFlag::Realign)) AlignAndReport(context, **block);
  }
  TeRevalidateSelection(context);
  return status;
}

TeStatus TeStyleValueChanged(TextEngineContext& context, TeStyle style,
                             Flags<TeStyleChange> change) {
  // The cached measures must go first: TeSetCurrentStyle compares only the style's number and
  // would keep the old ones.
  TeForgetRunFormat(context, style);
  TeBeginReport(context);
  TeStatus status = TE_OK;
  for (auto block = context.blocks.rbegin(); block != context.blocks.rend(); ++block) {
    TeTextBlock& flow = **block;
    // The text belongs to the whole flow, so it is visited only from the flow's first block.
    if (flow.previous) continue;
    for (TeParagraph* paragraph = flow.text; paragraph; paragraph = paragraph->next) {
      if (TeParagraphUsesStyle(*paragraph, style)) {
        NoteStyleChange(context, flow, *paragraph, style, change);
      }
    }
    if (!context.composition_allowed) continue;
    const TeStatus composed = TeReflow(context, &flow, flow.text);
    if (status == TE_OK) status = composed;
  }
  TeRevalidateSelection(context);
  return status;
}

TeStatus TeGetBlockFlowCodes(const TextEngineContext& context, const TeTextBlock* block,
                             TeFlowCodes& codes) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  codes = block->flow_codes;
  return TE_OK;
}

TeStatus TeSetBlockFlowCodes(TextEngineContext& context, TeTextBlock* block, TeFlowCodes codes) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  if (codes != kTeHorizontalFlow && codes != kTeVerticalFlow) return TE_ERR_BAD_ARG;
  TeBeginReport(context);
  TeTextBlock* flow = TeGetFirstInChain(block);
  bool changed = false;
  for (TeTextBlock* member = flow; member; member = member->next) {
    // Blocks that already have the codes are not marked, and if none differs the text is not
    // measured again.
    if (member->flow_codes == codes) continue;
    member->flow_codes = codes;
    member->flags |= TeFlag::ComposeFlow;
    changed = true;
  }
  if (!changed) return TE_OK;
  // The new codes must be in force before TeComposeFlow runs, because that is where the paragraphs
  // marked below are measured and composed.
  TeSetComposeFlow(context, codes);
  TeSetChainFlags(flow->text, TeFlag::Measure | TeFlag::Compose);
  return TeComposeFlow(context, *flow);
}

TeStatus TeSetBlockAlignment(TextEngineContext& context, TeTextBlock* block,
                             TeBlockAlignment alignment) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  if (block->alignment != alignment) block->flags |= TeFlag::Realign;
  block->alignment = alignment;
  return TE_OK;
}

TeStatus TeSetBlockHeight(TextEngineContext& context, TeTextBlock* block, int32_t height) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  if (height < 0) return TE_ERR_BAD_ARG;
  block->damage = block->reserved_rect = {};
  // Marked text is composed while the old height is still stored. If that fails the height stays
  // as it was, though the two rectangles are already cleared.
  if (const TeStatus status = TeComposeIfMarked(context, block); status != TE_OK) return status;
  block->height = height;
  AlignAndReport(context, *block);
  return TE_OK;
}

}  // namespace tvn

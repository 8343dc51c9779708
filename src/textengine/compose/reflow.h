// When, and from where on, marked text is composed again.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "textengine/context.h"

namespace tvn {

// These add the blocks that changed to the report under way; while composition is suspended they
// only mark the block.

// Composes the marked paragraphs of the text that holds this one. The block, which may be null, is
// one of the flow that has the text.
TeStatus TeReflow(TextEngineContext& context, TeTextBlock* block, TeParagraph* paragraph);
// Also composes what the block and later ones show when they are marked TeFlag::ComposeFlow.
TeStatus TeComposeFlow(TextEngineContext& context, TeTextBlock& block);
// Every flow that has such a block; returns the first failure.
TeStatus TeComposeMarkedFlows(TextEngineContext& context);

// Marks for composing the paragraphs that the block shows or, when it has no lines, the one of the
// nearest line before it in the flow, else after it, else the text's first. Returns the first of
// them; null for a block without text.
TeParagraph* TeMarkShownParagraphs(TeTextBlock& block);
// Removes the block's lines after `line`; all of them without one.
void TeDropLinesFrom(TeTextBlock& block, TeLine* line);

// For the host; see TeGetUpdates for the reports.
TeStatus TeRecomposeBlock(TextEngineContext& context, TeTextBlock* block);
// Even while composition is suspended.
TeStatus TeForceRecomposeBlock(TextEngineContext& context, TeTextBlock* block);
TeStatus TeComposeIfMarked(TextEngineContext& context, TeTextBlock* block);
void TeSuspendComposition(TextEngineContext& context);
TeStatus TeResumeComposition(TextEngineContext& context);

// What must follow when the formats behind a style have changed.
enum class TeStyleChange : uint32_t { Measure = 1, Compose = 2, DropWidths = 4 };
TVN_FLAG_ENUM(TeStyleChange)
TeStatus TeStyleValueChanged(TextEngineContext& context, TeStyle style,
                             Flags<TeStyleChange> change);

TeStatus TeGetBlockFlowCodes(const TextEngineContext& context, const TeTextBlock* block,
                             TeFlowCodes& codes);
// For the whole flow. TE_ERR_BAD_ARG unless the codes are kTeHorizontalFlow or kTeVerticalFlow.
TeStatus TeSetBlockFlowCodes(TextEngineContext& context, TeTextBlock* block, TeFlowCodes codes);
// Takes effect when the block is next composed or aligned, or composition is resumed.
TeStatus TeSetBlockAlignment(TextEngineContext& context, TeTextBlock* block,
                             TeBlockAlignment alignment);
// Aligns the lines in the new height without composing them for it.
TeStatus TeSetBlockHeight(TextEngineContext& context, TeTextBlock* block, int32_t height);

}  // namespace tvn

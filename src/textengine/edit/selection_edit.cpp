#include "textengine/edit/selection_edit.h"

#include <optional>
#include <utility>

#include "textengine/char_classes.h"
#include "textengine/compose/reflow.h"
#include "textengine/edit/measure.h"
#include "textengine/edit/paragraph_edit.h"

namespace tvn {
namespace {

void TeMarkSelectionLines(const TeSelection& ordered) {
  if (!ordered.start.line) return;
  for (TeLine* line = ordered.start.line; line; line = TeNextLine(*line)) {
    TeMarkLine(*line, TeFlag::Changed);
    if (line == ordered.end.line) break;
  }
}

// Runs `edit` on an ordered copy of the selection, and composes from the copy's start on.
template <class Edit>
TeStatus EditAndCompose(TextEngineContext& context, TeSelection* selection, Edit edit) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  TeBeginReport(context);
  if (!selection->start.paragraph) return TE_OK;
  TeTrackedSelection ordered(context, *selection);
  TeOrderSelection(ordered);
  TeTextBlock* block = ordered.start.block;
  edit(ordered);
  const TeStatus status = TeReflow(context, block, ordered.start.paragraph);
  TeResolveSelection(context, *selection);
  return status;
}

template <class Change>
TeStatus ChangePieces(TextEngineContext& context, TeSelection* selection, Change change) {
  return EditAndCompose(context, selection, [&](const TeSelection& ordered) {
    for (const auto& [paragraph, range] : TeSelectedPieces(ordered)) change(*paragraph, range);
    TeMarkSelectionLines(ordered);
  });
}

// With a style, all of the text takes it.
TeStatus Paste(TextEngineContext& context, TeSelection* selection, const TeParagraph* chain,
               std::optional<TeStyle> style) {
  if (!chain || !TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  if (!selection->start.paragraph) return TE_ERR_NO_POSITION;
  // The chain may be the very text that is about to change.
  TeParagraph& copy = TeCopyChain(context, *chain);
  const ScopeExit free_copy([&] {
    // The host is not told: these paragraphs were never shown.
    for (TeParagraph* paragraph = &copy; paragraph;) {
      context.paragraph_pool.Free(*std::exchange(paragraph, paragraph->next));
    }
  });
  return EditAndCompose(context, selection, [&](TeTrackedSelection& ordered) {
    TeRemoveSelectedText(context, ordered);
    const TeTextPoint caret{ordered.start.paragraph, ordered.start.offset};
    const TeStyle at_caret = TeGetStyleAt(*caret.paragraph, caret.offset);
    for (TeParagraph* paragraph = &copy; paragraph; paragraph = paragraph->next) {
      if (style || TeFirstStyleOf(*paragraph) == TeStyle::None) {
        paragraph->runs = RunList(style.value_or(at_caret));
      }
    }
    const TeTextPoint end = TeInsertChainAt(context, caret, copy);
    ordered.end = {.paragraph = end.paragraph, .offset = end.offset};
    *selection = ordered;
  });
}

}  // namespace

void TeRemoveSelectedText(TextEngineContext& context, TeTrackedSelection& ordered) {
  const std::vector<TeTextPiece> pieces = TeSelectedPieces(ordered);
  ordered.end = ordered.start;
  for (const auto& [paragraph, range] : pieces) {
    const bool emptied = TeDeleteRange(context, *paragraph, range.from, range.to);
    if (paragraph == ordered.start.paragraph) continue;
    if (emptied) {
      TeDestroyParagraph(context, *paragraph);
    } else {
      TeMergeWithPrevious(context, *paragraph);
    }
  }
  TeNumberFrom(ordered.start.paragraph);
}

TeStatus TeSetSelectionStyle(TextEngineContext& context, TeSelection* selection, TeStyle style) {
  if (style == TeStyle::None) return TE_ERR_BAD_ARG;
  return ChangePieces(context, selection, [&](TeParagraph& paragraph, TeRange range) {
    TeSetStyleRange(context, paragraph, range.from, range.to, style);
  });
}

TeStatus TeSetSelectionCase(TextEngineContext& context, TeSelection* selection, TeCaseMode mode) {
  return ChangePieces(context, selection, [&](TeParagraph& paragraph, TeRange range) {
    if (range.from == range.to) return;
    TeChangeCellsCase(paragraph.cells, range.from, range.to, mode);
    TeMeasureRange(context, paragraph, range);
    paragraph.flags |= TeFlag::Compose;
  });
}

TeStatus TeDeleteSelection(TextEngineContext& context, TeSelection* selection, bool recompose) {
  if (!recompose) {
    if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
    if (!selection->start.paragraph) return TE_OK;
    TeTrackedSelection ordered(context, *selection);
    TeOrderSelection(ordered);
    TeRemoveSelectedText(context, ordered);
    *selection = ordered;
    return TE_OK;
  }
  return EditAndCompose(context, selection, [&](TeTrackedSelection& ordered) {
    TeRemoveSelectedText(context, ordered);
    *selection = ordered;
  });
}

TeStatus TeCutSelection(TextEngineContext& context, TeSelection* selection, TeParagraph*& chain) {
  const TeStatus status = TeCopySelection(context, selection, chain);
  return status == TE_OK ? TeDeleteSelection(context, selection) : status;
}

TeStatus TeCopySelection(TextEngineContext& context, TeSelection* selection, TeParagraph*& chain) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  TeSelection ordered = *selection;
  TeOrderSelection(ordered);
  chain = TeCopyPieces(context, TeSelectedPieces(ordered));
  return TE_OK;
}

TeStatus TePasteParagraphs(TextEngineContext& context, TeSelection* selection,
                           const TeParagraph* chain) {
  return Paste(context, selection, chain, std::nullopt);
}

TeStatus TePasteText(TextEngineContext& context, TeSelection* selection, const TeParagraph* chain,
                     TeStyle style) {
  return style == TeStyle::None ? TE_ERR_BAD_ARG : Paste(context, selection, chain, style);
}

}  // namespace tvn

#include "textengine/edit/style_runs.h"

#include <algorithm>
#include <unordered_set>

#include "textengine/compose/reflow.h"
#include "textengine/edit/paragraph_edit.h"
#include "textengine/edit/selection.h"

namespace tvn {
namespace {

using Pieces = std::vector<TeTextPiece>;

Pieces OrderedPieces(TeSelection selection) {
  TeOrderSelection(selection);
  return TeSelectedPieces(selection);
}

// Calls `action` with the start and the style of each run of a piece that is not empty.
template <class Action>
void ForEachRun(const TeTextPiece& piece, Action action) {
  const auto [from, to] = piece.range;
  const RunList& runs = piece.paragraph->runs;
  for (size_t run = runs.FindCharacter(from); from < to && runs.StartOf(run) < to; ++run) {
    action(std::max(runs[run].start, from), runs[run].value);
  }
}

std::vector<TeStyleRunEntry> TeRangeStyleEntries(const Pieces& pieces) {
  std::vector<TeStyleRunEntry> entries;
  TeParagraph* chain = pieces.empty() ? nullptr : TeGetFirstInChain(pieces.front().paragraph);
  for (const TeTextPiece& piece : pieces) {
    if (piece.range.from == piece.range.to) continue;
    const auto add = [&](int32_t start, TeStyle style) {
      entries.push_back({chain, piece.paragraph->index, start, style});
    };
    ForEachRun(piece, add);
    add(piece.range.to, TeStyle::None);
  }
  return entries;
}

class StyleValueSet {
 public:
  explicit StyleValueSet(std::vector<TeStyle>& styles) : styles_(styles) { styles_.clear(); }

  void TeAddStyleValue(TeStyle style) {
    if (style != TeStyle::None && known_.insert(style).second) styles_.push_back(style);
  }
  void TeRangeStyleValues(const TeTextPiece& piece) {
    ForEachRun(piece, [&](int32_t, TeStyle style) { TeAddStyleValue(style); });
  }

 private:
  std::vector<TeStyle>& styles_;
  std::unordered_set<TeStyle> known_;
};

// The entries of one text. Their paragraphs mostly ascend, so the search goes on from the last.
TeStatus ApplyToText(TextEngineContext& context, std::span<const TeStyleRunEntry> entries) {
  TeParagraph* chain = entries.front().chain;
  if (!TeIsEngineObject(context, chain)) return TE_ERR_NOT_OBJECT;
  chain = TeGetFirstInChain(chain);
  TeParagraph* paragraph = chain;
  TeParagraph* first = nullptr;
  TeStatus status = TE_OK;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TeStyleRunEntry& entry = entries[i];
    if (entry.style == TeStyle::None) continue;
    if (entry.paragraph_index < paragraph->index) paragraph = chain;
    paragraph = TeGetNthInChain(paragraph, entry.paragraph_index - paragraph->index);
    if (!paragraph) {
      status = TE_ERR_NO_POSITION;
      break;
    }
    const bool closed =
        i + 1 < entries.size() && entries[i + 1].paragraph_index == entry.paragraph_index;
    const int32_t end = closed ? entries[i + 1].start : kTeAfterEnd;
    TeSetStyleRange(context, *paragraph, entry.start, end, entry.style);
    TeMarkLinesInRange(*paragraph, entry.start, end);
    if (!first || paragraph->index < first->index) first = paragraph;
  }
  const TeStatus composed = first ? TeReflow(context, nullptr, first) : TE_OK;
  return status != TE_OK ? status : composed;
}

}  // namespace

TeStatus TeGetSelectionStyleRuns(TextEngineContext& context, TeSelection* selection,
                                 std::vector<TeStyleRunEntry>& entries) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  entries = TeRangeStyleEntries(OrderedPieces(*selection));
  return TE_OK;
}

TeStatus TeGetTextStyleRuns(TextEngineContext& context, TeParagraph* paragraph,
                            std::vector<TeStyleRunEntry>& entries) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  entries = TeRangeStyleEntries(TeSelectedPieces(TeSelectionFrom(*paragraph)));
  return TE_OK;
}

TeStatus TeApplySelectionStyleRuns(TextEngineContext& context,
                                   std::span<const TeStyleRunEntry> entries) {
  TeBeginReport(context);
  TeStatus status = TE_OK;
  while (status == TE_OK && !entries.empty()) {
    size_t count = 1;
    while (count < entries.size() && entries[count].chain == entries.front().chain) ++count;
    status = ApplyToText(context, entries.first(count));
    entries = entries.subspan(count);
  }
  TeRevalidateSelection(context);
  return status;
}

void TeExchangeStyles(TextEngineContext& context, const std::function<TeStyle(TeStyle)>& exchange) {
  const auto change = [&](TeStyle& style) {
    if (style != TeStyle::None) style = exchange(style);
  };
  context.style.format = {};
  change(context.default_style);
  for (TeTextBlock* block : context.blocks) {
    change(block->default_style);
    for (TeLine* line = block->first_line; line; line = line->next) change(line->style);
    if (block->previous) continue;
    for (TeParagraph* paragraph = block->text; paragraph; paragraph = paragraph->next) {
      std::vector<TeRun> runs(paragraph->runs.begin(), paragraph->runs.end());
      for (TeRun& run : runs) change(run.value);
      paragraph->runs = RunList(std::move(runs), paragraph->length());
    }
  }
}

TeStatus TeListSelectionStyleValues(TextEngineContext& context, TeSelection* selection,
                                    std::vector<TeStyle>& styles) {
  if (!TeAcceptSelection(context, selection)) return TE_ERR_NOT_OBJECT;
  StyleValueSet set(styles);
  for (const TeTextPiece& piece : OrderedPieces(*selection)) set.TeRangeStyleValues(piece);
  return TE_OK;
}

TeStatus TeListTextStyleValues(const TextEngineContext& context, const TeParagraph* paragraph,
                               std::vector<TeStyle>& styles) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  StyleValueSet set(styles);
  for (; paragraph; paragraph = paragraph->next) {
    for (const TeRun& run : paragraph->runs) set.TeAddStyleValue(run.value);
  }
  return TE_OK;
}

TeStatus TeListBlockStyleValues(const TextEngineContext& context, const TeTextBlock* block,
                                std::vector<TeStyle>& styles) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  StyleValueSet set(styles);
  for (const TeTextPiece& piece : TeShownPieces(*block)) {
    if (piece.paragraph->cells.empty()) set.TeAddStyleValue(TeFirstStyleOf(*piece.paragraph));
    set.TeRangeStyleValues(piece);
  }
  return TE_OK;
}

}  // namespace tvn

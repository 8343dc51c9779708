// Listing and replacing the styles of texts and selections.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "textengine/context.h"

namespace tvn {

// A piece of one style, which ends where the next entry starts. The pieces of each paragraph are
// closed by an entry with the null style.
struct TeStyleRunEntry {
  TeParagraph* chain = nullptr;  // the text's first paragraph
  int32_t paragraph_index = 0;
  int32_t start = 0;
  TeStyle style{};
};

TeStatus TeGetSelectionStyleRuns(TextEngineContext& context, TeSelection* selection,
                                 std::vector<TeStyleRunEntry>& entries);
// From this paragraph on.
TeStatus TeGetTextStyleRuns(TextEngineContext& context, TeParagraph* paragraph,
                            std::vector<TeStyleRunEntry>& entries);
// Takes such a list back with other styles, and composes.
TeStatus TeApplySelectionStyleRuns(TextEngineContext& context,
                                   std::span<const TeStyleRunEntry> entries);

// Puts what `exchange` answers in the place of every style of the blocks, their texts and the
// defaults. Nothing is composed, so a style that text has may only give way to one that measures
// alike.
void TeExchangeStyles(TextEngineContext& context, const std::function<TeStyle(TeStyle)>& exchange);

// Each style once, in the order of first use.
TeStatus TeListSelectionStyleValues(TextEngineContext& context, TeSelection* selection,
                                    std::vector<TeStyle>& styles);
TeStatus TeListTextStyleValues(const TextEngineContext& context, const TeParagraph* paragraph,
                               std::vector<TeStyle>& styles);
// Of the lines that the block shows.
TeStatus TeListBlockStyleValues(const TextEngineContext& context, const TeTextBlock* block,
                                std::vector<TeStyle>& styles);

}  // namespace tvn

// Changing the selected text. Each operation composes, reports (see TeGetUpdates) and leaves the
// selection resolved.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "textengine/context.h"
#include "textengine/edit/selection.h"

namespace tvn {

TeStatus TeSetSelectionStyle(TextEngineContext& context, TeSelection* selection, TeStyle style);
TeStatus TeSetSelectionCase(TextEngineContext& context, TeSelection* selection, TeCaseMode mode);
// Without recomposing, the text's lines are left as they were and nothing is reported; the
// paragraphs stay marked for the next composition.
TeStatus TeDeleteSelection(TextEngineContext& context, TeSelection* selection,
                           bool recompose = true);
// The chain belongs to the context until it is attached or given to TeDestroyObject.
TeStatus TeCutSelection(TextEngineContext& context, TeSelection* selection, TeParagraph*& chain);
TeStatus TeCopySelection(TextEngineContext& context, TeSelection* selection, TeParagraph*& chain);
// The chain, of any context, stays the caller's; the selection then covers the pasted text.
// Paragraphs without a style take the one at the caret.
TeStatus TePasteParagraphs(TextEngineContext& context, TeSelection* selection,
                           const TeParagraph* chain);
// The same, all in one style.
TeStatus TePasteText(TextEngineContext& context, TeSelection* selection, const TeParagraph* chain,
                     TeStyle style);

// Removes the text of an ordered selection, without composing,
// and makes the selection a caret.
void TeRemoveSelectedText(TextEngineContext& context, TeTrackedSelection& ordered);

enum class TeWordAnswer : int16_t { Replace = 0, Keep = 1, ReplaceAndStop = 2 };
// Is offered every word of two or more characters.
using TeWordFn = std::function<TeWordAnswer(std::u16string_view word, std::u16string& replacement)>;

// Unless composing fails, these return the last answer.
TeStatus TeReplaceSelectionWords(TextEngineContext& context, TeSelection* selection,
                                 const TeWordFn& replace);
TeStatus TeReplaceTextWords(TextEngineContext& context, TeParagraph* paragraph,
                            const TeWordFn& replace);

}  // namespace tvn

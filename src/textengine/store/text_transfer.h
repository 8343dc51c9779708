// Text into and out of the engine, as text records and as plain bytes.
#pragma once

#include <string>
#include <string_view>

#include "textengine/context.h"
#include "textengine/store/stream.h"
#include "textengine/text_record.h"

namespace tvn {

// From this paragraph on. Every paragraph, the last too, ends with kTeParagraphEnd.
TeStatus TeGetText(const TextEngineContext& context, const TeParagraph* paragraph,
                   TeTextRecord& record);
// Adds the record's paragraphs behind those of the block's flow, and composes.
TeStatus TeAppendText(TextEngineContext& context, TeTextBlock* block, const TeTextRecord& record);
// Replaces the text from this paragraph on, and composes. TE_ERR_LINK when no block has the text.
TeStatus TeSetText(TextEngineContext& context, TeParagraph* paragraph, const TeTextRecord& record);

// Plain text is read with kTeParagraphEnd between paragraphs and a doubled hyphen as one. It is
// written with two carriage returns between paragraphs, and no controls but tab and newline.
TeStatus TeReadPlainText(TextEngineContext& context, TeTextBlock* block, TeStyle style,
                         const TeReadFn& read);
// In the context's default style.
TeStatus TeReadPlainParagraphs(TextEngineContext& context, TeParagraph*& chain,
                               const TeReadFn& read);
TeStatus TeWritePlainText(const TextEngineContext& context, const TeParagraph* paragraph,
                          const TeWriteFn& write);
// The paragraphs have no style until they are pasted or attached. A zero ends the text.
TeStatus TeImportText(TextEngineContext& context, std::string_view text, TeParagraph*& chain);
TeStatus TeExportText(const TextEngineContext& context, const TeParagraph* paragraph,
                      std::string& text);
TeStatus TeExportText(const TextEngineContext& context, const TeTextBlock* block,
                      std::string& text);

}  // namespace tvn

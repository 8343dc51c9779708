// Changes to the characters and styles of paragraphs. Each measures what it touched and marks the
// paragraph for composing; none composes.
#pragma once

#include <cstdint>

#include "textengine/objects/paragraph.h"

namespace tvn {

// A place in a text.
struct TeTextPoint {
  TeParagraph* paragraph = nullptr;
  int32_t offset = 0;
};

// Returns whether the range was the whole text.
bool TeDeleteRange(TextEngineContext& context, TeParagraph& paragraph, int32_t from, int32_t to);
// An empty range restyles only an empty paragraph.
void TeSetStyleRange(TextEngineContext& context, TeParagraph& paragraph, int32_t a, int32_t b,
                     TeStyle style);
// Moves the text from the offset on into a new paragraph behind this one, and returns that.
TeParagraph& TeSplitParagraph(TextEngineContext& context, TeParagraph& paragraph, int32_t offset);
// Inserts the text of `source`; returns the position behind it.
int32_t TeJoinParagraphs(TextEngineContext& context, TeParagraph& paragraph,
                         const TeParagraph& source, int32_t position);
// Inserts the text of a whole chain, which stays as it is; returns the place behind it.
TeTextPoint TeInsertChainAt(TextEngineContext& context, TeTextPoint at, const TeParagraph& chain);
// Appends the paragraph to the one before it and destroys it. Returns the joint, or no paragraph
// when nothing was merged.
TeTextPoint TeMergeWithPrevious(TextEngineContext& context, TeParagraph& paragraph,
                                bool same_serial_only = false);
// Gives every run the paragraph format of the first.
void TeUnifyParagraphFormat(TextEngineContext& context, TeParagraph& paragraph);

}  // namespace tvn

// Keeps the advances of a paragraph's cells in step with its characters and styles.
#pragma once

#include <cstdint>

#include "textengine/objects/paragraph.h"

namespace tvn {

// The cells `from` to `to`, both included; with `only_style`, just those of that style.
void TeMeasureCells(TextEngineContext& context, TeParagraph& paragraph, int32_t from, int32_t to,
                    TeStyle only_style = {});
// The words that touch the position.
void TeRemeasureAround(TextEngineContext& context, TeParagraph& paragraph, int32_t position);
// The range and the words at its ends.
void TeMeasureRange(TextEngineContext& context, TeParagraph& paragraph, TeRange range,
                    TeStyle only_style = {});
// Everything. Clears TeFlag::Measure; a paragraph with characters is marked for composing.
void TeMeasureParagraph(TextEngineContext& context, TeParagraph& paragraph,
                        TeStyle only_style = {});

}  // namespace tvn

// Tells an editor in which fields formats differ.
#pragma once

#include "text/engine_doc.h"
#include "text/formats/char_format.h"
#include "text/formats/paragraph_format.h"

namespace tvn {

// Adds to `mask` the fields in which `a` and `b` differ and, unless the selection is a caret, those
// in which its runs differ among themselves, bullets apart. Returns whether all are alike.
bool CompareSelectionFormats(CTextEngineDoc& doc, const CFontSpec* a, const CFontSpec* b,
                             CharFields& mask, TeSelection* selection);
bool CompareSelectionFormats(CTextEngineDoc& doc, const CParagraphFormat* a,
                             const CParagraphFormat* b, ParagraphFields& mask,
                             TeSelection* selection);

}  // namespace tvn

// The top level of both stored forms: the document's properties, then its components.
#pragma once

#include "docfile/drawing_doc.h"

namespace tvn {

// Each takes a freshly opened archive, and adds what it reads to the document.
bool ReadRiffDocument(CRiffArchive& in, std::span<ComponentLoadRequest> table,
                      CDrawingDoc& document);
bool ReadStreamDocument(CDocArchive& in, std::span<ComponentLoadRequest> table,
                        CDrawingDoc& document);

}  // namespace tvn

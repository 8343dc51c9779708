// The import of the older binary drawing format.
#pragma once

#include <string>

#include "base/win32.h"

namespace tvn {

class CDrawingDoc;

// Adds a page list to the document, from the file or, with an empty path, from the clipboard block
// `memory`. A failure leaves the document as it was.
bool ImportLegacyDrawing(CDrawingDoc& document, const std::string& path, HGLOBAL memory);

// Offers the import to the document loader and to the clipboard reader.
void RegisterLegacyImportServices();

}  // namespace tvn

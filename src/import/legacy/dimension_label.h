#pragma once

#include "import/legacy/file_parser.h"
#include "import/legacy/record.h"
#include "model/symbol.h"

namespace tvn {

// Writes its length on a top-level dimension line that is on the pages already. The label is a
// group of its own, linked with the line; one that would be longer than the line is left out.
void BuildDimensionLabel(CLegacyFileParser& parser, const LegacyRecord& record,
                         const CRefPtr<CSymbol>& line);

}  // namespace tvn

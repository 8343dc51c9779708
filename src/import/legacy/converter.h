// From legacy records to symbols.
#pragma once

#include "import/legacy/file_parser.h"
#include "import/legacy/record.h"
#include "model/symbol_list.h"

namespace tvn {

// Appends what the record becomes, in drawing units: one symbol, none, or for a shape with both a
// fill and tiles, two. Where the record leaves a wide pen's nib height to the width, the record
// gets that height too.
void ConvertLegacyRecord(CLegacyFileParser& parser, CSymbolList& symbols, LegacyRecord& record);

// All of them, in order.
CSymbolList ConvertLegacyRing(CLegacyFileParser& parser, LegacyRing& ring);

// A top-level record goes onto the pages of the parser's import target.
void ConvertLegacyRecord(CLegacyFileParser& parser, LegacyRecord& record);

}  // namespace tvn

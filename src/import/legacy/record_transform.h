#pragma once

#include "import/legacy/file_parser.h"
#include "import/legacy/record.h"
#include "model/symbol.h"

namespace tvn {

// Where a record's symbol goes in its parent, in drawing units, with `rotation` in place of the
// record's own. A text is aligned by the bounds of `symbol`, which has not been moved yet.
CTransform BuildLegacyTransform(const CLegacyFileParser& parser, const LegacyRecord& record,
                                CSymbol& symbol, int32_t rotation);

}  // namespace tvn

#pragma once

#include "import/legacy/record.h"

namespace tvn {

// Brings a record of an earlier convention level to the current one. Its children have been
// normalised already.
void NormalizeLegacyRecord(LegacyRecord& record, int level);

}  // namespace tvn

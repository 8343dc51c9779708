// The pens, fills and arrowheads that a legacy record describes with its packed codes.
#pragma once

#include "import/legacy/file_parser.h"
#include "import/legacy/record.h"
#include "model/style_owner.h"

namespace tvn {

// A wide pen's nib of no height takes the width as its height, in the record too.
void ApplyLegacyPen(const CLegacyFileParser& parser, LegacyRecord& record, CStyleOwner& symbol);
void ApplyLegacyFill(const CLegacyFileParser& parser, const LegacyRecord& record,
                     CStyleOwner& symbol);
// Leaves the symbol alone when the record has none.
void ApplyLegacyLineEnds(const LegacyRecord& record, CStyleOwner& symbol);

inline FillMode LegacyFillMode(const LegacyRecord& record) {
  return record.flags.Has(LegacyFlag::Winding) ? FillMode::Winding : FillMode::Alternate;
}

}  // namespace tvn

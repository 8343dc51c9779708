#pragma once

#include "import/legacy/font_table.h"
#include "import/legacy/record.h"
#include "import/metafile/metafile_records.h"

namespace tvn {

// One record for each thing that the metafile draws, when it is played onto a surface of `extent`
// units. Clips, regions, raster operations and brush patterns are lost. The texts name their fonts
// by the slots that this adds to `fonts`.
LegacyRing ConvertMetafileToRecords(const MetafileContents& contents, CSize extent,
                                    LegacyFontTable& fonts);

}  // namespace tvn

#pragma once

#include "base/handles.h"
#include "import/metafile/metafile_records.h"

namespace tvn {

// A metafile that is safe to hand to GDI, which trusts a record's counts and object numbers. It has
// the sound records only, and leaves as many saved states as it found. Null on failure.
UniqueMetafile MakePlayableMetafile(const MetafileContents& contents);

}  // namespace tvn

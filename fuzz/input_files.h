// What the fuzz targets' inputs mean. Most are the inner bytes of a file, so that a change to them
// leaves the file's framing whole. The inputs kept in fuzz/kept/ rely on these meanings.
#pragma once

#include "support/bytes.h"

namespace tvn::test {

// Symbol records of the RIFF form, which fill a layer; or, beginning with "RIFF", a whole file.
Bytes RiffInputFile(const Bytes& input);

// The fields of a text symbol's body in the RIFF form, between these two.
Bytes TextInputFile(const Bytes& input);
Bytes TextInputPrefix();
Bytes TextInputSuffix();

// A Windows metafile, as the only picture of a drawing in the RIFF form.
Bytes MetafileInputFile(const Bytes& input);

}  // namespace tvn::test

// Whether a structured-storage file is whole enough for the platform's storage to read. Some
// implementations of it follow a sector chain that leaves the file, or runs into itself, for ever.
#pragma once

#include "base/byte_source.h"

namespace tvn {

// True when every sector chain that the file's directory reaches stays inside the file, visits no
// sector twice and is long enough for its stream, and the directory's tree reaches no entry twice.
bool IsSoundCompoundFile(ByteSource& file);

}  // namespace tvn

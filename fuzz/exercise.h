#pragma once

#include "base/win32.h"
#include "tvnkelp.h"

namespace tvn::test {

// Does to a drawing, whatever it holds, what a host might: walks it, draws it to a small bitmap
// and to a metafile, hit-tests it, and copies and changes a symbol. It leaves the drawing open.
void Exercise(TvnDrawing* drawing);

}  // namespace tvn::test

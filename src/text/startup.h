// What text objects need of the process. The text engine itself shares nothing between documents.
#pragma once

namespace tvn {

// After the rendering engine's start: makes the text symbols known to the readers.
void TextEngineStartup();
// Before the rendering engine's stop: forgets the fonts that were measured.
void TextEngineShutdown();

// Vertical flow and the input method work only while it is on. The library never turns it on.
bool& DoubleByteInputSwitch();

}  // namespace tvn

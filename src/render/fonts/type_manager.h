// The binding to Adobe Type Manager, which outlines the faces that GDI cannot.
#pragma once

#include <cstdint>

#include "base/win32.h"

namespace tvn {

// Looks in the system directory only, and never frees the module. Loading a library is not safe
// under the loader lock, so neither this nor LoadAtm may be called from DllMain.
HMODULE LoadAtmLibrary();
// Binds the entry points of a module, unless it says that the type manager is not running. Null
// unbinds. No text may be in use meanwhile.
bool BindAtm(HMODULE module);
inline bool LoadAtm() { return BindAtm(LoadAtmLibrary()); }
bool AtmAvailable();

// Nonzero when the face is one of the type manager's.
int AtmFontAvailable(const char* face, int weight, uint8_t italic, uint8_t underline,
                     uint8_t strike_out, int32_t* result);
bool IsAtmFont(const LOGFONTA& font);

// All numbers are 16.16 fixed point; y grows upward from the baseline.
struct AtmPoint {
  int32_t x;
  int32_t y;
};
struct AtmMatrix {
  int32_t a, b, c, d;
};

// Each answers nonzero to go on.
struct AtmOutlineCallbacks {
  int(WINAPI* move_to)(const AtmPoint* point, void* user);
  int(WINAPI* line_to)(const AtmPoint* point, void* user);
  int(WINAPI* curve_to)(const AtmPoint* first, const AtmPoint* second, const AtmPoint* end,
                        void* user);
  int(WINAPI* close_path)(void* user);
};

inline constexpr int kAtmNotLoaded = -6;
inline constexpr int kAtmEntryMissing = -5;

// Traces a character of the font selected into `dc`. Positive when it did.
int AtmGetOutline(HDC dc, int8_t character, const AtmMatrix& matrix,
                  const AtmOutlineCallbacks& callbacks, void* user);

}  // namespace tvn

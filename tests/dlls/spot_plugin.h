// A spot-colour plug-in with PALETTE_COUNT palettes, whose engine ids start at FIRST_ENGINE_ID.
// Colour 0 of each palette is blue; the others tell where they came from.
#pragma once

#include <windows.h>

#define EXPORT __declspec(dllexport)

EXPORT int WINAPI GetNumSpotPals(void) { return PALETTE_COUNT; }

EXPORT int WINAPI GetSpotPalGREId(int palette) { return FIRST_ENGINE_ID + palette; }

EXPORT int WINAPI GetNumSpotPalColors(int palette) { return 10 + palette; }

EXPORT int WINAPI GetSpotPalColor(int palette, int query, unsigned color, DWORD* value) {
  if (query != 4) return 0;
  *value = color == 0 ? RGB(0, 0, 255) : RGB(FIRST_ENGINE_ID, palette, color);
  return 1;
}

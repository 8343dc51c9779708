// The one way to <windows.h>. Its name macros are removed, so that they cannot rename our own
// functions; call the platform's text functions by their full "A" names.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

// The C library comes first: Winelib's headers redefine some of its names.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
// clang-format off
#include <windows.h>
// clang-format on

#undef CopyFile
#undef CreateDC
#undef CreateFile
#undef CreateFont
#undef CreateMetaFile
#undef DeleteFile
#undef DrawState
#undef DrawText
#undef EnumFonts
#undef ExtTextOut
#undef FindText
#undef FormatMessage
#undef GetCharWidth
#undef GetClassName
#undef GetGlyphOutline
#undef GetMetaFile
#undef GetObject
#undef GetProp
#undef GetTextFace
#undef GetTextMetrics
#undef LoadImage
#undef LoadString
#undef SetProp
#undef StartDoc
#undef TextOut
#undef far
#undef near
#undef small
#undef FAR
#undef NEAR
#define FAR
#define NEAR

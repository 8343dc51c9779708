// Asking GDI which fonts it would pick.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/win32.h"

namespace tvn {

// The character set of the system font.
uint8_t GetSystemCharset();

// A face of the screen with this character set (0: the system's), preferring TrueType and the
// given pitch and family; a zero pitch or family matches any.
std::optional<std::string> FindFaceForCharset(uint8_t pitch_and_family, uint8_t charset);

// Replaces the description by that of the font that GDI gives for it on the window.
bool CompleteLogFont(HWND window, LOGFONTA& font);

// Whether a font made from the description keeps its face name.
bool IsFaceAvailable(const LOGFONTA& font);

}  // namespace tvn

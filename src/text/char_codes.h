// Between the bytes of a text and the text engine's character codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvn {

// Takes the first character off a text that is not empty. A lead byte without a trail byte is a
// character by itself.
uint16_t TakeCharCode(std::string_view& text, bool double_byte);
// One byte, or the lead and the trail byte.
void AppendCharCode(std::string& text, uint16_t code);

// The key code for a typed character: 5 for the return key, 6 for backspace, and a full stop for a
// control character that text cannot hold.
uint16_t MapControlCodeForDisplay(uint16_t code);
// The key that enters a character of a stored text. The text is made of characters only: a stored
// backspace is one that text cannot hold, not a key that removes the character before it, and a
// stored paragraph end ends the paragraph.
uint16_t KeyForStoredCode(uint16_t code);

}  // namespace tvn

/*
 * Splits byte text into 16-bit character codes, joins them again, and maps control characters to
 * the keys that the text engine takes. Both directions must agree that the lead byte is the low
 * half of a code and the trail byte the high half.
 */
#include "text/char_codes.h"

#include "render/fonts/charset.h"
#include "text/formats/paragraph_format.h"
#include "textengine/char_classes.h"
#include "textengine/edit/key_entry.h"

namespace tvn {
namespace {

constexpr int kTrailShift = 8;
constexpr uint16_t kEnterChar = 3;  // Of the numeric keypad.

}  // namespace

uint16_t TakeCharCode(std::string_view& text, bool double_byte) {
  const size_t length = CharacterLength(text, double_byte);
  const uint8_t lead = text[0];
  const uint8_t trail = length > 1 ? text[1] : 0;
  text.remove_prefix(length);
  // Lead 0x82 and trail 0xA0 make 0xA082; a single byte leaves the high half zero.
  return lead | trail << kTrailShift;
}

void AppendCharCode(std::string& text, uint16_t code) {
  text.push_back(static_cast<char>(code));
  if (TeIsDoubleByte(code)) text.push_back(static_cast<char>(code >> kTrailShift));
}

uint16_t MapControlCodeForDisplay(uint16_t code) {
  switch (code) {
    case kEnterChar:
    case '\r':
      return kTeKeyParagraph;
    case '\b':
      return kTeKeyBackspace;
    case kTeTab:
    case kTeNewline:
    case kInlineBullet:
    case kTeMarker:
    case kTeParagraphEnd:
    case kTeSoftHyphen:
      return code;
    default:
      // Double-byte codes lie above the space and so pass through unchanged.
      return code < kTeSpace ? '.' : code;
  }
}

uint16_t KeyForStoredCode(uint16_t code) {
  const uint16_t mapped = MapControlCodeForDisplay(code);
  if (mapped == kTeParagraphEnd) return kTeKeyParagraph;
  return mapped == kTeKeyBackspace ? '.' : mapped;
}

}  // namespace tvn

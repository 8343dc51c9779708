// Integers to and from decimal text. Nothing here throws, or needs the library started.
#include <algorithm>
#include <charconv>

#include "base/number_text.h"
#include "base/win32.h"
#include "tvnkelp.h"

LPCSTR WINAPI StrToInt(LPCSTR text, int* value) {
  if (!text) return nullptr;
  const tvn::ParsedInt parsed = tvn::ParseInt(text);
  if (value) *value = parsed.value;
  return text + parsed.length;
}

int WINAPI IntToStr(int value, LPSTR buffer, DWORD width) {
  constexpr DWORD kWidestField = 1023;  // As in the system's own formatting.
  if (!buffer) return 0;
  char digits[sizeof "-2147483648"];
  char* const end = std::to_chars(digits, std::end(digits), value).ptr;
  const auto digit_count = static_cast<int>(end - digits);
  const int length = std::max<int>(digit_count, std::min(width, kWidestField));
  *std::copy(digits, end, std::fill_n(buffer, length - digit_count, ' ')) = '\0';
  return length;
}

int WINAPI LongToStr(LONG value, LPSTR buffer, DWORD width) {
  return IntToStr(value, buffer, width);
}

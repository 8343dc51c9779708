// Numbers from text, and the locale's part in writing them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tvn {

// From the system profile; '.' when it names none.
char GetLocaleDecimalChar();

struct ParsedInt {
  int32_t value = 0;
  size_t length = 0;  // The characters taken.
};

// Blanks, an optional '-' and digits. Stops before a digit that would overflow.
ParsedInt ParseInt(std::string_view text);

// The number that the text begins with, in C's notation whatever the locale; 0 when there is none.
double ParseCNumber(std::string_view text);
// The same, but the locale's decimal character serves as well.
double ParseLocaleNumber(std::string_view text);

}  // namespace tvn

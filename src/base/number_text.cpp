#include "base/number_text.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/numeric.h"
#include "base/win32.h"

namespace tvn {

char GetLocaleDecimalChar() {
  char text[2] = {};
  GetProfileStringA("Intl", "sDecimal", ".", text, sizeof text);
  return text[0] ? text[0] : '.';
}

ParsedInt ParseInt(std::string_view text) {
  size_t at = std::min(text.find_first_not_of(' '), text.size());
  const bool negative = text.substr(at).starts_with('-');
  if (negative) ++at;
  int32_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    if (value > (kInt32Max - digit) / 10) break;
    value = value * 10 + digit;
  }
  return {negative ? -value : value, at};
}

double ParseCNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.find_first_of("0123456789.") != 0) return 0;  // Neither "inf" nor "nan" is a number.
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return negative ? -value : value;
}

double ParseLocaleNumber(std::string_view text) {
  std::string number(text);
  if (const size_t at = number.find(GetLocaleDecimalChar()); at != number.npos) number[at] = '.';
  return ParseCNumber(number);
}

}  // namespace tvn

// Small operations on ANSI text.
#pragma once

#include <algorithm>
#include <string_view>

namespace tvn {

// The text up to its first zero byte, if it has one.
constexpr std::string_view UpToZero(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
}

}  // namespace tvn

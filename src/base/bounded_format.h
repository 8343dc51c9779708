// The library's own formatted printing. A conversion is
//
//   % [[n]] [#] [-] [0 or blank] [width] [.precision] [,] [N or l] letter
//
// where [n] chooses an argument, from 0, and ',' groups thousands. The letters:
//
//   i  signed integer; with a precision, a fixed-point number with that many decimals
//   u  the same, unsigned     x  hexadecimal     b  binary       (16 bits unless 'l')
//   d  a double, in fixed-point notation          c  a character   s  a text
//   p  a far pointer          P  a point         R, r  a rectangle
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>

#include "base/rect.h"

namespace tvn {

// An argument that is missing, or of another type than its conversion wants, prints nothing.
using FormatArgument = std::variant<int32_t, uint32_t, double, const char*, CPoint, CRect>;

// At most `limit` bytes, and no half of a double-byte character.
std::string BoundedFormat(size_t limit, const char* format,
                          std::initializer_list<FormatArgument> arguments);

// Terminates the buffer, unless it is empty, and returns the length.
size_t BoundedPrintf(std::span<char> buffer, const char* format,
                     std::initializer_list<FormatArgument> arguments);

}  // namespace tvn

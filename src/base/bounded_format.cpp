/*
 * Expands a format text against a list of typed arguments and cuts the result at a byte limit.
 * BoundedFormat walks the text: plain characters are copied, while each conversion is taken off
 * the front by ParseConversion and printed by Convert, which goes by the letter and by the type
 * that the argument really has. Decimal numbers are made as bare digits first; FixedPoint then
 * adds the decimal character and the grouping, and Padded the sign and the width.
 */
#include "base/bounded_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/number_text.h"
#include "base/win32.h"

namespace tvn {
namespace {

constexpr size_t kDefaultDecimals = 6;
// Digits of a double past the eighteenth print as zeros.
constexpr int kSignificantDigits = 18;

struct Conversion {
  // Empty for the argument at the conversion's own position.
  std::optional<size_t> argument;
  bool alternate = false;
  bool left_aligned = false;
  char pad = ' ';
  size_t width = 0;
  std::optional<size_t> precision;
  bool grouped = false;
  bool is_near = false;
  bool is_long = false;
  // Zero when the format ended before a letter.
  char letter = 0;
};

// The bytes of the character that the text begins with.
size_t CharacterSize(std::string_view text) {
  // A lead byte that ends the text counts as one byte, so callers never step past the end.
  return text.size() > 1 && IsDBCSLeadByte(static_cast<BYTE>(text[0])) ? 2 : 1;
}

std::string_view FirstBytes(std::string_view text, size_t limit) {
  size_t size = 0;
  while (size < text.size() && size + CharacterSize(text.substr(size)) <= limit) {
    size += CharacterSize(text.substr(size));
  }
  return text.substr(0, size);
}

// Consumes what follows a '%'.
Conversion ParseConversion(std::string_view& format) {
  const auto accept = [&](char c) {
    const bool found = format.starts_with(c);
    if (found) format.remove_prefix(1);
    return found;
  };
  // Without digits this gives 0 and consumes nothing. A number over 65535 gives 0 too, but its
  // digits are consumed, so no width or precision exceeds 65535.
  const auto number = [&]() -> size_t {
    uint16_t value = 0;
    format.remove_prefix(std::from_chars(format.data(), format.data() + format.size(), value).ptr -
                         format.data());
    return value;
  };
  Conversion c;
  if (accept('[')) {
    c.argument = number();
    accept(']');
  }
  c.alternate = accept('#');
  c.left_aligned = accept('-');
  if (!accept(' ') && accept('0')) c.pad = '0';
  c.width = number();
  if (accept('.')) c.precision = number();
  c.grouped = accept(',');
  c.is_near = accept('N');
  c.is_long = !c.is_near && accept('l');
  if (!format.empty()) {
    c.letter = format[0];
    format.remove_prefix(1);
  }
  return c;
}

// `at_least` makes zero print as "0", and pads with zeros when larger: Digits(0x1F, 16, 4) is
// "001F".
std::string Digits(uint32_t value, uint32_t base, size_t at_least = 1) {
  std::string digits;
  for (; value != 0 || digits.size() < at_least; value /= base) {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value % base]);
  }
  return digits;
}

// `prefix` goes before zeros that fill the width, and after blanks that do.
std::string Padded(const Conversion& c, const std::string& prefix, const std::string& body) {
  // The inner min keeps the unsigned subtraction from wrapping when the text is wider than the
  // field.
  const size_t fill = c.width - std::min(c.width, prefix.size() + body.size());
  // The pad character is ignored here, since zeros behind a number would change its value.
  if (c.left_aligned) return prefix + body + std::string(fill, ' ');
  const std::string padding(fill, c.pad);
  return c.pad == '0' ? prefix + padding + body : padding + prefix + body;
}

// The last `decimals` of the digits go behind the decimal character.
std::string FixedPoint(const Conversion& c, bool negative, std::string digits, size_t decimals) {
  // Leaves at least one digit before the decimal character: 5 with two decimals becomes "005" and
  // prints as 0.05.
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  // Commas go in from the right, so `whole` stays a valid index: 1234567 gets one at 4, then one
  // at 1.
  size_t whole = digits.size() - decimals;
  if (decimals > 0) digits.insert(whole, 1, GetLocaleDecimalChar());
  while (c.grouped && whole > 3) digits.insert(whole -= 3, 1, ',');
  return Padded(c, negative ? "-" : "", digits);
}

// The digits of magnitude * 10^decimals, rounded half up.
std::string ScaledDigits(double magnitude, size_t decimals) {
  if (magnitude == 0) return "0";
  char text[32];
  // At most 24 characters, with an exponent of three digits, so the buffer always suffices.
  const auto end = std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific,
                                 kSignificantDigits - 1);
  const std::string scientific(text, end.ptr);  // d.ddde+xx
  const int exponent = std::atoi(&scientific[scientific.find('e') + 1]);
  // How many leading digits the result keeps. 99.5 without decimals has exponent 1, so two stay;
  // the next digit, 5, carries through both nines and gives "100".
  const int shown = exponent + 1 + static_cast<int>(decimals);
  // Less than a tenth of the last place, which cannot round up.
  if (shown < 0) return "0";

  std::string digits = scientific[0] + scientific.substr(2, kSignificantDigits - 1);
  bool carry = shown < kSignificantDigits && digits[shown] >= '5';
  // Cuts the digits, or extends them with zeros. When none are kept, a carry alone makes "1":
  // 0.006 with two decimals prints as 0.01.
  digits.resize(shown, '0');
  for (auto digit = digits.rbegin(); carry && digit != digits.rend(); ++digit) {
    carry = *digit == '9';
    *digit = carry ? '0' : static_cast<char>(*digit + 1);
  }
  return carry ? '1' + digits : digits;
}

std::string FormatDouble(const Conversion& c, double value) {
  const size_t decimals = c.precision.value_or(kDefaultDecimals);
  // to_chars would spell these values as words. Not-a-number prints as 0, and infinity as the
  // largest double.
  const double magnitude =
      std::isnan(value) ? 0 : std::min(std::abs(value), std::numeric_limits<double>::max());
  return FixedPoint(c, value < 0, ScaledDigits(magnitude, decimals), decimals);
}

std::string FormatInteger(const Conversion& c, uint32_t value) {
  // 'i' does not use this: it reads all 32 bits, with or without 'l'.
  const uint32_t sized = c.is_long ? value : LOWORD(value);
  const bool negative = static_cast<int32_t>(value) < 0;
  switch (c.letter) {
    case 'i':
      // Negating as unsigned also works for the lowest value, whose magnitude, 2147483648, does
      // not fit an int32_t.
      return FixedPoint(c, negative, Digits(negative ? 0 - value : value, 10),
                        c.precision.value_or(0));
    case 'u':
      return FixedPoint(c, false, Digits(sized, 10), c.precision.value_or(0));
    case 'x':
      return Padded(c, c.alternate ? "0x" : "", Digits(sized, 16));
    case 'b':
      return Padded(c, "", Digits(sized, 2, c.is_long ? 32 : 16) + (c.alternate ? "b" : ""));
    case 'p':
      return Padded(
          c, "",
          (c.is_near ? "" : Digits(HIWORD(value), 16, 4) + ':') + Digits(LOWORD(value), 16, 4));
    case 'c': {
      // The low byte comes first; the second is printed only when the first is a lead byte.
      const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8)};
      return Padded(c, "", std::string(bytes, CharacterSize({bytes, sizeof bytes})));
    }
  }
  return {};
}

// Width, precision and flags apply to each number, not to the whole text.
std::string FormatCoordinates(Conversion c, char open, std::initializer_list<int32_t> values,
                              char close) {
  c.letter = c.alternate ? 'x' : 'i';
  c.is_long = true;
  std::string text;
  for (int32_t value : values) text += (text.empty() ? open : ',') + FormatInteger(c, value);
  return text + close;
}

// `argument` may be null: get_if then gives null, just as it does for a wrong type.
std::string Convert(const Conversion& c, const FormatArgument* argument) {
  switch (c.letter) {
    case 'i':
    case 'u':
    case 'x':
    case 'b':
    case 'p':
    case 'c':
      if (const auto* value = std::get_if<int32_t>(argument)) return FormatInteger(c, *value);
      if (const auto* value = std::get_if<uint32_t>(argument)) return FormatInteger(c, *value);
      return {};
    case 'd':
      if (const auto* value = std::get_if<double>(argument)) return FormatDouble(c, *value);
      return {};
    case 's':
      if (const auto* text = std::get_if<const char*>(argument)) {
        return Padded(
            c, "",
            std::string(FirstBytes(*text ? *text : "(NULL)", c.precision.value_or(SIZE_MAX))));
      }
      return {};
    case 'P':
      if (const auto* p = std::get_if<CPoint>(argument))
        return FormatCoordinates(c, '(', {p->x, p->y}, ')');
      return {};
    case 'R':
    case 'r':
      if (const auto* r = std::get_if<CRect>(argument)) {
        return FormatCoordinates(c, '[', {r->left, r->top, r->right, r->bottom}, ']');
      }
      return {};
  }
  // An unknown letter is printed behind its '%', without the flags and width.
  return c.letter ? std::string{'%', c.letter} : "%";
}

}  // namespace

std::string BoundedFormat(size_t limit, const char* format,
                          std::initializer_list<FormatArgument> arguments) {
  std::string out;
  size_t next_argument = 0;
  // The last piece may overshoot the limit; the cut after the loop takes off the excess.
  for (std::string_view rest = format; !rest.empty() && out.size() < limit;) {
    if (rest.starts_with("%%")) {
      out += '%';
      rest.remove_prefix(2);
    } else if (rest.starts_with('%')) {
      rest.remove_prefix(1);
      const Conversion conversion = ParseConversion(rest);
      const size_t index = conversion.argument.value_or(next_argument);
      // Counts even when the conversion names its argument: in "%[2]i %i" the second one takes
      // argument 1.
      ++next_argument;
      out += Convert(conversion, index < arguments.size() ? arguments.begin() + index : nullptr);
    } else {
      const size_t size = CharacterSize(rest);
      out += rest.substr(0, size);
      rest.remove_prefix(size);
    }
  }
  out.resize(FirstBytes(out, limit).size());
  return out;
}

size_t BoundedPrintf(std::span<char> buffer, const char* format,
                     std::initializer_list<FormatArgument> arguments) {
  if (buffer.empty()) return 0;
  // Leaves room for the terminator, which is copied along with the text.
  const std::string text = BoundedFormat(buffer.size() - 1, format, arguments);
  std::copy_n(text.c_str(), text.size() + 1, buffer.begin());
  return text.size();
}

}  // namespace tvn

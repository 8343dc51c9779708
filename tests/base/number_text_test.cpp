/*
 * Tests number parsing and the printf-like formatter with tables of input and expected output.
 * ParseInt also reports how many characters it used, and the formatter takes a list of typed
 * arguments. The last test does both under a comma as decimal character, which lasts as long as
 * its CommaLocale object.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include "base/bounded_format.h"
#include "support/comma_locale.h"

namespace tvn {
namespace {

TEST(NumberText, AnIntegerEndsAtTheFirstCharacterThatDoesNotFit) {
  // The length counts skipped spaces, so "  -42abc" gives 2 + 3 = 5. The last digit of 2147483648
  // would overflow and is left unread. A tab or plus sign ends the number before it starts.
  const std::tuple<const char*, int32_t, size_t> cases[] = {{"  -42abc", -42, 5},
                                                            {"2147483647", kInt32Max, 10},
                                                            {"2147483648", 214748364, 9},
                                                            {"+1", 0, 0},
                                                            {"\t1", 0, 0},
                                                            {"", 0, 0}};
  for (const auto& [text, value, length] : cases) {
    EXPECT_EQ(ParseInt(text).value, value) << text;
    EXPECT_EQ(ParseInt(text).length, length) << text;
  }
}

TEST(BoundedFormat, PrintsEachConversion) {
  // With an integer, the precision sets a decimal point among its digits: 12345 under %.2i gives
  // 123.45. Without l, %u prints the low 16 bits, so 0x10005 gives 5.
  const std::tuple<const char*, FormatArgument, const char*> cases[] = {
      {"%.2i", 12345, "123.45"},
      {"%.2i", 5, "0.05"},
      {"%.1,i", kInt32Min, "-214,748,364.8"},
      {"%05i", -42, "-0042"},
      {"%5i", -42, "  -42"},
      {"%-5i|", -42, "-42  |"},
      {"%u", 0x10005, "5"},
      {"%,lu", 0xffffffffu, "4,294,967,295"},
      {"%#x", 255, "0xFF"},
      {"%lx", 0x12abcd, "12ABCD"},
      {"%#19b", 5, "  0000000000000101b"},
      {"%c", 'A', "A"},
      {"%.2s", "abc", "ab"},
      {"%s", static_cast<const char*>(nullptr), "(NULL)"},
      {"%d", 2.5, "2.500000"},
      {"%.2d", -0.125, "-0.13"},
      {"%.1,d", 999999.96, "1,000,000.0"},
      {"%.0d", 0.5, "1"},
      {"%.2d", 0.0004, "0.00"},
      {"%.20d", 0.1, "0.10000000000000000600"},
      {"%p", 0x12340abc, "1234:0ABC"},
      {"%Np", 0x12340abc, "0ABC"},
      {"%P", CPoint{1, -2}, "(1,-2)"},
      {"%#R", CRect{1, 2, 16, 255}, "[0x1,0x2,0x10,0xFF]"},
      {"100%% %q", 0, "100% %q"},
      {"<%s>", 5, "<>"},
      {"%i%i", 1, "1"},
  };
  for (const auto& [format, argument, text] : cases)
    EXPECT_EQ(BoundedFormat(80, format, {argument}), text) << format;
}

TEST(BoundedFormat, ChoosesArgumentsAndStaysInItsBuffer) {
  // The plain %i is the second conversion and takes argument 1; the index before it does not shift
  // the count.
  EXPECT_EQ(BoundedFormat(80, "%[2]i %i %[0]i", {10, 11, 12}), "12 11 10");
  char buffer[] = "#####";
  // Four places hold three characters and the terminator, so the fifth keeps its '#'.
  EXPECT_EQ(BoundedPrintf(std::span(buffer, 4), "a%s", {"bcdef"}), 3u);
  EXPECT_EQ(std::string(buffer, 5), std::string("abc\0#", 5));
}

TEST(NumberText, FollowsTheProfilesDecimalCharacter) {
  const test::CommaLocale comma;
  EXPECT_EQ(BoundedFormat(80, "%.2d", {2.5}), "2,50");
  EXPECT_EQ(ParseLocaleNumber(" -2,5x"), -2.5);
  EXPECT_EQ(ParseLocaleNumber("2.5"), 2.5);
  EXPECT_EQ(ParseCNumber("2,5"), 2);
  EXPECT_EQ(ParseCNumber("nan"), 0);
}

}  // namespace
}  // namespace tvn

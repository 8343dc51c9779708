/*
 * Tests how units turn stored lengths and angles into text, and how a unit itself is stored as a
 * text record and read back. The cases favor values that round up to a whole larger unit, overflow
 * 32 bits, or meet a locale with a decimal comma. Lengths count 25400 to the inch and angles 10 to
 * the degree. The last test covers the displays of an older format.
 */
#include "archive/unit_of_measure.h"

#include <gtest/gtest.h>

#include "archive/measurement_format.h"
#include "support/archives.h"
#include "support/comma_locale.h"

namespace tvn {
namespace {

TEST(UnitOfMeasure, FormatsDistancesAndAngles) {
  // 304760 is 11.998 inches. It must be rounded before it is split into feet and inches, or it
  // would show as 0 ft 12.00 in; likewise -300000, or -11.8 inches, becomes a whole foot.
  const std::tuple<int, int32_t, bool, const char*> cases[] = {
      {0, 25400, false, "1.00 in"},       {1, 25400, false, "2.54 cm"},
      {2, -25400, false, "-25.4 mm"},     {11, 450, false, "45.0"},
      {12, 1800, false, "3.14 rad"},      {15, 1609344000, false, "1.000 mi"},
      {13, 381000, false, "1 ft 3 in"},   {13, 381000, true, "1 ft 3.00 in"},
      {13, 304760, true, "1 ft 0.00 in"}, {13, -300000, false, "-1 ft 0 in"}};
  for (const auto& [index, units, decimal_sub_units, text] : cases) {
    EXPECT_EQ(UnitOfMeasure::BuiltIn(index).Format(units, decimal_sub_units), text);
  }
  EXPECT_EQ(UnitOfMeasure(), UnitOfMeasure::BuiltIn(kInchesUnit));
  EXPECT_EQ(UnitOfMeasure().UnitsFromValue(-0.5), -12700);
  // A million inches would be 25.4 billion units, so the result stops at the largest 32-bit value.
  EXPECT_EQ(UnitOfMeasure().UnitsFromValue(1e6), kInt32Max);
}

TEST(UnitOfMeasure, EveryUnitSurvivesItsTextInACommaLocale) {
  const test::CommaLocale comma;
  for (int index = 0; index < kBuiltInUnitCount; ++index) {
    UnitOfMeasure unit = UnitOfMeasure::BuiltIn(index);
    // Decimals are stored as one character, one higher than their number: 2 gives \3. So 125 is
    // stored as '~', the separator itself, and must still be read back.
    unit.decimals = index % 2 ? '~' - 1 : 0;
    test::RiffReader in(
        test::WrittenRiff([&](auto& out) { return WriteUnitRecord(out, unit); }).value());
    uint32_t tag;
    UnitOfMeasure back;
    EXPECT_TRUE(in.Read(tag) && tag == 176 && back.ReadRiff(in) && back == unit) << index;
  }
  EXPECT_EQ(EncodeUnitText(UnitOfMeasure::BuiltIn(1)), "B41~1~\3");
  EXPECT_EQ(EncodeUnitText(UnitOfMeasure::BuiltIn(22)),
            "A41~hours~3.6000000000000001~1.0000000000000000~hr~0~~\3~\xea");
}

TEST(UnitOfMeasure, DecodesOlderTextsAndRefusesUnknownUnits) {
  // At 0.5 chains to the inch a chain has 50800 units, so 76200 is one and a half, and half of 100
  // links is 50.
  EXPECT_EQ(DecodeUnitText("chains~0.5~ch~100~li~\xb0").value().Format(76200, true),
            "1 ch 50.00 li");
  EXPECT_EQ(DecodeUnitText("8"), UnitOfMeasure::BuiltIn(8));
  EXPECT_EQ(DecodeUnitText("A41~x~0~0~x~0~~\1~\x60").value().Format(50800, false), "2 x");
  EXPECT_EQ(DecodeUnitText("B41~0~").value().decimals, 0);
  for (const char* text : {"", "35", "B41~-1~\3"}) EXPECT_FALSE(DecodeUnitText(text)) << text;
}

TEST(MeasurementFormat, ShowsTheOlderFormatsDisplays) {
  EXPECT_EQ(FormatMeasurementByUnit({38100, 1, 2}), "1' 6.00\"");
  EXPECT_EQ(FormatMeasurementByUnit({25397, 1, 6}), "1 ft 0.00 in");
  EXPECT_EQ(FormatMeasurementByUnit({25400, 10, 9, 1, true}), "25.40 m");
  // The product, -10 billion, passes 32 bits before it is divided by 1000.
  EXPECT_EQ(FormatMeasurementByUnit({-2000000, 5000, 28, 1000}), "-10000000");
  // Display 28 works above with 1000 and is refused here for its zero.
  for (int display : {0, 28, 29}) EXPECT_FALSE(FormatMeasurementByUnit({1, 1, display, 0}));
}

}  // namespace
}  // namespace tvn

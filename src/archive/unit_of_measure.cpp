/*
 * Converts between drawing units and the units people read, and turns the result into text. A
 * table row becomes a UnitOfMeasure through BuiltIn, and GetFactor reduces it to one multiplier,
 * which ValueFromUnits and UnitsFromValue apply in opposite directions. Format starts from drawing
 * units, takes the value from ValueFromUnits, splits it with SplitCompound for a compound unit,
 * and prints it. Angles take the same path, with tenths of a degree in place of drawing units.
 */
#include "archive/unit_of_measure.h"

#include <array>
#include <cmath>

#include "base/bounded_format.h"

namespace tvn {
namespace {

struct BuiltInUnit {
  const char* name;
  const char* abbreviation;
  const char* sub_abbreviation;
  double per;
  // Counts drawing units in an unscaled row (72 points per 25400) and reference units in a scaled
  // one (1 mile per 1760 yards).
  double base;
  uint32_t sub_units;
  uint8_t kind;
  uint8_t decimals;
};

// Files store the index. A unit whose kind is not its own index is scaled.
constexpr std::array<BuiltInUnit, kBuiltInUnitCount> kBuiltInUnits{{
    {"inches", "in", "", 1, 25400, 0, 0, 2},
    {"centimeters", "cm", "", 2.54, 25400, 0, 1, 2},
    {"millimeters", "mm", "", 25.4, 25400, 0, 2, 1},
    {"points", "p", "", 72, 25400, 0, 3, 2},
    {"picas", "P", "", 6, 25400, 0, 4, 2},
    {"picas, points", "P", "p", 6, 25400, 12, 5, 0},
    {"cicero", "c", "", 1, 4511.04, 0, 6, 2},
    {"didot", "d", "", 1, 375.92, 0, 7, 2},
    {"feet", "ft", "", 1, 304800, 0, 8, 3},
    {"yards", "yd", "", 1, 914400, 0, 9, 3},
    {"meters", "m", "", 0.0254, 25400, 0, 10, 3},
    {"degrees", "deg", "", 1, 10, 0, 11, 1},
    {"radians", "rad", "", 6.283185307179586, 3600, 0, 12, 2},
    {"feet, inches", "ft", "in", 1, 1, 12, 8, 2},
    {"yards, feet", "yd", "ft", 1, 1, 3, 9, 2},
    {"miles", "mi", "", 1, 1760, 0, 9, 3},
    {"miles (scaled)", "mi", "", 1, 1, 0, 0, 2},
    {"kilometers", "km", "", 1, 1000, 0, 10, 2},
    {"kilometers (scaled)", "km", "", 1, 1, 0, 1, 2},
    {"seconds", "sec", "", 1, 1, 0, 2, 2},
    {"minutes", "min", "", 6, 1, 0, 1, 2},
    {"minutes, seconds", "min", "sec", 6, 1, 60, 1, 2},
    {"hours", "hr", "", 3.6, 1, 0, 10, 2},
    {"hours, minutes", "hr", "min", 3.6, 1, 60, 10, 2},
    {"days", "dy", "", 86.4, 1, 0, 10, 2},
    {"days, hours", "dy", "hr", 86.4, 1, 24, 10, 2},
    {"weeks", "wk", "", 604.8, 1, 0, 10, 2},
    {"weeks, days", "wk", "dy", 604.8, 1, 7, 10, 2},
    {"month", "mo", "", 1, 1, 0, 1, 2},
    {"year", "yr", "", 12, 1, 0, 1, 2},
    {"year, month", "yr", "mo", 12, 1, 12, 1, 2},
    {"decade", "dec", "", 120, 1, 0, 1, 2},
    {"decade, year", "dec", "yr", 120, 1, 10, 1, 2},
    {"century", "cent", "", 1200, 1, 0, 1, 2},
    {"century, decade", "cent", "dec", 1200, 1, 10, 1, 2},
}};

// Must stay the position of the radians row, because BuiltIn tells angles from lengths by index
// alone.
constexpr int kRadiansUnit = 12;
constexpr int kValueDecimals = 4;

}  // namespace

UnitOfMeasure UnitOfMeasure::BuiltIn(int index) {
  // An index outside the table makes at() throw.
  const BuiltInUnit& unit = kBuiltInUnits.at(index);
  const bool scaled = unit.kind != index;
  return {.name = unit.name,
          .per = unit.per,
          .base = unit.base,
          .abbreviation = unit.abbreviation,
          .sub_units = unit.sub_units,
          .sub_abbreviation = unit.sub_abbreviation,
          .decimals = unit.decimals,
          .kind = unit.kind,
          .compound = unit.sub_units != 0,
          .linear = index != kDegreesUnit && index != kRadiansUnit,
          .scaled = scaled,
          .stored_mark = scaled};
}

// Adds half a step away from zero and cuts the rest: -2.5 at 0 decimals becomes trunc(-3.0) = -3.
// When the scaling overflows, the value comes back unrounded.
double RoundToDecimals(double value, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double rounded = std::trunc(value * scale + (value > 0 ? 0.5 : -0.5)) / scale;
  return std::isfinite(rounded) ? rounded : value;
}

CompoundValue SplitCompound(double value, uint32_t sub_units, int decimals) {
  const int32_t whole = TruncToInt(value);
  const double rest = RoundToDecimals((value - whole) * sub_units, decimals);
  // Zero sub-units give a rest of 0, which would equal sub_units and carry, so they are ruled out
  // first. Otherwise 5.999 feet at 0 decimals gives 0.999 * 12, rounded to 12, and becomes 6 feet
  // 0; -5.999 carries to -6.
  if (sub_units == 0 || std::abs(rest) != sub_units) return {whole, rest};
  return {SaturatingAdd(whole, rest < 0 ? -1 : 1), 0};
}

// A scaled unit goes through its reference unit: feet and inches (kind 8) is 1 / 1 times the 1 /
// 304800 of feet. With kinds below 16 the recursion ends, since rows 0 to 12 are unscaled and rows
// 13 to 15 refer to 8 or 9.
double UnitOfMeasure::GetFactor() const {
  return scaled ? per / base * BuiltIn(kind).GetFactor() : per / base;
}

double UnitOfMeasure::ValueFromUnits(int32_t units) const {
  return RoundToDecimals(GetFactor() * units, kValueDecimals);
}

// Undoes ValueFromUnits only as far as its 4 decimals reach: 40 units are 0.00004 yards, which
// round to 0 and come back as 0.
int32_t UnitOfMeasure::UnitsFromValue(double value) const {
  return RoundToInt(value / GetFactor());
}

std::string UnitOfMeasure::FormatFixedDecimals(double value) const {
  if (decimals == 0) return BoundedFormat(kLongestMeasurementText, "%li", {RoundToInt(value)});
  const std::string format = BoundedFormat(kLongestMeasurementText, "%%.%id", {decimals});
  return BoundedFormat(kLongestMeasurementText, format.c_str(), {RoundToDecimals(value, decimals)});
}

std::string UnitOfMeasure::Format(int32_t units, bool decimal_sub_units) const {
  const double value = ValueFromUnits(units);
  if (compound) {
    // The rounding has to match what is printed, so that 1 foot 11.6 inches without decimals
    // carries to "2 ft 0 in" instead of showing 12 inches.
    const CompoundValue split = SplitCompound(value, sub_units, decimal_sub_units ? decimals : 0);
    const std::string rest = decimal_sub_units ? FormatFixedDecimals(split.sub_units)
                                               : std::to_string(RoundToInt(split.sub_units));
    return BoundedFormat(
        kLongestMeasurementText, "%li %s %s %s",
        {split.whole, abbreviation.c_str(), rest.c_str(), sub_abbreviation.c_str()});
  }
  const std::string number = FormatFixedDecimals(value);
  // Plain degrees go out as a bare number; a scaled unit that refers to degrees still shows its
  // abbreviation.
  if (!scaled && kind == kDegreesUnit) return number;
  return BoundedFormat(kLongestMeasurementText, "%s %s", {number.c_str(), abbreviation.c_str()});
}

}  // namespace tvn

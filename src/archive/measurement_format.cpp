/*
 * Turns a measurement into label text through a table of formats picked by display index. The last
 * display shows a quotient; the others convert the value to inches or centimetres, scale it by the
 * multiplier and print one number or a split pair. The metric flag alone picks the conversion,
 * whatever unit the format's text names.
 */
#include "archive/measurement_format.h"

#include <array>

#include "archive/unit_of_measure.h"
#include "base/bounded_format.h"

namespace tvn {
namespace {

struct DisplayFormat {
  const char* text;
  // How many of the second unit make one of the first, such as 12 for feet and inches; 0 when the
  // text takes a single number.
  uint32_t sub_units;
};

// By display index, from 1.
constexpr std::array<DisplayFormat, 28> kDisplayFormats{{
    {"%.2d'", 0},
    {"%li' %.2d\"", 12},
    {"%.2d\"", 0},
    {"%.2d cm", 0},
    {"%.2d ft", 0},
    {"%li ft %.2d in", 12},
    {"%.2d in", 0},
    {"%.2d km", 0},
    {"%.2d m", 0},
    {"%.2d mi", 0},
    {"%.2d mm", 0},
    {"%.2d yd", 0},
    {"%li yd %.2d ft", 3},
    {"%.2d", 0},
    {"%.2d days", 0},
    {"%.2d hr", 0},
    {"%li hr %.2d min", 60},
    {"%.2d min", 0},
    {"%li min %.2d sec", 60},
    {"%.2d mo", 0},
    {"%.2d sec", 0},
    {"%.2d wk", 0},
    {"%li wk %.2d days", 7},
    {"%.2d yr", 0},
    {"%li yr %.2d mo", 12},
    {"%.2d picas", 0},
    {"%.2d points", 0},
    {"%li", 0},
}};

constexpr int kQuotientDisplay = 28;
constexpr int kShownDecimals = 2;

}  // namespace

std::optional<std::string> FormatMeasurementByUnit(const Measurement& measurement) {
  if (measurement.display_index < 1 || measurement.display_index > std::ssize(kDisplayFormats))
    return std::nullopt;
  const DisplayFormat& format = kDisplayFormats[measurement.display_index - 1];

  if (measurement.display_index == kQuotientDisplay) {
    if (measurement.divisor == 0) return std::nullopt;
    // Widened before multiplying, because 100000 * 100000 is 10000000000, which needs more than 32
    // bits.
    const auto product = static_cast<double>(int64_t{measurement.value} * measurement.multiplier);
    return BoundedFormat(kLongestMeasurementText, format.text,
                         {TruncToInt(product / measurement.divisor)});
  }
  const auto unit = UnitOfMeasure::BuiltIn(measurement.metric ? kCentimetersUnit : kInchesUnit);
  const double value = unit.ValueFromUnits(measurement.value) * measurement.multiplier;
  if (format.sub_units == 0) return BoundedFormat(kLongestMeasurementText, format.text, {value});
  const CompoundValue split = SplitCompound(value, format.sub_units, kShownDecimals);
  return BoundedFormat(kLongestMeasurementText, format.text, {split.whole, split.sub_units});
}

}  // namespace tvn

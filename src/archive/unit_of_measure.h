// The units in which dimensions show their distances and angles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive/doc_archive.h"

namespace tvn {

// Indexes of some built-in units.
inline constexpr int kInchesUnit = 0;
inline constexpr int kCentimetersUnit = 1;
inline constexpr int kDegreesUnit = 11;
inline constexpr int kBuiltInUnitCount = 35;

inline constexpr uint32_t kUnitFieldTag = 176;

// The most characters in a measurement's text.
inline constexpr size_t kLongestMeasurementText = 120;

struct UnitOfMeasure {
  // A built-in unit; 0 <= index < kBuiltInUnitCount.
  static UnitOfMeasure BuiltIn(int index);

  friend bool operator==(const UnitOfMeasure&, const UnitOfMeasure&) = default;

  // This unit per drawing unit or, for angles, per tenth of a degree.
  double GetFactor() const;
  // Rounded to 4 decimals.
  double ValueFromUnits(int32_t units) const;
  int32_t UnitsFromValue(double value) const;
  // With `decimal_sub_units`, a compound unit's sub-units show decimals.
  std::string Format(int32_t units, bool decimal_sub_units) const;
  std::string FormatFixedDecimals(double value) const;

  // After kUnitFieldTag, which the caller has consumed.
  bool ReadRiff(CDocArchive& in);
  bool ReadStream(CDocArchive& in);

  std::string name = "inches";
  double per = 1;  // This many of the unit make up `base`.
  double base = kDrawingUnitsPerInch;
  std::string abbreviation = "in";
  uint32_t sub_units = 0;
  std::string sub_abbreviation;
  uint8_t decimals = 2;
  uint8_t kind =
      kInchesUnit;        // Below 16: the unit's own index or, when scaled, its reference unit's.
  bool compound = false;  // Shown as whole units and sub-units.
  bool linear = true;     // False for angles.
  bool scaled = false;    // `base` counts reference units. Every custom unit is scaled.
  bool stored_mark = false;  // Kept for files; the library gives it no meaning.
};

// Half away from zero.
double RoundToDecimals(double value, int decimals);

struct CompoundValue {
  int32_t whole;
  double sub_units;
};

// The sub-units come rounded to `decimals`; when that makes a whole unit of them, it is carried.
CompoundValue SplitCompound(double value, uint32_t sub_units, int decimals);

// The text by which files store a unit.
std::string EncodeUnitText(const UnitOfMeasure& unit);
std::optional<UnitOfMeasure> DecodeUnitText(std::string_view text);

// The whole field, with its tag.
bool WriteUnitRecord(CDocArchive& out, const UnitOfMeasure& unit);

}  // namespace tvn

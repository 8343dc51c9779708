// The stored form of a unit: a text of fields between tildes.
//
//   standard      B41~index~D
//   custom        A41~name~per~base~abbreviation~sub-units~sub-abbreviation~D~F
//   older custom  name~per~abbreviation~sub-units~sub-abbreviation~F
//   oldest        index
//
// D is one byte, the decimals plus 1, and F one byte of flags. Either may be a tilde itself.
#include <cmath>
#include <limits>

#include "archive/unit_of_measure.h"
#include "base/bounded_format.h"
#include "base/number_text.h"

namespace tvn {
namespace {

constexpr char kSeparator = '~';
constexpr std::string_view kStandardMark = "B41";
constexpr std::string_view kCustomMark = "A41";

// Four bits keep a stored kind below 16, which is inside the built-in table, so GetFactor can look
// it up without a range check.
constexpr uint8_t kKindBits = 0x0f;
constexpr uint8_t kCompoundBit = 0x10;
constexpr uint8_t kLinearBit = 0x20;
// Written for custom units but not consulted on reading, where the custom form itself makes the
// unit scaled.
constexpr uint8_t kScaledBit = 0x40;
constexpr uint8_t kMarkBit = 0x80;

// Missing fields read as empty, and missing bytes as 0.
class FieldCursor {
 public:
  // Keeps only a view, so the text must outlive the cursor and the fields taken from it. Each call
  // consumes the next field, hence calls must follow the stored order.
  explicit FieldCursor(std::string_view text) : rest_(text) {}

  // When no separator is left, find gives npos and Take returns the whole rest.
  std::string_view Text() { return Take(rest_.find(kSeparator)); }
  int32_t Integer() { return ParseInt(Text()).value; }
  // Never zero, since a factor is made of it.
  double Ratio() {
    const double value = ParseLocaleNumber(Text());
    return std::abs(value) <= std::numeric_limits<double>::epsilon() ? 1 : value;
  }
  // Takes one byte without looking for a separator, since the byte may be a tilde: 125 decimals
  // are stored as 126, the code of '~'.
  uint8_t Byte() { return rest_.empty() ? 0 : Take(1)[0]; }
  // A missing or zero byte counts as 1, giving 0 decimals instead of wrapping to 255.
  uint8_t Decimals() { return std::max<uint8_t>(Byte(), 1) - 1; }

 private:
  std::string_view Take(size_t size) {
    const std::string_view field = rest_.substr(0, size);
    // Also drops the separator that follows: "12~in" with size 2 gives "12" and leaves "in". The
    // sum uses field.size(), because size may be npos, and npos + 1 wraps to 0.
    rest_.remove_prefix(std::min(field.size() + 1, rest_.size()));
    return field;
  }

  std::string_view rest_;
};

// A stored index can be any number, and BuiltIn throws for one outside the table.
std::optional<UnitOfMeasure> BuiltInUnitAt(int32_t index) {
  if (index < 0 || index >= kBuiltInUnitCount) return std::nullopt;
  return UnitOfMeasure::BuiltIn(index);
}

UnitOfMeasure DecodeCustomUnit(std::string_view name, FieldCursor& fields, bool older_form) {
  UnitOfMeasure unit;
  unit.name = name;
  unit.per = fields.Ratio();
  // The older form holds neither base nor decimals; fixed values stand in, and nothing may be
  // consumed for them or the later fields would shift.
  unit.base = older_form ? 1 : fields.Ratio();
  unit.abbreviation = fields.Text();
  unit.sub_units = fields.Integer();
  unit.sub_abbreviation = fields.Text();
  unit.decimals = older_form ? 2 : fields.Decimals();
  // For example, 0x78 means kind 8 (feet), compound and linear.
  const uint8_t flags = fields.Byte();
  unit.kind = flags & kKindBits;
  unit.compound = flags & kCompoundBit;
  unit.linear = flags & kLinearBit;
  unit.scaled = true;
  unit.stored_mark = !older_form && (flags & kMarkBit);
  return unit;
}

std::string EncodeRatio(double value) {
  std::string text = BoundedFormat(SIZE_MAX, "%.16d", {value});
  // Keeps the stored text independent of the locale's decimal character.
  std::ranges::replace(text, GetLocaleDecimalChar(), '.');
  return text;
}

bool ReadUnitText(CDocArchive& in, uint32_t length, UnitOfMeasure& unit) {
  std::string text;
  const auto decoded = in.ReadText(text, length) ? DecodeUnitText(text) : std::nullopt;
  // Assigned only after decoding has succeeded, so a failed read leaves the unit as it was.
  if (decoded) unit = *decoded;
  return decoded.has_value();
}

}  // namespace

std::string EncodeUnitText(const UnitOfMeasure& unit) {
  std::string text(unit.scaled ? kCustomMark : kStandardMark);
  const auto add = [&](std::string_view field) { text.append(1, kSeparator).append(field); };
  const auto add_byte = [&](int byte) { add(std::string(1, static_cast<char>(byte))); };
  // The kind can serve as the index because an unscaled unit's kind is its own index; all but the
  // decimals comes from the table again on reading. Millimeters give "B41~2~" and a byte of 2.
  // Scaled built-in units take the custom form.
  if (!unit.scaled) {
    add(std::to_string(unit.kind));
    add_byte(unit.decimals + 1);
    return text;
  }
  add(unit.name);
  add(EncodeRatio(unit.per));
  add(EncodeRatio(unit.base));
  add(unit.abbreviation);
  // Signed, to match what Integer returns: 4294967295 is written as -1.
  add(std::to_string(static_cast<int32_t>(unit.sub_units)));
  add(unit.sub_abbreviation);
  add_byte(unit.decimals + 1);
  add_byte((unit.kind & kKindBits) | (unit.compound ? kCompoundBit : 0) |
           (unit.linear ? kLinearBit : 0) | kScaledBit | (unit.stored_mark ? kMarkBit : 0));
  return text;
}

std::optional<UnitOfMeasure> DecodeUnitText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  FieldCursor fields(text);
  if (text.find(kSeparator) == text.npos) return BuiltInUnitAt(fields.Integer());

  const std::string_view first = fields.Text();
  if (first == kCustomMark) return DecodeCustomUnit(fields.Text(), fields, /*older_form=*/false);
  // A first field that is neither mark is already the name of an older custom unit.
  if (first != kStandardMark) return DecodeCustomUnit(first, fields, /*older_form=*/true);
  auto unit = BuiltInUnitAt(fields.Integer());
  if (unit) unit->decimals = fields.Decimals();
  return unit;
}

bool UnitOfMeasure::ReadRiff(CDocArchive& in) {
  uint32_t length;
  return in.Read(length) && ReadUnitText(in, length, *this);
}

// Differs from ReadRiff only in the length prefix, which here varies in size.
bool UnitOfMeasure::ReadStream(CDocArchive& in) {
  uint32_t length;
  return in.ReadLength(length) && ReadUnitText(in, length, *this);
}

bool WriteUnitRecord(CDocArchive& out, const UnitOfMeasure& unit) {
  return out.WriteTextField(kUnitFieldTag, EncodeUnitText(unit));
}

}  // namespace tvn

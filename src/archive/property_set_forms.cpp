// The two stored forms of a property set.

#include "archive/property_names.h"
#include "archive/property_set.h"
#include "base/text.h"

namespace tvn {
namespace {

using Value = CPropertySet::Value;

// The tags inside a set in the RIFF form. SetEnd closes the group that kPropertySetBeginTag opens.
// Each of the four entry tags opens a group of its own around a Key and a Value, and tells which
// of the two are texts.
enum class Tag : uint32_t {
  Flags = 0x10,
  Key = 0x11,
  Value = 0x12,
  SetEnd = 0x80000011,
  TextByName = 0x80000012,
  NumberByName = 0x80000014,
  TextById = 0x80000016,
  NumberById = 0x80000018,
};

// The low seven bits of an item's first byte in the stream form.
enum class Item : uint8_t {
  // The numbering runs on from 1, so LongById is 7. The order is part of the stored form.
  Flags = 1,
  TextByName,
  WordByName,
  TextById,
  WordById,
  LongByName,
  LongById
};
constexpr uint8_t kLastItemBit = 0x80;

constexpr uint8_t kMarkBit = 1;
constexpr uint8_t kVisibleBit = 2;  // The stream form stores it inverted.
constexpr size_t kLongestText = 0xffff;

// A key is a name or an id, so it is a Value too.
uint32_t IdOf(const Value& key) {
  // A name met for the first time is added to the process-wide table, so reading a file can extend
  // it.
  const auto* name = std::get_if<std::string>(&key);
  return name ? PropertyIdFromName(*name, /*add=*/true) : std::get<uint32_t>(key);
}

bool IsText(const Value& value) { return std::holds_alternative<std::string>(value); }

struct StoredEntry {
  Value key;
  Value value;
};

// Numbered entries first, then the named ones by name: ids differ from process to process.
std::vector<StoredEntry> InStoredOrder(const std::map<uint32_t, Value>* entries) {
  std::vector<StoredEntry> sorted;
  if (!entries) return sorted;
  for (const auto& [id, value] : *entries) {
    const auto name = PropertyNameFromId(id);
    sorted.push_back({name ? Value(*name) : Value(id), value});
  }
  // The map runs by id, and names get ids above every 16-bit one, so the named entries already
  // form the tail. Only that tail needs sorting.
  const auto named = std::ranges::find_if(sorted, IsText, &StoredEntry::key);
  std::ranges::sort(named, sorted.end(), {}, &StoredEntry::key);
  return sorted;
}

bool ReadTextValue(CDocArchive& in, uint32_t length, std::optional<Value>& value) {
  std::string text;
  // The length is checked first, so an oversized one fails before any text is read. `value` is set
  // on success only.
  if (length > kLongestText || !in.ReadText(text, length)) return false;
  value = std::string(UpToZero(text));
  return true;
}

template <class Stored>
bool ReadNumberValue(CDocArchive& in, std::optional<Value>& value) {
  Stored number;
  if (!in.Read(number)) return false;
  // Widened without a sign: a stored 0xffff becomes 65535, not -1.
  value = uint32_t{number};
  return true;
}

bool ReadRiffValue(CDocArchive& in, bool is_text, std::optional<Value>& value) {
  return in.ReadFieldBody([&](uint32_t length) {
    if (is_text) return ReadTextValue(in, length, value);
    // A number field of fewer than two bytes is accepted but leaves `value` empty; ReadRiffEntry
    // then drops the entry.
    return length < sizeof(uint16_t) || ReadNumberValue<uint16_t>(in, value);
  });
}

bool WriteRiffValue(CDocArchive& out, Tag tag, const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    return text->size() <= kLongestText && out.WriteTextField(tag, *text);
  }
  // Numbers take 16 bits in this form, so 0x12345 is stored as 0x2345, which is also what
  // GetNumber returns for it. A numeric key always fits.
  return out.WriteField(tag, static_cast<uint16_t>(std::get<uint32_t>(value)));
}

bool WriteRiffEntry(CDocArchive& out, const StoredEntry& entry) {
  // The kind of the value picks the pair, and the kind of the key picks from it: a number under a
  // name gives NumberByName.
  const Tag by_name = IsText(entry.value) ? Tag::TextByName : Tag::NumberByName;
  const Tag by_id = IsText(entry.value) ? Tag::TextById : Tag::NumberById;
  const FieldTag group = IsText(entry.key) ? by_name : by_id;
  return out.Write(group.value()) && WriteRiffValue(out, Tag::Key, entry.key) &&
         WriteRiffValue(out, Tag::Value, entry.value) && out.Write(group.EndTag());
}

bool ReadStreamText(CDocArchive& in, std::optional<Value>& value) {
  uint32_t length;
  return in.ReadLength(length) && ReadTextValue(in, length, value);
}

}  // namespace

bool CPropertySet::ReadRiff(CDocArchive& in) {
  return in.ReadGroup(Tag::SetEnd, [&](Tag tag) {
    const bool named = tag == Tag::TextByName || tag == Tag::NumberByName;
    const bool is_text = tag == Tag::TextByName || tag == Tag::TextById;
    if (named || is_text || tag == Tag::NumberById)
      return ReadRiffEntry(in, FieldTag(tag).value(), named, is_text);
    return tag == Tag::Flags ? ReadRiffFlags(in) : in.SkipTaggedField(tag);
  });
}

bool CPropertySet::ReadRiffFlags(CDocArchive& in) {
  // Preset with the present flags, which therefore hold if the field leaves `bits` untouched. For
  // a new set this is 2, visible and not marked.
  uint16_t bits = (marked_ ? kMarkBit : 0) | (visible_ ? kVisibleBit : 0);
  if (!in.ReadField(bits)) return false;
  marked_ = bits & kMarkBit;
  visible_ = bits & kVisibleBit;
  return true;
}

bool CPropertySet::ReadRiffEntry(CDocArchive& in, uint32_t begin_tag, bool named, bool is_text) {
  std::optional<Value> key, value;
  const bool ok = in.ReadGroup(static_cast<Tag>(FieldTag(begin_tag).EndTag()), [&](Tag tag) {
    if (tag == Tag::Key) return ReadRiffValue(in, named, key);
    return tag == Tag::Value ? ReadRiffValue(in, is_text, value) : in.SkipTaggedField(tag);
  });
  // An entry without a usable key or value is dropped and reading goes on. One whose key is
  // already in the set replaces the earlier value.
  if (ok && key && value) Set(IdOf(*key), std::move(*value));
  return ok;
}

bool CPropertySet::ReadEnclosingGroup(CDocArchive& in, uint32_t end_tag) {
  return in.ReadGroup(end_tag, [&](uint32_t tag) {
    // If the group holds several sets, all are read into this one, and later entries win.
    return tag == kPropertySetBeginTag ? ReadRiff(in) : in.SkipTaggedField(tag);
  });
}

bool CPropertySet::WriteRiff(CDocArchive& out) const {
  if (IsDefault()) return true;
  const uint16_t bits = (marked_ ? kMarkBit : 0) | (visible_ ? kVisibleBit : 0);
  // The chain stops at the first write that fails. The flags are written only when they differ
  // from a new set's, which is how ReadRiff finds them if the field is absent.
  return out.Write(kPropertySetBeginTag) &&
         (HasDefaultFlags() || out.WriteField(Tag::Flags, bits)) &&
         std::ranges::all_of(InStoredOrder(entries_.get()),
                             [&](const auto& entry) { return WriteRiffEntry(out, entry); }) &&
         out.Write(Tag::SetEnd);
}

bool CPropertySet::ReadStream(CDocArchive& in) {
  uint32_t length;
  if (!in.ReadLength(length)) return false;
  const uint64_t end = in.GetPosition() + length;
  // Stops after an item with the top bit set or when the length is used up: 0x84 is a TextById
  // item and the last one. An item that runs past `end` fails the record, while a length of 0 is a
  // valid record without items.
  for (uint8_t kind = 0; !(kind & kLastItemBit) && in.GetPosition() < end;) {
    if (!in.Read(kind) || !ReadStreamItem(in, kind & ~kLastItemBit) || in.GetPosition() > end)
      return false;
  }
  return true;
}

bool CPropertySet::ReadStreamItem(CDocArchive& in, uint8_t kind) {
  std::optional<Value> key, value;
  // Stays false for an unknown kind. Items carry no length of their own, so there is no way to
  // step over one, and the record fails.
  bool ok = false;
  switch (static_cast<Item>(kind)) {
    case Item::Flags: {
      uint8_t bits;
      if (!in.Read(bits)) return false;
      // Because of the inverted bit, 1 means marked and visible, and 3 means marked and hidden.
      marked_ = bits & kMarkBit;
      visible_ = !(bits & kVisibleBit);
      return true;
    }
    case Item::TextByName:
      ok = ReadStreamText(in, key) && ReadStreamText(in, value);
      break;
    case Item::WordByName:
      ok = ReadStreamText(in, key) && ReadNumberValue<uint16_t>(in, value);
      break;
    case Item::LongByName:
      ok = ReadStreamText(in, key) && ReadNumberValue<uint32_t>(in, value);
      break;
    case Item::TextById:
      ok = ReadNumberValue<uint16_t>(in, key) && ReadStreamText(in, value);
      break;
    case Item::WordById:
      ok = ReadNumberValue<uint16_t>(in, key) && ReadNumberValue<uint16_t>(in, value);
      break;
    case Item::LongById:
      ok = ReadNumberValue<uint16_t>(in, key) && ReadNumberValue<uint32_t>(in, value);
      break;
  }
  // Each reader sets its optional before it returns true, so both hold a value here. The RIFF
  // readers don't promise that, hence the extra test in ReadRiffEntry.
  if (ok) Set(IdOf(*key), std::move(*value));
  return ok;
}

}  // namespace tvn

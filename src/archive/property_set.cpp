/*
 * Keeps the two flags in plain members and everything else in one map that is made for the first
 * entry and dropped with the last. Names are turned into ids first, so named and numbered entries
 * share that map and the same setters.
 */
#include "archive/property_set.h"

#include "archive/property_names.h"
#include "base/hot_code.h"

namespace tvn {

CPropertySet::CPropertySet(const CPropertySet& other)
    : marked_(other.marked_),
      visible_(other.visible_),
      entries_(other.entries_ ? std::make_unique<Entries>(*other.entries_) : nullptr) {}

// The parameter is already a separate set, so taking over its map allocates nothing and
// self-assignment does no harm.
CPropertySet& CPropertySet::operator=(CPropertySet other) noexcept {
  marked_ = other.marked_;
  visible_ = other.visible_;
  entries_ = std::move(other.entries_);
  return *this;
}

const CPropertySet::Value* CPropertySet::Find(uint32_t id) const {
  if (!entries_) return nullptr;
  const auto entry = entries_->find(id);
  return entry == entries_->end() ? nullptr : &entry->second;
}

TVN_HOT std::optional<uint16_t> CPropertySet::GetNumber(uint16_t id) const {
  if (id == kMarkProperty) return marked_;
  if (id == kVisibleProperty) return visible_;
  // get_if accepts the null that Find gives for a missing id, so a missing entry and a text both
  // end as nothing.
  const auto* number = std::get_if<uint32_t>(Find(id));
  return number ? std::optional(static_cast<uint16_t>(*number)) : std::nullopt;
}

std::optional<std::string> CPropertySet::TextOf(uint32_t id) const {
  const Value* value = Find(id);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  return std::to_string(static_cast<int32_t>(std::get<uint32_t>(*value)));
}

std::optional<std::string> CPropertySet::GetStringByName(std::string_view name) const {
  const uint32_t id = entries_ ? PropertyIdFromName(name, /*add=*/false) : 0;
  return id != 0 ? TextOf(id) : std::nullopt;
}

void CPropertySet::Set(uint32_t id, Value value) {
  const auto* number = std::get_if<uint32_t>(&value);
  // Only bit 0 of a number counts: 3 sets a flag, 2 clears it. A text under one of these ids goes
  // into the map and leaves the flag alone.
  if (number && (id == kMarkProperty || id == kVisibleProperty)) {
    (id == kMarkProperty ? marked_ : visible_) = *number & 1;
    return;
  }
  if (!entries_) entries_ = std::make_unique<Entries>();
  (*entries_)[id] = std::move(value);
}

void CPropertySet::SetText(uint32_t id, std::optional<std::string_view> text) {
  if (text) return Set(id, std::string(*text));
  if (!entries_) return;
  entries_->erase(id);
  // IsDefault tests the pointer, not the size, so an empty map must not stay.
  if (entries_->empty()) entries_.reset();
}

void CPropertySet::SetNumberByName(std::string_view name, uint32_t number) {
  Set(PropertyIdFromName(name, /*add=*/true), number);
}

void CPropertySet::SetStringByName(std::string_view name, std::optional<std::string_view> text) {
  // An unknown name gives 0 when removing, and there is nothing to erase.
  if (const uint32_t id = PropertyIdFromName(name, /*add=*/text.has_value())) SetText(id, text);
}

}  // namespace tvn

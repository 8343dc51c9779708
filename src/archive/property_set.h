// The properties of a document, component, page, layer or symbol: two flags, and texts and numbers
// that are addressed by a 16-bit id or by a name.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "archive/doc_archive.h"

namespace tvn {

// As numbers, these two are the flags.
inline constexpr uint16_t kMarkProperty = 1;  // Stored and copied; the library gives it no meaning.
inline constexpr uint16_t kVisibleProperty = 2;

// The group of a set in the RIFF form.
inline constexpr uint32_t kPropertySetBeginTag = 0x80000010;

class CPropertySet {
 public:
  CPropertySet() = default;
  CPropertySet(const CPropertySet& other);
  CPropertySet(CPropertySet&&) = default;
  CPropertySet& operator=(CPropertySet other) noexcept;

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // Whether it is as a new set is; the stored forms leave such a set out.
  bool IsDefault() const { return HasDefaultFlags() && !entries_; }

  // The low half of a number; nothing for a text.
  std::optional<uint16_t> GetNumber(uint16_t id) const;
  // A text, or a number in signed decimal.
  std::optional<std::string> GetString(uint16_t id) const { return TextOf(id); }
  std::optional<std::string> GetStringByName(std::string_view name) const;

  void SetNumber(uint16_t id, uint32_t number) { Set(id, number); }
  void SetNumberByName(std::string_view name, uint32_t number);
  // No text removes the entry.
  void SetString(uint16_t id, std::optional<std::string_view> text) { SetText(id, text); }
  void SetStringByName(std::string_view name, std::optional<std::string_view> text);

  // After kPropertySetBeginTag, which the caller has consumed.
  bool ReadRiff(CDocArchive& in);
  // With that tag; nothing at all for a default set.
  bool WriteRiff(CDocArchive& out) const;
  // Reads a group, up to `end_tag`, that holds a set among fields to be skipped.
  bool ReadEnclosingGroup(CDocArchive& in, uint32_t end_tag);
  // A record, with its length. The stream form is never written.
  bool ReadStream(CDocArchive& in);
  bool WriteStream(CDocArchive&) const { return false; }

  using Value = std::variant<std::string, uint32_t>;

 private:
  using Entries = std::map<uint32_t, Value>;

  bool HasDefaultFlags() const { return !marked_ && visible_; }
  const Value* Find(uint32_t id) const;
  std::optional<std::string> TextOf(uint32_t id) const;
  void Set(uint32_t id, Value value);
  void SetText(uint32_t id, std::optional<std::string_view> text);

  bool ReadRiffFlags(CDocArchive& in);
  bool ReadRiffEntry(CDocArchive& in, uint32_t begin_tag, bool named, bool is_text);
  bool ReadStreamItem(CDocArchive& in, uint8_t kind);

  bool marked_ = false;
  bool visible_ = true;
  std::unique_ptr<Entries> entries_;  // Null when empty, as it is for most symbols.
};

}  // namespace tvn

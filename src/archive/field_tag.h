// The tag that begins each field of the RIFF form. Its bits tell how the field is framed, which
// lets a reader skip what it does not know.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace tvn {

class FieldTag {
 public:
  constexpr FieldTag(uint32_t value) : value_(value) {}
  // Each reader names its own tags in an enum class over uint32_t.
  template <class Enum>
  requires std::is_enum_v<Enum>
  constexpr FieldTag(Enum tag) : value_(static_cast<uint32_t>(tag)) {}

  constexpr uint32_t value() const { return value_; }

  // A u32 length and that many bytes follow.
  constexpr bool IsPlainField() const { return !(value_ & (kGroupBit | kChunkBit)); }
  // The field's data is the next chunk; the record goes on in the chunk after that.
  constexpr bool IsChunkField() const { return !(value_ & kGroupBit) && (value_ & kChunkBit); }
  constexpr bool IsGroupBegin() const { return (value_ & kGroupBit) && !(value_ & kEndBit); }
  constexpr bool IsGroupEnd() const { return (value_ & kGroupBit) && (value_ & kEndBit); }

  // Of a group's begin tag: an object id, or a class id, follows it.
  constexpr bool HasObjectId() const { return value_ & kObjectIdBit; }
  constexpr bool HasClassId() const { return value_ & kClassIdBit; }
  // The groups of a self-tagged attribute and of a text format holder have neither bit, and
  // still begin with a word that is no tag.
  constexpr bool IsFollowedByWord() const {
    return HasObjectId() || HasClassId() || value_ == kSelfTaggedBegin ||
           value_ == kFormatHolderBegin;
  }

  // Of a group's begin tag.
  constexpr uint32_t EndTag() const { return value_ | kEndBit; }
  constexpr uint32_t WrittenEndTag() const {
    const bool later_dimension = value_ == kSecondDimensionBegin || value_ == kThirdDimensionBegin;
    return later_dimension ? kDimensionEnd : EndTag();
  }
  constexpr bool IsEndedBy(FieldTag end) const {
    return end.value_ == EndTag() || end.value_ == WrittenEndTag();
  }

 private:
  static constexpr uint32_t kGroupBit = 1u << 31;
  static constexpr uint32_t kObjectIdBit = 1u << 30;
  static constexpr uint32_t kChunkBit = 1u << 29;
  static constexpr uint32_t kClassIdBit = 1u << 27;
  static constexpr uint32_t kEndBit = 1;

  // Files end all three kinds of dimension with the end tag of the first.
  static constexpr uint32_t kSecondDimensionBegin = 0x800000b8;
  static constexpr uint32_t kThirdDimensionBegin = 0x800000ba;
  static constexpr uint32_t kDimensionEnd = 0x800000b7;

  static constexpr uint32_t kSelfTaggedBegin = 0x800000c2;
  static constexpr uint32_t kFormatHolderBegin = 0x8000008a;

  uint32_t value_;
};

}  // namespace tvn

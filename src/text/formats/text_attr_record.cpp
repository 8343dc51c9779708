/*
 * Compares, reads and writes the attribute record in two stored forms, a tagged RIFF group and a
 * stream record with a length. Both readers take the extension from an attribute set through one
 * helper, but they order the plain values differently.
 */
#include "text/formats/text_attr_record.h"

#include "model/attribute_set.h"

namespace tvn {
namespace {

constexpr uint32_t kValuesTag = 133;
// One byte of effects, four values of four bytes and a preset of two: 1 + 16 + 2 = 19.
constexpr uint32_t kValuesSize = 19;
constexpr uint8_t kStreamHasExtension = 0x1;

bool ReadEffects(CDocArchive& in, TextEffects& effects) {
  uint8_t bits;
  if (!in.Read(bits)) return false;
  effects = TextEffects::FromBits(bits);
  return true;
}

// `read_set` selects the stored form. The set is local, so the record must copy the font out of
// it; a set without one clears the extension.
bool ReadExtension(CDocArchive& in, decltype(&ReadAttributeSet) read_set, TextAttrRecord& record) {
  AttributeSet set;
  if (!read_set(in, AttributeFamily::CharFormat, set)) return false;
  record.SetExtension(set.char_format.get());
  return true;
}

}  // namespace

// Extensions are compared by address, not by content: each record points into its own optional,
// while two absent ones are both null and equal.
bool TextAttrRecord::IsEqual(const TextAttrRecord& other) const {
  return effects == other.effects && carried_first == other.carried_first &&
         carried_second == other.carried_second && word_spacing == other.word_spacing &&
         tracking == other.tracking && tracking_preset == other.tracking_preset &&
         GetExtension() == other.GetExtension();
}

bool TextAttrRecord::ReadRiff(CDocArchive& in) {
  return in.ReadGroup(FieldTag(kTextAttrTag).EndTag(), [&](uint32_t tag) {
    if (tag == kAttributeSetTag) return ReadExtension(in, ReadAttributeSetRiff, *this);
    if (tag != kValuesTag) return in.SkipTaggedField(tag);
    return in.ReadFieldBody([&](uint32_t length) {
      // A field that is too short counts as read and leaves the values as they were.
      return length < kValuesSize ||
             (ReadEffects(in, effects) &&
              in.Read(carried_first, carried_second, word_spacing, tracking) &&
              in.ReadAs<int16_t>(tracking_preset));
    });
  });
}

bool TextAttrRecord::WriteRiff(CDocArchive& out) const {
  return out.Write(kTextAttrTag) &&
         out.WriteField(kValuesTag, effects.bits(), carried_first, carried_second, word_spacing,
                        tracking, static_cast<int16_t>(tracking_preset)) &&
         (!extension || WriteAttributeSetRiff(out, {.char_format = GetExtension()})) &&
         out.Write(FieldTag(kTextAttrTag).EndTag());
}

bool TextAttrRecord::ReadStream(CDocArchive& in) {
  uint32_t length;
  uint8_t flags;
  uint8_t preset;
  const bool read = in.ReadLength(length) && length > 0 && in.Read(flags) &&
                    ReadEffects(in, effects) &&
                    in.Read(preset, carried_first, carried_second, word_spacing, tracking) &&
                    (!(flags & kStreamHasExtension) || ReadExtension(in, ReadAttributeSet, *this));
  // The preset is a single byte here. It is taken over only after a full read, since `preset` has
  // no value if the read stops early.
  if (read) tracking_preset = preset;
  return read;
}

}  // namespace tvn

/*
 * Reads and writes the style that a page or layer stores: properties, an attribute word and a set
 * of attributes. The RIFF reader takes tagged fields in whatever order they come and skips unknown
 * ones, while the stream form has a fixed order.
 */
#include "model/pages/style_holder.h"

namespace tvn {
namespace {

constexpr uint32_t kAttributeWordTag = 64;

}  // namespace

bool CStyleHolder::ReadStyleRiff(CDocArchive& in) {
  return in.ReadGroup(FieldTag(kStyleTag).EndTag(), [&](uint32_t tag) {
    switch (tag) {
      case kOwnerPropertiesTag:
        return ReadPropertiesRiff(in);
      case kAttributeWordTag:
        return in.ReadField(attribute_word().bits);
      case kAttributeSetTag:
        return ReadAttributesRiff(in);
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CStyleHolder::WriteStyleRiff(CDocArchive& out) const {
  return out.Write(kStyleTag) && WritePropertiesRiff(out) &&
         out.WriteField(kAttributeWordTag, attribute_word().bits) && WriteAttributesRiff(out) &&
         out.Write(FieldTag(kStyleTag).EndTag());
}

bool CStyleHolder::ReadStyleStream(CDocArchive& in) {
  uint32_t present;
  // A zero here means that no style follows, which counts as success.
  return in.ReadLength(present) &&
         (!present ||
          (ReadPropertiesStream(in) && in.Read(attribute_word().bits) && ReadAttributesStream(in)));
}

}  // namespace tvn

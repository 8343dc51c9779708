// The five attributes that an object can carry, and their two stored forms.
#pragma once

#include <memory>

#include "archive/doc_archive.h"
#include "attributes/owned_attribute.h"
#include "render/attributes/fill_attr.h"
#include "render/attributes/line_end_attr_base.h"
#include "render/attributes/pen_attr.h"
#include "render/attributes/shadow_attr.h"
#include "render/fonts/font_spec.h"

namespace tvn {

// Someone else's attributes; any may be null.
struct AttributeRefs {
  const CPenAttr* pen = nullptr;
  const CLineEndAttrBase* line_ends = nullptr;
  const CFillAttr* fill = nullptr;
  const CShadowAttr* shadow = nullptr;
  const CFontSpec* char_format = nullptr;

  bool Any() const { return pen || line_ends || fill || shadow || char_format; }
};

// A copy holds clones.
struct AttributeSet {
  OwnedAttribute<CPenAttr> pen;
  OwnedAttribute<CLineEndAttrBase> line_ends;
  OwnedAttribute<CFillAttr> fill;
  OwnedAttribute<CShadowAttr> shadow;
  std::shared_ptr<const CFontSpec> char_format;

  AttributeRefs Refs() const {
    return {pen.get(), line_ends.get(), fill.get(), shadow.get(), char_format.get()};
  }
};

// What a reader wants of a stored set; the rest is skipped.
enum class AttributeFamily : uint8_t {
  Pen = 1,
  LineEnds = 2,
  Fill = 4,
  Shadow = 8,
  CharFormat = 16
};
TVN_FLAG_ENUM(AttributeFamily)
using AttributeFamilies = Flags<AttributeFamily>;
inline constexpr AttributeFamilies kAllFamilies = AttributeFamily::Pen | AttributeFamily::LineEnds |
                                                  AttributeFamily::Fill | AttributeFamily::Shadow |
                                                  AttributeFamily::CharFormat;

inline constexpr uint32_t kAttributeSetTag = 0x800000c0;
// An attribute of type code 0 stores itself as this group: its factory's id, then its fields.
inline constexpr uint32_t kSelfTaggedAttributeTag = 0x800000c2;

// After kAttributeSetTag, which the caller has consumed. No reader leaves half an attribute.
bool ReadAttributeSetRiff(CDocArchive& in, AttributeFamilies wanted, AttributeSet& set);
// The whole group, even when it is empty.
bool WriteAttributeSetRiff(CDocArchive& out, const AttributeRefs& set);
// The stream form, with its length.
bool ReadAttributeSet(CDocArchive& in, AttributeFamilies wanted, AttributeSet& set);

// The factories of self-tagged attributes return the attribute read, or null. In the RIFF form
// they are called after their id and read through the group's end; in the stream form they are
// called after the item's code.
using LineEndFactory = std::unique_ptr<CLineEndAttrBase>(CDocArchive& in);
using FillFactory = std::unique_ptr<CFillAttr>(CDocArchive& in);
inline constexpr ServiceId<LineEndFactory> kLineEndRiffFactory{0x180007};
inline constexpr ServiceId<FillFactory> kTileFillRiffFactory{0x170008};
inline constexpr ServiceId<LineEndFactory> kLineEndStreamFactory{0x180009};
inline constexpr ServiceId<FillFactory> kTileFillStreamFactory{0x170009};

}  // namespace tvn

/*
 * Reads and writes a set of pen, line ends, fill, shadow and character format. The tagged form is
 * a group of fields that runs up to an end tag; the stream form, which is only read here, has a
 * total length and items led by a code byte. Both readers fill the slots of the wanted families
 * and skip the others. A wide pen's special stroke fill is stored apart from the pen and is
 * attached to the pen already in the set, so the pen must come first.
 */
#include "model/attribute_set.h"

#include "attributes/attribute_factories.h"
#include "attributes/wide_pen.h"
#include "render/engine.h"

namespace tvn {
namespace {

// The "Marked" tags stand for an invisible attribute with an extra word, and read like the others.
enum class Tag : uint32_t {
  Pen = 0xc0,
  LineEnds = 0xc1,
  Fill = 0xc2,
  CharFormat = 0xc3,
  Shadow = 0xc4,
  MarkedPen = 0xc7,
  MarkedFill = 0xc8,
  MarkedShadow = 0xc9,
  SetEnd = 0x800000c1,
  SelfTagged = kSelfTaggedAttributeTag,
  StrokeFillBegin = 0x800000ca,
  StrokeFillEnd = 0x800000cb,
};

// The low seven bits of an item's first byte in the stream form.
enum class Item : uint8_t {
  // The values are stored in streams, so the order is fixed: Pen is 0 and CharFormat is 4. An
  // entry put between them would change the meaning of stored items.
  Pen,
  LineEnds,
  Fill,
  Shadow,
  CharFormat,
  TileFill = 101,
  CustomLineEnds = 102,
  StrokeTileFill = 103,
};
// Marks the last item of a set. A first byte of 0x82 is a Fill, code 2, after which nothing more
// is read.
constexpr uint8_t kLastItemBit = 0x80;

// The low word of a self-tagged attribute's factory id tells its family.
constexpr uint16_t kLineEndOperation = LOWORD(kLineEndRiffFactory.value);
constexpr uint16_t kFillOperation = LOWORD(kTileFillRiffFactory.value);

template <class Attr>
using Reader = bool (*)(CDocArchive&, std::unique_ptr<Attr>&);

// The slot is replaced in either case: a failed read leaves it null, not half filled or with its
// earlier attribute.
template <class Attr, class Slot>
bool ReadInto(CDocArchive& in, Reader<Attr> read, Slot& slot) {
  std::unique_ptr<Attr> attribute;
  const bool ok = read(in, attribute);
  if (!ok) attribute.reset();
  slot = std::move(attribute);
  return ok;
}

bool ReadFontSpecRiff(CDocArchive& in, std::unique_ptr<CFontSpec>& font) {
  font = std::make_unique<CFontSpec>(EngineSystemFontSpec());
  return font->ReadRiff(in);
}

// An unreadable attribute is only left out, if the end of its field can still be reached. One
// that is not wanted is skipped, which is reported even for an empty field.
template <class Attr, class Slot>
bool ReadRiffItem(CDocArchive& in, bool wanted, Reader<Attr> read, Slot& slot) {
  return in.ReadFieldBody([&](uint32_t length) {
    if (!wanted) return in.SkipBytes(length);
    // Taken before reading, since the reader moves the position. For a field of 40 bytes at 100
    // the end is 140: a failure that stops at 120 only leaves the slot null, while one at 140 or
    // beyond fails the whole set.
    const uint64_t end = in.GetPosition() + length;
    return ReadInto(in, read, slot) || in.GetPosition() < end;
  });
}

// After the group's tag. Without a factory the group is skipped and the slot stays as it is.
template <class Attr>
bool ReadSelfTagged(CDocArchive& in, uint16_t operation, OwnedAttribute<Attr>& slot) {
  ServiceId<std::unique_ptr<Attr>(CDocArchive&)> id{};
  // Only peeked at, so that a skip still starts at the beginning of the field.
  if (!in.Peek(id.value)) return false;
  const auto factory = LOWORD(id.value) == operation ? GetService(id) : nullptr;
  if (!factory) return in.SkipTaggedField(Tag::SelfTagged);
  // Now the id is consumed, and the factory goes on right behind it. A factory that gives nothing
  // empties the slot and fails the read.
  slot = in.Read(id.value) ? factory(in) : nullptr;
  return static_cast<bool>(slot);
}

bool ReadSelfTaggedItem(CDocArchive& in, AttributeFamilies wanted, AttributeSet& set) {
  // These are the first two bytes of the id that ReadSelfTagged peeks at whole.
  uint16_t operation;
  if (!in.Peek(operation)) return false;
  if (operation == kLineEndOperation && wanted.Has(AttributeFamily::LineEnds)) {
    return ReadSelfTagged(in, operation, set.line_ends);
  }
  // Anything not taken as line ends is tried as a fill. Line ends that are not wanted also come
  // here, and are skipped because their operation differs.
  if (wanted.Has(AttributeFamily::Fill)) return ReadSelfTagged(in, kFillOperation, set.fill);
  return in.SkipTaggedField(Tag::SelfTagged);
}

CWidePen* WidePenOf(const AttributeSet& set) {
  // The pointer is good only until the set's pen is replaced.
  return set.pen && set.pen->IsWide() ? static_cast<CWidePen*>(set.pen.get()) : nullptr;
}

// A self-tagged stroke fill follows its pen in a group of its own.
bool ReadStrokeFillGroup(CDocArchive& in, CWidePen* pen) {
  Tag tag;
  // The group is optional, so its absence is a success. The tag is only peeked at, and any other
  // tag is left for the caller's loop.
  if (!pen || !in.Peek(tag) || tag != Tag::StrokeFillBegin) return true;
  OwnedAttribute<CFillAttr> fill;
  // The first read consumes the begin tag that was peeked at, the second gets the tag of the fill
  // within.
  if (!in.Read(tag) || !in.Read(tag)) return false;
  if (!(tag == Tag::SelfTagged ? ReadSelfTagged(in, kFillOperation, fill)
                               : in.SkipTaggedField(tag)))
    return false;
  // A fill that was skipped for want of a factory leaves the pen with the stroke fill it has.
  if (fill) pen->SetStrokeFill(std::move(fill.slot()));
  return in.Read(tag) && tag == Tag::StrokeFillEnd;
}

bool WriteRiffItem(CDocArchive& out, const CAttribute* attribute, Tag tag, Tag marked_tag) {
  // A missing attribute writes nothing and counts as success, so a reader finds no field for it.
  if (!attribute) return true;
  // A self-tagged attribute writes its own tag, so none is put before it.
  if (attribute->IsSelfTagged()) return attribute->WriteRiff(out);
  return out.Write(attribute->GetExtraWord() != 0 ? marked_tag : tag, attribute->GetRiffSize()) &&
         attribute->WriteRiff(out);
}

bool WriteStrokeFillGroup(CDocArchive& out, const CPenAttr* pen) {
  if (!pen || !pen->IsWide()) return true;
  const CFillAttr& fill = static_cast<const CWidePen*>(pen)->GetStrokeFill();
  // Only a self-tagged stroke fill needs a group of its own; for others nothing is written here.
  return !fill.IsSelfTagged() ||
         (out.Write(Tag::StrokeFillBegin) && fill.WriteRiff(out) && out.Write(Tag::StrokeFillEnd));
}

template <class Attr>
bool ReadFromService(CDocArchive& in, ServiceId<std::unique_ptr<Attr>(CDocArchive&)> id,
                     OwnedAttribute<Attr>& slot) {
  // A missing factory fails the read here, whereas ReadSelfTagged skips the group.
  const auto factory = GetService(id);
  slot = factory ? factory(in) : nullptr;
  return static_cast<bool>(slot);
}

// Without a wide pen before it, the fill is read and dropped.
bool ReadStreamStrokeFill(CDocArchive& in, CWidePen* pen) {
  OwnedAttribute<CFillAttr> fill;
  if (!ReadFromService(in, kTileFillStreamFactory, fill)) return false;
  if (pen) pen->SetStrokeFill(std::move(fill.slot()));
  return true;
}

bool ReadStreamItem(CDocArchive& in, Item item, AttributeFamilies wanted, AttributeSet& set) {
  using enum AttributeFamily;
  // An item of an unwanted family matches none of the tests below and ends at the skip, just like
  // an unknown code.
  const auto is = [&](Item code, AttributeFamily family) {
    return item == code && wanted.Has(family);
  };
  if (is(Item::Pen, Pen)) return ReadInto(in, ReadPenAttrStream, set.pen);
  if (is(Item::LineEnds, LineEnds)) return ReadInto(in, ReadLineEndAttrStream, set.line_ends);
  if (is(Item::Fill, Fill)) return ReadInto(in, ReadFillAttrStream, set.fill);
  if (is(Item::Shadow, Shadow)) return ReadInto(in, ReadShadowAttrStream, set.shadow);
  if (is(Item::CharFormat, CharFormat)) return ReadInto(in, ReadFontSpecStream, set.char_format);
  if (is(Item::TileFill, Fill)) return ReadFromService(in, kTileFillStreamFactory, set.fill);
  if (is(Item::CustomLineEnds, LineEnds))
    return ReadFromService(in, kLineEndStreamFactory, set.line_ends);
  // Stroke fills belong to the Pen family, and go to whatever wide pen an earlier item has put
  // into the set.
  if (is(Item::StrokeTileFill, Pen)) return ReadStreamStrokeFill(in, WidePenOf(set));
  uint32_t length;
  // The skip relies on a length standing right after the code byte.
  return in.ReadLength(length) && in.SkipBytes(length);
}

}  // namespace

bool ReadAttributeSetRiff(CDocArchive& in, AttributeFamilies wanted, AttributeSet& set) {
  using enum AttributeFamily;
  // The caller has already taken the set's opening tag, which WriteAttributeSetRiff writes. If a
  // family occurs twice, the later field replaces the earlier.
  return in.ReadGroup(Tag::SetEnd, [&](Tag tag) {
    switch (tag) {
      case Tag::Pen:
      case Tag::MarkedPen:
        // The stroke fill is looked for directly behind its pen, and only if pens are wanted.
        // Otherwise its group is left to the default case.
        return ReadRiffItem(in, wanted.Has(Pen), ReadPenAttrRiff, set.pen) &&
               (!wanted.Has(Pen) || ReadStrokeFillGroup(in, WidePenOf(set)));
      case Tag::LineEnds:
        return ReadRiffItem(in, wanted.Has(LineEnds), ReadLineEndAttrRiff, set.line_ends);
      case Tag::Fill:
      case Tag::MarkedFill:
        return ReadRiffItem(in, wanted.Has(Fill), ReadFillAttrRiff, set.fill);
      case Tag::Shadow:
      case Tag::MarkedShadow:
        return ReadRiffItem(in, wanted.Has(Shadow), ReadShadowAttrRiff, set.shadow);
      case Tag::CharFormat:
        return ReadRiffItem(in, wanted.Has(CharFormat), ReadFontSpecRiff, set.char_format);
      case Tag::SelfTagged:
        return ReadSelfTaggedItem(in, wanted, set);
      default:
        // Unknown tags are passed over and do not fail the set.
        return in.SkipTaggedField(tag);
    }
  });
}

// The stroke fill group must stay directly behind the pen, the only place where the reader looks
// for it. Line ends have no marked tag, so theirs is given twice. The first failed write ends the
// chain, and the result is false.
bool WriteAttributeSetRiff(CDocArchive& out, const AttributeRefs& set) {
  return out.Write(kAttributeSetTag) && WriteRiffItem(out, set.pen, Tag::Pen, Tag::MarkedPen) &&
         WriteStrokeFillGroup(out, set.pen) &&
         WriteRiffItem(out, set.line_ends, Tag::LineEnds, Tag::LineEnds) &&
         WriteRiffItem(out, set.fill, Tag::Fill, Tag::MarkedFill) &&
         WriteRiffItem(out, set.shadow, Tag::Shadow, Tag::MarkedShadow) &&
         (!set.char_format || (out.Write(Tag::CharFormat, CFontSpec::GetRiffSize()) &&
                               set.char_format->WriteRiff(out))) &&
         out.Write(Tag::SetEnd);
}

bool ReadAttributeSet(CDocArchive& in, AttributeFamilies wanted, AttributeSet& set) {
  uint32_t length;
  if (!in.ReadLength(length)) return false;
  // The length counts from behind itself, so the end is fixed only after it has been read.
  const uint64_t end = in.GetPosition() + length;
  // Ends after the item with the last bit or when the length is used up, whichever comes first. A
  // length of 0 reads no item and succeeds.
  for (uint8_t code = 0; !(code & kLastItemBit) && in.GetPosition() < end;) {
    // The last bit is stripped for the lookup but stays in `code` for the loop's test: 0x84 is
    // read as item 4, CharFormat, and then ends the loop.
    if (!in.Read(code) || !ReadStreamItem(in, static_cast<Item>(code & ~kLastItemBit), wanted, set))
      return false;
  }
  return true;
}

}  // namespace tvn

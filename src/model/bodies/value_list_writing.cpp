/*
 * Writes the items of a value list as the words and bytes of the RIFF form, in order.
 * CValueList::WriteRiff passes items one at a time to WriteItem, except that a group opening with
 * a reference to an object not yet written gives way to the object itself. The archive's table of
 * objects decides between the two, so the output depends on what went out before. WriteRecordOnce
 * serves a list that stands for an object, and shortens it to a frame once the owner is in that
 * table.
 */
#include <algorithm>
#include <optional>

#include "model/bodies/value_list.h"

namespace tvn {
namespace {

using Item = CValueList::Item;
using Items = std::span<const Item>;

uint32_t WordOf(const Item& item) { return std::get<uint32_t>(item.value); }

bool BeginsWith(Items items, std::initializer_list<ValueType> types) {
  // The size test must come first, since first() needs at least that many items.
  return items.size() >= types.size() &&
         std::ranges::equal(items.first(types.size()), types, {}, &Item::type);
}

// Minus the id of the object, once it is written; else 0, which leaves the group an empty object.
int32_t IdOf(const CDocArchive& out, const CValueList::Reference& reference) {
  return reference.identity ? out.FindObject(reference.identity) : 0;
}

// Writes the object in place of the first reference to it. Nothing when it is written already, or
// cannot be written.
std::optional<bool> WriteReferent(CDocArchive& out, const CValueList::Reference& reference) {
  if (IdOf(out, reference) != 0) return std::nullopt;
  // The list is passed as its own owner, so that its ObjectId item enters this list in the table
  // and later references find it.
  if (const auto list = RefCast<CValueList>(reference.held)) return list->WriteRiff(out, *list);
  if (const auto symbol = RefCast<CSymbol>(reference.held)) return symbol->WriteRiff(out);
  return std::nullopt;
}

// The items after the group that the first one starts. A reference holds nothing but tags.
Items AfterReference(Items items) {
  const FieldTag group = WordOf(items[0]);
  // Skips the group start and the reference. With GroupStart, Reference, GroupEnd, Word and
  // matching tags, the loop stops at i = 0 and what is left starts at the Word.
  const Items rest = items.subspan(2);
  for (size_t i = 0; i < rest.size() && rest[i].type != ValueType::Reference; ++i) {
    if (rest[i].type == ValueType::GroupEnd && group.IsEndedBy(WordOf(rest[i])))
      return rest.subspan(i + 1);
  }
  // With no matching end before the next reference or the end of the list, only the first two
  // items are dropped.
  return rest;
}

bool WriteItem(CDocArchive& out, const Item& item, const CRefObject& owner) {
  switch (item.type) {
    case ValueType::ObjectId:
      // A stored 0 stays 0 and does not enter the owner. A negative result means that the owner
      // was entered before; it becomes 0, because a negative id announces a record without fields,
      // and here the fields follow.
      return out.Write(WordOf(item) == 0 ? 0 : std::max(out.FindOrAddObject(&owner), 0));
    case ValueType::Reference:
      if (const auto* word = std::get_if<uint32_t>(&item.value))
        return out.Write(out.FindOrAddStoredReference(*word));
      return out.Write(IdOf(out, std::get<CValueList::Reference>(item.value)));
    case ValueType::Data:
    case ValueType::RawData: {
      const auto& bytes = std::get<std::vector<uint8_t>>(item.value);
      // Data carries its length in front and RawData does not: three bytes go out as 3 and the
      // bytes, or as the bytes alone.
      return (item.type == ValueType::RawData || out.Write(Saturate<uint32_t>(bytes.size()))) &&
             out.WriteBytes(bytes);
    }
    case ValueType::Geometry:
      return std::get<CRefPtr<CShapeGeometry>>(item.value)->WriteRiff(out);
    case ValueType::Symbol:
      return std::get<CRefPtr<CSymbol>>(item.value)->WriteRiff(out);
    case ValueType::List: {
      const CValueList& nested = *std::get<CRefPtr<CValueList>>(item.value);
      return nested.WriteRiff(out, nested);
    }
    default:
      return out.Write(WordOf(item));
  }
}

}  // namespace

bool CValueList::WriteRiff(CDocArchive& out, const CRefObject& owner) const {
  for (Items rest = items_; !rest.empty();) {
    const bool refers = BeginsWith(rest, {ValueType::GroupStart, ValueType::Reference});
    const auto* reference = refers ? std::get_if<Reference>(&rest[1].value) : nullptr;
    const auto written = reference ? WriteReferent(out, *reference) : std::nullopt;
    // An empty result means that no object was written, so the item goes out itself; a false one
    // is a failed write and ends the list.
    if (!(written ? *written : WriteItem(out, rest[0], owner))) return false;
    rest = written ? AfterReference(rest) : rest.subspan(1);
  }
  return true;
}

bool CValueList::WriteRecordOnce(CDocArchive& out, const CRefObject& owner) const {
  using enum ValueType;
  const int32_t id = out.FindObject(&owner);
  // An owner not yet in the table needs its full record, and a list without this beginning has no
  // frame to shorten.
  if (id == 0 || !BeginsWith(items_, {GroupStart, ObjectId})) return WriteRiff(out, owner);

  // The frame keeps the class's tags, if the record has them.
  const Items contents = items().subspan(2);
  const bool has_class = BeginsWith(contents, {GroupStart});
  const bool has_class_id = BeginsWith(contents, {GroupStart, Word});
  // For GroupStart A, ObjectId, GroupStart B, Word w this writes A, the id, B, w, B's end tag and
  // A's end tag.
  return out.Write(WordOf(items_[0]), id) && (!has_class || out.Write(WordOf(contents[0]))) &&
         (!has_class_id || out.Write(WordOf(contents[1]))) &&
         (!has_class || out.Write(tvn::FieldTag(WordOf(contents[0])).WrittenEndTag())) &&
         out.Write(tvn::FieldTag(WordOf(items_[0])).EndTag());
}

}  // namespace tvn

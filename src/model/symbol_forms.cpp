// The stored fields that all symbols have.
#include "model/symbol.h"
#include "model/symbol_list.h"
#include "model/typed_value.h"

namespace tvn {
namespace {

enum class Tag : uint32_t {
  Placement = 80,  // Origin, attribute word, and a u16 whose bit 0 says whether there are links.
  // Read when present, but WriteBaseGroup writes only the visual bounds.
  GeometricBounds = 81,
  VisualBounds = 82,
  Transform = static_cast<uint32_t>(TypedValue::Transform),
  Properties = kOwnerPropertiesTag,
  BaseEnd = 0x80000053,
  Links = 0x80000054,
  LinksEnd = 0x80000055,
};

// The cache is set only after a complete read, so a failure leaves it as it was.
bool ReadBounds(CDocArchive& in, std::optional<CRect>& cache) {
  CRect bounds;
  if (!in.Read(bounds)) return false;
  cache = bounds;
  return true;
}

bool ReadBoundsField(CDocArchive& in, std::optional<CRect>& cache) {
  // A body too short for a rectangle is no error: the cache stays unchanged, and the bounds can be
  // measured when asked for.
  return in.ReadFieldBody(
      [&](uint32_t length) { return length < sizeof(CRect) || ReadBounds(in, cache); });
}

bool ReadStreamBounds(CDocArchive& in, std::optional<CRect>& cache) {
  uint32_t present;
  cache.reset();
  return in.ReadLength(present) && (!present || ReadBounds(in, cache));
}

constexpr uint16_t kHasLinksBit = 1;

bool WriteLinks(CDocArchive& out, const CSymbolList& links) {
  const auto write = [&](const auto& symbol) { return symbol->WriteRiff(out); };
  return out.Write(Tag::Links) && std::ranges::all_of(links, write) && out.Write(Tag::LinksEnd);
}

}  // namespace

// Registers the symbol with the archive only when it has no list yet, so the test must precede the
// assignment. A second group of links replaces the first list without registering the symbol
// twice.
CSymbolList& CSymbol::StartLinks(CDocArchive& in) {
  if (!links_) in.linking_objects.emplace_back(this);
  links_ = std::make_unique<CSymbolList>();
  return *links_;
}

bool CSymbol::ReadBaseGroup(CDocArchive& in) {
  return in.ReadGroup(Tag::BaseEnd, [&](Tag tag) {
    switch (tag) {
      case Tag::Properties:
        return ReadPropertiesRiff(in);
      case Tag::Transform:
        return ReadTypedValueRiff(in, TypedValue::Transform, &transform_);
      case Tag::Placement:
        return ReadPlacementField(in);
      case Tag::GeometricBounds:
        return ReadBoundsField(in, geometric_bounds_);
      case Tag::VisualBounds:
        return ReadBoundsField(in, visual_bounds_);
      case Tag::Links:
        return StartLinks(in).ReadRecords(in, tag, SymbolUse::Link);
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CSymbol::WriteBaseGroup(CDocArchive& out) const {
  const_cast<CSymbol*>(this)->CatchUpWithEdits();  // Readers trust the stored bounds.
  // Taken from the flag and not from the list, so what a file said about links is written again
  // even if no list was read.
  const uint16_t has_links = has_links_ ? kHasLinksBit : 0;
  // The placement field is left out when all three of its values are zero.
  const bool placed = origin_ != CPoint{} || attribute_word().bits != 0 || has_links_;
  return out.Write(kSymbolBaseTag) && WritePropertiesRiff(out) &&
         WriteTypedValueRiff(out, TypedValue::Transform, &GetStoredTransform(out.version())) &&
         (!placed || out.WriteField(Tag::Placement, origin_, attribute_word().bits, has_links)) &&
         (!visual_bounds_ || out.WriteField(Tag::VisualBounds, *visual_bounds_)) &&
         (GetLinkCount() == 0 || WriteLinks(out, *links_)) && out.Write(Tag::BaseEnd);
}

bool CSymbol::ReadPlacementField(CDocArchive& in) {
  uint16_t has_links = has_links_ ? kHasLinksBit : 0;
  if (!in.ReadField(origin_, attribute_word().bits, has_links)) return false;
  // Only bit 0 counts: a stored 3 means links, a stored 2 means none.
  has_links_ = has_links & kHasLinksBit;
  return true;
}

// The order of the reads is the order of the stored fields, and the first failure stops the rest.
bool CSymbol::ReadStream(CDocArchive& in) {
  CSymbolList links;
  const bool ok = ReadPropertiesStream(in) && transform_.ReadStream(in) &&
                  ReadStreamBounds(in, geometric_bounds_) && ReadStreamBounds(in, visual_bounds_) &&
                  ReadStreamPlacement(in) && links.ReadStreamRecords(in, SymbolUse::Link);
  // The links are read into a local list, so a symbol without any gets no list and is not
  // registered as linking. Links read before a failure are kept too.
  if (!links.empty()) StartLinks(in) = std::move(links);
  return ok;
}

// Holds the same values as the RIFF field but in another order, and with the links bit in a single
// byte. When the leading length is zero nothing follows, and the members keep their values.
bool CSymbol::ReadStreamPlacement(CDocArchive& in) {
  uint32_t present;
  uint8_t flags;
  if (!in.ReadLength(present)) return false;
  if (!present) return true;
  if (!in.Read(flags, attribute_word().bits, origin_)) return false;
  has_links_ = flags & kHasLinksBit;
  return true;
}

}  // namespace tvn

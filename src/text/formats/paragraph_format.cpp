/*
 * Compares paragraph formats, reads and writes them in a tagged RIFF form, and reads a packed
 * stream form as well. The RIFF form has a block of fixed values that also announces the number of
 * tab stops; the stops come later as groups of their own. Both readers store straight into the
 * format, so a failed read can leave it partly changed.
 */
#include "text/formats/paragraph_format.h"

#include <algorithm>

#include "model/symbol_factory.h"

namespace tvn {
namespace {

constexpr uint32_t kValuesTag = 130;
constexpr uint32_t kTabStopValuesTag = 131;
constexpr uint32_t kUserValueTag = 139;
constexpr uint32_t kTabStopTag = 0x80000082;

// One 16-bit value, eight of 32 bits and three more of 16 make 2 + 32 + 6 = 40 bytes.
constexpr uint32_t kValuesSize = 40;
constexpr uint32_t kTabStopValuesSize = 8;
// Stops that a file announces and does not hold are made up to this many in all.
constexpr size_t kMaxAnnouncedTabStops = 256;

// Those that Differences reports, the bullet's four as one.
constexpr ParagraphFields kAllComparedFields =
    ParagraphField::RightIndent | ParagraphField::LeftIndent | ParagraphField::ParagraphCode |
    ParagraphField::UserValue | ParagraphField::SpaceBefore | ParagraphField::SpaceAfter |
    ParagraphField::LineSpacing | ParagraphField::Bullet | ParagraphField::TabStops |
    ParagraphField::FirstIndentLines | ParagraphField::FirstIndent;

// Tells which optional parts follow the fixed values of the stream form, the user value before the
// bullet.
enum class StreamFlag : uint8_t { UserValue = 0x1, Bullet = 0x2 };

bool ReadValues(CDocArchive& in, CParagraphFormat& format, size_t& tab_count) {
  int16_t count = 0;
  const bool read =
      in.ReadAs<int16_t>(format.bullet_placement) &&
      in.Read(format.bullet_offset, format.bullet_mode, format.left_indent, format.line_spacing,
              format.right_indent, format.space_after, format.space_before, format.first_indent) &&
      in.ReadAs<int16_t>(format.paragraph_code) && in.ReadAs<int16_t>(format.first_indent_lines) &&
      in.Read(count);
  // Stops held from before, or read ahead of a second set of values, are dropped, so counting
  // starts anew. A negative count is taken as none.
  format.tab_stops.clear();
  tab_count = std::max<int16_t>(count, 0);
  return read;
}

bool ReadTabStop(CDocArchive& in, TabStop& stop) {
  return in.ReadGroup(FieldTag(kTabStopTag).EndTag(), [&](uint32_t tag) {
    if (tag != kTabStopValuesTag) return in.SkipTaggedField(tag);
    return in.ReadFieldBody([&](uint32_t length) {
      // A body that is too short is accepted but not read, so the stop keeps its initial values.
      return length < kTabStopValuesSize ||
             (in.Read(stop.position) && in.ReadAs<int16_t>(stop.kind) &&
              in.ReadAs<int16_t>(stop.fill_char));
    });
  });
}

bool WriteTabStop(CDocArchive& out, const TabStop& stop) {
  return out.Write(kTabStopTag) &&
         out.WriteField(kTabStopValuesTag, stop.position, static_cast<int16_t>(stop.kind),
                        static_cast<int16_t>(stop.fill_char)) &&
         out.Write(FieldTag(kTabStopTag).EndTag());
}

int32_t StoredBulletMode(const CParagraphFormat& format) {
  // A symbol with kNoBullet counts as hanging, because HostFindFormatHolder works out the flags
  // from the mode and would set none for it. A mode without a symbol is kept as it is.
  return format.bullet_symbol && format.bullet_mode == kNoBullet ? kHangingBullet
                                                                 : format.bullet_mode;
}

ParagraphFields Differences(const CParagraphFormat& a, const CParagraphFormat& b) {
  using enum ParagraphField;
  ParagraphFields fields;
  fields.Set(RightIndent, a.right_indent != b.right_indent);
  fields.Set(LeftIndent, a.left_indent != b.left_indent);
  fields.Set(ParagraphCode, a.paragraph_code != b.paragraph_code);
  fields.Set(UserValue, a.user_value != b.user_value);
  fields.Set(SpaceBefore, a.space_before != b.space_before);
  fields.Set(SpaceAfter, a.space_after != b.space_after);
  fields.Set(LineSpacing, a.line_spacing != b.line_spacing);
  // Symbols are compared by address, so two equal symbols held apart count as different.
  fields.Set(Bullet, a.bullet_placement != b.bullet_placement ||
                         a.bullet_offset != b.bullet_offset || a.bullet_mode != b.bullet_mode ||
                         a.bullet_symbol.get() != b.bullet_symbol.get());
  fields.Set(TabStops, a.tab_stops != b.tab_stops);
  fields.Set(FirstIndentLines, a.first_indent_lines != b.first_indent_lines);
  fields.Set(FirstIndent, a.first_indent != b.first_indent);
  return fields;
}

}  // namespace

bool BulletSymbol::Read(CDocArchive& in) {
  CRefPtr<CSymbol> symbol;
  if (!(in.AsRiff() ? ReadSymbolRiff : ReadSymbol)(in, symbol, SymbolUse::Member)) return false;
  // A symbol that gives no bullet is no error: the old bullet stays and reading goes on.
  if (BulletSymbol group(std::move(symbol)); group) *this = std::move(group);
  return true;
}

bool CParagraphFormat::operator==(const CParagraphFormat& other) const {
  using enum ParagraphField;
  // Looser than Compare: two formats that differ only in tab stops are equal here, yet marked
  // TabStops there.
  return !Differences(*this, other).Without(Bullet | FirstIndentLines | UserValue | TabStops).Any();
}

bool CParagraphFormat::Compare(ParagraphFields& mask, const CParagraphFormat* a,
                               const CParagraphFormat* b) {
  const ParagraphFields different = a && b ? Differences(*a, *b) : kAllComparedFields;
  mask |= different;
  return different.Any();
}

bool CParagraphFormat::ReadRiff(CDocArchive& in) {
  const ScopedNesting nesting(in);  // A bullet may hold text.
  if (!nesting) return false;
  size_t tab_count = 0;
  const bool read = in.ReadGroup(FieldTag(kParagraphFormatTag).EndTag(), [&](uint32_t tag) {
    switch (tag) {
      case kValuesTag:
        return in.ReadFieldBody([&](uint32_t length) {
          return length < kValuesSize || ReadValues(in, *this, tab_count);
        });
      case kUserValueTag:
        return in.ReadField(user_value);
      case kSymbolRecordTag:
        return bullet_symbol.Read(in);
      case kTabStopTag:
        // Until the values have been read tab_count is 0, so an earlier stop is skipped, as is one
        // beyond the announced count.
        if (tab_stops.size() < tab_count) return ReadTabStop(in, tab_stops.emplace_back());
        [[fallthrough]];
      default:
        return in.SkipTaggedField(tag);
    }
  });
  if (!read) return false;
  // The list never shrinks here. With 3 announced and 1 held it grows to 3; with 300 and 10, to
  // 256; with 300 and 280, it stays at 280.
  tab_stops.resize(std::max(tab_stops.size(), std::min(tab_count, kMaxAnnouncedTabStops)));
  // Done last, because the mode and the symbol come in separate fields.
  bullet_mode = StoredBulletMode(*this);
  return true;
}

bool CParagraphFormat::WriteRiff(CDocArchive& out) const {
  // More than 32767 stops would not fit the 16-bit count, so nothing is written. The values go
  // first, since the reader needs the count before the stops.
  return std::in_range<int16_t>(tab_stops.size()) && out.Write(kParagraphFormatTag) &&
         out.WriteField(
             kValuesTag, static_cast<int16_t>(bullet_placement), bullet_offset,
             StoredBulletMode(*this), left_indent, line_spacing, right_indent, space_after,
             space_before, first_indent, static_cast<int16_t>(paragraph_code),
             static_cast<int16_t>(first_indent_lines), static_cast<int16_t>(tab_stops.size())) &&
         (!bullet_symbol || bullet_symbol->WriteRiff(out)) &&
         std::ranges::all_of(tab_stops,
                             [&](const TabStop& stop) { return WriteTabStop(out, stop); }) &&
         (user_value == 0 || out.WriteField(kUserValueTag, user_value)) &&
         out.Write(FieldTag(kParagraphFormatTag).EndTag());
}

bool CParagraphFormat::ReadStream(CDocArchive& in) {
  const ScopedNesting nesting(in);
  uint32_t length;
  uint8_t flag_bits;
  uint16_t tab_count;
  // The line spacing and the left indent are in another order than in the RIFF form.
  if (!nesting || !in.ReadLength(length) || length == 0 || !in.Read(flag_bits) ||
      !in.ReadAs<uint8_t>(paragraph_code) || !in.ReadAs<uint16_t>(bullet_placement) ||
      !in.ReadAs<uint16_t>(first_indent_lines) ||
      !in.Read(tab_count, bullet_offset, bullet_mode, line_spacing, left_indent, right_indent,
               space_after, space_before, first_indent)) {
    return false;
  }
  const auto flags = Flags<StreamFlag>::FromBits(flag_bits);
  if (flags.Has(StreamFlag::UserValue) && !in.Read(user_value)) return false;
  if (flags.Has(StreamFlag::Bullet) && !bullet_symbol.Read(in)) return false;
  bullet_mode = StoredBulletMode(*this);

  tab_stops.clear();
  // The list grows as stops are read, so a high count in a short file fails at the first missing
  // stop. Kind and fill character come before the position here, after it in the RIFF form.
  while (tab_stops.size() < tab_count) {
    TabStop& stop = tab_stops.emplace_back();
    if (!in.ReadAs<uint16_t>(stop.kind) || !in.ReadAs<uint16_t>(stop.fill_char) ||
        !in.Read(stop.position)) {
      return false;
    }
  }
  return true;
}

}  // namespace tvn

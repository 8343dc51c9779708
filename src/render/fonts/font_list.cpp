#include "render/fonts/font_list.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "render/fonts/font_families.h"

namespace tvn {
namespace {

template <size_t kSize>
std::string NameOf(const BYTE (&field)[kSize]) {
  return std::string(UpToZero({reinterpret_cast<const char*>(field), kSize}));
}

FontListEntry MakeEntry(const EnumeratedFont& font) {
  FontListEntry entry;
  entry.record.format = CFontSpec(font.description);
  entry.metrics = ConvertTextMetrics(font.metrics, font.description);
  entry.font_type = font.type;
  if (font.IsTrueType()) {
    const auto& names = reinterpret_cast<const ENUMLOGFONTA&>(font.description);
    entry.record.full_name = NameOf(names.elfFullName);
    entry.record.style_name = NameOf(names.elfStyle);
    const auto& design = reinterpret_cast<const NEWTEXTMETRICA&>(font.metrics);
    entry.metrics.design_flags = design.ntmFlags;
    entry.metrics.em_size = Saturate(design.ntmSizeEM);
    entry.metrics.em_cell_height = Saturate(design.ntmCellHeight);
    entry.metrics.em_average_width = Saturate(design.ntmAvgWidth);
  }
  return entry;
}

FontGroup GroupOf(const FontListEntry& entry) {
  if (entry.font_type & TRUETYPE_FONTTYPE) return FontGroup::TrueType;
  if (entry.metrics.flags.Has(MetricsFlag::Atm)) return FontGroup::Atm;
  if (entry.font_type & (RASTER_FONTTYPE | DEVICE_FONTTYPE)) return FontGroup::Device;
  return FontGroup::Other;
}

}  // namespace

bool EnumerateFonts(HDC dc, std::string_view face, const FontFaceCallback& callback) {
  return ForEachFontFamily(dc, face,
                           [&](const EnumeratedFont& font) { return callback(MakeEntry(font)); });
}

bool EnumerateDeviceFonts(HDC dc, std::string_view face, const FontFaceCallback& callback) {
  if (!face.empty()) return EnumerateFonts(dc, face, callback);
  std::set<std::string> seen;
  return EnumerateFonts(dc, {}, [&](const FontListEntry& entry) {
    const bool wanted =
        GroupOf(entry) == FontGroup::Device && seen.emplace(entry.record.format.Face()).second;
    return !wanted || callback(entry);
  });
}

void FontList::BuildFontList(HDC dc) {
  FreeFontList();
  EnumerateFonts(dc, {}, [this](const FontListEntry& entry) {
    Add(entry);
    return true;
  });
}

void FontList::Add(FontListEntry entry) {
  if (IsVerticalFace(entry.record.format.Face())) return;
  groups_[static_cast<size_t>(GroupOf(entry))].push_back(std::move(entry));
}

size_t FontList::Total() const {
  size_t total = 0;
  for (const auto& group : groups_) total += group.size();
  return total;
}

const FontListEntry* FontList::GetFontListEntry(size_t index) const {
  const FontListEntry* last = nullptr;
  for (const auto& group : groups_) {
    if (index < group.size()) return &group[index];
    index -= group.size();
    if (!group.empty()) last = &group.back();
  }
  return last;
}

std::optional<FontGroup> FontList::FindGroup(std::string_view face) const {
  const auto has_face = [face](const FontListEntry& entry) {
    return IsSameFace(entry.record.format.Face(), face);
  };
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (std::ranges::any_of(groups_[i], has_face)) return static_cast<FontGroup>(i);
  }
  return std::nullopt;
}

}  // namespace tvn

/*
 * Turns a font slot of an older drawing into a font specification, letting two settings sections
 * change its height, line spacing and face name. Both sections are read when the process's
 * substitutions are first asked for, and from then on the two maps are only searched. MakeFontSpec
 * builds a plain font from the style and hands it to Apply with the slot's face, the key for both
 * maps.
 */
#include "import/legacy/font_substitutions.h"

#include "base/number_text.h"
#include "base/settings.h"

namespace tvn {
namespace {

constexpr char kAliasSection[] = "Tvn Font Aliases";
constexpr char kAdjustSection[] = "Tvn Font Adjust";
constexpr size_t kLongestAlias = 32;
constexpr size_t kLongestAdjustment = 201;
// A section whose names need this much room, with their terminators, is given up.
constexpr size_t kNameListLimit = 32000;

// What the font of a slot that holds a font record, and not a tag, asks for.
constexpr uint32_t kFontRecordPitchAndFamily = 1;

// Only the faces that begin with this byte are adjusted.
constexpr char kAdjustedFaceMark = '\xb7';

std::vector<std::string> ValueNamesOf(std::string_view section) {
  const UniqueKey key =
      OpenRegistryKey(GetSettingsRootKey(section), GetSettingsKeyPath(section, true));
  std::vector<std::string> names = ListRegistryValueNames(key.get());
  std::erase(names, "");
  // Counts the names as a block of terminated texts: names of 5 and 7 characters need 2 + 6 + 8 =
  // 16. At the limit the whole section counts as empty, not just its tail.
  size_t room = 2;
  for (const std::string& name : names) room += name.size() + 1;
  if (room >= kNameListLimit) names.clear();
  return names;
}

}  // namespace

FontSubstitutions::FontSubstitutions() {
  LoadFontAliases();
  LoadFontAdjustments();
}

const FontSubstitutions& FontSubstitutions::OfProcess() {
  static const FontSubstitutions substitutions;
  return substitutions;
}

void FontSubstitutions::LoadFontAliases() {
  for (const std::string& face : ValueNamesOf(kAliasSection)) {
    const std::string alias = GetSettingString(kAliasSection, face.c_str(), "");
    // A face with an empty alias gets no entry, so the lookup gives back its own name.
    if (!alias.empty()) aliases_[face] = alias.substr(0, kLongestAlias);
  }
}

// A value is the height's scale and, after a comma, the line factor.
void FontSubstitutions::LoadFontAdjustments() {
  for (const std::string& name : ValueNamesOf(kAdjustSection)) {
    const std::string value =
        GetSettingString(kAdjustSection, name.c_str(), "").substr(0, kLongestAdjustment);
    // An empty value still makes an entry, with the scale 1 and the factor 0. "0.9,2" gives the
    // scale 0.9 and the factor 2.
    FontAdjustRecord& record = adjustments_[name];
    if (!value.empty()) record.height_scale = ParseCNumber(value);
    if (const size_t comma = value.find(','); comma != value.npos)
      record.line_factor = ParseCNumber(value.substr(comma + 1));
  }
}

const FontSubstitutions::FontAdjustRecord* FontSubstitutions::FindFontAdjustment(
    std::string_view face, LegacyFontStyles style) const {
  if (!face.starts_with(kAdjustedFaceMark)) return nullptr;
  // The suffixes go on in this order, so a bold italic face is found only under a name ending in "
  // Bold Italic". There is no fallback to the plain face.
  std::string styled(face);
  if (style.Has(LegacyFontStyle::Bold)) styled += " Bold";
  if (style.Has(LegacyFontStyle::Italic)) styled += " Italic";
  const auto entry = adjustments_.find(styled);
  return entry == adjustments_.end() ? nullptr : &entry->second;
}

std::string_view FontSubstitutions::LookupFontAlias(std::string_view face) const {
  const auto entry = aliases_.find(face);
  // The view points into the map or at the caller's own text, and lasts no longer than that does.
  return entry == aliases_.end() ? face : std::string_view(entry->second);
}

void FontSubstitutions::Apply(std::string_view face, LegacyFontStyles style,
                              LegacyFont& font) const {
  // Both lookups use the face as the drawing names it, so an adjustment is not sought under the
  // alias.
  if (const FontAdjustRecord* adjustment = FindFontAdjustment(face, style)) {
    // A height of 15 with the scale 0.9 is 13.5 and becomes 13.
    font.spec.height = TruncToInt(adjustment->height_scale * font.spec.height);
    font.line_adjustment = adjustment->line_factor;
  }
  font.spec.SetFace(LookupFontAlias(face));
}

LegacyFont MakeFontSpec(const LegacyFontTable& fonts, uint32_t font_index, int32_t height,
                        LegacyFontStyles style, uint16_t angle) {
  using enum LegacyFontStyle;
  LegacyFont font{CFontSpec({0, height}, style.Has(Bold) ? FW_BOLD : FW_NORMAL, angle,
                            style.Has(Italic), style.Has(Underline), style.Has(StrikeOut), "",
                            ANSI_CHARSET)};
  const LegacyFontSlot* slot = fonts.Find(font_index);
  // An empty or unknown slot leaves the face empty and the settings unused.
  if (!slot) return font;
  if (!slot->is_tag) {
    font.spec.charset = slot->charset;
    font.spec.pitch_and_family = kFontRecordPitchAndFamily;
  }
  FontSubstitutions::OfProcess().Apply(slot->face, style, font);
  return font;
}

}  // namespace tvn

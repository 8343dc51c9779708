// What the machine's settings change about the fonts that older drawings name.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "import/legacy/font_table.h"
#include "import/legacy/record.h"

namespace tvn {

class FontSubstitutions {
 public:
  // Reads the settings.
  FontSubstitutions();
  // As they were when first asked for.
  static const FontSubstitutions& OfProcess();

  // Adjusts the height and line spacing of the font's face, then gives it the face's alias.
  void Apply(std::string_view face, LegacyFontStyles style, LegacyFont& font) const;

 private:
  struct FontAdjustRecord {
    double height_scale = 1;
    double line_factor = 0;
  };

  void LoadFontAliases();
  void LoadFontAdjustments();
  const FontAdjustRecord* FindFontAdjustment(std::string_view face, LegacyFontStyles style) const;
  std::string_view LookupFontAlias(std::string_view face) const;

  // Both mind case.
  std::map<std::string, std::string, std::less<>> aliases_;
  std::map<std::string, FontAdjustRecord> adjustments_;  // By face, " Bold" and " Italic".
};

// The font of the table's slot, with the aliases and adjustments of the settings applied. `height`
// is in drawing units and `angle` in tenths of a degree.
LegacyFont MakeFontSpec(const LegacyFontTable& fonts, uint32_t font_index, int32_t height,
                        LegacyFontStyles style, uint16_t angle);

}  // namespace tvn

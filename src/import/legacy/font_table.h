#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/fonts/font_spec.h"

namespace tvn {

// What texts use of a slot.
struct LegacyFontSlot {
  std::string face;  // At most LF_FACESIZE characters, none of them zero.
  uint8_t charset = 0;
  bool is_tag = false;  // Only a short name, and not a font record.
};

// The fonts that texts name by number.
class LegacyFontTable {
 public:
  // Names no slot.
  static constexpr uint32_t kNoFont = UINT32_MAX;

  // Null for a slot that is empty or beyond the table.
  const LegacyFontSlot* Find(uint32_t index) const;

  // Of a file, where either replaces what its slot held. Tags fill the slots in order.
  void SetFont(uint8_t index, std::string_view face, uint8_t charset);
  void AddTag(std::string_view tag);

  // Of a metafile: the first font of each face gets a new slot at the end.
  void AppendFont(const LOGFONTA& font);
  // Among the appended fonts, minding case; else kNoFont.
  uint32_t FindFontByFace(std::string_view face) const;

 private:
  void Put(size_t index, LegacyFontSlot slot);

  std::vector<std::optional<LegacyFontSlot>> slots_;
  size_t tag_count_ = 0;
  std::map<std::string, uint32_t, std::less<>> appended_faces_;
};

// A slot's font at one size and style.
struct LegacyFont {
  CFontSpec spec;
  double line_adjustment = 0;  // The line factor of its face's adjustment, if it has one.
};

}  // namespace tvn

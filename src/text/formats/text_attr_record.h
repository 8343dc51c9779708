// The character attributes that a font specification has no room for.
#pragma once

#include <cstdint>
#include <optional>

#include "archive/doc_archive.h"
#include "base/flags.h"
#include "render/fonts/font_spec.h"

namespace tvn {

inline constexpr uint32_t kTextAttrTag = 0x80000086;

enum class TextEffect : uint8_t {
  Subscript = 0x1,
  Superscript = 0x2,  // Gives way to Subscript.
  SmallCaps = 0x4,
};
TVN_FLAG_ENUM(TextEffect)
using TextEffects = Flags<TextEffect>;

enum class TextAttrField : uint8_t {
  WordSpacing = 0x1,
  Tracking = 0x2,
  TrackingPreset = 0x4,
  Extension = 0x8,
  Effects = 0x10,
};
TVN_FLAG_ENUM(TextAttrField)
using TextAttrFields = Flags<TextAttrField>;
// What a change without a mask of its own applies: a whole byte of fields.
inline constexpr TextAttrFields kAllTextAttrFields = TextAttrFields::FromBits(0xff);

struct TextAttrRecord {
  // A record with an extension equals only itself.
  bool IsEqual(const TextAttrRecord& other) const;

  // `format` may be null, or the record's own extension.
  void SetExtension(const CFontSpec* format) {
    extension = format ? std::optional(*format) : std::nullopt;
  }
  const CFontSpec* GetExtension() const { return extension ? &*extension : nullptr; }

  // The reader comes after kTextAttrTag; the writer writes the whole group.
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  // The stream form's record, with its length.
  bool ReadStream(CDocArchive& in);

  TextEffects effects;
  uint32_t carried_first = 0;  // These two are only copied and stored.
  uint32_t carried_second = 0;
  int32_t word_spacing = 0;  // The width of a space; 0 for the font's own.
  int32_t tracking = 0;      // Added to every advance.
  // More tracking, as a part of the font's height: 1 and 2 widen, 4 and 5 narrow.
  int32_t tracking_preset = 0;
  std::optional<CFontSpec> extension;  // The font of a paragraph's drop capital.
};

}  // namespace tvn

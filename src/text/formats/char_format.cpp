/*
 * Finds the fields in which two character formats differ, and copies chosen fields from one to
 * another. Both use the same CharField bits, so a mask from CompareCharFormats can be passed to
 * AssignFormat to carry over just the differences. One table pairs style bits with fields for
 * both.
 */
#include "text/formats/char_format.h"

#include <utility>

namespace tvn {
namespace {

constexpr std::pair<CharField, FontStyle> kStyleFields[] = {
    {CharField::Italic, FontStyle::Italic},
    {CharField::Underline, FontStyle::Underline},
    {CharField::StrikeOut, FontStyle::StrikeOut},
};

CharFields Differences(const CFontSpec& a, const CFontSpec& b) {
  CharFields fields;
  fields.Set(CharField::Height, a.height != b.height);
  fields.Set(CharField::Width, a.width != b.width);
  fields.Set(CharField::Weight, a.weight != b.weight);
  fields.Set(CharField::Angle, a.escapement != b.escapement);
  // Pitch and family are not compared, though AssignFormat copies them with the face.
  fields.Set(CharField::Face, a.Face() != b.Face());
  fields.Set(CharField::Charset, a.charset != b.charset);
  for (const auto& [field, style] : kStyleFields) {
    fields.Set(field, a.style.Has(style) != b.style.Has(style));
  }
  return fields;
}

}  // namespace

bool CompareCharFormats(CharFields& mask, const CFontSpec* a, const CFontSpec* b) {
  // Two missing formats also count as differing in all fields.
  const CharFields different = a && b ? Differences(*a, *b) : kAllCharFields;
  mask |= different;
  return different.Any();
}

void AssignFormat(CFontSpec& to, const CFontSpec& from, CharFields fields) {
  if (fields.Has(CharField::Height)) to.height = from.height;
  if (fields.Has(CharField::Width)) to.width = from.width;
  if (fields.Has(CharField::Weight)) to.weight = from.weight;
  if (fields.Has(CharField::Angle)) to.escapement = from.escapement;
  if (fields.Has(CharField::Charset)) to.charset = from.charset;
  if (fields.Has(CharField::Face)) {
    to.face = from.face;
    to.pitch_and_family = from.pitch_and_family;
  }
  for (const auto& [field, style] : kStyleFields) {
    // The bit is written either way, so an italic target turns upright when the source is not
    // italic.
    if (fields.Has(field)) to.style.Set(style, from.style.Has(style));
  }
}

}  // namespace tvn

// The stored forms of a character format.
#include <algorithm>

#include "archive/doc_archive.h"
#include "render/engine.h"
#include "render/fonts/font_spec.h"

namespace tvn {
namespace {

constexpr Flags<FontStyle> kStoredStyles = kLogFontStyles | FontStyle::Vertical;

template <class Stored>
bool ReadStyle(CDocArchive& in, Flags<FontStyle>& style) {
  Stored bits;
  if (!in.Read(bits)) return false;
  style = style.Without(kStoredStyles) | (Flags<FontStyle>::FromBits(bits) & kStoredStyles);
  return true;
}

// Skips what does not fit.
bool ReadFace(CDocArchive& in, uint32_t length, CFontSpec& font) {
  std::array<char, LF_FACESIZE> name;
  const uint32_t kept = std::min<uint32_t>(length, name.size());
  const uint64_t end = in.GetPosition() + length;
  if (!in.ReadBytes(name.data(), kept)) return false;
  font.SetFace({name.data(), kept});
  return in.SkipTo(end);
}

}  // namespace

bool CFontSpec::ReadRiff(CDocArchive& in) {
  return in.Read(width, height, weight, escapement, charset) && ReadStyle<uint16_t>(in, style) &&
         ReadFace(in, LF_FACESIZE, *this) && in.ReadAs<uint16_t>(pitch_and_family);
}

bool CFontSpec::WriteRiff(CDocArchive& out) const {
  return out.Write(width, height, weight, escapement, charset, (style & kStoredStyles).bits()) &&
         out.WriteBytes(face.data(), face.size()) &&
         out.Write(static_cast<uint16_t>(pitch_and_family));
}

bool CFontSpec::ReadStream(CDocArchive& in) {
  uint32_t face_length;
  return ReadStyle<uint8_t>(in, style) && in.Read(charset) &&
         in.ReadAs<uint8_t>(pitch_and_family) && in.Read(weight, escapement, width, height) &&
         in.ReadLength(face_length) && ReadFace(in, face_length, *this);
}

bool ReadFontSpecStream(CDocArchive& in, std::unique_ptr<CFontSpec>& font) {
  font.reset();
  uint32_t unused_length;
  if (!in.ReadLength(unused_length)) return false;
  font = std::make_unique<CFontSpec>(EngineSystemFontSpec());
  return font->ReadStream(in);
}

}  // namespace tvn

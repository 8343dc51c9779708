#include "render/fonts/font_spec.h"

#include <algorithm>
#include <span>
#include <string>

#include "base/text.h"
#include "render/fonts/charset.h"

namespace tvn {
namespace {

void CopyFace(std::span<char, LF_FACESIZE> field, std::string_view name) {
  std::array<char, LF_FACESIZE> padded{};  // The name may lie in the field itself.
  UpToZero(name).copy(padded.data(), padded.size() - 1);
  std::ranges::copy(padded, field.begin());
}

}  // namespace

CFontSpec::CFontSpec(CSize size, uint16_t weight, uint16_t escapement, bool italic, bool underline,
                     bool strike_out, std::string_view face, uint8_t charset,
                     uint32_t pitch_and_family)
    : width(size.cx),
      height(size.cy),
      weight(weight),
      escapement(escapement),
      charset(charset),
      pitch_and_family(pitch_and_family) {
  style.Set(FontStyle::Italic, italic);
  style.Set(FontStyle::Underline, underline);
  style.Set(FontStyle::StrikeOut, strike_out);
  SetFace(face);
}

CFontSpec::CFontSpec(const LOGFONTA& font)
    : CFontSpec({font.lfWidth, font.lfHeight}, static_cast<uint16_t>(font.lfWeight),
                static_cast<uint16_t>(font.lfEscapement), font.lfItalic & 1, font.lfUnderline & 1,
                font.lfStrikeOut & 1, FaceOf(font), font.lfCharSet) {}

void CFontSpec::SetFace(std::string_view name) { CopyFace(face, name); }

void SetFaceOf(LOGFONTA& font, std::string_view name) { CopyFace(font.lfFaceName, name); }

bool IsSameFace(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

void MatchFaceToDirection(CFontSpec& font, bool vertical) {
  if (IsVerticalFace(font.Face())) {
    if (!vertical) font.SetFace(font.Face().substr(1));
  } else if (vertical && IsComplexScriptCharset(font.charset)) {
    font.SetFace(kVerticalFaceMark + std::string(font.Face()));
  }
}

LOGFONTA FontRecordToLogFont(const CFontSpec& font) {
  LOGFONTA result{};
  result.lfHeight = font.height;
  result.lfWidth = font.width;
  result.lfEscapement = result.lfOrientation = font.Angle();
  result.lfWeight = font.weight;
  result.lfItalic = font.style.Has(FontStyle::Italic);
  result.lfUnderline = font.style.Has(FontStyle::Underline);
  result.lfStrikeOut = font.style.Has(FontStyle::StrikeOut);
  result.lfCharSet = font.charset;
  SetFaceOf(result, font.Face());
  return result;
}

LOGFONTA ToCharacterLogFont(const CFontSpec& font) {
  LOGFONTA result = FontRecordToLogFont(font);
  result.lfHeight = SaturatingSub(0, font.height);
  return result;
}

}  // namespace tvn

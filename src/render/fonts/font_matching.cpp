#include "render/fonts/font_matching.h"

#include "render/fonts/font_families.h"
#include "render/fonts/font_spec.h"
#include "render/fonts/window_dc.h"

namespace tvn {
namespace {

constexpr uint8_t kPitchMask = 0x0f;
constexpr uint8_t kFamilyMask = 0xf0;

struct FaceQuery {
  uint8_t charset;
  uint8_t pitch_and_family;  // A zero half matches any.
  bool true_type_only;

  bool Matches(const EnumeratedFont& font) const {
    const auto half_matches = [&](uint8_t mask) {
      const uint8_t wanted = pitch_and_family & mask;
      return wanted == 0 || wanted == (font.description.lfPitchAndFamily & mask);
    };
    return font.description.lfCharSet == charset && half_matches(kPitchMask) &&
           half_matches(kFamilyMask) && (font.IsTrueType() || !true_type_only);
  }
};

std::optional<std::string> FindFace(HDC dc, const FaceQuery& query) {
  std::optional<std::string> face;
  if (!dc) return face;
  ForEachFontFamily(dc, {}, [&](const EnumeratedFont& font) {
    if (query.Matches(font)) face = FaceOf(font.description);
    return !face;
  });
  return face;
}

bool DescribeSelectedFont(HDC dc, LOGFONTA& font) {
  TEXTMETRICA metrics;
  if (!::GetTextMetricsA(dc, &metrics)) return false;
  SetFaceOf(font, SelectedFace(dc));
  font.lfHeight = metrics.tmHeight;
  font.lfWidth = metrics.tmAveCharWidth;
  font.lfWeight = metrics.tmWeight;
  font.lfItalic = metrics.tmItalic;
  font.lfUnderline = metrics.tmUnderlined;
  font.lfStrikeOut = metrics.tmStruckOut;
  font.lfPitchAndFamily = metrics.tmPitchAndFamily;
  font.lfCharSet = metrics.tmCharSet;
  return true;
}

}  // namespace

uint8_t GetSystemCharset() {
  LOGFONTA font{};
  ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof font, &font);
  return font.lfCharSet;
}

std::optional<std::string> FindFaceForCharset(uint8_t pitch_and_family, uint8_t charset) {
  if (charset == 0) charset = GetSystemCharset();
  const ScopedWindowDc screen(nullptr);
  for (const FaceQuery& query : {FaceQuery{charset, pitch_and_family, true},
                                 FaceQuery{charset, 0, true}, FaceQuery{charset, 0, false}}) {
    if (auto face = FindFace(screen.get(), query)) return face;
  }
  return std::nullopt;
}

bool CompleteLogFont(HWND window, LOGFONTA& font) {
  if (font.lfPitchAndFamily != 0 && FaceOf(font).empty()) {
    if (const auto face = FindFaceForCharset(font.lfPitchAndFamily, font.lfCharSet)) {
      SetFaceOf(font, *face);
    }
  }
  const ScopedWindowFont realized(window, font);
  if (realized && DescribeSelectedFont(realized.dc(), font)) return true;
  const auto face = FindFace(realized.dc(), {font.lfCharSet, font.lfPitchAndFamily, true});
  if (face) SetFaceOf(font, *face);
  return face.has_value();
}

bool IsFaceAvailable(const LOGFONTA& font) {
  const ScopedWindowFont realized(nullptr, font);
  return realized && IsSameFace(SelectedFace(realized.dc()), FaceOf(font));
}

}  // namespace tvn

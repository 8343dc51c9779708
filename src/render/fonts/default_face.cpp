#include "render/fonts/default_face.h"

#include "render/fonts/font_matching.h"
#include "render/fonts/font_spec.h"

namespace tvn {
namespace {

constexpr char kFallbackFace[] = "Arial";

DefaultFace default_face{kFallbackFace, ANSI_CHARSET};

bool TrySetDefaultFace(std::string_view name) {
  LOGFONTA font{};
  font.lfCharSet = DEFAULT_CHARSET;
  SetFaceOf(font, name);
  const std::string face(FaceOf(font));
  if (face.empty() || !CompleteLogFont(nullptr, font)) return false;
  default_face = {face, font.lfCharSet};
  return true;
}

}  // namespace

void SetDefaultFace(std::string_view name) {
  if (!TrySetDefaultFace(name) && !TrySetDefaultFace(kFallbackFace)) {
    default_face = {kFallbackFace, ANSI_CHARSET};
  }
}

const DefaultFace& GetDefaultFace() { return default_face; }

}  // namespace tvn

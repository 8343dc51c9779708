// The description of a font: the character format of text and of a render context.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/flags.h"
#include "base/rect.h"
#include "base/text.h"
#include "base/win32.h"

namespace tvn {

class CDocArchive;

enum class FontStyle : uint16_t {
  Italic = 0x1,
  Underline = 0x2,
  StrikeOut = 0x4,
  Vertical = 0x8,  // Text runs downward, in the "@" variant of a double-byte face.
};
TVN_FLAG_ENUM(FontStyle)

// The style bits that a LOGFONT can express.
inline constexpr Flags<FontStyle> kLogFontStyles =
    FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut;

// A plain value without padding. Sizes are in the units of whoever holds it.
struct CFontSpec {
  CFontSpec() = default;
  // `size` is {width, height}.
  CFontSpec(CSize size, uint16_t weight, uint16_t escapement, bool italic, bool underline,
            bool strike_out, std::string_view face, uint8_t charset, uint32_t pitch_and_family = 0);
  // Takes everything but the LOGFONT's pitch and family, which becomes 0.
  explicit CFontSpec(const LOGFONTA& font);

  friend bool operator==(const CFontSpec&, const CFontSpec&) = default;

  std::string_view Face() const { return UpToZero({face.data(), face.size()}); }
  // Keeps at most 31 characters and zeroes the rest of the field.
  void SetFace(std::string_view name);
  CSize Size() const { return {width, height}; }
  void SetSize(CSize size) {
    width = size.cx;
    height = size.cy;
  }
  bool IsVertical() const { return style.Has(FontStyle::Vertical); }
  // The escapement, of which values from 32768 up are negative angles.
  int32_t Angle() const { return static_cast<int16_t>(escapement); }

  // Both readers keep the style bits that have no name.
  static constexpr uint32_t GetRiffSize() { return 49; }
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  // The stream record's body, after its length.
  bool ReadStream(CDocArchive& in);

  int32_t width = 0;        // Average character width; 0 for the face's natural width.
  int32_t height = 0;       // Character height, without internal leading.
  uint16_t weight = 0;      // 100 to 900; FW_NORMAL, FW_BOLD.
  uint16_t escapement = 0;  // Angle of the baseline, in tenths of a degree.
  uint8_t charset = 0;
  uint8_t reserved = 0;
  Flags<FontStyle> style;
  std::array<char, LF_FACESIZE> face{};  // Terminated; change it through SetFace.
  uint32_t pitch_and_family = 0;         // Carried with the format; never passed to GDI.
};
static_assert(sizeof(CFontSpec) == 52);

// Reads a whole stream record into a new format that starts as the system font's. A failed read
// may leave a partly filled format in `font`.
bool ReadFontSpecStream(CDocArchive& in, std::unique_ptr<CFontSpec>& font);

// Whether two face names differ in nothing but the case of their ASCII letters.
bool IsSameFace(std::string_view a, std::string_view b);
// The variant of a double-byte face whose characters lie on their side begins with this.
inline constexpr char kVerticalFaceMark = '@';
inline bool IsVerticalFace(std::string_view face) { return face.starts_with(kVerticalFaceMark); }
// Takes the mark off the face, or, for vertical text in a double-byte character set, puts it on.
void MatchFaceToDirection(CFontSpec& font, bool vertical);

// The height is passed as it is, so GDI takes a positive one as the cell height.
LOGFONTA FontRecordToLogFont(const CFontSpec& font);
// The LOGFONT that gives characters of the format's height.
LOGFONTA ToCharacterLogFont(const CFontSpec& font);

inline std::string_view FaceOf(const LOGFONTA& font) {
  return UpToZero({font.lfFaceName, LF_FACESIZE});
}
// Keeps at most 31 characters and zeroes the rest of the field.
void SetFaceOf(LOGFONTA& font, std::string_view name);

}  // namespace tvn

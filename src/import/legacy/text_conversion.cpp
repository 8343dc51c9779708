/*
 * Makes a text frame from a Text record. A single line without extra line spacing is handed to the
 * frame as it is stored. Any other text needs a paragraph format, and is appended after the frame
 * is made, with its line breaks turned into the engine's paragraph codes. The font is settled
 * first, because its charset decides how the bytes split into characters.
 */
#include "import/legacy/text_conversion.h"

#include <optional>
#include <string>
#include <string_view>

#include "import/legacy/font_substitutions.h"
#include "render/attributes/solid_fill.h"
#include "render/engine_defaults.h"
#include "render/fonts/charset.h"

namespace tvn {
namespace {

// The text as the engine takes it; nothing when it is one line.
std::optional<std::string> WithLineBreakCodes(std::string_view text, bool double_byte) {
  std::string coded;
  bool several_lines = false;
  for (size_t length = 0; !text.empty(); text.remove_prefix(length)) {
    // Goes by whole characters, so that the second byte of a pair is never taken for a control
    // code or a line break.
    length = CharacterLength(text, double_byte);
    const char first = text.front();
    if (length > 1 || static_cast<uint8_t>(first) >= ' ') {
      coded += text.substr(0, length);
    } else if (first == '\r' || first == '\n') {
      several_lines = true;
      // The line feed alone adds the code, so "a\r\nb" gives one break and not two.
      if (first == '\n') coded += kTeParagraphEnd;
    } else {
      coded += '.';
    }
  }
  return several_lines ? std::optional(std::move(coded)) : std::nullopt;
}

}  // namespace

CRefPtr<CTextFrame> ConvertLegacyText(const CLegacyFileParser& parser, const LegacyRecord& record) {
  const LegacyText* part = record.Get<LegacyText>();
  // The record may be of another kind, or its characters may never have been read.
  if (!part || !part->text) return nullptr;
  const std::string& text = *part->text;
  const LegacyFont font =
      MakeFontSpec(parser.fonts(), part->font_index, parser.Scaled(part->font_height),
                   record.FontStyles(), part->char_angle);
  const auto lines = WithLineBreakCodes(text, IsComplexScriptCharset(font.spec.charset));
  const CSolidFill fill(LegacyColor(record.pen_color));
  // Holds pointers to the font, the fill and the formats, so these locals must live until the
  // frame is made.
  TextFrameInit init{.char_format = &font.spec, .fill = &fill, .pen = &EngineInvisiblePen()};
  if (!lines && part->line_spacing == 0) {
    init.text = text;
    return MakeRef<CTextFrame>(init);
  }

  CParagraphFormat paragraph;
  paragraph.paragraph_code = ParagraphCodeOf(HorizontalAlign(part->alignment));
  paragraph.line_spacing =
      SaturatingAdd(parser.Scaled(part->line_spacing), TruncToInt(font.line_adjustment));
  const TextAttrRecord attributes;
  init.paragraph_format = &paragraph;
  init.text_attr = &attributes;
  auto frame = MakeRef<CTextFrame>(init);
  frame->AppendText(lines && text.size() > 1 ? *lines : text, &fill, nullptr);
  frame->FlushPendingText();
  // Just for several lines; a single line that came here for its spacing keeps the frame's own
  // layout.
  if (lines) frame->SetFrameLayout({}, paragraph.paragraph_code, kAlignTop);
  return frame;
}

}  // namespace tvn

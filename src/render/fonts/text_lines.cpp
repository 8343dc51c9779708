#include "render/fonts/text_lines.h"

#include <numeric>

#include "base/numeric.h"

namespace tvn {
namespace {

// The bytes of the line ending that the text begins with; 0 when it begins with none.
size_t LineEndingLength(std::string_view text) {
  if (text.size() < 2 || text[0] != '\r' || text[1] == '\0') return 0;
  if (text[1] == '\n') return 2;
  if (text.size() > 2 && text[2] == '\n') return 3;
  return text[1] == '\r' ? 2 : 0;
}

}  // namespace

LineBreak FindLineBreak(std::string_view text, bool double_byte) {
  size_t at = 0;
  while (at < text.size() && text[at] != '\0') {
    const std::string_view rest = text.substr(at);
    if (const size_t ending = LineEndingLength(rest)) return {at, at + ending};
    at += CharacterLength(rest, double_byte);
  }
  return {at, text.size()};
}

SpacedText::SpacedText(std::string_view bytes, std::span<const int32_t> advances, bool double_byte)
    : bytes_(bytes),
      advances_(advances.first(advances.size() < bytes.size() ? 0 : bytes.size())),
      double_byte_(double_byte) {}

SpacedText SpacedText::TakeLine() {
  const LineBreak line = FindLineBreak(bytes_, double_byte_);
  return Take(line.length, line.next);
}

SpacedText SpacedText::TakeCharacter() {
  const size_t length = CharacterLength(bytes_, double_byte_);
  return Take(length, length);
}

SpacedText SpacedText::Take(size_t length, size_t consumed) {
  const SpacedText front(bytes_.substr(0, length), advances_, double_byte_);
  bytes_.remove_prefix(consumed);
  if (!advances_.empty()) advances_ = advances_.subspan(consumed);
  return front;
}

uint32_t SpacedText::Code() const {
  uint32_t code = 0;
  for (const char byte : bytes_) code = code << 8 | static_cast<uint8_t>(byte);
  return code;
}

int32_t SpacedText::WidthOr(int32_t natural) const {
  if (advances_.empty()) return natural;
  return Saturate(std::accumulate(advances_.begin(), advances_.end(), int64_t{0}));
}

}  // namespace tvn

// Splitting the text of a drawing call into lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "render/fonts/charset.h"

namespace tvn {

struct LineBreak {
  size_t length = 0;  // Of the first line, without its ending.
  size_t next = 0;    // Where the second begins; the size of the text when there is none.

  friend bool operator==(LineBreak, LineBreak) = default;
};

// A line ends with CR LF, CR CR, or CR, any byte and LF; a lone CR is part of it. A NUL ends the
// whole text.
LineBreak FindLineBreak(std::string_view text, bool double_byte);

// Text with its advances, of which there are none or one a byte.
class SpacedText {
 public:
  // Advances that do not cover the text are ignored.
  SpacedText(std::string_view bytes, std::span<const int32_t> advances, bool double_byte);

  bool empty() const { return bytes_.empty(); }
  std::string_view bytes() const { return bytes_; }
  std::span<const int32_t> advances() const { return advances_; }

  // These take something off the front. The text must not be empty.
  SpacedText TakeLine();
  SpacedText TakeCharacter();

  // Of a single character: lead * 256 + trail for one of two bytes.
  uint32_t Code() const;
  // The sum of the advances, or `natural` when there are none.
  int32_t WidthOr(int32_t natural) const;

 private:
  SpacedText Take(size_t length, size_t consumed);

  std::string_view bytes_;
  std::span<const int32_t> advances_;
  bool double_byte_;
};

}  // namespace tvn

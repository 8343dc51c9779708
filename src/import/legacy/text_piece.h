// The pieces that a text block falls into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "import/legacy/text_block.h"
#include "text/text_frame.h"

namespace tvn {

// A text item or a paragraph end, with all that is in force where it stands.
struct LegacyTextPiece {
  bool IsParagraphEnd() const { return text.size() == 1 && text[0] == kTeParagraphEnd; }

  std::string text;  // Its only control character can be that of a paragraph end.
  const LegacyTextRun* run = nullptr;
  bool opens_run = false;
  bool has_layout = false;  // Of a paragraph end: it has a width, an alignment or a line spacing.

  CFontSpec font;
  double line_adjustment = 0;  // Drawing units; 0 for a face that has none.
  LegacySpacing spacing;
  uint32_t color = 0;
  std::optional<uint32_t> background;

  // Of the whole run; the group belongs to the block, and is not to be changed.
  CRefPtr<CSymbol> bullet;
  int32_t bullet_placement = 0;
};

}  // namespace tvn

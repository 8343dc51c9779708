// The pieces that a text block falls into, and the formats that they ask for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "import/legacy/file_parser.h"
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

// What holds for all pieces of a block, in drawing units.
class LegacyBlockFormats {
 public:
  // The record has a block with runs.
  LegacyBlockFormats(const CLegacyFileParser& parser, const LegacyRecord& record);

  const LegacyRecord& record() const { return record_; }
  bool column_form() const { return text_.column_form; }
  const CRect& box() const { return box_; }

  // Of the piece's run, without the bullet. With `indented`, it takes the box's sides as indents.
  CParagraphFormat ParagraphFormatOf(const LegacyTextPiece& piece, bool indented) const;
  TextAttrRecord AttributesOf(const LegacyTextPiece& piece) const;
  // An engine frame without text, in the formats of its first piece. The shape may be null.
  CRefPtr<CTextFrame> MakeFrame(const LegacyTextPiece& piece, const CParagraphFormat& format,
                                CRefPtr<CShapeGeometry> shape) const;

 private:
  const CLegacyFileParser& parser_;
  const LegacyRecord& record_;
  const LegacyBlockText& text_;
  CRect box_;
};

// Does nothing for a piece without one.
void AddBullet(CParagraphFormat& format, const LegacyTextPiece& piece);

// None unless the record is opaque.
std::optional<uint32_t> BlockBackground(const LegacyRecord& record);
// A solid fill, or the invisible one.
OwnedAttribute<CFillAttr> TextFillOf(std::optional<uint32_t> color);

}  // namespace tvn

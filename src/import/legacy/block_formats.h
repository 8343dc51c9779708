// The formats that the pieces of a text block ask for.
#pragma once

#include <cstdint>
#include <optional>

#include "import/legacy/file_parser.h"
#include "import/legacy/text_piece.h"
#include "text/text_frame.h"

namespace tvn {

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

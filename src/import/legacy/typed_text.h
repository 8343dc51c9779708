#pragma once

#include <cstdint>
#include <optional>

#include "import/legacy/block_formats.h"
#include "text/editor/text_editor.h"

namespace tvn {

// In drawing units.
struct FontLine {
  int32_t cell_height = 0;
  int32_t line_height = 0;  // With both leadings added.
};

// On the screen, for a font whose cell has the format's height. Zeros when it cannot be made.
FontLine MeasureFontLine(const CFontSpec& font);

// Builds the frame of a text block through the text editor. Each text item is a paragraph, and an
// empty one follows the last.
//
// Every operation of an editor takes time in proportion to its frame's text, and an editor types in
// one colour. So the text is typed on sheets: frames of a few paragraphs of the same colours. The
// last sheet takes over the text of the others.
class TypedTextBuilder {
 public:
  explicit TypedTextBuilder(const LegacyBlockFormats& block) : block_(block) {}

  void AddTextRun(const LegacyTextPiece& piece);
  // Null when there was no piece.
  CRefPtr<CTextFrame> Finish();

 private:
  CParagraphFormat OpeningFormat(const LegacyTextPiece& piece);
  bool SheetTakes(const LegacyTextPiece& piece) const;
  void OpenSheet(const LegacyTextPiece& piece);
  void CloseSheet();
  void SetSheetAside();
  void GatherSheets();

  const LegacyBlockFormats& block_;
  CParagraphFormat run_format_;  // Of the run, without its bullet.
  // Of each further paragraph of the run: the first one's, less the line height added before it.
  CParagraphFormat continuing_format_;
  std::optional<CFontSpec> measured_font_;
  FontLine font_line_;  // Of that font.
  uint32_t first_color_ = 0;

  CRefPtr<CTextFrame> sheet_;
  std::optional<CTextEditor> editor_;
  uint32_t sheet_color_ = 0;
  std::optional<uint32_t> sheet_background_;
  int sheet_paragraphs_ = 0;

  CStyledText earlier_text_;
  HolderList earlier_holders_;  // Keeps its styles alive.
};

}  // namespace tvn

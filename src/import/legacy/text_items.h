// The walk over a text block's items.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "import/legacy/file_parser.h"
#include "import/legacy/text_piece.h"

namespace tvn {

// Keeps the font, colours, spacing and bullet that the items select, and hands out the pieces. It
// serves one walk through the runs, in their order.
class LegacyTextBlockState {
 public:
  using PieceHandler = std::function<void(const LegacyTextPiece&)>;

  // The record has a block.
  LegacyTextBlockState(CLegacyFileParser& parser, const LegacyRecord& record, PieceHandler handler);

  // A damaged item ends its run. False when the rest of the block is to be left out.
  bool ProcessTextRun(const LegacyTextRun& run);

  // What is in force now.
  const LegacyTextPiece& current() const { return piece_; }

 private:
  struct Bullet {
    CRefPtr<CSymbol> group;
    int32_t placement = 0;
    int64_t copy_cost = 0;
  };

  // False for a body that is too short.
  bool ProcessTextItem(LegacyItemKind kind, ByteReader body);
  void SetFontParams(const LegacyFontDescriptor& descriptor);
  void SelectTextFont(const LegacyFontDescriptor& descriptor);
  void SetBackground(uint32_t color);
  void AddTextItem(ByteReader& body);
  void AddParagraphEnd(ByteReader body);
  void AddTextRun(std::string text);
  void PlaceTextObject(ByteReader& body);

  CLegacyFileParser& parser_;
  const LegacyRecord& record_;
  const LegacyTextBlock& block_;
  PieceHandler handler_;

  LegacyTextPiece piece_;
  bool font_selected_ = false;
  bool stopped_ = false;

  std::map<int32_t, Bullet> converted_objects_;  // By their index in the table.
  Bullet pending_bullet_;                        // For the next run that opens.
  int64_t bullet_cost_ = 0;                      // Of the piece's.
};

}  // namespace tvn

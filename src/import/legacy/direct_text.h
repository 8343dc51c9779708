#pragma once

#include <cstddef>

#include "import/legacy/block_formats.h"

namespace tvn {

// Builds the frame of a text block by appending its pieces. Each run starts a paragraph.
class DirectTextBuilder {
 public:
  explicit DirectTextBuilder(const LegacyBlockFormats& block) : block_(block) {}

  void AddTextRun(const LegacyTextPiece& piece);
  // Null when there was no piece.
  CRefPtr<CTextFrame> Finish();

 private:
  void OpenRun(const LegacyTextPiece& piece);
  void CloseRun();

  const LegacyBlockFormats& block_;
  CRefPtr<CTextFrame> frame_;
  size_t run_start_ = 0;  // In the frame's pending text.
};

}  // namespace tvn

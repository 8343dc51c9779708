#include "import/legacy/direct_text.h"

#include <string>
#include <utility>

namespace tvn {

void DirectTextBuilder::AddTextRun(const LegacyTextPiece& piece) {
  if (piece.opens_run) OpenRun(piece);
  frame_->SetCharFormat(&piece.font);
  frame_->ApplyTextAttr(block_.AttributesOf(piece), std::nullopt, /*apply_to_text=*/false,
                        /*no_fit=*/true);
  frame_->AppendText(piece.text, TextFillOf(piece.color).get(), TextFillOf(piece.background).get());
}

void DirectTextBuilder::OpenRun(const LegacyTextPiece& piece) {
  CParagraphFormat format = block_.ParagraphFormatOf(piece, /*indented=*/!block_.column_form());
  AddBullet(format, piece);
  if (frame_) {
    CloseRun();
  } else {
    frame_ = block_.MakeFrame(piece, format, nullptr);
  }
  frame_->ApplyParagraphFormat(format, std::nullopt, /*apply_to_text=*/false, /*no_fit=*/true);
}

// The whole block reaches the engine at once, so each run must bring its own paragraph end. A run
// of nothing else is a blank line, and gets a space to carry its formats.
void DirectTextBuilder::CloseRun() {
  std::string& text = frame_->state.pending_text.characters;
  if (text.size() == run_start_) return;
  if (text.size() == run_start_ + 1 && text.back() == kTeParagraphEnd) text.back() = kTeSpace;
  if (text.back() != kTeParagraphEnd) text += kTeParagraphEnd;
  run_start_ = text.size();
}

CRefPtr<CTextFrame> DirectTextBuilder::Finish() {
  if (!frame_) return nullptr;
  CloseRun();
  frame_->FlushPendingText();
  // Only the default: each piece has a background of its own.
  frame_->state.second_fill = TextFillOf(BlockBackground(block_.record()));
  if (block_.record().type == LegacyType::TextBlock) {
    frame_->SetFrameLayout({}, frame_->GetParagraphFormat()->paragraph_code, kAlignTop);
  }
  return std::move(frame_);
}

}  // namespace tvn

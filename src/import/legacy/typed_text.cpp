/*
 * Types pieces as paragraphs through a text editor and joins the sheets they are typed on into one
 * frame. AddTextRun chooses the paragraph format, opens a sheet if the current one cannot take the
 * piece, and types; a sheet that is replaced leaves its styled text and holders behind. Finish
 * comes last: it gathers that text in the last sheet, gives the frame its real box and fills, and
 * hands it over.
 */
#include "import/legacy/typed_text.h"

#include <string>
#include <string_view>
#include <utility>

#include "model/bodies/rect_geometry.h"
#include "render/fonts/window_dc.h"

namespace tvn {
namespace {

// A sheet is replaced when it is full or the colours change: 20 paragraphs in the same colours
// take sheets of 8, 8 and 4.
constexpr int kParagraphsPerSheet = 8;
// Nothing can be typed where no line fits, so the frame gets the block's own box only at the end.
constexpr CRect kSheetArea{0, 0, kInt32Max / 2, kInt32Max / 2};

// Into the empty last paragraph, which stays selected; a new empty one follows it.
void TypeParagraphText(CTextEditor& editor, CParagraphFormat& format, std::string_view text) {
  const uint32_t last = editor.GetParagraphCount() - 1;
  editor.SelectParagraph(last);
  editor.InsertText(std::string(text) + " \r", /*hide_highlight=*/true,
                    /*suspend_composition=*/true);
  // The carriage return has added a paragraph, but the index was taken before it, so this selects
  // the typed one and not the new empty one.
  editor.SelectParagraph(last);
  editor.SetParagraphFormat(format);
}

// For a bullet that is taller than the line.
void MakeRoomForBullet(CParagraphFormat& format, FontLine font) {
  const CRect bounds = format.bullet_symbol->GetBounds();
  if (!bounds.IsValid() || bounds.Height() <= font.line_height) return;
  // The missing height is split around the line. With a bullet of 40, a line of 20 and a cell of
  // 16, 16 goes before and 4 after, which adds the 20 that the line lacks.
  const int64_t half = bounds.Height() / 2;
  format.space_before = Saturate(format.space_before + half - font.line_height + font.cell_height);
  format.space_after = Saturate(format.space_after + half - font.cell_height);
}

}  // namespace

FontLine MeasureFontLine(const CFontSpec& font) {
  LOGFONTA description = FontRecordToLogFont(font);
  description.lfOrientation = 0;
  const ScopedWindowFont selected(nullptr, description);
  TEXTMETRICA metrics{};
  if (!selected || !::GetTextMetricsA(selected.dc(), &metrics)) return {};
  return {metrics.tmHeight, Saturate(int64_t{metrics.tmHeight} + metrics.tmInternalLeading +
                                     metrics.tmExternalLeading)};
}

// The first piece has to open a run, since the early return already uses the sheet.
void TypedTextBuilder::AddTextRun(const LegacyTextPiece& piece) {
  // Typing has ended the paragraph already; only a run without text still needs its blank line.
  if (piece.IsParagraphEnd() && !piece.opens_run) return sheet_->SetCharFormat(&piece.font);

  // This comes before OpenSheet, which builds the frame from the run_format_ that OpeningFormat
  // sets.
  CParagraphFormat format = piece.opens_run ? OpeningFormat(piece) : continuing_format_;
  if (!SheetTakes(piece)) OpenSheet(piece);
  TypeParagraphText(*editor_, format, piece.IsParagraphEnd() ? "" : std::string_view(piece.text));
  // A sheet starts in the formats of its first piece.
  if (sheet_paragraphs_++ == 0) return;
  editor_->SetCharFormat(piece.font);
  editor_->SetTextAttr(block_.AttributesOf(piece));
}

CParagraphFormat TypedTextBuilder::OpeningFormat(const LegacyTextPiece& piece) {
  if (measured_font_ != piece.font) {
    font_line_ = MeasureFontLine(piece.font);
    measured_font_ = piece.font;
  }
  run_format_ = block_.ParagraphFormatOf(piece, /*indented=*/false);
  continuing_format_ = run_format_;
  AddBullet(continuing_format_, piece);
  if (continuing_format_.bullet_symbol) MakeRoomForBullet(continuing_format_, font_line_);
  CParagraphFormat format = continuing_format_;
  // Added to the copy only, so continuing_format_ stays without it.
  format.space_before = SaturatingAdd(format.space_before, font_line_.line_height);
  return format;
}

bool TypedTextBuilder::SheetTakes(const LegacyTextPiece& piece) const {
  return sheet_ && sheet_paragraphs_ < kParagraphsPerSheet && piece.color == sheet_color_ &&
         piece.background == sheet_background_;
}

void TypedTextBuilder::OpenSheet(const LegacyTextPiece& piece) {
  if (sheet_) {
    // The old sheet is read and closed while sheet_background_ is still its own.
    SetSheetAside();
  } else {
    first_color_ = piece.color;
  }
  sheet_ = block_.MakeFrame(piece, run_format_,
                            block_.column_form() ? nullptr : MakeRef<CRectGeometry>(kSheetArea));
  sheet_color_ = piece.color;
  sheet_background_ = piece.background;
  sheet_paragraphs_ = 0;
  editor_.emplace(*sheet_);
}

void TypedTextBuilder::CloseSheet() {
  sheet_->engine_doc->caret_flags |= CaretFlag::KeepEngine;  // Its runs are still needed.
  editor_.reset();
  sheet_->engine_doc->caret_flags.Clear(CaretFlag::KeepEngine);
  sheet_->SetSecondFill(TextFillOf(sheet_background_).get());
}

void TypedTextBuilder::SetSheetAside() {
  CloseSheet();
  earlier_text_.Append(sheet_->state.GetPlainText().value_or(CStyledText()));
  // The collected styles outlive their sheet only through these holders.
  earlier_holders_.ShareHolders(sheet_->state.holders);
}

void TypedTextBuilder::GatherSheets() {
  // The last sheet's text joins the rest first, so setting earlier_text_ below puts back
  // everything in order.
  SetSheetAside();
  CTextFrameState& state = sheet_->state;
  const MeasuringPortGuard guard(sheet_->EnsureEngineDoc());
  state.SetStyledText(earlier_text_);
  // Setting a text drops its empty last paragraph.
  TeAppendText(state.doc()->context, state.block(), {"", {{0, earlier_text_.runs.back().style}}});
  if (state.HasNoShape()) sheet_->SetFrameLayout({}, state.GetParagraphValue(), kAlignTop);
}

CRefPtr<CTextFrame> TypedTextBuilder::Finish() {
  if (!sheet_) return nullptr;
  if (earlier_text_.runs.empty()) {
    CloseSheet();
  } else {
    GatherSheets();
  }
  if (!block_.column_form()) {
    const CRect box{0, 0, block_.box().Width(), block_.box().Height()};
    sheet_->SetTransform(MakeRef<CRectGeometry>(box), nullptr);
  }
  // The frame takes the first piece's colour and the record's background, in place of what the
  // last sheet was given.
  sheet_->state.fill = TextFillOf(first_color_);
  sheet_->state.second_fill = TextFillOf(BlockBackground(block_.record()));
  return std::move(sheet_);
}

}  // namespace tvn

/*
 * Works out, in drawing units, the box of a text block and the paragraph, character spacing and
 * fill settings that its pieces need. The constructor measures and scales the box once, and
 * ParagraphFormatOf later lends its sides as indents. MakeFrame takes a finished paragraph format
 * from its caller and adds the piece's own colour and spacing. A bullet changes a format that
 * exists already, so AddBullet comes after ParagraphFormatOf.
 */
#include "import/legacy/block_formats.h"

#include <algorithm>

#include "import/legacy/text_conversion.h"
#include "render/attributes/solid_fill.h"
#include "render/engine_defaults.h"

namespace tvn {
namespace {

// In file units, with room for a third of the tallest run below.
CRect TextBoxOf(const LegacyRecord& record, const LegacyBlockText& text) {
  CRect box = kEmptyRect;
  int32_t tallest = 0;
  for (const LegacyTextRun& run : text.block->runs) {
    // The tallest run counts wherever it stands: heights of 90 and 300 add 100 below the lowest
    // bottom.
    tallest = std::max(tallest, run.box.Height());
    box = {std::min<int32_t>(box.left, text.column_form ? run.left : run.box.left),
           std::min(box.top, run.box.top),
           std::max<int32_t>(box.right, text.column_form ? run.right : run.box.right),
           std::max(box.bottom, run.box.bottom)};
  }
  // Outside the column form the box moves sideways by the distance from the bounds' left side to
  // the origin; its top and bottom never shift.
  const int32_t shift = text.column_form ? 0 : SaturatingSub(record.origin.x, record.bounds.left);
  return {SaturatingAdd(box.left, shift), box.top, SaturatingAdd(box.right, shift),
          box.bottom + tallest / 3};
}

// A fifth of the height, to the nearest half point.
int32_t UsualLeading(int32_t font_height) {
  constexpr int32_t kHalfPoint = 176;
  // A height of 4000 gives 800, which rounds to 5 half points, or 880; heights from 0 to 439 give
  // 0.
  return (font_height / 5 + kHalfPoint / 2) / kHalfPoint * kHalfPoint;
}

int32_t LineSpacingOf(const LegacyTextPiece& piece, double scale) {
  const int32_t extra = piece.run->extra_line_spacing;
  const bool adjusted = piece.line_adjustment != 0;
  // Zero stands for no spacing of its own, so the height and leading count only when the run or
  // the piece asks for a change.
  if (extra == 0 && !adjusted) return 0;
  const int32_t height = piece.font.height;
  // Only the extra spacing is scaled here. With height 4000, extra 100 and scale 2, the sum is
  // 4200 + 880 = 5080; a line adjustment of 300 replaces the leading and gives 4500.
  return SaturatingAdd(TruncToInt(extra * scale + height),
                       adjusted ? TruncToInt(piece.line_adjustment) : UsualLeading(height));
}

}  // namespace

// The box is computed from text_, so text_ must stay declared before box_. Parser and record are
// kept by reference and must outlive this object.
LegacyBlockFormats::LegacyBlockFormats(const CLegacyFileParser& parser, const LegacyRecord& record)
    : parser_(parser),
      record_(record),
      text_(*record.Get<LegacyBlockText>()),
      box_(parser.ScaleLegacyRect(TextBoxOf(record, text_))) {}

CParagraphFormat LegacyBlockFormats::ParagraphFormatOf(const LegacyTextPiece& piece,
                                                       bool indented) const {
  const LegacyTextRun& run = *piece.run;
  CParagraphFormat format;
  if (indented) {
    format.left_indent = box_.left;
    format.right_indent = box_.right;
    format.first_indent_lines = 1;
  }
  format.paragraph_code = ParagraphCodeOf(HorizontalAlign(run.alignment));
  format.space_before = parser_.Scaled(run.space_before);
  format.space_after = parser_.Scaled(run.space_after);
  format.line_spacing = LineSpacingOf(piece, parser_.scale());
  // Outside the column form the indent is the distance from the run's left side: first_line 500
  // and left 300 give 200 before scaling, where the column form gives 500.
  format.first_indent = parser_.Scaled(run.first_line - (column_form() ? 0 : run.left));
  return format;
}

TextAttrRecord LegacyBlockFormats::AttributesOf(const LegacyTextPiece& piece) const {
  TextAttrRecord attributes;
  attributes.word_spacing = parser_.Scaled(piece.spacing.word_spacing);
  attributes.tracking = parser_.Scaled(piece.spacing.tracking);
  return attributes;
}

CRefPtr<CTextFrame> LegacyBlockFormats::MakeFrame(const LegacyTextPiece& piece,
                                                  const CParagraphFormat& format,
                                                  CRefPtr<CShapeGeometry> shape) const {
  const CSolidFill fill(LegacyColor(piece.color));
  const TextAttrRecord attributes = AttributesOf(piece);
  auto frame = MakeRef<CTextFrame>(TextFrameInit{.char_format = &piece.font,
                                                 .fill = &fill,
                                                 .pen = &EngineInvisiblePen(),
                                                 .paragraph_format = &format,
                                                 .text_attr = &attributes,
                                                 .shape = std::move(shape),
                                                 .no_initial_layout = true});
  if (text_.vertical) frame->SetLayoutCodes(kTeVerticalFlow);
  return frame;
}

void AddBullet(CParagraphFormat& format, const LegacyTextPiece& piece) {
  if (!piece.bullet) return;
  // Replaces the indent that ParagraphFormatOf set, which would come back if the two calls changed
  // places.
  format.first_indent = 0;
  format.bullet_symbol = piece.bullet->Copy();
  format.bullet_mode = kHangingBullet;
  format.bullet_placement = piece.bullet_placement;
}

std::optional<uint32_t> BlockBackground(const LegacyRecord& record) {
  return record.flags.Has(LegacyFlag::Opaque) ? std::optional(record.back_color) : std::nullopt;
}

OwnedAttribute<CFillAttr> TextFillOf(std::optional<uint32_t> color) {
  // The 0 only fills in for a missing colour, and that fill is then not used; a colour that is
  // present with value 0 still gives a solid fill. The result is a clone, so it does not depend on
  // this local.
  const CSolidFill solid(LegacyColor(color.value_or(0)));
  return CloneAttribute<CFillAttr>(color ? static_cast<const CFillAttr*>(&solid)
                                         : &EngineInvisibleFill());
}

}  // namespace tvn

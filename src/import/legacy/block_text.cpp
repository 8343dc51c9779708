// The frames of text blocks, in their three forms.
#include "import/legacy/direct_text.h"
#include "import/legacy/shapes.h"
#include "import/legacy/text_conversion.h"
#include "import/legacy/text_items.h"
#include "import/legacy/typed_text.h"
#include "render/engine_defaults.h"

namespace tvn {
namespace {

// Only a first test, made before any text is read: BuildSingleFrame may still find that the run
// needs paragraphs. The caller has checked that the block is not null.
bool MayBeSingleFrame(const LegacyRecord& record, const LegacyBlockText& text) {
  return text.block->runs.size() == 1 && record.type != LegacyType::PathText && text.column_form &&
         !text.vertical && text.block->object_count == 0;
}

// A plain frame; null when the run holds more than one can show.
CRefPtr<CTextFrame> BuildSingleFrame(CLegacyFileParser& parser, const LegacyRecord& record,
                                     const LegacyTextRun& run) {
  std::optional<LegacyTextPiece> collected;
  bool single = true;
  LegacyTextBlockState state(parser, record, [&](const LegacyTextPiece& piece) {
    // Once false, this stays false. A second piece finds `collected` filled and so rules the plain
    // frame out, as do spacing other than the default and a layout on the first piece.
    single = single && !collected && piece.spacing == LegacySpacing{} && !piece.has_layout;
    if (single) collected = piece;
  });
  // Giving up here loses nothing, since BuildParagraphs reads the run again from its start with a
  // state of its own.
  if (!state.ProcessTextRun(run) || !single) return nullptr;

  // In the formats in force where the text stands, as the paragraph form would show it. A plain
  // frame has no paragraphs, so a lone paragraph end becomes a space.
  const LegacyTextPiece& piece = collected ? *collected : state.current();
  const OwnedAttribute<CFillAttr> fill = TextFillOf(piece.color);
  auto frame = MakeRef<CTextFrame>(
      TextFrameInit{.text = piece.IsParagraphEnd() ? " " : std::string_view(piece.text),
                    .char_format = &piece.font,
                    .fill = fill.get(),
                    .pen = &EngineInvisiblePen()});
  // A piece without a background gets the invisible fill here, not a null pointer.
  frame->SetSecondFill(TextFillOf(piece.background).get());
  frame->SetParagraphValue(ParagraphCodeOf(HorizontalAlign(run.alignment)));
  return frame;
}

// Builder must be constructible from the formats and offer AddTextRun and Finish. It is declared
// after the formats and so destroyed before them, and the state, whose callback refers to the
// builder, goes first of all.
template <class Builder>
CRefPtr<CTextFrame> BuildParagraphs(CLegacyFileParser& parser, const LegacyRecord& record,
                                    const LegacyTextBlock& block) {
  const LegacyBlockFormats formats(parser, record);
  Builder builder(formats);
  LegacyTextBlockState state(parser, record,
                             [&](const LegacyTextPiece& piece) { builder.AddTextRun(piece); });
  for (const LegacyTextRun& run : block.runs) {
    // A run that fails ends the reading, but the pieces added before it are kept and still
    // finished into a frame; the single form returns null instead.
    if (!state.ProcessTextRun(run)) break;
  }
  return builder.Finish();
}

// Null for a record without runs of text.
CRefPtr<CTextFrame> BuildTextBlockFrame(CLegacyFileParser& parser, const LegacyRecord& record) {
  const LegacyBlockText* text = record.Get<LegacyBlockText>();
  if (!text || !text->block || text->block->runs.empty()) return nullptr;
  const LegacyTextBlock& block = *text->block;
  if (MayBeSingleFrame(record, *text)) {
    // Null is no failure here: control falls through to the paragraph forms.
    if (auto frame = BuildSingleFrame(parser, record, block.runs.front())) return frame;
  }
  return record.flags.Has(LegacyFlag::TypedText)
             ? BuildParagraphs<TypedTextBuilder>(parser, record, block)
             : BuildParagraphs<DirectTextBuilder>(parser, record, block);
}

}  // namespace

// Builds the frame first, in whichever form suits, and then bends it to a path if the block stores
// one.
CRefPtr<CTextFrame> ConvertLegacyTextBlock(CLegacyFileParser& parser, const LegacyRecord& record) {
  const LegacyBlockText* part = record.Get<LegacyBlockText>();
  if (!part || !part->block) return nullptr;
  CRefPtr<CTextFrame> frame = BuildTextBlockFrame(parser, record);
  // The stored points decide, not the record's type, so a frame of any form can be given a path.
  if (!frame || part->path_points.empty()) return frame;

  frame->state.path_direction = PathDirection::AsGiven;
  // The path is left open, so no segment joins its last point to its first for text to run along.
  frame->SetShape(BuildPolyFromPoints(parser, part->path_points, kBezierControl, /*closed=*/false),
                  {.placement = static_cast<uint32_t>(PathOrientation::Rotated),
                   .side = kPathSideAbove,
                   .flip = 1,
                   .start_index = kNoPathStartIndex},
                  nullptr);
  return frame;
}

}  // namespace tvn

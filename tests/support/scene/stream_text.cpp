// Texts and dimensions in the compound form.
#include "support/scene/stream_encoder.h"

namespace tvn::test::scene {
namespace {

// A dimension's kind is added to kFirstDimension. Since 107 is kKeptSymbol in stream_encoder.cpp,
// only 104, 105 and 106 are free for it.
enum SymbolType { kText = 2, kSecondText = 103, kFirstDimension = 104 };
constexpr int kPlain = 1;          // Of a frame.
constexpr int kHasBullet = 1;      // Of a run's format.
constexpr int kHasBackground = 2;  // Of both.
enum LayoutFlag { kFlipped = 0x04, kHasShape = 0x08, kOnPath = 0x10, kShapeless = 0x20 };

}  // namespace

// The background is a second style that holds only a fill. It has no marker of its own, so callers
// must set kHasBackground in the flags they write beforehand.
void StreamEncoder::PutTextStyle(const Style& style, const Held<Fill>& background) {
  Put(style);
  if (background) Put(Style{.fill = background});
}

void StreamEncoder::PutBody(const Symbol& symbol, const PlainTextBody& text) {
  PutBase(text.second_class ? kSecondText : kText, symbol);
  out_.U8(true);  // It has a frame.
  PutRecord([&] {
    // When PutId returns false, the frame's record ends here, without style or text.
    if (!PutId(Object::Text, text.share)) return;
    out_.U8(kPlain | (text.background ? kHasBackground : 0));
    PutTextStyle(symbol.style, text.background);
    PutRecord([&] {
      out_.U8(0).U8(static_cast<int>(text.align)).U8(static_cast<int>(text.vertical));
      out_.Point(text.anchor);
      PutText(text.text);
    });
  });
}

void StreamEncoder::PutBody(const Symbol& symbol, const RichTextBody& text) {
  PutBase(kText, symbol);
  out_.U8(true);
  PutRecord([&] {
    out_.I32(0).U8(0);  // Not shared; not plain.
    // The frame takes the style of the first run, so the story needs at least one paragraph and
    // that paragraph at least one run.
    Put(RunStyle(text.story->paragraphs.front().runs.front()));
    PutRecord([&] { PutFrame(text); });
  });
}

void StreamEncoder::PutFrame(const RichTextBody& text) {
  const Story& story = *text.story;
  const TextArea& area = story.areas[text.area];
  const Align align = story.paragraphs.front().align;
  const bool chained = story.areas.size() > 1;
  out_.U8(chained);
  PutRecord([&] {
    out_.Repeat(16).I32(area.box.Width()).I32(area.box.Height());
    out_.Rect({}).Rect(area.box).Rect(area.box).Rect({});
  });
  // The frame itself gets only the alignment of the first paragraph and otherwise default formats.
  // The real ones are written for each run in PutStory.
  PutParagraphFormat({.align = align});
  PutTextAttributes({});
  PutLayout(area, align);
  bool holds_story = true;
  if (chained) {
    PutRecord([&] {
      // The address of the story serves as its identity, so all frames of a chain pass the same
      // value. The story must not move while they are encoded.
      holds_story = PutId(Object::Chain, reinterpret_cast<intptr_t>(&story));
      if (holds_story) out_.U32(story.areas.size());
    });
  }
  // A single frame always holds its story. In a chain, only a frame for which PutId returned true
  // does, and the story stands after the chain's record, not in it.
  if (holds_story) PutStory(story);
}

void StreamEncoder::PutStory(const Story& story) {
  // The key runs on through the whole story and is not reset for a paragraph: paragraphs of two
  // runs and one run use the first key and the next two.
  uint32_t key = kFirstFormatKey;
  for (const Paragraph& paragraph : story.paragraphs) {
    for (const TextRun& run : paragraph.runs) {
      PutRecord([&] {
        out_.U8((paragraph.bullet ? kHasBullet : 0) | (run.background ? kHasBackground : 0))
            .U32(key++);
        PutParagraphFormat(paragraph);
        PutTextAttributes(run);
        PutTextStyle(RunStyle(run), run.background);
        if (paragraph.bullet) Put(*paragraph.bullet);
      });
    }
  }
  // The runs have no count. The empty record sets off their end, since a run's record has at least
  // its flags and key.
  out_.Record({}).Record(EngineStream(story));
}

void StreamEncoder::PutParagraphFormat(const Paragraph& paragraph) {
  PutRecord([&] {
    // The bullet is bit 1 here but bit 0, kHasBullet, in the flags of a run. A bulleted run writes
    // its bullet in both places.
    out_.U8(!!paragraph.bullet << 1).U8(static_cast<int>(paragraph.align));
    out_.U16(kBulletPlacement).U16(1).U16(paragraph.tabs.size());
    out_.U32(0).U32(paragraph.bullet ? kHangingBullet : 0);
    out_.I32(paragraph.line_spacing).I32(paragraph.left_indent).I32(paragraph.right_indent);
    out_.I32(paragraph.space_after).I32(0).I32(paragraph.first_indent);
    if (paragraph.bullet) Put(*paragraph.bullet);
    // Tabs come last, after the optional bullet; their number is already among the fixed fields
    // above.
    for (const Tab& tab : paragraph.tabs) out_.U16(tab.kind).U16(tab.leader).I32(tab.position);
  });
}

void StreamEncoder::PutTextAttributes(const TextRun& run) {
  PutRecord([&] {
    out_.U8(!!run.drop_capital).U8(run.effects).U8(0).Repeat(12).I32(run.tracking);
    // The font of the drop capital is wrapped in a style, and is present only if the first byte is
    // 1.
    if (run.drop_capital) Put(Style{.font = run.drop_capital});
  });
}

void StreamEncoder::PutLayout(const TextArea& area, Align align) {
  PutRecord([&] {
    // Exactly one of kHasShape and kShapeless is set. A shape with text on its path and no flip
    // gives 0x08 + 0x10 = 0x18; a plain box gives 0x20.
    out_.U8((area.path_flip ? kFlipped : 0) | (area.shape ? kHasShape : kShapeless) |
            (area.layout == TextArea::kOnPath ? kOnPath : 0));
    out_.U8(area.path_side).U8(static_cast<int>(align)).U8(static_cast<int>(area.vertical));
    out_.I16(0).I16(area.path_placement).I16(0).I32(0);
    out_.Point(area.path_anchor).Point(area.box.TopLeft());
    PutTransform({}, {});
    // Without a shape the record ends after one default transform. With one, a second transform
    // carries the warps of the shape and the geometry follows.
    if (!area.shape) return;
    PutTransform({}, area.shape_warps);
    PutGeometry(*area.shape, area.shape_share);
  });
}

void StreamEncoder::PutBody(const Symbol& symbol, const DimensionBody& dimension) {
  // The braces make the compiler reject a kind that would need a narrowing conversion.
  PutBase(kFirstDimension + int{dimension.kind}, symbol);
  Put(DimensionLines(symbol.style));
  out_.U8(true).U8(dimension.angle_mode).U8(dimension.label_position);  // The label is shown.
  out_.U8(dimension.label_alignment).U16(0).Point(dimension.label_point);
  PutText(dimension.unit);
  PutText(dimension.prefix);
  PutText(dimension.suffix);
  // A dimension has two styles, derived from the same symbol style: the lines above, and here the
  // label.
  Put(DimensionLabel(symbol.style, dimension));
  out_.U8(dimension.extension_lines | dimension.arrows_outside << 1);
  out_.I32(dimension.overshoot).I32(dimension.gap).I32(dimension.outside_length);
  out_.Point(dimension.from).Point(dimension.to);
}

}  // namespace tvn::test::scene

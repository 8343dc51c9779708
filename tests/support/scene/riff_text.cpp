// Texts and dimensions in the RIFF form.
#include "support/scene/riff_encoder.h"

namespace tvn::test::scene {
namespace {

// Groups.
constexpr uint32_t kText = 0x8000005e;
constexpr uint32_t kSecondText = 0x80000064;
// Differs from kParagraphFormat only in bit 30, as kChain does from kTab. The end tags keep that
// bit, so they stay distinct too.
constexpr uint32_t kTextBody = 0xc0000080;
constexpr uint32_t kParagraphFormat = 0x80000080;
constexpr uint32_t kChain = 0xc0000082;
constexpr uint32_t kTab = 0x80000082;
constexpr uint32_t kBlockHost = 0x80000084;
constexpr uint32_t kTextAttributes = 0x80000086;
constexpr uint32_t kLayout = 0x80000088;
constexpr uint32_t kRunFormat = 0x8000008a;
constexpr uint32_t kAnnotation = 0x800000b0;
constexpr uint32_t kLabeled = 0x800000b2;
constexpr uint32_t kMeasurement = 0x800000b4;
// The kinds follow in steps of two, so adding a kind or changing the order of DimensionBody::Kind
// changes the tags.
constexpr uint32_t kFirstDimension = 0x800000b6;
constexpr uint32_t kDimensionEnd = 0x800000b7;  // Of all three kinds.

// Fields.
constexpr uint32_t kCharacters = 128;
constexpr uint32_t kEngineStream = 129;
constexpr uint32_t kParagraphData = 130;
constexpr uint32_t kTabData = 131;
constexpr uint32_t kBlockHostData = 132;
constexpr uint32_t kTextAttributeData = 133;
constexpr uint32_t kLayoutData = 134;
constexpr uint32_t kChainLength = 135;
constexpr uint32_t kAnchor = 136;
constexpr uint32_t kAlignments = 137;
constexpr uint32_t kPathStartIndex = 138;
constexpr uint32_t kShapeMatrix = 139;
constexpr uint32_t kAnchorMode = 140;
constexpr uint32_t kPathAnchor = 141;
constexpr uint32_t kPathStart = 142;
constexpr uint32_t kUnit = 176;
constexpr uint32_t kLabelPlacement = 178;
constexpr uint32_t kLabelShown = 179;
constexpr uint32_t kDimensionData = 182;

}  // namespace

// Writes up to two attribute sets: the text's own, then one whose fill is the background. An
// absent background adds nothing.
void RiffEncoder::PutTextStyle(const Style& style, const Held<Fill>& background) {
  Put(style);
  Put(Style{.fill = background});
}

void RiffEncoder::PutBody(const Symbol& symbol, const PlainTextBody& text) {
  PutGroup(text.second_class ? kSecondText : kText, [&] {
    PutBase(symbol);
    PutGroup(kTextBody, [&] {
      // Text with a share key already stored ends here with its id, so this symbol's own text,
      // anchor and style are not written. The return leaves only the lambda, and PutGroup still
      // closes the group.
      if (!PutId(Object::Text, text.share)) return;
      out_.Field(kCharacters, Bytes().Text(text.text).U8(0));
      out_.Field(kAnchor, Bytes().Point(text.anchor));
      out_.Field(kAlignments,
                 Bytes().U16(static_cast<int>(text.align)).U16(static_cast<int>(text.vertical)));
      out_.Field(kAnchorMode, Bytes().I16(0));
      PutTextStyle(symbol.style, text.background);
    });
  });
}

void RiffEncoder::PutBody(const Symbol& symbol, const RichTextBody& text) {
  PutGroup(kText, [&] {
    PutBase(symbol);
    PutGroup(kTextBody, [&] { PutFrame(text); });
  });
}

// Writes the frame's own defaults and layout, then the story if this frame is the one to hold it.
// The story needs at least one paragraph, that paragraph at least one run, and text.area must be a
// valid index.
void RiffEncoder::PutFrame(const RichTextBody& text) {
  const Story& story = *text.story;
  const TextArea& area = story.areas[text.area];
  const Paragraph& first = story.paragraphs.front();
  out_.I32(0);
  Put(RunStyle(first.runs.front()));
  PutGroup(kBlockHost, [&] {
    PutField(kBlockHostData, [&] {
      out_.Repeat(12).Rect(area.box).Rect(area.box).Rect({});
      out_.I32(area.box.Width()).I32(area.box.Height()).I16(0).Rect({});
    });
  });
  // Only the alignment of the first paragraph is given at frame level; indents, tabs and bullets
  // come with the runs in PutStory.
  PutParagraphFormat({.align = first.align});
  PutTextAttributes({});
  PutLayout(area, first.align);
  // A story with a single area has no chain group and is always stored with its frame.
  bool holds_story = true;
  if (story.areas.size() > 1) {
    PutGroup(kChain, [&] {
      // The story's address is the key, so frames form one chain only if they refer to the same
      // Story object. With three areas, the first frame writes the length 3 and the story, and the
      // other two just the id.
      holds_story = PutId(Object::Chain, reinterpret_cast<intptr_t>(&story));
      if (holds_story) out_.Field(kChainLength, Bytes().U32(story.areas.size()));
    });
  }
  if (holds_story) PutStory(story);
}

// Writes one format group for each run, with keys that run on across paragraphs: paragraphs of two
// and one runs get the first key, then +1 and +2. The text stream comes after all of them.
void RiffEncoder::PutStory(const Story& story) {
  uint32_t key = kFirstFormatKey;
  for (const Paragraph& paragraph : story.paragraphs) {
    for (const TextRun& run : paragraph.runs) {
      PutGroup(kRunFormat, [&] {
        out_.U32(key++);
        PutParagraphFormat(paragraph);
        PutTextAttributes(run);
        // The bullet appears twice in a run's group: within the paragraph format and again here.
        if (paragraph.bullet) Put(*paragraph.bullet);
        PutTextStyle(RunStyle(run), run.background);
      });
    }
  }
  out_.Field(kEngineStream, EngineStream(story));
}

void RiffEncoder::PutParagraphFormat(const Paragraph& paragraph) {
  PutGroup(kParagraphFormat, [&] {
    PutField(kParagraphData, [&] {
      out_.I16(kBulletPlacement).U32(0).U32(paragraph.bullet ? kHangingBullet : 0);
      out_.I32(paragraph.left_indent).I32(paragraph.line_spacing).I32(paragraph.right_indent);
      out_.I32(paragraph.space_after).I32(0).I32(paragraph.first_indent);
      // The tab count closes the fixed data, while the tabs follow as groups outside the field.
      // Both come from the same list and must agree.
      out_.I16(static_cast<int>(paragraph.align)).I16(1).I16(paragraph.tabs.size());
    });
    if (paragraph.bullet) Put(*paragraph.bullet);
    for (const Tab& tab : paragraph.tabs) {
      out_.Group(kTab,
                 Bytes().Field(kTabData, Bytes().I32(tab.position).I16(tab.kind).I16(tab.leader)));
    }
  });
}

void RiffEncoder::PutTextAttributes(const TextRun& run) {
  PutGroup(kTextAttributes, [&] {
    out_.Field(kTextAttributeData, Bytes().U8(run.effects).Repeat(12).I32(run.tracking).I16(0));
    // A drop capital is stored as an attribute set that holds only its font; without one, no set
    // is written.
    Put(Style{.font = run.drop_capital});
  });
}

// The fields are written for every kind of area, with neutral values where a path or shape is not
// involved.
void RiffEncoder::PutLayout(const TextArea& area, Align align) {
  PutGroup(kLayout, [&] {
    PutField(kLayoutData, [&] {
      out_.I16(0).I16(area.path_side).I16(0).U16(area.path_placement);
      out_.I16(static_cast<int>(align)).I16(static_cast<int>(area.vertical)).I16(area.layout);
      out_.Point(area.box.TopLeft());
    });
    out_.Field(kPathStartIndex, Bytes().I32(0).I16(area.path_flip));
    out_.Field(kPathAnchor, Bytes().Point(area.path_anchor)).Field(kAnchorMode, Bytes().I16(0));
    // An identity matrix: 1, 0, 0, 1 and no shift.
    out_.Field(kShapeMatrix, Bytes().F64(1).F64(0).F64(0).F64(1).F64(0).F64(0).Repeat(6));
    out_.Field(kPathStart, Bytes().I16(0));
    // Leaves only the lambda, so an area without a shape still gets its end tag.
    if (!area.shape) return;
    PutGeometry(*area.shape, area.shape_share);
    PutTransform({}, area.shape_warps);
  });
}

void RiffEncoder::PutBody(const Symbol& symbol, const DimensionBody& dimension) {
  // Horizontal gives 0x800000b6, vertical b8 and aligned ba, but all three end with b7. PutGroup
  // would close the last two with b9 and bb, so the tags are written by hand.
  out_.U32(kFirstDimension + 2 * dimension.kind);
  PutGroup(kLabeled, [&] {
    PutGroup(kAnnotation, [&] {
      PutBase(symbol);
      // The symbol's style is split: the part for the lines goes here, the part for the label
      // after the measurement.
      Put(DimensionLines(symbol.style));
    });
    PutField(kLabelPlacement, [&] {
      out_.Point(dimension.label_point).I16(dimension.angle_mode).U16(0);
      out_.I16(dimension.label_position).I16(dimension.label_alignment);
    });
    PutGroup(kMeasurement, [&] {
      out_.Field(kUnit, Bytes().Text(dimension.unit));
      // Prefix and suffix have no tags, just a length before the characters. An empty one is still
      // written, as a zero length, so that the other can be found.
      out_.U32(dimension.prefix.size()).Text(dimension.prefix);
      out_.U32(dimension.suffix.size()).Text(dimension.suffix);
    });
    Put(DimensionLabel(symbol.style, dimension));
    out_.Field(kLabelShown, {true});
  });
  PutField(kDimensionData, [&] {
    out_.Point(dimension.from).Point(dimension.to);
    out_.I32(dimension.overshoot).I32(dimension.gap).I32(dimension.outside_length);
    out_.U16(dimension.extension_lines).U16(dimension.arrows_outside);
  });
  out_.U32(kDimensionEnd);
}

}  // namespace tvn::test::scene

// The text engine's own stream, which is big-endian. The blocks have the ids from 1, and the
// paragraphs those after them.
#include "support/scene/encoder.h"

namespace tvn::test::scene {
namespace {

struct RecordKind {
  int type;
  int size_in_memory;
};
constexpr RecordKind kEndRecord{0, 0};
constexpr RecordKind kParagraphRecord{2, 76};
constexpr RecordKind kBlockRecord{3, 136};

constexpr int kRectangleMode = 0;
constexpr int kRegionMode = 4;
constexpr int32_t kBandHeight = 1053;
constexpr int kRectSize = 16;

// The object at `index` of a chain of `count`, whose ids start at `first_id`.
void AddHeader(Bytes& out, RecordKind kind, uint32_t first_id, uint32_t index, uint32_t count) {
  // Ids are consecutive, so the links to the next and the previous object are this id plus and
  // minus one, with 0 at either end of the chain. Index 1 of 3 from first id 1 gives id 2, next 3
  // and previous 1. The end record's count of 0 leaves its id and both links at 0.
  const uint32_t id = first_id + index;
  out.BigU32(0xeedadaee).BigU16(kind.type).BigU16(1).BigU16(kind.size_in_memory).BigU16(id);
  out.BigU16(0).BigU32(0);  // Reserved; flags.
  out.BigU32(index + 1 < count ? id + 1 : 0).BigU32(index > 0 ? id - 1 : 0).BigU32(0);
}

void AddRegion(Bytes& out, uint32_t width, uint32_t height, uint32_t bands) {
  out.BigU32(0x7fffffff);
  out.Repeat(8).BigU32(width).BigU32(height);
  out.Repeat(8).BigU32(width).BigU32(bands * kBandHeight);
  out.Repeat(8).BigU32(kBandHeight).BigU16(bands).BigU16(bands).BigU32(0);
  for (uint32_t i = 0; i < bands; ++i) out.BigU32(0).BigU32(width).BigU32(i * kBandHeight);
}

void AddBlock(Bytes& out, const Story& story, uint32_t index) {
  const TextArea& area = story.areas[index];
  const uint32_t width = area.box.Width(), height = area.box.Height();
  const bool shaped = area.layout == TextArea::kInShape;
  // Rounded up, so that the last band covers the bottom edge: a height of 24000 gives 25052 / 1053
  // = 23 bands, which are 24219 high together.
  const uint32_t bands = shaped ? (height + kBandHeight - 1) / kBandHeight : 0;
  AddHeader(out, kBlockRecord, 1, index, story.areas.size());
  out.BigU16(3).BigU16(1).BigU32(0);  // Horizontal lines, from the top down; reserved.
  out.BigU32(width).BigU32(height).Repeat(kRectSize);
  out.BigU32(bands).BigU32(0).BigU32(shaped ? kRegionMode : kRectangleMode).Repeat(2 * kRectSize);
  out.BigU32(story.areas.size() + 1).BigU32(0);  // The first paragraph; the first line.
  out.BigU32(kFirstFormatKey).BigU32(0).BigU32(index).BigU16(0);
  out.BigU32(static_cast<int>(area.vertical));
  if (shaped) AddRegion(out, width, height, bands);
}

// `format_key` is the caller's counter, so the keys go on from one paragraph to the next instead
// of starting again.
void AddParagraph(Bytes& out, const Story& story, uint32_t index, uint32_t& format_key) {
  const Paragraph& paragraph = story.paragraphs[index];
  std::string text(paragraph.bullet ? 1 : 0, kHangingBullet);
  Bytes runs;
  for (const TextRun& run : paragraph.runs) {
    // The first run starts at 0 even after a bullet, and so takes in the bullet's character; later
    // runs count it. With a bullet and the runs "ab" and "c", the starts are 0 and 3.
    runs.BigU32(runs.empty() ? 0 : text.size()).BigU32(format_key++);
    text += run.text;
  }
  AddHeader(out, kParagraphRecord, story.areas.size() + 1, index, story.paragraphs.size());
  out.BigU32(0).BigU32(paragraph.runs.size()).BigU32(paragraph.runs.size() + 1).BigU32(0);
  out.BigU32(text.size()).BigU32(text.size() + 1).BigU32(0);
  out.Repeat(8).BigU32(index + 1).BigU32(index);  // Reserved; the serial number; the position.
  // The unsigned type keeps codes above 127 from being sign-extended to 16 bits.
  for (unsigned char code : text) out.BigU16(code).BigU16(0);
  out.Add(runs);
}

}  // namespace

Bytes EngineStream(const Story& story) {
  Bytes out;
  uint32_t format_key = kFirstFormatKey;
  // The paragraphs come once, after the first block. Two areas and three paragraphs give block 1,
  // paragraphs 3 to 5, an end record, block 2 and an end record. Without areas nothing is written.
  for (uint32_t block = 0; block < story.areas.size(); ++block) {
    AddBlock(out, story, block);
    for (uint32_t i = 0; block == 0 && i < story.paragraphs.size(); ++i)
      AddParagraph(out, story, i, format_key);
    AddHeader(out, kEndRecord, 0, 0, 0);
  }
  return out;
}

}  // namespace tvn::test::scene

// Writes the stored form; see records.h.
#include <algorithm>
#include <vector>

#include "textengine/char_classes.h"
#include "textengine/store/records.h"
#include "textengine/store/storage.h"

namespace tvn {
namespace {

constexpr int32_t kStoredCellSize = 4;
constexpr int32_t kStoredValueCellSize = 8;
constexpr int32_t kEndRecordEstimate = 32;

// Collects one record.
class FieldWriter {
 public:
  FieldWriter& U16(uint32_t value) {
    // Keeps the low 16 bits of its argument, on which U32 relies: 0x12345678 is sent as
    // U16(0x1234) and then U16(0x12345678), which writes 0x56 and 0x78.
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  FieldWriter& U32(uint32_t value) { return U16(value >> 16).U16(value); }
  FieldWriter& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
  FieldWriter& Rect(const TeRect& r) { return I32(r.x).I32(r.y).I32(r.width).I32(r.height); }
  TeStatus Send(const TeWriteFn& write) const {
    // The record goes out in one call, so a host that takes fewer bytes than offered has cut it
    // short.
    return write(bytes_) == bytes_.size() ? TE_OK : TE_ERR_STREAM;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Id 0 stands for no object. TeAssignId starts at 1 and the loader does not accept 0 as an id, so
// a zero link ends a chain.
uint16_t TeIdOfObject(const TeObjectHeader* object) { return object ? object->id : 0; }

template <class T>
FieldWriter BeginRecord(TeRecordType type, uint16_t record_size, const TeChained<T>& object) {
  FieldWriter out;
  out.U32(kTeObjectMagic).U16(static_cast<uint16_t>(type)).U16(kTeRecordVersion).U16(record_size);
  out.U16(object.id).U16(0).U32(object.flags.bits());
  out.U32(TeIdOfObject(object.next)).U32(TeIdOfObject(object.previous)).U32(0);
  return out;
}

uint32_t StyleWord(TeHost& host, TeStyle style) {
  // The word is the host's own: loading hands it back to HostFindFormatHolder to get the style.
  // The host is not asked about a missing style, which is stored as 0.
  return style == TeStyle::None ? 0 : host.HostWriteFormatHolder(style);
}

void BandRegionWrite(FieldWriter& out, const BandRegion& region) {
  const BandRegionData& data = region.data();
  // Reading refuses a count above the capacity, so the capacity is raised to the span count: 5
  // spans with capacity 3 are written as 5 slots. std::clamp requires that the span count does not
  // exceed kMaxSpans.
  const int32_t capacity = std::clamp(data.capacity, region.SpanCount(), BandRegion::kMaxSpans);
  out.U32(BandRegion::kStoredMarker).Rect(data.bounds).Rect(data.span_box);
  out.I32(data.origin.x).I32(data.origin.y).I32(data.band_height);
  out.U16(region.SpanCount()).U16(capacity).U32(0);
  // Fills the slots from the spans, then from the kept unused slots, then with default spans. With
  // 2 spans, 1 unused slot and capacity 5, the last two slots are defaults.
  const auto slot = [&](size_t i) {
    if (i < data.spans.size()) return data.spans[i];
    i -= data.spans.size();
    return i < data.unused_slots.size() ? data.unused_slots[i] : BandSpan{};
  };
  for (int32_t i = 0; i < capacity; ++i) {
    const BandSpan span = slot(static_cast<size_t>(i));
    out.I32(span.left).I32(span.right).I32(span.y);
  }
}

// The order and width of the fields must match ReadBlockBody exactly, since nothing on the stream
// marks where a field begins.
TeStatus TeWriteBlock(TeHost& host, const TeTextBlock& block, const TeWriteFn& write) {
  FieldWriter out = BeginRecord(TeRecordType::Block, kTeBlockRecordSize, block);
  out.U16(block.flow_codes.first).U16(block.flow_codes.second).U32(0);
  out.I32(block.width).I32(block.height).Rect(block.text_bounds);
  out.I32(block.region ? block.region->SpanCount() : 0).U32(0);
  out.U32(static_cast<uint32_t>(block.size_mode)).Rect(block.damage).Rect(block.reserved_rect);
  // Later blocks of a flow name the text too, although it is stored with the first one; the loader
  // uses the first block's id.
  out.U32(TeIdOfObject(block.text)).U32(0).U32(StyleWord(host, block.default_style)).U32(0);
  out.I32(block.index).U16(0).U32(static_cast<uint32_t>(block.alignment));
  if (block.region) BandRegionWrite(out, *block.region);
  return out.Send(write);
}

TeStatus TeWriteParagraph(TeHost& host, const TeParagraph& paragraph, const TeWriteFn& write) {
  FieldWriter out = BeginRecord(TeRecordType::Paragraph, kTeParagraphRecordSize, paragraph);
  // Both counts precede the arrays they describe, and the cells precede the runs, as
  // ReadParagraphBody expects.
  const int32_t run_count = Saturate(paragraph.runs.size());
  // Readers allocate by the capacities, which always leave room for the end pair and the
  // terminator.
  const int32_t run_capacity = std::max(paragraph.run_capacity, SaturatingAdd(run_count, 1));
  const int32_t cell_capacity =
      std::max(paragraph.cell_capacity, SaturatingAdd(paragraph.length(), 1));
  out.U32(0).I32(run_count).I32(run_capacity).U32(0);
  out.I32(paragraph.length()).I32(cell_capacity).U32(0);
  out.U32(paragraph.reserved[0]).U32(paragraph.reserved[1]);
  out.U32(paragraph.serial).I32(paragraph.index);
  for (const TeCell& cell : paragraph.cells) {
    out.U16(cell.code).U16(cell.flags.bits());
    // Other cells go without their advance, because a loaded paragraph is marked to be measured
    // again.
    if (TeIsValueSpaceCode(cell.code)) out.I32(cell.advance);
  }
  for (const TeRun& run : paragraph.runs) out.I32(run.start).U32(StyleWord(host, run.value));
  return out.Send(write);
}

TeStatus WriteTextAndEnd(TeHost& host, const TeParagraph* text, const TeWriteFn& write) {
  for (; text; text = text->next) {
    if (const TeStatus status = TeWriteParagraph(host, *text, write)) return status;
  }
  // Written even when there is no text, as for a later block of a flow, because the reader goes on
  // until it meets a record that is not a paragraph.
  return BeginRecord(TeRecordType::End, 0, TeChained<TeParagraph>{}).Send(write);
}

// The text is stored with the first block of its flow.
TeParagraph* StoredText(const TeTextBlock& block) { return block.previous ? nullptr : block.text; }

TeStatus TeAssignId(TextEngineContext& context, TeObjectHeader& object) {
  // Ids run from 1 to 65535. Stopping here keeps the counter from wrapping to 0, which means no
  // object, and from giving an id twice.
  if (context.last_save_id == UINT16_MAX) return TE_ERR_NOT_FOUND;
  object.id = ++context.last_save_id;
  return TE_OK;
}

int64_t TeParagraphStoredSize(const TeParagraph& paragraph) {
  int64_t size = int64_t{kTeParagraphRecordSize} + paragraph.runs.StoredSize();
  for (const TeCell& cell : paragraph.cells) {
    size += TeIsValueSpaceCode(cell.code) ? kStoredValueCellSize : kStoredCellSize;
  }
  return size;
}

template <class T>
TeStatus NumberAndWrite(TextEngineContext& context, T* object, const TeWriteFn& write) {
  TeBeginSave(context);
  // Numbering has to finish before the first record is written, because that record already names
  // the id of its successor.
  const TeStatus status = TeAssignSaveIds(context, object);
  return status == TE_OK ? TeWriteObject(context, object, write) : status;
}

}  // namespace

void TeBeginSave(TextEngineContext& context) {
  // An id left from an earlier save would make a link to an unsaved object name a saved one.
  context.block_pool.ClearIds();
  context.paragraph_pool.ClearIds();
  context.last_save_id = 0;
}

TeStatus TeAssignSaveIds(TextEngineContext& context, TeTextBlock* block) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  const TeStatus status = TeAssignId(context, *block);
  // Only the first block of a flow numbers the text. Doing it for later blocks would give the
  // paragraphs new ids after earlier records had been numbered with the old ones.
  return status == TE_OK && StoredText(*block) ? TeAssignSaveIds(context, block->text) : status;
}

TeStatus TeAssignSaveIds(TextEngineContext& context, TeParagraph* chain) {
  if (!TeIsEngineObject(context, chain)) return TE_ERR_NOT_OBJECT;
  for (; chain; chain = chain->next) {
    // When the ids run out midway, the paragraphs already numbered keep their ids until the next
    // TeBeginSave.
    if (const TeStatus status = TeAssignId(context, *chain)) return status;
  }
  return TE_OK;
}

TeStatus TeWriteObject(TextEngineContext& context, const TeTextBlock* block,
                       const TeWriteFn& write) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  const TeStatus status = TeWriteBlock(context.host, *block, write);
  return status == TE_OK ? WriteTextAndEnd(context.host, StoredText(*block), write) : status;
}

TeStatus TeWriteObject(TextEngineContext& context, const TeParagraph* chain,
                       const TeWriteFn& write) {
  if (!TeIsEngineObject(context, chain)) return TE_ERR_NOT_OBJECT;
  return WriteTextAndEnd(context.host, chain, write);
}

TeStatus TeSaveObject(TextEngineContext& context, TeTextBlock* block, const TeWriteFn& write) {
  return NumberAndWrite(context, block, write);
}

TeStatus TeSaveParagraphs(TextEngineContext& context, TeParagraph* chain, const TeWriteFn& write) {
  return NumberAndWrite(context, chain, write);
}

TeStatus TeGetStoredSize(const TextEngineContext& context, const TeTextBlock* block,
                         int32_t& size) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  int64_t total = kTeBlockRecordSize + kEndRecordEstimate;
  // Follows the same rule as writing: a block that has a predecessor adds no text to the estimate.
  for (const TeParagraph* paragraph = StoredText(*block); paragraph; paragraph = paragraph->next) {
    total += TeParagraphStoredSize(*paragraph);
  }
  if (block->region) total += BandRegion::StoredSize(block->region->SpanCount());
  // The sum is kept in 64 bits up to here, so that a long text cannot wrap it on the way.
  size = Saturate(total);
  return TE_OK;
}

}  // namespace tvn

// Reads the stored form; see records.h.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "textengine/char_classes.h"
#include "textengine/compose/reflow.h"
#include "textengine/store/loader.h"
#include "textengine/store/records.h"
#include "textengine/store/storage.h"

namespace tvn {
namespace {

// After one short read every field is 0 and the stream is left alone.
class FieldReader {
 public:
  explicit FieldReader(const TeReadFn& read) : read_(read) {}

  bool ok() const { return ok_; }
  uint16_t U16() { return static_cast<uint16_t>(Number(sizeof(uint16_t))); }
  uint32_t U32() { return Number(sizeof(uint32_t)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // Braced initialisers are evaluated left to right, unlike the arguments of a call, so the four
  // reads take their fields in stream order. Other braced reads below rely on this too.
  TeRect Rect() { return {I32(), I32(), I32(), I32()}; }

 private:
  uint32_t Number(size_t size) {
    std::array<uint8_t, sizeof(uint32_t)> bytes{};
    ok_ = ok_ && read_(std::span(bytes).first(size)) == size;
    uint32_t value = 0;
    // The first byte is the most significant: 0x12 then 0x34 gives 0x12 << 8 | 0x34, which is
    // 0x1234. After a failure the loop is skipped, so a partial read does not reach the value.
    for (size_t i = 0; ok_ && i < size; ++i) value = value << 8 | bytes[i];
    return value;
  }

  const TeReadFn& read_;
  bool ok_ = true;
};

struct TeStreamHeader {
  bool valid = false;  // whole, with the right magic and version
  TeRecordType type = TeRecordType::End;
  uint16_t id = 0;
  TeFlags flags;
  TeStoredLinks links;
};

// Takes the whole 30-byte header off the stream even when the magic is wrong. The type is not
// judged here; callers decide which types they accept.
TeStreamHeader TeReadHeader(FieldReader& in) {
  TeStreamHeader header;
  const uint32_t magic = in.U32();
  header.type = static_cast<TeRecordType>(in.U16());
  const uint16_t version = in.U16();
  in.U16();  // record size
  header.id = in.U16();
  in.U16();
  header.flags = TeFlags::FromBits(in.U32() & ~kTeLinksResolvedFlag).Without(TeFlag::Composing);
  header.links.next = in.U32();
  header.links.previous = in.U32();
  in.U32();
  header.valid = in.ok() && magic == kTeObjectMagic && version == kTeRecordVersion;
  return header;
}

std::optional<BandRegion> BandRegionRead(FieldReader& in) {
  BandRegionData data;
  in.U32();  // marker
  data.bounds = in.Rect();
  data.span_box = in.Rect();
  data.origin = {in.I32(), in.I32()};
  data.band_height = in.I32();
  // Read as signed, so that a stored 0xFFFF becomes -1 and is refused below instead of counting as
  // 65535 spans.
  const int32_t count = static_cast<int16_t>(in.U16());
  data.capacity = static_cast<int16_t>(in.U16());
  in.U32();
  if (count < 0 || count > data.capacity) return std::nullopt;
  // Capacity, not count, says how many slots are on the stream, and the next record starts behind
  // the last of them. With count 2 and capacity 5, two slots become spans and three go to
  // unused_slots.
  for (int32_t i = 0; in.ok() && i < data.capacity; ++i) {
    const BandSpan span{in.I32(), in.I32(), in.I32()};
    (i < count ? data.spans : data.unused_slots).push_back(span);
  }
  return in.ok() ? BandRegion::FromData(std::move(data)) : std::nullopt;
}

// No polygon is stored, and a mode without a meaning composes as a plain rectangle.
TeSizeMode UsableSizeMode(uint32_t stored) {
  const auto mode = static_cast<TeSizeMode>(stored);
  const bool usable = mode == TeSizeMode::Region || TeHasAutoHeight(mode) || TeHasAutoWidth(mode);
  return usable ? mode : TeSizeMode::Fixed;
}

bool ReadBlockBody(FieldReader& in, TeTextBlock& block, TeStoredLinks& links) {
  const TeFlowCodes codes{in.U16(), in.U16()};
  block.flow_codes = codes == kTeVerticalFlow ? codes : kTeHorizontalFlow;
  in.U32();
  block.width = in.I32();
  block.height = in.I32();
  block.text_bounds = in.Rect();
  // Skipped, because a region that follows carries its own count.
  in.U32();  // span count
  in.U32();
  block.size_mode = UsableSizeMode(in.U32());
  block.damage = in.Rect();
  block.reserved_rect = in.Rect();
  links.text = in.U32();
  in.U32();
  links.default_style = in.U32();
  in.U32();
  // Skipped, because TeLoader::Resolve numbers the flow afresh once it is linked.
  in.U32();  // index
  in.U16();
  block.alignment = static_cast<TeBlockAlignment>(in.U32());
  // A truncated record leaves zeros in its remaining fields, which would pass the size test, so
  // ok() has to be checked as well.
  if (!in.ok() || block.width < 0 || block.height < 0) return false;
  if (block.size_mode != TeSizeMode::Region) return true;
  block.region = BandRegionRead(in);
  return block.region.has_value();
}

TeCell ReadCell(FieldReader& in) {
  TeCell cell;
  cell.code = in.U16();
  cell.flags = Flags<TeCellFlag>::FromBits(in.U16()).Without(TeCellFlag::FromLayout);
  // The code decides how long a cell is on the stream: 8 bytes for a value space, 4 for any other.
  if (TeIsValueSpaceCode(cell.code)) cell.advance = in.I32();
  return cell;
}

// The arrays grow as bytes arrive, whatever the counts and capacities say.
bool ReadParagraphBody(FieldReader& in, TeParagraph& paragraph, TeStoredLinks& links) {
  in.U32();
  const int32_t run_count = in.I32();
  const int32_t run_capacity = in.I32();
  in.U32();
  const int32_t length = in.I32();
  const int32_t cell_capacity = in.I32();
  in.U32();
  paragraph.reserved = {in.U32(), in.U32()};
  paragraph.serial = in.U32();
  in.U32();  // index
  // Negative counts are refused, while capacities that are too small are raised: 3 runs with a
  // stored capacity of 2 get max(2, 3 + 1) = 4. The saturating sum keeps a count of INT32_MAX from
  // overflowing.
  if (run_count < 0 || length < 0) return false;
  paragraph.run_capacity = std::max(run_capacity, SaturatingAdd(run_count, 1));
  paragraph.cell_capacity = std::max(cell_capacity, SaturatingAdd(length, 1));
  for (int32_t i = 0; in.ok() && i < length; ++i) paragraph.cells.Append(ReadCell(in));
  for (int32_t i = 0; in.ok() && i < run_count; ++i) links.runs.push_back({in.I32(), in.U32()});
  return in.ok();
}

TeLoader& LoaderOf(TextEngineContext& context) {
  // Made on first use, so reading works without TeBeginLoad, and resolving when nothing was loaded
  // finds no entry and succeeds.
  if (!context.loader) context.loader = std::make_unique<TeLoader>(context);
  return *context.loader;
}

TeParagraph* TeLoadParagraph(TextEngineContext& context, FieldReader& in, TeStreamHeader header) {
  // Registering a taken id would replace the entry of the earlier object, which the loader could
  // then neither resolve nor destroy.
  if (!LoaderOf(context).IsFree(header.id)) return nullptr;
  TeParagraph& paragraph = TeCreateParagraph(context, TeStyle::None);
  if (!ReadParagraphBody(in, paragraph, header.links)) {
    TeDestroyParagraph(context, paragraph);
    return nullptr;
  }
  // Lines are not stored, so both marks are set whatever the saved flags say.
  paragraph.flags = header.flags | TeFlag::Measure | TeFlag::Compose;
  LoaderOf(context).Register(paragraph, header.id, std::move(header.links));
  return &paragraph;
}

// Up to the first record of another type, which normally is the end record.
TeStatus LoadParagraphs(TextEngineContext& context, FieldReader& in, TeParagraph*& first) {
  for (;;) {
    TeStreamHeader header = TeReadHeader(in);
    if (!header.valid) return TE_ERR_STREAM;
    // The header that stops the loop is already off the stream, so the next read starts behind it.
    if (header.type != TeRecordType::Paragraph) return TE_OK;
    TeParagraph* paragraph = TeLoadParagraph(context, in, std::move(header));
    if (!paragraph) return TE_ERR_STREAM;
    if (!first) first = paragraph;
  }
}

void FinishLoad(TextEngineContext& context) {
  // The loader is moved out first, so whatever looks for context.loader during the destruction
  // finds none.
  if (const auto loader = std::move(context.loader)) loader->DestroyUnresolved();
}

}  // namespace

void TeBeginLoad(TextEngineContext& context) { FinishLoad(context); }

TeStatus TeReadBlock(TextEngineContext& context, TeHostData host_data, TeTextBlock*& block,
                     const TeReadFn& read) {
  block = nullptr;
  context.style.format = {};
  FieldReader in(read);
  TeStreamHeader header = TeReadHeader(in);
  if (!in.ok()) return TE_ERR_STREAM;
  // A short header is a stream error, while a whole header with the wrong magic or version is
  // reported as a link error, so the host can tell the two apart.
  if (!header.valid) return TE_ERR_LINK;
  TeLoader& loader = LoaderOf(context);
  if (header.type != TeRecordType::Block || !loader.IsFree(header.id)) return TE_ERR_STREAM;

  TeTextBlock& loaded = TeNewBlock(context, host_data, 0, 0);
  // Frees the block on each return before Dismiss. Paragraphs read before a failure stay
  // registered and unresolved, and go when the load is finished or aborted.
  ScopeExit discard([&] { TeFreeBlock(context, loaded); });
  if (!ReadBlockBody(in, loaded, header.links)) return TE_ERR_STREAM;
  loaded.flags = header.flags | TeFlag::ComposeFlow;
  loader.Register(loaded, header.id, std::move(header.links));
  // Only LoadParagraphs needs this variable. The block finds its text later, by the id in its
  // stored links.
  TeParagraph* text = nullptr;
  if (const TeStatus status = LoadParagraphs(context, in, text)) return status;
  discard.Dismiss();
  block = &loaded;
  return TE_OK;
}

TeStatus TeReadParagraphs(TextEngineContext& context, TeParagraph*& chain, const TeReadFn& read) {
  chain = nullptr;
  FieldReader in(read);
  const TeStatus status = LoadParagraphs(context, in, chain);
  if (status != TE_OK) chain = nullptr;
  return status;
}

TeStatus TeResolveLoadedLinks(TextEngineContext& context, TeTextBlock* block) {
  return TeIsContextBlock(context, block) ? LoaderOf(context).Resolve(*block) : TE_ERR_NOT_OBJECT;
}

TeStatus TeResolveLoadedLinks(TextEngineContext& context, TeParagraph* chain) {
  return TeIsEngineObject(context, chain) ? LoaderOf(context).Resolve(*chain) : TE_ERR_NOT_OBJECT;
}

TeStatus TeResolveAllLoaded(TextEngineContext& context) { return LoaderOf(context).ResolveAll(); }

TeStatus TeEndLoad(TextEngineContext& context) {
  // Unresolved objects go before composing starts, and their number is not reported: the status is
  // that of composing alone.
  FinishLoad(context);
  TeBeginReport(context);
  return TeComposeMarkedFlows(context);
}

void TeAbortLoad(TextEngineContext& context) {
  if (const auto loader = std::move(context.loader)) loader->DestroyAll();
}

TeStatus TeLoadSingleBlock(TextEngineContext& context, TeTextBlock*& block, const TeReadFn& read) {
  TeBeginLoad(context);
  TeStatus status = TeReadBlock(context, nullptr, block, read);
  if (status == TE_OK) status = TeResolveLoadedLinks(context, block);
  // Runs after success and failure alike. A resolved block survives it, but one whose links were
  // refused is destroyed here, which is why the pointer is cleared afterwards.
  FinishLoad(context);
  if (status != TE_OK) block = nullptr;
  return status;
}

}  // namespace tvn

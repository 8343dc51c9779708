#include "import/legacy/text_block.h"

#include <algorithm>
#include <array>

#include "import/legacy/record_input.h"
#include "import/legacy/stored_fields.h"

namespace tvn {
namespace {

// The fields of a run that its slice of the extension replaces, from the first on: four bytes of
// no use, the space after, and the origin.
constexpr size_t kRunExtensionSize = 10;

// Returns the length of the run's data.
uint16_t ReadRun(ByteReader& in, LegacyTextRun& run) {
  in.Read(run.left, run.right, run.first_line, run.alignment, run.extra_line_spacing);
  in.Skip(3 * sizeof(int16_t));
  run.box = GetShortRect(in);
  in.Skip(sizeof(uint16_t));
  const auto data_length = in.Get<uint16_t>();
  in.Read(run.space_before);
  in.Skip(sizeof(uint16_t));
  run.origin = {0, run.box.top};
  return data_length;
}

void ExtendRun(LegacyTextRun& run, std::span<const uint8_t> slice) {
  std::array<uint8_t, kRunExtensionSize> bytes{};
  StoreLittle(&bytes[kRunExtensionSize - sizeof(int16_t)], static_cast<int16_t>(run.origin.y));
  ByteReader fields = Overlay(bytes, slice);
  fields.Skip(sizeof(uint32_t));
  fields.Read(run.space_after);
  run.origin = GetShortPoint(fields);
}

// Two u16 sizes, the block's part of the first size, and a slice of the second for each run.
bool ReadTextBlockExtension(LegacyInputState& input, LegacyTextBlock& block) {
  const auto body = input.ReadRecordBody();
  if (!body) return false;
  ByteReader in(*body);
  const auto header_size = in.Get<uint16_t>();
  const auto slice_size = in.Get<uint16_t>();

  std::array<uint8_t, sizeof(LegacySpacing)> spacing{};
  Overlay(spacing, in.Take(header_size))
      .Read(block.default_spacing.tracking, block.default_spacing.word_spacing);
  for (LegacyTextRun& run : block.runs) ExtendRun(run, in.Take(slice_size));
  return in.ok() && in.remaining() == 0;
}

// The first item of the first run may announce a table.
int32_t AnnouncedObjectCount(const LegacyTextBlock& block) {
  if (block.runs.empty()) return 0;
  ByteReader data(block.runs.front().data);
  const auto item = TakeTextItem(data);
  if (!item || item->kind != LegacyItemKind::ObjectTable) return 0;
  return std::max<int32_t>(ByteReader(item->body).Get<int16_t>(), 0);
}

}  // namespace

LegacyFontDescriptor LegacyFontDescriptor::Read(ByteReader& in) {
  LegacyFontDescriptor font;
  int16_t unused_width = 0;
  in.Read(font.slot, font.style, unused_width, font.height);
  return font;
}

std::optional<LegacyTextItem> TakeTextItem(ByteReader& data) {
  const auto kind = data.Get<LegacyItemKind>();
  // A negative length becomes one that no data can have.
  const auto body = data.Take(static_cast<uint64_t>(data.Get<int16_t>()));
  if (!data.ok()) return std::nullopt;
  return LegacyTextItem{kind, body};
}

std::optional<LegacyTextBlock> ReadLegacyTextBlock(LegacyInputState& input) {
  const auto body = input.ReadRecordBody();
  if (!body) return std::nullopt;
  ByteReader in(*body);
  LegacyTextBlock block;
  in.Skip(1);
  block.vertical_align = VerticalAlign(in.Get<uint8_t>());
  in.Skip(sizeof(uint16_t));
  in.Read(block.angle);
  block.default_font = LegacyFontDescriptor::Read(in);

  const auto run_count = in.Get<int16_t>();
  std::vector<uint16_t> data_lengths;
  while (in.ok() && std::ssize(block.runs) < run_count) {
    data_lengths.push_back(ReadRun(in, block.runs.emplace_back()));
  }
  if (!in.ok() || run_count < 0) return std::nullopt;

  for (size_t i = 0; i < block.runs.size(); ++i) {
    if (input.PeekOpcode() != LegacyOpcode::TextRunData) return std::nullopt;
    const auto data = input.ReadRecordBody();
    if (!data || data->size() != data_lengths[i]) return std::nullopt;
    block.runs[i].data.assign(data->begin(), data->end());
  }

  const LegacyOpcode next = input.PeekOpcode();
  const bool extended = next == LegacyOpcode::Palette || next == LegacyOpcode::SecondPalette;
  if (extended && !ReadTextBlockExtension(input, block)) return std::nullopt;
  block.object_count = AnnouncedObjectCount(block);
  return block;
}

}  // namespace tvn

// The stored forms of CFrameImage.
#include <algorithm>
#include <array>
#include <vector>

#include "archive/doc_archive.h"
#include "raster/dib_layout.h"
#include "render/images/frame_image.h"

namespace tvn {
namespace {

// The header values of either stored form, gathered so that ReadRowsStream can serve both readers.
struct StoredFrame {
  FRMDATATYPE type{};
  int32_t width = 0;
  int32_t height = 0;
  int32_t resolution = 0;
  uint32_t byte_width = 0;
  FrameColorMap color_map;
};

// Files give a fixed meaning to the indexed and the RGB type only. For the others the size of the
// stored rows, which may be padded, tells the depth.
FRMDATATYPE TypeOf(const StoredFrame& stored) {
  using enum FRMDATATYPE;
  if (stored.type == Indexed || stored.type == Rgb) return stored.type;
  constexpr int64_t kMaxPadding = 3;
  const auto padding = [&](FRMDATATYPE type) {
    // The signed result goes negative when the stored row is too short for the type.
    return stored.byte_width - static_cast<int64_t>(FrameRowSize(type, stored.width));
  };
  // A known type is believed only if its rows fit closely: 30 bytes needed and 32 stored leave 2,
  // which passes, while 40 stored leave 10 and send the choice to the loop below.
  if (IsKnownFrameType(stored.type) && padding(stored.type) >= 0 &&
      padding(stored.type) <= kMaxPadding) {
    return stored.type;
  }
  // The order matters: types that need more bytes per pixel come first, so the deepest one that
  // fits the stored row wins.
  for (FRMDATATYPE type : {Cmyk, Rgb, Rgb555, Grey}) {
    if (padding(type) >= 0) return type;
  }
  return LineArt;
}

bool ReadColorMapEntries(CDocArchive& in, uint32_t count, FrameColorMap& map) {
  for (uint32_t i = 0; i < count; ++i) {
    RgbColor color;
    if (!in.Read(color.red, color.green, color.blue)) return false;
    // Entries beyond the limit are still read, though dropped, so that the archive ends up at the
    // first row.
    if (map.size() < kMaxPaletteSize) map.push_back(color);
  }
  return true;
}

bool ReadColorMapRiff(CDocArchive& in, FrameColorMap& map) {
  uint16_t count;
  if (!in.Read(count)) return false;
  // The count once more, and two fields without effect.
  std::array<uint8_t, 7> header;
  // A count of 0 ends the map at once; the seven header bytes follow only when there are entries.
  return count == 0 || (in.ReadBytes(header) && ReadColorMapEntries(in, count, map));
}

bool ReadColorMapStream(CDocArchive& in, FrameColorMap& map) {
  uint32_t count;
  return in.ReadLength(count) && ReadColorMapEntries(in, count, map);
}

// The rows are stored last first. The frame is opened only once they have all arrived.
std::unique_ptr<Frame> ReadRowsStream(CDocArchive& in, const StoredFrame& stored) {
  // Must precede TypeOf, which works out row sizes from the width.
  if (stored.width <= 0) return nullptr;
  const FRMDATATYPE type = TypeOf(stored);
  const auto needed = ImageBytes(FrameRowSize(type, stored.width), stored.height);
  const auto size = ImageBytes(stored.byte_width, stored.height);
  std::vector<uint8_t> rows;
  if (!needed || !size || !IsPlausibleImageSize(*needed, *size) || !in.ReadArray(rows, *size)) {
    return nullptr;
  }
  std::unique_ptr<Frame> frame = FrameOpen(type, stored.width, stored.height, stored.resolution);
  if (!frame) return nullptr;
  if (type == FRMDATATYPE::Indexed) FrameSetColorMap(*frame, stored.color_map);
  // Stored and opened rows may differ in length, so the shorter one sets the copy: 32 stored bytes
  // and a 30-byte frame row give 30.
  const size_t kept = std::min<size_t>(stored.byte_width, FrameByteWidth(*frame));
  // With a height of 3, stored row 0 goes to frame row 2 and stored row 2 to frame row 0.
  for (int32_t i = 0; i < stored.height; ++i) {
    std::copy_n(rows.begin() + i * stored.byte_width, kept,
                FramePointerRaw(*frame, stored.height - 1 - i).begin());
  }
  return frame;
}

}  // namespace

uint32_t CFrameImage::GetRiffSize() const {
  constexpr uint32_t kFieldsSize = 18;
  return frame_ ? kFieldsSize + frame_->pixels.size() : sizeof(uint32_t);
}

bool CFrameImage::ReadRiff(CDocArchive& in) {
  CloseFrame();
  uint32_t data_size;
  if (!in.Read(data_size)) return false;
  // Zero marks an empty image and counts as success. Any other value only says that a frame
  // follows; it is not used as a length.
  if (data_size == 0) return true;
  StoredFrame stored;
  if (in.Read(stored.width, stored.height) && in.ReadAs<uint16_t>(stored.type) &&
      in.Read(stored.byte_width, stored.resolution) && ReadColorMapRiff(in, stored.color_map)) {
    Attach(ReadRowsStream(in, stored));
  }
  // CloseFrame ran first, so a frame here can only come from this read.
  return frame_ != nullptr;
}

// Differs from ReadRiff in its header: the type takes one byte, the row size and resolution come
// before the width and height, and the colour count is read as a length.
bool CFrameImage::ReadStream(CDocArchive& in) {
  CloseFrame();
  uint32_t record_length, data_size;
  if (!in.ReadLength(record_length) || !in.ReadLength(data_size)) return false;
  if (data_size == 0) return true;
  StoredFrame stored;
  if (in.ReadAs<uint8_t>(stored.type) &&
      in.Read(stored.byte_width, stored.resolution, stored.width, stored.height) &&
      ReadColorMapStream(in, stored.color_map)) {
    Attach(ReadRowsStream(in, stored));
  }
  return frame_ != nullptr;
}

}  // namespace tvn

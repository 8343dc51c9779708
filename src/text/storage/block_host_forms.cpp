// The stored forms of a text block's host. Both have a word for the block's address, which means
// nothing outside the process that wrote it. This library writes the frame's place in its chain
// there instead, which readers that ignore the word may as well ignore.
#include "archive/doc_archive.h"
#include "text/block_host.h"

namespace tvn {
namespace {

constexpr uint32_t kRecordField = 132;
constexpr uint32_t kStreamCollectsBounds = 1;

}  // namespace

bool CTextBlockHost::ReadRiff(CDocArchive& in) {
  return in.ReadGroup(FieldTag(kBlockHostTag).EndTag(), [&](uint32_t tag) {
    if (tag != kRecordField) return in.SkipTaggedField(tag);
    TeRect& bounds = record.text_bounds;
    int16_t collects = static_cast<int16_t>(collect_bounds);
    const bool read =
        in.ReadField(record.host_word0, record.host_word1, stored_place, record.frame_rect,
                     record.text_rect, bounds.x, bounds.y, bounds.width, bounds.height,
                     record.width, record.height, collects, drawn_bounds);
    collect_bounds = collects;
    return read;
  });
}

bool CTextBlockHost::ReadStream(CDocArchive& in) {
  TeRect& bounds = record.text_bounds;
  uint32_t length, flags;
  if (!in.ReadLength(length) || length == 0 ||
      !in.Read(flags, record.host_word0, record.host_word1, stored_place, record.width,
               record.height, bounds.x, bounds.y, bounds.width, bounds.height, record.frame_rect,
               record.text_rect, drawn_bounds))
    return false;
  collect_bounds = (flags & kStreamCollectsBounds) != 0;
  return true;
}

bool CTextBlockHost::WriteRiff(CDocArchive& out, uint32_t place) const {
  const TeRect& bounds = record.text_bounds;
  return out.Write(kBlockHostTag) &&
         out.WriteField(kRecordField, record.host_word0, record.host_word1, place,
                        record.frame_rect, record.text_rect, bounds.x, bounds.y, bounds.width,
                        bounds.height, record.width, record.height,
                        static_cast<int16_t>(collect_bounds), drawn_bounds) &&
         out.Write(FieldTag(kBlockHostTag).EndTag());
}

}  // namespace tvn

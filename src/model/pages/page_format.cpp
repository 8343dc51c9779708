/*
 * Keeps a page's paper orientation, size and margins, with a mark that tells whether they differ
 * from a reference format. RIFF stores the four values as one field, while the stream packs the
 * mark and the orientation into a byte of flags.
 */
#include "model/pages/page_format.h"

namespace tvn {
namespace {

constexpr uint32_t kPaperTag = 49;

constexpr uint8_t kStreamChanged = 1;
constexpr uint8_t kStreamLandscape = 2;

}  // namespace

void CPageFormat::Set(uint16_t new_orientation, CSize new_size, const CRect& new_margins,
                      const CPageFormat& reference) {
  // Compared before the assignment, so the reference may be this very object.
  const bool differs = new_orientation != reference.orientation || new_size != reference.size ||
                       new_margins != reference.margins;
  *this = {differs, new_orientation, new_size, new_margins};
}

bool CPageFormat::ReadRiff(CDocArchive& in) {
  return in.ReadGroup(FieldTag(kPageFormatTag).EndTag(), [&](uint32_t tag) {
    return tag == kPaperTag ? in.ReadField(changed, orientation, size, margins)
                            : in.SkipTaggedField(tag);
  });
}

bool CPageFormat::WriteRiff(CDocArchive& out) const {
  return out.Write(kPageFormatTag) &&
         out.WriteField(kPaperTag, changed, orientation, size, margins) &&
         out.Write(FieldTag(kPageFormatTag).EndTag());
}

bool CPageFormat::ReadStream(CDocArchive& in) {
  uint32_t present;
  if (!in.ReadLength(present)) return false;
  if (!present) return true;
  uint8_t flags;
  if (!in.Read(flags, size, margins)) return false;
  // Flags of 2 give an unchanged format with orientation 1, and 3 a changed one; higher bits are
  // dropped.
  changed = (flags & kStreamChanged) != 0;
  orientation = (flags & kStreamLandscape) != 0;
  return true;
}

}  // namespace tvn

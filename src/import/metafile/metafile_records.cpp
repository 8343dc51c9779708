/*
 * Splits a metafile into records and judges whether each holds what its own counts promise.
 * ParseMetafile checks little beyond the header and the record sizes, so a record has to pass
 * IsSound before its parameters are relied on. The checks may read a count before knowing that it
 * is there, since words beyond the record read as 0 and the comparison with WordCount then
 * decides. The records are views, so the bytes given to ParseMetafile have to outlive them.
 */
#include "import/metafile/metafile_records.h"

#include "import/metafile/metafile_blit.h"

namespace tvn {
namespace {

constexpr size_t kFontFieldWords = 9;  // Before the face, which real files cut short.
constexpr size_t kPenWords = 5;        // The style, the width as a point, and the colour.
constexpr size_t kBrushWords = 4;      // The style, the colour and the hatch.

// An odd byte takes a whole word, so 5 bytes need 3 words.
size_t WordsOf(size_t bytes) { return (bytes + 1) / 2; }

bool HoldsPolygons(const MetafileRecord& record) {
  const size_t polygons = record.Word(0);
  // Two polygons of 3 and 4 points need 1 + 2 + 6 + 8 = 17 words. The sum has 64 bits because
  // 65535 polygons of 65535 points each would overflow 32.
  uint64_t words = 1 + polygons;
  if (words > record.WordCount()) return false;
  for (size_t i = 1; i <= polygons; ++i) words += 2 * record.Word(i);
  return words <= record.WordCount();
}

// Each band is a count, its top and bottom, that many x coordinates, and the count again.
bool HoldsRegion(const MetafileRecord& record) {
  // The end is also the index of the next band's count. A single band with 2 coordinates takes 4 +
  // 2 words and moves it from 11 to 17; the loop stops as soon as it passes the record.
  constexpr size_t kBandCountIndex = 5, kFirstBandIndex = 11, kBandFrameWords = 4;
  size_t end = kFirstBandIndex;
  for (size_t band = record.Word(kBandCountIndex); band > 0 && end <= record.WordCount(); --band) {
    end += kBandFrameWords + record.Word(end);
  }
  return end <= record.WordCount();
}

// The others control the print job, or ask questions whose answers have nowhere to go.
bool IsDrawingEscape(const MetafileRecord& record) {
  // Word 0 is the escape's number and word 1 the byte count of the data, which begins at word 2.
  const size_t size = record.Word(1);
  if (record.WordCount() < 2 + WordsOf(size)) return false;
  switch (record.Word(0)) {
    case PASSTHROUGH:
    case POSTSCRIPT_DATA:
    case POSTSCRIPT_PASSTHROUGH:
      // These data begin with a 16-bit count of their own, which has to fit as well: 10 bytes of
      // data leave room for an inner count of at most 8.
      return sizeof(uint16_t) + record.Word(2) <= size;
    case POSTSCRIPT_IGNORE:
    case BEGIN_PATH:
    case CLIP_TO_PATH:
    case END_PATH:
    case SET_POLY_MODE:
    case SETLINECAP:
    case SETLINEJOIN:
    case SETMITERLIMIT:
      return true;
  }
  return false;
}

}  // namespace

// Goes by the function alone, so a creation with damaged parameters counts too. Later records name
// objects by slot, and one creation left out of the count would shift the numbers after it.
bool MetafileRecord::CreatesObject() const {
  // Two functions that only the oldest metafiles use.
  constexpr uint16_t kCreateBitmap = 0x06fe, kCreateBitmapIndirect = 0x02fd;
  switch (function) {
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPALETTE:
    case META_CREATEREGION:
    case kCreateBitmap:
    case kCreateBitmapIndirect:
      return true;
  }
  return false;
}

bool MetafileRecord::IsSound() const {
  const auto holds = [&](uint64_t words) { return words <= WordCount(); };
  switch (function) {
    case META_SAVEDC:
    case META_REALIZEPALETTE:
      return true;
    case META_SETBKMODE:
    case META_SETMAPMODE:
    case META_SETROP2:
    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_SETTEXTCHAREXTRA:
    case META_SETTEXTALIGN:
    case META_RESTOREDC:
    case META_SELECTOBJECT:
    case META_DELETEOBJECT:
    case META_SELECTPALETTE:
    case META_RESIZEPALETTE:
    case META_SELECTCLIPREGION:
    case META_PAINTREGION:
    case META_INVERTREGION:
      return holds(1);
    // The high byte of these numbers is their parameter count.
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
    case META_SETTEXTJUSTIFICATION:
    case META_SETMAPPERFLAGS:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT:
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN:
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_FILLREGION:
    case META_FRAMEREGION:
    case META_FLOODFILL:
    case META_EXTFLOODFILL:
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_ROUNDRECT:
    case META_SETPIXEL:
    case META_PATBLT:
    case META_ARC:
    case META_PIE:
    case META_CHORD:
      // META_LINETO is 0x0213 and needs 2 words; META_ARC is 0x0817 and needs 8.
      return holds(HIBYTE(function));
    case META_POLYGON:
    case META_POLYLINE:
      // The count is followed by two words for each point, so 5 points need 11 words.
      return holds(1 + 2 * Word(0));
    case META_POLYPOLYGON:
      return HoldsPolygons(*this);
    case META_TEXTOUT:
      // The byte count is signed, and a negative one is refused. A text of 5 bytes puts the point
      // at word 4, so the record needs 6 words.
      return Int(0) >= 0 && holds(TextOutPointIndex(*this) + 2);
    case META_EXTTEXTOUT:
      // With a rectangle the text begins at word 8, so 5 bytes of text need 11 words. Advances
      // after the text are not required.
      return Int(2) >= 0 && holds(ExtTextIndex(*this) + WordsOf(Word(2)));
    case META_CREATEPENINDIRECT:
      return holds(kPenWords);
    case META_CREATEBRUSHINDIRECT:
      return holds(kBrushWords);
    case META_CREATEFONTINDIRECT:
      return holds(kFontFieldWords);
    case META_CREATEPALETTE:
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE:
      // An entry takes two words, so a palette of 16 needs 34.
      return holds(2 + 2 * Word(1));
    case META_CREATEREGION:
      return HoldsRegion(*this);
    case META_CREATEPATTERNBRUSH:
      return PatternBitmapOf(*this).has_value();
    case META_DIBCREATEPATTERNBRUSH:
      return HoldsPatternDib(*this);
    case META_ESCAPE:
      return IsDrawingEscape(*this);
  }
  // A function that the switch does not list is sound only if it reads as a blit.
  return ParseBlit(*this).has_value();
}

std::optional<MetafileContents> ParseMetafile(std::span<const uint8_t> bits) {
  constexpr uint16_t kInMemory = 1, kOnDisk = 2;
  ByteReader in(bits);
  MetafileContents contents;
  uint16_t type, header_words, unused;
  uint32_t total_words, largest_record;
  if (!in.Read(type, header_words, contents.version, total_words, contents.object_slots,
               largest_record, unused) ||
      (type != kInMemory && type != kOnDisk) || header_words != kMetafileHeaderWords) {
    return std::nullopt;
  }
  uint32_t words;
  // Function 0 is the end record. A size below the 3 words of the head would wrap round in the
  // subtraction below.
  for (uint16_t function; in.Read(words, function) && function != 0 && words >= kRecordHeadWords;) {
    const auto parameters = in.Take(uint64_t{words - kRecordHeadWords} * sizeof(uint16_t));
    // A record that runs past the end is not kept, but those before it are still returned.
    if (in.ok()) contents.records.push_back({function, parameters});
  }
  return contents;
}

}  // namespace tvn

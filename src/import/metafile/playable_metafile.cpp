/*
 * Writes a new metafile from the records that GDI can play. MakePlayableMetafile filters the
 * records, AddSoundRecord rewrites those whose stored form will not do, and MetafileWriter gathers
 * the words and adds the header last. Objects are numbered by their order of creation, so a
 * creation that cannot go out is replaced by a null brush, while other unfit records are simply
 * left out. Saves and restores are counted along the way, and states still open at the end are
 * restored.
 */
#include "import/metafile/playable_metafile.h"

#include <algorithm>
#include <initializer_list>

#include "import/metafile/metafile_blit.h"
#include "import/metafile/saved_state_counter.h"

namespace tvn {
namespace {

constexpr size_t kWholeFontWords = 25;
// With these GDI reads twice as much text, or twice as many advances, as the record's count says.
constexpr int32_t kWideTextOptions = ETO_GLYPH_INDEX | ETO_PDY;
// Some players take the two widths of a region's frame for object numbers.
constexpr uint16_t kLeastObjectSlots = 256;

// Records are added in playing order, then Finish is called once; it puts the header into the same
// words, so nothing can be added afterwards.
class MetafileWriter {
 public:
  // The record's parameters are `first` and then `rest`, padded with zeros to `least_words`.
  void Add(uint16_t function, std::initializer_list<int32_t> first,
           std::span<const uint8_t> rest = {}, size_t least_words = 0) {
    // The count includes the 3 words of the head. A font cut to 13 words and padded to 25 is
    // written with a count of 28.
    const size_t count =
        kRecordHeadWords + std::max(first.size() + (rest.size() + 1) / 2, least_words);
    const size_t end = words_.size() + count;
    largest_ = std::max<uint32_t>(largest_, count);
    words_.insert(words_.end(), {LOWORD(count), HIWORD(count), function});
    for (int32_t word : first) words_.push_back(LOWORD(word));
    const size_t rest_at = words_.size();
    // Growing fills with zeros, which pads a short record and an odd last byte. It has to come
    // before the copy, because it may move the words.
    words_.resize(end);
    std::ranges::copy(rest, reinterpret_cast<uint8_t*>(words_.data() + rest_at));
  }

  UniqueMetafile Finish(uint16_t object_slots) {
    constexpr uint16_t kInMemory = 1;
    // The end record has to be in place before the total is taken. A metafile without other
    // records comes to 9 + 3 = 12 words.
    Add(0, {});
    const auto total = static_cast<uint32_t>(kMetafileHeaderWords + words_.size());
    words_.insert(words_.begin(),
                  {kInMemory, kMetafileHeaderWords, kMetafileVersion3, LOWORD(total), HIWORD(total),
                   object_slots, LOWORD(largest_), HIWORD(largest_), 0});
    return UniqueMetafile(
        SetMetaFileBitsEx(total * sizeof(uint16_t), reinterpret_cast<const BYTE*>(words_.data())));
  }

 private:
  std::vector<uint16_t> words_;
  uint32_t largest_ = 0;
};

bool NamesOnlyExistingSlots(const MetafileRecord& record, uint16_t slots) {
  switch (record.function) {
    case META_SELECTOBJECT:
    case META_DELETEOBJECT:
    case META_SELECTCLIPREGION:
    case META_PAINTREGION:
    case META_INVERTREGION:
      return record.Word(0) < slots;
    case META_SELECTPALETTE:
    case META_FILLREGION:
      // Some players look for a palette's number in the second word.
      return record.Word(0) < slots && record.Word(1) < slots;
    case META_FRAMEREGION:
      // The first two words are object numbers and have to be in the original table. The frame's
      // two sizes need only stay below the slot count that the new metafile has at least.
      return std::max(record.Word(0), record.Word(1)) < slots &&
             std::max(record.Word(2), record.Word(3)) < kLeastObjectSlots;
  }
  return true;
}

// Keeps the numbers of the later objects right.
void AddStandInObject(MetafileWriter& out) {
  out.Add(META_CREATEBRUSHINDIRECT, {BS_NULL, 0, 0, 0});
}

// Players disagree about the layout of device bitmaps, so these go out as DIBs.
void AddPatternBrush(MetafileWriter& out, const StoredBitmap& bitmap) {
  const std::vector<uint8_t> dib = PackedDibOf(bitmap.Create().get());
  // A creation has to fill its slot even when the bitmap cannot be made.
  if (dib.empty()) return AddStandInObject(out);
  out.Add(META_DIBCREATEPATTERNBRUSH, {BS_PATTERN, DIB_RGB_COLORS}, dib);
}

void AddBlitWithoutDib(MetafileWriter& out, const MetafileBlit& blit) {
  const auto [width, height] = blit.destination_size;
  const auto [x, y] = blit.destination;
  if (!blit.bitmap)
    return out.Add(META_PATBLT, {LOWORD(blit.rop), HIWORD(blit.rop), height, width, y, x});
  const std::vector<uint8_t> dib = PackedDibOf(blit.bitmap->Create().get());
  // A blit fills no slot, so one without a usable bitmap can be left out.
  if (dib.empty()) return;
  // The source of a DIB is measured from its bottom edge: in a bitmap 100 high, 30 rows from y =
  // 10 begin at 100 - 10 - 30 = 60.
  const int32_t from_bottom = blit.bitmap->size.cy - blit.source.y - blit.source_size.cy;
  out.Add(META_STRETCHDIB,
          {LOWORD(blit.rop), HIWORD(blit.rop), DIB_RGB_COLORS, blit.source_size.cy,
           blit.source_size.cx, from_bottom, blit.source.x, height, width, y, x},
          dib);
}

// Expects a record that passed IsSound; the pattern bitmap below is dereferenced on the strength
// of that.
void AddSoundRecord(MetafileWriter& out, const MetafileRecord& record, SavedStateCounter& saved) {
  switch (record.function) {
    case META_SAVEDC:
      if (saved.Save()) out.Add(META_SAVEDC, {});
      return;
    case META_RESTOREDC:
      // The restore goes out as a relative one, so dropping two states is written as -2. A restore
      // that drops nothing is left out.
      if (const int32_t dropped = saved.Restore(record.Int(0))) out.Add(META_RESTOREDC, {-dropped});
      return;
    case META_CREATEFONTINDIRECT:
      // The 9 words of fields and 16 of face make 25, so GDI finds a whole font where the record's
      // face was cut short.
      return out.Add(record.function, {}, record.bytes, kWholeFontWords);
    case META_CREATEBRUSHINDIRECT:
      // With a pattern style, GDI would take the hatch for an address.
      if (record.Word(0) > BS_HATCHED) return AddStandInObject(out);
      break;
    case META_EXTTEXTOUT:
      return out.Add(
          record.function,
          {record.Word(0), record.Word(1), record.Word(2), record.Word(3) & ~kWideTextOptions},
          record.From(4));
    case META_CREATEPATTERNBRUSH:
      return AddPatternBrush(out, *PatternBitmapOf(record));
    case META_SELECTPALETTE:
      // Some players read the second word, so a record that has only the number 5 goes out with 5
      // in both places.
      return out.Add(record.function,
                     {record.Word(0), record.WordCount() > 1 ? record.Word(1) : record.Word(0)});
  }
  // Only a blit that brings no DIB of its own is rewritten; one with a DIB goes out unchanged
  // below, like the remaining records.
  if (const auto blit = ParseBlit(record); blit && blit->dib.empty())
    return AddBlitWithoutDib(out, *blit);
  out.Add(record.function, {}, record.bytes);
}

}  // namespace

UniqueMetafile MakePlayableMetafile(const MetafileContents& contents) {
  MetafileWriter out;
  SavedStateCounter saved;
  for (const MetafileRecord& record : contents.records) {
    if (record.IsSound() && NamesOnlyExistingSlots(record, contents.object_slots)) {
      AddSoundRecord(out, record, saved);
    } else if (record.CreatesObject()) {
      AddStandInObject(out);
    }
  }
  if (saved.depth() > 0) out.Add(META_RESTOREDC, {-saved.depth()});
  // A table of 10 slots is raised to 256, and one of 300 stays at 300.
  return out.Finish(std::max(contents.object_slots, kLeastObjectSlots));
}

}  // namespace tvn

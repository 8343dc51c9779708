// The layout of a structured-storage file: a 512-byte header, then sectors of 512 or 4096 bytes.
// Sector n lies at (n + 1) * sector size. The sector allocation table (FAT) gives each sector the
// next of its chain; the sectors of the FAT itself are listed in the header and in a chain of DIFAT
// sectors. The directory is a chain of 128-byte entries whose entry 0, the root, holds the mini
// stream: 64-byte sectors for streams below the cutoff, chained by the mini FAT. The directory's
// entries form a tree through their left, right and child indexes.
#include "docfile/compound_file_check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/byte_order.h"

namespace tvn {
namespace {

constexpr uint8_t kSignature[] = {0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1};
constexpr size_t kHeaderSize = 512;

// Where the header keeps its fields.
enum HeaderField : size_t {
  kMajorVersionAt = 0x1a,
  kSectorShiftAt = 0x1e,
  kMiniSectorShiftAt = 0x20,
  kFatSectorCountAt = 0x2c,
  kFirstDirectorySectorAt = 0x30,
  kMiniStreamCutoffAt = 0x38,
  kFirstMiniFatSectorAt = 0x3c,
  kMiniFatSectorCountAt = 0x40,
  kFirstDifatSectorAt = 0x44,
  kDifatSectorCountAt = 0x48,
  kHeaderDifatAt = 0x4c,
};
constexpr size_t kHeaderDifatEntries = 109;

constexpr uint16_t kSmallSectorShift = 9;
constexpr uint16_t kLargeSectorShift = 12;
constexpr uint16_t kMiniSectorShift = 6;
constexpr uint32_t kMiniStreamCutoff = 4096;
// A version 3 file keeps only the low half of a stream's 64-bit size.
constexpr uint16_t kVersionWithLargeSizes = 4;

constexpr uint32_t kEndOfChain = 0xfffffffe;
constexpr uint32_t kNoEntry = 0xffffffff;

constexpr size_t kEntrySize = 128;
// Where a directory entry keeps its fields.
enum EntryField : size_t {
  kTypeAt = 66,
  kLeftAt = 68,
  kRightAt = 72,
  kChildAt = 76,
  kStartAt = 116,
  kSizeAt = 120,
};
enum class EntryType : uint8_t { Empty = 0, Storage = 1, Stream = 2, Root = 5 };

uint32_t WordAt(std::span<const uint8_t> bytes, size_t at) {
  return LoadLittle<uint32_t>(bytes.data() + at);
}

uint64_t SectorsFor(uint64_t size, uint64_t sector_size) {
  return (size + sector_size - 1) / sector_size;
}

// A sector table and the number of sectors that its chains may use.
struct SectorTable {
  std::vector<uint32_t> next;
  uint64_t sector_count = 0;

  // The chain from `start`; nothing when it leaves the sectors or never ends. Without a sector
  // twice, a chain has at most sector_count links, so a longer one runs in a circle.
  std::optional<std::vector<uint32_t>> Chain(uint32_t start) const {
    std::vector<uint32_t> chain;
    for (uint32_t sector = start; sector != kEndOfChain; sector = next[sector]) {
      if (sector >= sector_count || sector >= next.size() || chain.size() >= sector_count)
        return std::nullopt;
      chain.push_back(sector);
    }
    return chain;
  }

  bool HoldsStream(uint32_t start, uint64_t size, uint64_t sector_size) const {
    const auto chain = Chain(start);
    return chain && chain->size() >= SectorsFor(size, sector_size);
  }
};

class CompoundFile {
 public:
  explicit CompoundFile(ByteSource& file) : file_(file) {}

  bool Check() {
    std::vector<uint32_t> streams;
    return ReadHeader() && ReadFat() && ReadDirectory() && ReadMiniStream() && ReadTree(streams) &&
           std::ranges::all_of(streams, [&](uint32_t index) { return IsStreamHeld(index); });
  }

 private:
  bool ReadHeader() {
    if (!file_.ReadAt(0, header_) ||
        !std::equal(std::begin(kSignature), std::end(kSignature), header_.begin()))
      return false;
    const auto shift = LoadLittle<uint16_t>(&header_[kSectorShiftAt]);
    if ((shift != kSmallSectorShift && shift != kLargeSectorShift) ||
        LoadLittle<uint16_t>(&header_[kMiniSectorShiftAt]) != kMiniSectorShift ||
        WordAt(header_, kMiniStreamCutoffAt) != kMiniStreamCutoff) {
      return false;
    }
    large_sizes_ = LoadLittle<uint16_t>(&header_[kMajorVersionAt]) >= kVersionWithLargeSizes;
    sector_size_ = uint32_t{1} << shift;
    // A last sector that is cut short still counts; the storage reads what it has.
    const uint64_t after_header = file_.Size() > sector_size_ ? file_.Size() - sector_size_ : 0;
    fat_.sector_count = SectorsFor(after_header, sector_size_);
    return true;
  }

  // What a cut sector lacks reads as zeros.
  bool ReadSector(uint32_t sector, std::span<uint8_t> bytes) const {
    if (sector >= fat_.sector_count) return false;
    const uint64_t offset = (uint64_t{sector} + 1) * sector_size_;
    const auto present =
        static_cast<size_t>(std::min<uint64_t>(sector_size_, file_.Size() - offset));
    std::ranges::fill(bytes.first(sector_size_), 0);
    return file_.ReadAt(offset, bytes.first(present));
  }

  // The words of the sectors, one after another.
  std::optional<std::vector<uint32_t>> ReadWords(std::span<const uint32_t> sectors) const {
    std::vector<uint8_t> bytes(sector_size_);
    std::vector<uint32_t> words;
    for (const uint32_t sector : sectors) {
      if (!ReadSector(sector, bytes)) return std::nullopt;
      for (size_t at = 0; at < bytes.size(); at += sizeof(uint32_t))
        words.push_back(WordAt(bytes, at));
    }
    return words;
  }

  // The sectors of the FAT: the header lists the first 109, and DIFAT sectors the rest, each
  // ending in the number of the next.
  bool ReadFat() {
    const uint32_t fat_sectors = WordAt(header_, kFatSectorCountAt);
    const uint32_t difat_sectors = WordAt(header_, kDifatSectorCountAt);
    if (fat_sectors > fat_.sector_count || difat_sectors > fat_.sector_count) return false;
    std::vector<uint32_t> listed;
    for (size_t i = 0; i < std::min<size_t>(fat_sectors, kHeaderDifatEntries); ++i)
      listed.push_back(WordAt(header_, kHeaderDifatAt + i * sizeof(uint32_t)));
    uint32_t difat = WordAt(header_, kFirstDifatSectorAt);
    for (uint32_t n = 0; n < difat_sectors && listed.size() < fat_sectors; ++n) {
      const std::optional<std::vector<uint32_t>> words = ReadWords({&difat, 1});
      if (!words) return false;
      const size_t take = std::min<size_t>(words->size() - 1, fat_sectors - listed.size());
      listed.insert(listed.end(), words->begin(), words->begin() + take);
      difat = words->back();
    }
    if (listed.size() < fat_sectors) return false;
    std::optional<std::vector<uint32_t>> table = ReadWords(listed);
    if (!table) return false;
    fat_.next = std::move(*table);
    return true;
  }

  bool ReadDirectory() {
    const auto chain = fat_.Chain(WordAt(header_, kFirstDirectorySectorAt));
    if (!chain || chain->empty()) return false;
    directory_.resize(chain->size() * sector_size_);
    for (size_t i = 0; i < chain->size(); ++i) {
      if (!ReadSector((*chain)[i], std::span(directory_).subspan(i * sector_size_))) return false;
    }
    return TypeOf(0) == EntryType::Root;
  }

  std::span<const uint8_t> Entry(uint32_t index) const {
    return std::span(directory_).subspan(index * kEntrySize, kEntrySize);
  }
  uint32_t EntryCount() const { return static_cast<uint32_t>(directory_.size() / kEntrySize); }
  EntryType TypeOf(uint32_t index) const { return static_cast<EntryType>(Entry(index)[kTypeAt]); }
  uint64_t SizeOf(uint32_t index) const {
    const uint64_t size = LoadLittle<uint64_t>(Entry(index).data() + kSizeAt);
    return large_sizes_ ? size : static_cast<uint32_t>(size);
  }

  // The mini stream is the root's data; the mini FAT chains its 64-byte sectors.
  bool ReadMiniStream() {
    const uint64_t size = SizeOf(0);
    const auto sectors =
        size > 0 ? fat_.Chain(WordAt(Entry(0), kStartAt)) : std::optional(std::vector<uint32_t>{});
    if (!sectors || sectors->size() < SectorsFor(size, sector_size_)) return false;
    mini_fat_.sector_count = SectorsFor(size, uint64_t{1} << kMiniSectorShift);
    if (WordAt(header_, kMiniFatSectorCountAt) == 0) return true;
    const auto chain = fat_.Chain(WordAt(header_, kFirstMiniFatSectorAt));
    std::optional<std::vector<uint32_t>> table = chain ? ReadWords(*chain) : std::nullopt;
    if (!table) return false;
    mini_fat_.next = std::move(*table);
    return true;
  }

  bool IsStreamHeld(uint32_t index) const {
    const uint64_t size = SizeOf(index);
    const uint32_t start = WordAt(Entry(index), kStartAt);
    if (size == 0) return true;
    return size < kMiniStreamCutoff
               ? mini_fat_.HoldsStream(start, size, uint64_t{1} << kMiniSectorShift)
               : fat_.HoldsStream(start, size, sector_size_);
  }

  // Each entry that the tree reaches is a storage or a stream, and is reached once. Gives the
  // streams.
  bool ReadTree(std::vector<uint32_t>& streams) const {
    std::vector<bool> reached(EntryCount());
    std::vector<uint32_t> pending{WordAt(Entry(0), kChildAt)};
    while (!pending.empty()) {
      const uint32_t index = pending.back();
      pending.pop_back();
      if (index == kNoEntry) continue;
      if (index >= EntryCount() || reached[index]) return false;
      reached[index] = true;
      const EntryType type = TypeOf(index);
      if (type == EntryType::Stream) {
        streams.push_back(index);
      } else if (type == EntryType::Storage) {
        pending.push_back(WordAt(Entry(index), kChildAt));
      } else {
        return false;
      }
      pending.push_back(WordAt(Entry(index), kLeftAt));
      pending.push_back(WordAt(Entry(index), kRightAt));
    }
    return true;
  }

  ByteSource& file_;
  std::array<uint8_t, kHeaderSize> header_{};
  uint32_t sector_size_ = 0;
  bool large_sizes_ = false;
  SectorTable fat_;
  SectorTable mini_fat_;
  std::vector<uint8_t> directory_;
};

}  // namespace

bool IsSoundCompoundFile(ByteSource& file) { return CompoundFile(file).Check(); }

}  // namespace tvn

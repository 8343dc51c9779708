/*
 * Reads and builds a tree of chunks, with `chunks_` as the stack of levels entered. In reading,
 * Descend and Ascend move `position_` through the file, and the base class takes its bytes from a
 * window that AppendBlockToWindow extends by one expanded block at a time. In writing, bytes
 * gather in `pending_`, FlushBlock turns them into blocks in `output_`, and a chunk's size is
 * filled in when it is left. Nothing reaches the file or the caller's memory before Close.
 */
#include "archive/riff_archive.h"

#include <array>

namespace tvn {
namespace {

constexpr uint32_t kRiffId = FourCc("RIFF");
constexpr uint32_t kListId = FourCc("LIST");
constexpr uint32_t kAnyId = 0;
constexpr ChunkName kDrawingForm = ListChunk("TVN ");
constexpr ChunkName kVersionChunk = PlainChunk("itpd");

constexpr uint32_t kChunkHeaderSize = 8;  // The id and the size.
constexpr uint32_t kBlockHeaderSize = 4;
// A block header is one word: the method in the bits from kBlockMethodShift up, the stored length
// in those below.
constexpr uint32_t kBlockLengthMask = (1u << kBlockMethodShift) - 1;
constexpr size_t kWrittenBlockSize = 8192;
// Lies above the low 16 bits, the part that ReadVersion takes, so it doesn't change the version
// read back.
constexpr uint32_t kWrittenVersionMark = 0x80000000;
constexpr uint8_t kNewestMajorVersion = HIBYTE(kCurrentFormatVersion);

std::optional<uint32_t> ReadWordAt(ByteSource& source, uint64_t offset) {
  std::array<uint8_t, sizeof(uint32_t)> bytes;
  if (!source.ReadAt(offset, bytes)) return std::nullopt;
  return LoadLittle<uint32_t>(bytes.data());
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word) {
  bytes.resize(bytes.size() + sizeof word);
  StoreLittle(&bytes[bytes.size() - sizeof word], word);
}

// A chunk of odd size is followed by a padding byte.
uint64_t PaddedEnd(const ChunkInfo& data) { return data.offset + data.size + data.size % 2; }

}  // namespace

CRiffArchive::CRiffArchive(BlockMethod method, uint16_t version)
    : CDocArchive(version, /*polls_abort=*/true),
      method_(method == BlockMethod::Lzw11 || method == BlockMethod::Lzw12 ? BlockMethod::Stored
                                                                           : method) {}

// ---- Opening and closing.

bool CRiffArchive::Open(HGLOBAL block) {
  auto source = OpenGlobalSource(block);
  return source ? Open(std::move(source)) : Fail(LoadStatus::OutOfMemory);
}

bool CRiffArchive::Open(std::unique_ptr<ByteSource> source) {
  if (!source) return Fail(LoadStatus::TransferFailed);
  source_ = std::move(source);
  position_ = 0;
  if (EnterNextChunk(kRiffId, kDrawingForm.tag) == DescendResult::Entered &&
      EnterNextChunk(kVersionChunk.tag, kAnyId) == DescendResult::Entered && ReadVersion()) {
    return true;
  }
  // A failed step leaves its level on the stack. Close removes it along with the source.
  Close();
  return false;
}

// The version is stored plainly, in no block.
bool CRiffArchive::ReadVersion() {
  const auto word = ReadWordAt(*source_, position_);
  if (!word || chunks_.back().data.size < sizeof *word) return false;
  // With no data range, a field read at this point finds no block, instead of taking the version
  // word for a block header.
  data_end_ = 0;
  set_version(LOWORD(*word));
  // A newer major version is refused; a newer minor one is only reported, and opening goes on.
  if (HIBYTE(version()) > kNewestMajorVersion) return Fail(LoadStatus::NewerMajorVersion);
  if (LOBYTE(version()) != 0) ReportStatus(LoadStatus::NewerMinorVersion);
  return true;
}

bool CRiffArchive::Create(const std::string& path) {
  // CREATE_ALWAYS empties an existing file at once, although its new contents are not written
  // until Close.
  output_file_ = OpenFileHandle(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  return output_file_ ? Create() : Fail(LoadStatus::TransferFailed);
}

bool CRiffArchive::Create() {
  writing_ = true;
  BeginChunk(kRiffId, kDrawingForm);
  BeginChunk(kVersionChunk.tag, kVersionChunk);
  // Goes straight to `output_`, past `pending_`, because the version has no block header.
  AppendWord(output_, version() | kWrittenVersionMark);
  return Ascend(0);
}

bool CRiffArchive::Close(bool success, UniqueGlobal* block) {
  // Asks `output_` rather than `writing_`, which a failed EndChunk has cleared. Such a form must
  // still make Close return false.
  const bool was_writing = !output_.empty();
  // Comes out at depth -1 whatever the depth: with two levels the argument is -3, and 1 - 3 = -2
  // is raised to -1. It has to precede delivery, since it flushes the last block and sets the open
  // chunks' sizes.
  Ascend(-static_cast<int>(chunks_.size()) - 1);
  if (was_writing) success = success && writing_ && DeliverOutput(block);
  writing_ = false;
  output_ = {};
  output_file_.reset();
  source_.reset();
  return success;
}

bool CRiffArchive::DeliverOutput(UniqueGlobal* block) {
  if (output_file_) {
    DWORD written = 0;
    WriteFile(output_file_.get(), output_.data(), static_cast<DWORD>(output_.size()), &written,
              nullptr);
    // `written` stays below the size after a partial write as well, and that counts as a failure
    // too.
    return written == output_.size() || Fail(LoadStatus::SaveFailed);
  }
  if (!block) return true;
  *block = CopyToGlobal(output_, GMEM_MOVEABLE | GMEM_SHARE);
  return *block || Fail(LoadStatus::OutOfMemory);
}

// ---- Walking the chunks.

DescendResult CRiffArchive::Descend(ChunkName& name) {
  if (source_) {
    // For a plain name the next chunk is entered whatever it is, a list included; the caller
    // learns from `name` what it got.
    const DescendResult result = EnterNextChunk(name.is_list ? kListId : kAnyId, name.tag);
    if (result == DescendResult::Entered) name = *chunks_.back().name;
    return result;
  }
  // Bytes still pending belong to the chunk that is open now, so they must go out before the new
  // header. On failure an unnamed level is added, which keeps the caller's Ascend calls balanced.
  if (!writing_ || !FlushBlock()) {
    chunks_.emplace_back();
    return DescendResult::Failed;
  }
  BeginChunk(name.is_list ? kListId : name.tag, name);
  return DescendResult::Entered;
}

DescendResult CRiffArchive::EnterNextChunk(uint32_t wanted_id, uint32_t wanted_type) {
  const uint64_t parent_end = chunks_.empty() ? UINT32_MAX : chunks_.back().end;
  // Added before the search, so that every failing return below leaves the extra level in place.
  // The parent's end has to be taken first.
  chunks_.emplace_back();
  SetWindow({});
  data_end_ = 0;

  for (uint64_t at = position_; at + kChunkHeaderSize <= parent_end;) {
    const auto id = ReadWordAt(*source_, at);
    const auto size = ReadWordAt(*source_, at + sizeof(uint32_t));
    if (!id || !size) return DescendResult::Failed;  // The file is shorter than it says.
    const ChunkInfo data{at + kChunkHeaderSize, *size};
    const bool is_list = *id == kListId || *id == kRiffId;
    // A list is known by its type, the first word of its data; a plain chunk by its id.
    const auto tag = is_list ? ReadWordAt(*source_, data.offset) : id;
    if (!tag || (is_list && *size < kListTypeSize)) return DescendResult::Failed;

    if (wanted_id == kAnyId || (*id == wanted_id && (!is_list || *tag == wanted_type))) {
      // `data` keeps the declared size, but `end` is cut to the parent's: data at 100 with size 50
      // in a parent that ends at 120 gives an end of 120.
      chunks_.back() = {ChunkName{*tag, is_list}, data, std::min(data.offset + *size, parent_end)};
      Rewind();
      return DescendResult::Entered;
    }
    // Data at 20 with size 5 puts the next header at 26.
    at = PaddedEnd(data);
  }
  // `position_` has not moved, so after an Ascend a search for another type of list starts from
  // the same place.
  return DescendResult::NoMoreChunks;
}

void CRiffArchive::Rewind() {
  const auto name = GetChunkName();
  if (!name) return;
  SetWindow({});
  // A list's contents begin after its type, a plain chunk's at its first block header.
  position_ = chunks_.back().data.offset + (name->is_list ? kListTypeSize : 0);
  data_end_ = chunks_.back().end;
}

bool CRiffArchive::Ascend(int target) {
  // From depth 2, -1 means target 1. The result is never below -1, the depth outside all chunks.
  if (target < 0) target = std::max(depth() + target, -1);
  bool ok = true;
  for (; depth() > target; chunks_.pop_back()) {
    SetWindow({});
    data_end_ = 0;
    const Chunk& chunk = chunks_.back();
    // The level of a failed Descend: there is no chunk to finish, and the position stays.
    if (!chunk.name) continue;
    // Reading resumes behind the chunk no matter how much of it was used.
    if (source_) position_ = PaddedEnd(chunk.data);
    // After the first failure no more sizes are set, but the remaining levels are still popped.
    if (writing_ && !EndChunk(chunk)) ok = writing_ = false;
  }
  return ok;
}

std::optional<ChunkName> CRiffArchive::GetChunkName() const {
  return source_ && !chunks_.empty() ? chunks_.back().name : std::nullopt;
}

std::optional<ChunkInfo> CRiffArchive::GetChunkInfo() const {
  return GetChunkName() ? std::optional(chunks_.back().data) : std::nullopt;
}

bool CRiffArchive::ReadRaw(uint64_t offset, uint32_t size, std::vector<uint8_t>& bytes) {
  // The range is checked before the resize, so a false size cannot cause a large allocation.
  if (!source_ || !source_->Holds(offset, size)) return false;
  bytes.resize(size);
  return source_->ReadAt(offset, bytes);
}

// ---- Reading a chunk's data.

uint64_t CRiffArchive::MostBytesBeyondWindow() const {
  // A chunk may declare more bytes than the file has, so the file's size limits the estimate too.
  // Block headers are counted as data, which makes it an upper bound and not an exact count.
  const uint64_t end = source_ ? std::min(data_end_, source_->Size()) : 0;
  return end > position_ ? (end - position_) * kLargestBlockExpansion : 0;
}

bool CRiffArchive::EndChunkData(LoadStatus status) {
  // Moving the end to 0 makes the failure last: later reads in this chunk stop at once instead of
  // parsing from a doubtful position.
  data_end_ = 0;
  return Fail(status);
}

bool CRiffArchive::AppendBlockToWindow() {
  if (position_ >= data_end_) return false;
  const auto header = ReadWordAt(*source_, position_);
  if (!header) return EndChunkData(LoadStatus::TransferFailed);
  ReportProgress(kBlockHeaderSize);
  const auto method = static_cast<BlockMethod>(*header >> kBlockMethodShift);
  const uint32_t length = *header & kBlockLengthMask;
  if (!IsKnownMethod(method)) return EndChunkData(LoadStatus::UnknownBlockMethod);
  // The length must fit both the limit for a block and the rest of the chunk before anything is
  // read. The sum has 64 bits, so it can't wrap.
  if (length > kLargestBlock || position_ + kBlockHeaderSize + length > data_end_ ||
      !ReadRaw(position_ + kBlockHeaderSize, length, stored_)) {
    return EndChunkData(LoadStatus::TransferFailed);
  }
  position_ += kBlockHeaderSize + length;
  ReportProgress(length);
  // An empty stored block ends the data even if the chunk has bytes left. This is a normal end,
  // hence the status None.
  if (method == BlockMethod::Stored && length == 0) return EndChunkData(LoadStatus::None);

  // What is left of the window moves to the front, and the block goes behind it.
  const size_t kept = window().size();
  // Must come before the resize, which may move the storage and leave the window pointing at freed
  // memory. The two ranges can overlap, so memcpy would not do.
  if (kept > 0) std::memmove(expanded_.data(), window().data(), kept);
  expanded_.resize(std::max(expanded_.size(), kept + kLargestBlock));
  const auto size = ExpandBlock(method, stored_, std::span(expanded_).subspan(kept, kLargestBlock));
  // If the block can't be expanded, the window keeps just the bytes that were left over.
  SetWindow(std::span(expanded_).first(kept + size.value_or(0)));
  return size || EndChunkData(LoadStatus::TransferFailed);
}

std::optional<std::span<const uint8_t>> CRiffArchive::GetBuffer(uint32_t count) {
  // A field may straddle blocks, so blocks are added until `count` bytes lie side by side. The
  // limit bounds how far the window can grow: with 100 bytes left in it, up to 8292 can be asked
  // for.
  const size_t reach = window().empty() ? kLargestBlock : window().size() + kWrittenBlockSize;
  if (count > reach) return std::nullopt;
  while (window().size() < count) {
    if (!AppendBlockToWindow()) return std::nullopt;
  }
  return window().first(count);
}

bool CRiffArchive::SkipBytes(uint64_t count) {
  ReportStatus(LoadStatus::FieldSkipped);
  return CDocArchive::SkipBytes(count);
}

bool CRiffArchive::SkipTaggedField(FieldTag tag) {
  ReportStatus(LoadStatus::FieldSkipped);
  // The field is over when no group is open. A plain field ends after its length and bytes; a
  // group ends with the tag that closes it, so begin A, begin B, end B, end A takes the stack
  // through 1, 2, 1, 0. An end tag that doesn't match the innermost group is passed over.
  std::vector<FieldTag> open_groups;
  for (uint32_t word;; tag = word) {
    if (tag.IsGroupBegin()) {
      open_groups.push_back(tag);
      if (tag.IsFollowedByWord() && !Read(word)) return false;
    } else if (tag.IsGroupEnd()) {
      if (!open_groups.empty() && open_groups.back().IsEndedBy(tag)) open_groups.pop_back();
    } else if (tag.IsChunkField()) {
      if (!SkipChunkField()) return false;
    } else if (!Read(word) || !SkipBytes(word)) {
      return false;
    }
    if (open_groups.empty()) return true;
    if (!Read(word)) return false;
  }
}

bool CRiffArchive::SkipChunkField() {
  ChunkName name;
  const auto next_chunk = [&] { return Ascend() && Descend(name) == DescendResult::Entered; };
  return next_chunk() && (name.is_list || next_chunk());
}

// ---- Writing.

void CRiffArchive::BeginChunk(uint32_t id, ChunkName name) {
  AppendWord(output_, id);
  AppendWord(output_, 0);  // The size, set when the chunk is left.
  // The offset is taken before the type is appended, so a list's size includes its type, as RIFF
  // demands.
  chunks_.push_back({name, {output_.size()}});
  if (name.is_list) AppendWord(output_, name.tag);
}

bool CRiffArchive::EndChunk(const Chunk& chunk) {
  if (!FlushBlock()) return false;
  // The padding byte is not part of a chunk's own size: five bytes of data give size 5 and then
  // one zero. The parent's size, computed later, does include it.
  const auto size = static_cast<uint32_t>(output_.size() - chunk.data.offset);
  StoreLittle(&output_[chunk.data.offset - sizeof size], size);
  output_.resize(PaddedEnd({chunk.data.offset, size}));
  return true;
}

bool CRiffArchive::WriteBytes(const void* bytes, size_t count) {
  if (!writing_) return false;
  for (std::span rest(static_cast<const uint8_t*>(bytes), count); !rest.empty();) {
    // 10000 bytes written to an empty block make one full block of 8192 and leave 1808 pending.
    const size_t step = std::min(rest.size(), kWrittenBlockSize - pending_.size());
    pending_.insert(pending_.end(), rest.begin(), rest.begin() + step);
    rest = rest.subspan(step);
    if (pending_.size() == kWrittenBlockSize && !FlushBlock()) return false;
  }
  return true;
}

bool CRiffArchive::WriteRaw(std::span<const uint8_t> bytes) {
  // The pending block goes first, so raw bytes keep their place among the fields written before
  // them.
  if (!writing_ || !FlushBlock()) return false;
  output_.insert(output_.end(), bytes.begin(), bytes.end());
  return true;
}

bool CRiffArchive::FlushBlock() {
  if (pending_.empty()) return true;
  // Clears the block on failure as well, so the same bytes are not tried again by a later flush.
  const ScopeExit empty_block([this] { pending_.clear(); });
  if (!IsKnownMethod(method_)) return Fail(LoadStatus::UnknownBlockMethod);
  const size_t header_at = output_.size();
  // Holds the header's place, since the length is known only after encoding.
  AppendWord(output_, 0);
  if (method_ == BlockMethod::RunLength) {
    AppendRunLengthEncoded(pending_, output_);
  } else {
    // Blocks are copied as they are here, because the constructor has replaced the LZW methods by
    // Stored.
    output_.insert(output_.end(), pending_.begin(), pending_.end());
  }
  const auto length = static_cast<uint32_t>(output_.size() - header_at - kBlockHeaderSize);
  StoreLittle(&output_[header_at], static_cast<uint32_t>(method_) << kBlockMethodShift | length);
  return true;
}

}  // namespace tvn

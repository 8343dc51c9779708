#include "import/legacy/record_input.h"

#include <algorithm>
#include <utility>

#include "archive/load_input.h"
#include "base/byte_reader.h"
#include "base/service_table.h"

namespace tvn {
namespace {

constexpr int kOldestVersion = 1;
constexpr int kNewestVersion = 2;
constexpr int kOldestLevel = 1;

// As a length it announces a longer one; in a packed body, a run.
constexpr uint8_t kEscape = 0xff;

// The bodies of these opcodes are never packed.
constexpr uint8_t kFirstPlainOpcode = 96;
constexpr uint8_t kLastPlainOpcode = 160;

constexpr size_t kMemoryHeaderSize = 9;

}  // namespace

std::unique_ptr<LegacyInputState> LegacyInputState::OpenFile(const std::string& path) {
  std::unique_ptr<ByteSource> source = OpenFileSource(path);
  if (!source) return nullptr;
  const uint64_t size = source->Size();
  return OpenInput(std::move(source), 0, size);
}

std::unique_ptr<LegacyInputState> LegacyInputState::OpenMemory(HGLOBAL block) {
  std::unique_ptr<ByteSource> source = OpenGlobalSource(block);
  uint8_t header[kMemoryHeaderSize];
  if (!source || !source->ReadAt(0, header)) return nullptr;

  ByteReader fields(header);
  fields.Skip(1);
  const uint64_t size = fields.Get<uint32_t>();
  uint64_t begin = kMemoryHeaderSize + fields.Get<uint16_t>();
  begin += fields.Get<uint16_t>();
  if (begin > source->Size()) return nullptr;
  const uint64_t end = std::min(begin + size, source->Size());
  return OpenInput(std::move(source), begin, end);
}

std::unique_ptr<LegacyInputState> LegacyInputState::OpenInput(std::unique_ptr<ByteSource> source,
                                                              uint64_t begin, uint64_t end) {
  auto input = std::make_unique<LegacyInputState>(std::move(source), begin, end);
  if (input->PeekOpcode() != LegacyOpcode::Header || input->body_length() != 1) return nullptr;
  const auto body = input->ReadRecordBody();
  if (!body || body->front() < kOldestVersion || body->front() > kNewestVersion) return nullptr;
  input->version_ = body->front();
  input->SetLevel(0);
  return input;
}

LegacyInputState::LegacyInputState(std::unique_ptr<ByteSource> source, uint64_t begin, uint64_t end)
    : source_(std::move(source)),
      next_fetch_(begin),
      end_(end),
      progress_hook_(GetService(LoadProgressHook)) {}

void LegacyInputState::SetLevel(int level) {
  if (level == 0) level = version_ == kOldestVersion ? kOldestLevel : kCurrentLegacyLevel;
  level_ = level;
}

LegacyOpcode LegacyInputState::PeekOpcode() {
  if (pending_ == LegacyOpcode::None) {
    pending_ = ReadRecordHeader();
    if (pending_ == LegacyOpcode::End) ReportProgress();
  }
  return failed_ ? LegacyOpcode::None : pending_;
}

LegacyOpcode LegacyInputState::PeekOpcode(LegacyOpcode wanted) {
  while (PeekOpcode() != wanted && !EndsStream(PeekOpcode())) SkipBody();
  return PeekOpcode();
}

LegacyOpcode LegacyInputState::ReadRecordHeader() {
  uint8_t length[sizeof(uint32_t)] = {};
  if (!ReadByte(length[0])) return LegacyOpcode::End;
  if (length[0] == kEscape) {
    const size_t width = version_ > kOldestVersion ? sizeof(uint16_t) : sizeof(uint32_t);
    if (!ReadBytes({length, width})) return LegacyOpcode::End;
  }
  uint8_t opcode = 0;
  if (!ReadByte(opcode) || opcode == 0) return LegacyOpcode::End;
  body_length_ = LoadLittle<uint16_t>(length);
  return LegacyOpcode(opcode);
}

bool LegacyInputState::IsBodyPacked() const {
  const auto opcode = static_cast<uint8_t>(pending_);
  return version_ > kOldestVersion && (opcode < kFirstPlainOpcode || opcode > kLastPlainOpcode);
}

std::optional<std::span<const uint8_t>> LegacyInputState::ReadRecordBody() {
  body_.resize(body_length_);
  const bool whole = IsBodyPacked() ? ReadPacked(body_) : ReadBytes(body_);
  FinishRecord();
  if (!whole) return std::nullopt;
  return body_;
}

void LegacyInputState::SkipBody() {
  if (pending_ == LegacyOpcode::None) return;
  if (skip_filter_ && !in_skip_filter_) {
    const ScopedValue filtering(in_skip_filter_, true);
    if (skip_filter_()) return FinishRecord();
  }
  if (IsBodyPacked()) {
    ReadRecordBody();
    return;
  }
  Seek(body_length_);
  FinishRecord();
}

void LegacyInputState::FinishRecord() {
  pending_ = LegacyOpcode::None;
  body_length_ = 0;
  ReportProgress();
}

void LegacyInputState::ReportProgress() {
  const uint32_t count = std::exchange(unreported_bytes_, 0);
  NoteLoadInput(count);
  if (count != 0 && progress_hook_) progress_hook_(count);
}

bool LegacyInputState::Refill() {
  buffer_.resize(failed_ ? 0 : std::min<uint64_t>(kBufferSize, end_ - next_fetch_));
  index_ = 0;
  if (!source_->ReadAt(next_fetch_, buffer_)) {
    failed_ = true;
    buffer_.clear();
  }
  next_fetch_ += buffer_.size();
  return !buffer_.empty();
}

bool LegacyInputState::ReadByte(uint8_t& byte) {
  ++unreported_bytes_;
  if (index_ == buffer_.size() && !Refill()) return false;
  byte = buffer_[index_++];
  return true;
}

bool LegacyInputState::ReadBytes(std::span<uint8_t> bytes) {
  unreported_bytes_ += bytes.size();
  while (!bytes.empty()) {
    if (index_ == buffer_.size() && !Refill()) return false;
    const size_t count = std::min(bytes.size(), buffer_.size() - index_);
    std::copy_n(buffer_.begin() + index_, count, bytes.begin());
    index_ += count;
    bytes = bytes.subspan(count);
  }
  return true;
}

bool LegacyInputState::ReadPacked(std::span<uint8_t> bytes) {
  while (!bytes.empty()) {
    uint8_t value = 0;
    uint8_t repeat = 1;
    if (!ReadByte(value)) return false;
    if (value == kEscape && !(ReadByte(repeat) && ReadByte(value))) return false;
    const size_t count = std::min<size_t>(repeat, bytes.size());
    std::fill_n(bytes.begin(), count, value);
    bytes = bytes.subspan(count);
  }
  return true;
}

void LegacyInputState::Seek(size_t count) {
  const size_t buffered = std::min(count, buffer_.size() - index_);
  index_ += buffered;
  next_fetch_ = std::min(end_, next_fetch_ + (count - buffered));
}

}  // namespace tvn

/*
 * Reads the form that has a fixed header and one body, which may be run-length encoded. Bytes go
 * from `source_` through `raw_buffer_`, whose unread part is `raw_`, into `body_`, where the base
 * class reads them through its window. Each fill overwrites `body_`, so a window is valid only
 * until the next one.
 */
#include "archive/stream_archive.h"

namespace tvn {
namespace {

// The header: the text with its zero byte, a reserved byte, and these three.
constexpr char kHeaderText[] = "VELLUMINDOC";
constexpr size_t kMajorVersionAt = 13;
constexpr size_t kMinorVersionAt = 14;
constexpr size_t kCompressionAt = 15;
constexpr size_t kHeaderSize = 16;
constexpr uint8_t kNewestMajorVersion = 5;
constexpr uint8_t kRunLengthCompression = 1;

// A control byte holds a count: of repeats of the next byte with this bit, else of literal bytes.
constexpr uint8_t kRepeatBit = 0x80;
constexpr size_t kLargestCount = 0x7f;
constexpr uint64_t kLargestExpansion = 64;

// In the first byte of a length.
constexpr uint8_t kLongerBit = 0x80;
constexpr uint8_t kFourBytesBit = 0x40;

}  // namespace

bool CStreamArchive::Open(std::unique_ptr<ByteSource> source) {
  // Resets `fetched_` and `raw_`, without which the header would not be read from the start of the
  // new source.
  Close();
  source_ = std::move(source);
  if (ReadHeader()) return true;
  Close();
  return false;
}

void CStreamArchive::Close() {
  source_.reset();
  fetched_ = 0;
  raw_ = {};
  SetWindow({});
}

bool CStreamArchive::ReadHeader() {
  const auto header = std::span(body_).first(kHeaderSize);
  // The header is never encoded, so it is read raw, before `compressed_` is known.
  if (ReadRaw(header) != kHeaderSize) return false;
  if (std::memcmp(header.data(), kHeaderText, sizeof kHeaderText) != 0) return false;
  if (header[kMajorVersionAt] > kNewestMajorVersion) return Fail(LoadStatus::NewerMajorVersion);
  if (header[kMinorVersionAt] != 0) ReportStatus(LoadStatus::NewerMinorVersion);
  compressed_ = header[kCompressionAt] == kRunLengthCompression;
  set_version(kCurrentFormatVersion);
  SetWindow(header);  // Positions count the header.
  return SkipBytes(kHeaderSize);
}

bool CStreamArchive::FillRawBuffer() {
  if (!source_ || fetched_ == source_->Size()) return false;
  const auto piece = std::span(raw_buffer_)
                         .first(std::min<uint64_t>(raw_buffer_.size(), source_->Size() - fetched_));
  if (!source_->ReadAt(fetched_, piece)) {
    // Without a source every later fill fails too, so a broken transfer is not resumed.
    source_.reset();
    return Fail(LoadStatus::TransferFailed);
  }
  fetched_ += piece.size();
  raw_ = piece;
  ReportProgress(piece.size());
  return true;
}

// Gives fewer bytes than asked for only when the source has ended or failed.
size_t CStreamArchive::ReadRaw(std::span<uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size() && (!raw_.empty() || FillRawBuffer())) {
    const size_t step = std::min(raw_.size(), bytes.size() - done);
    std::copy_n(raw_.data(), step, bytes.data() + done);
    raw_ = raw_.subspan(step);
    done += step;
  }
  return done;
}

size_t CStreamArchive::ExpandBody() {
  size_t size = 0;
  uint8_t control;
  // A group starts only if the largest one would still fit, so no group is split between two
  // windows.
  while (size + kLargestCount < body_.size() && ReadRaw({&control, 1}) == 1) {
    const auto group = std::span(body_).subspan(size, control & kLargestCount);
    uint8_t repeated = 0;
    // 83 41 in hex gives three bytes of 41; 03 is followed by three bytes that are taken as they
    // are.
    const auto stored = control & kRepeatBit ? std::span(&repeated, 1) : group;
    if (ReadRaw(stored) != stored.size()) {
      // The incomplete group is dropped, but the groups before it still reach the window.
      ReportStatus(LoadStatus::TransferFailed);
      break;
    }
    if (control & kRepeatBit) std::ranges::fill(group, repeated);
    size += group.size();
  }
  return size;
}

bool CStreamArchive::FillWindow() {
  SetWindow(std::span(body_).first(compressed_ ? ExpandBody() : ReadRaw(body_)));
  return !window().empty();
}

uint64_t CStreamArchive::MostBytesBeyondWindow() const {
  const uint64_t raw = raw_.size() + (source_ ? source_->Size() - fetched_ : 0);
  // Two stored bytes give at most 127, or 63.5 for each, which kLargestExpansion rounds up.
  return compressed_ ? raw * kLargestExpansion : raw;
}

bool CStreamArchive::ReadLength(uint32_t& length) {
  uint8_t byte;
  if (!Read(byte)) return Fail(LoadStatus::TransferFailed);
  length = byte;
  if (!(byte & kLongerBit)) return true;
  // Clears both marker bits; the rest are the highest bits of the length. In hex, 81 02 gives
  // 0x102, and C0 00 01 00 gives 0x100. Two bytes reach 0x3fff and four reach 0x3fffffff.
  length &= kFourBytesBit - 1;
  for (int more = byte & kFourBytesBit ? 3 : 1; more > 0; --more) {
    if (!Read(byte)) return Fail(LoadStatus::TransferFailed);
    length = length << 8 | byte;
  }
  return true;
}

}  // namespace tvn

/*
 * Serves ranges of bytes from memory, a locked global block or a file. ReadAt in the base class
 * checks the range before it calls Fetch, so neither Fetch tests its offset again. Memory is
 * copied straight out, while small reads of a file go through a buffer. Reads change that buffer,
 * so threads that share a file source need a lock around it.
 */
#include "base/byte_source.h"

#include <algorithm>
#include <vector>

#include "base/handles.h"

namespace tvn {
namespace {

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : lock_(nullptr), bytes_(bytes) {}
  // `lock_` must stay declared before `bytes_`, which is initialized from it.
  explicit MemorySource(HGLOBAL block) : lock_(block), bytes_(lock_.bytes()) {}

  bool IsLocked() const { return static_cast<bool>(lock_); }
  uint64_t Size() const override { return bytes_.size(); }

 private:
  bool Fetch(uint64_t offset, std::span<uint8_t> bytes) override {
    std::ranges::copy(bytes_.subspan(offset, bytes.size()), bytes.begin());
    return true;
  }

  ScopedGlobalLock lock_;
  std::span<const uint8_t> bytes_;
};

// Reads ahead, since readers ask for a few bytes at a time.
class FileSource : public ByteSource {
 public:
  FileSource(UniqueKernelHandle file, uint64_t size) : file_(std::move(file)), size_(size) {}

  uint64_t Size() const override { return size_; }

 private:
  static constexpr size_t kReadAhead = 64 * 1024;

  bool Fetch(uint64_t offset, std::span<uint8_t> bytes) override {
    // A read this large would gain nothing from the buffer.
    if (bytes.size() >= kReadAhead) return ReadFromFile(offset, bytes);
    if (offset < buffer_offset_ || offset + bytes.size() > buffer_offset_ + buffer_.size()) {
      buffer_offset_ = offset;
      // The request is shorter than kReadAhead and ends inside the file, so this covers it: from
      // 65534 in a file of 100000 bytes, 34466 are read.
      buffer_.resize(std::min<uint64_t>(kReadAhead, size_ - offset));
      if (!ReadFromFile(offset, buffer_)) {
        // Without this, a later read in the same range would be served from a buffer that was not
        // filled.
        buffer_.clear();
        return false;
      }
    }
    std::copy_n(buffer_.begin() + (offset - buffer_offset_), bytes.size(), bytes.begin());
    return true;
  }

  bool ReadFromFile(uint64_t offset, std::span<uint8_t> bytes) {
    // The offset goes with the call, so the handle's own position does not matter. A short read
    // counts as a failure.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    return ReadFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, &at) &&
           count == bytes.size();
  }

  UniqueKernelHandle file_;
  uint64_t size_;
  std::vector<uint8_t> buffer_;
  uint64_t buffer_offset_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenMemorySource(std::span<const uint8_t> bytes) {
  return std::make_unique<MemorySource>(bytes);
}

std::unique_ptr<ByteSource> OpenGlobalSource(HGLOBAL block) {
  // The block stays the caller's: the source unlocks it at the end but does not free it.
  auto source = std::make_unique<MemorySource>(block);
  return source->IsLocked() ? std::move(source) : nullptr;
}

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  UniqueKernelHandle file = OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.get(), &size)) return nullptr;
  return std::make_unique<FileSource>(std::move(file), size.QuadPart);
}

}  // namespace tvn

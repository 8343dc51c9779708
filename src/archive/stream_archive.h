// The compound form: the one stream of a structured-storage file. After a 16-byte header it holds
// length-prefixed records, as a whole either plain or run-length compressed. It is never written.
#pragma once

#include <array>
#include <memory>

#include "archive/doc_archive.h"
#include "base/byte_source.h"

namespace tvn {

class CStreamArchive : public CDocArchive {
 public:
  // A load of this form cannot be aborted.
  explicit CStreamArchive(uint16_t version = 0) : CDocArchive(version, /*polls_abort=*/false) {}

  // Reads the header. False when the stream is not that of a drawing which this reader knows.
  bool Open(std::unique_ptr<ByteSource> source);
  bool Open(HGLOBAL block) { return Open(OpenGlobalSource(block)); }
  void Close();

  // Big-endian; the top bits of the first byte tell the size: 0 one byte, 10 two, 11 four.
  bool ReadLength(uint32_t& length) override;

  // These fail, and those that would change the file's structure report SaveFailed.
  bool Create() { return Fail(LoadStatus::SaveFailed); }
  bool BeginRecord(uint32_t&) override { return Fail(LoadStatus::SaveFailed); }
  bool EndRecord(uint32_t) override { return Fail(LoadStatus::SaveFailed); }
  using CDocArchive::WriteBytes;
  bool WriteBytes(const void*, size_t) override { return false; }

 private:
  bool FillWindow() override;
  uint64_t MostBytesBeyondWindow() const override;

  bool ReadHeader();
  size_t ExpandBody();
  // Returns the number of bytes delivered.
  size_t ReadRaw(std::span<uint8_t> bytes);
  bool FillRawBuffer();

  std::unique_ptr<ByteSource> source_;
  uint64_t fetched_ = 0;  // Of the source, into the raw buffer.
  bool compressed_ = false;
  std::array<uint8_t, 1024> raw_buffer_;
  std::span<const uint8_t> raw_;  // What is left of the raw buffer.
  std::array<uint8_t, 4096> body_;
};

}  // namespace tvn

// The record stream of the older format.
//
// A record is a length, an opcode and a body. The length is a byte; 0xff announces a u16, or in
// version 1 a u32 of which the low half counts. From version 2 on most bodies are packed, 0xff n b
// standing for n times b, and the length is that of the unpacked body.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/byte_source.h"

namespace tvn {

enum class LegacyOpcode : uint8_t {
  None = 0,  // Nothing can be read any more.
  PageColor = 1,
  FontTag = 2,
  ObjectName = 4,
  SelectLayer = 5,
  ObjectPoints = 6,
  Object = 7,
  ObjectText = 8,
  LayerColor = 9,
  LayerColorOverride = 10,
  FourListValues = 14,
  PageCurrentLayer = 16,
  LayerVisible = 17,
  NamedText = 18,
  DocumentText = 19,
  ObjectExtra = 20,
  Font = 21,
  TwoListValues = 22,
  LayerName = 23,
  OneListValue = 24,
  Resolution = 25,
  Units = 26,
  PageGeometry = 27,
  Pattern = 28,
  LayerMark = 29,
  Gradient = 30,
  TextBlock = 31,
  ImageData = 32,
  Level = 33,
  TextRunData = 34,
  Palette = 35,  // After a text block, either of these two is its extension.
  SecondPalette = 36,
  FirstForeign = 40,  // These, and LastForeign, belong to the record hook.
  SkipObjects = 44,
  LastForeignOfRange = 47,
  Group = 60,
  EmbeddedObject = 61,
  EmbeddedData = 63,
  LastForeign = 96,
  End = 0xfe,
  Header = 0xff,
};

// Whether no record follows.
constexpr bool EndsStream(LegacyOpcode opcode) {
  return opcode == LegacyOpcode::End || opcode == LegacyOpcode::None;
}

// Records of this level need no normalisation.
inline constexpr int kCurrentLegacyLevel = 5;

// Reads strictly forward. The header of a record is read by peeking; the record is then pending
// until its body is read or skipped.
class LegacyInputState {
 public:
  // Null unless the stream begins with the header record of a known version.
  static std::unique_ptr<LegacyInputState> OpenFile(const std::string& path);
  // The block holds a byte, the u32 size of the stream, two u16 counts of bytes to skip, those
  // bytes, and the stream.
  static std::unique_ptr<LegacyInputState> OpenMemory(HGLOBAL block);

  // The stream is the bytes [begin, end) of the source. Use the openers.
  LegacyInputState(std::unique_ptr<ByteSource> source, uint64_t begin, uint64_t end);

  // The end of the input reads as End.
  LegacyOpcode PeekOpcode();
  // Skips records up to the wanted one, or End.
  LegacyOpcode PeekOpcode(LegacyOpcode wanted);
  // Of the pending record, unpacked.
  size_t body_length() const { return body_length_; }

  // Valid until the next body is read. Nothing when the input ends first.
  std::optional<std::span<const uint8_t>> ReadRecordBody();
  void SkipBody();
  // Asked before each skip; with true it has dealt with the record.
  void SetSkipFilter(std::function<bool()> filter) { skip_filter_ = std::move(filter); }

  // The conventions that the object records follow; 0 restores those of the file's version.
  int level() const { return level_; }
  void SetLevel(int level);

  // Whether the source could not be read; its mere end is no failure.
  bool failed() const { return failed_; }

 private:
  static constexpr size_t kBufferSize = 32767;

  static std::unique_ptr<LegacyInputState> OpenInput(std::unique_ptr<ByteSource> source,
                                                     uint64_t begin, uint64_t end);
  LegacyOpcode ReadRecordHeader();
  bool IsBodyPacked() const;
  void FinishRecord();
  void ReportProgress();

  bool Refill();
  bool ReadByte(uint8_t& byte);
  bool ReadBytes(std::span<uint8_t> bytes);
  bool ReadPacked(std::span<uint8_t> bytes);
  void Seek(size_t count);

  std::unique_ptr<ByteSource> source_;
  uint64_t next_fetch_;  // Where the bytes after the buffer's lie in the source.
  uint64_t end_;
  std::vector<uint8_t> buffer_;
  size_t index_ = 0;

  int version_ = 0;
  int level_ = kCurrentLegacyLevel;
  bool failed_ = false;
  LegacyOpcode pending_ = LegacyOpcode::None;
  size_t body_length_ = 0;
  std::vector<uint8_t> body_;

  std::function<void(uint32_t)> progress_hook_;
  uint32_t unreported_bytes_ = 0;
  std::function<bool()> skip_filter_;
  bool in_skip_filter_ = false;
};

}  // namespace tvn

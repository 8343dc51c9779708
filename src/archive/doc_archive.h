// The serializer through which every object is read and written, in either stored form. It does
// the checking, so that a reader is a list of its fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/field_tag.h"
#include "archive/load_status.h"
#include "base/byte_order.h"
#include "base/ref_object.h"
#include "base/scope_guard.h"

namespace tvn {

class CRiffArchive;

// Format versions: the major number in the high byte.
inline constexpr uint16_t kOldestFormatVersion = 0x100;
inline constexpr uint16_t kCurrentFormatVersion = 0x300;

// The stored size of a list of fields.
template <StoredField... T>
inline constexpr uint32_t kStoredSize = (0 + ... + sizeof(T));

class CDocArchive : Pinned {
 public:
  virtual ~CDocArchive() = default;

  uint16_t version() const { return version_; }
  // For the chunk operations; null in the compound form.
  virtual CRiffArchive* AsRiff() { return nullptr; }

  // ---- Reading. False at the end of the data, on damage and once the load is aborted.

  // Little-endian fields, each as wide as its type.
  template <StoredField... T>
  bool Read(T&... fields) {
    return (ReadBytes(&fields, sizeof fields) && ...);
  }
  // A field that is stored in another type than it is kept in: ReadAs<uint16_t>(flag).
  template <StoredField Stored, class T>
  bool ReadAs(T& value) {
    Stored stored;
    if (!Read(stored)) return false;
    value = static_cast<T>(stored);
    return true;
  }
  bool ReadBytes(std::span<uint8_t> bytes) { return ReadBytes(bytes.data(), bytes.size()); }
  bool ReadBytes(void* bytes, size_t count) {
    if (reads_until_poll_ == 0 && !PollAbort()) return false;
    --reads_until_poll_;
    if (count == 0 || count > window_.size())
      return ReadAcrossWindows(static_cast<uint8_t*>(bytes), count);
    std::memcpy(bytes, window_.data(), count);
    window_ = window_.subspan(count);
    return true;
  }

  // Replace `items` or `text` by `count` stored ones. The count may come from the file: memory is
  // taken only as bytes arrive.
  template <StoredField T>
  bool ReadArray(std::vector<T>& items, uint64_t count) {
    return ReadGrowing(items, count);
  }
  bool ReadText(std::string& text, uint64_t length) { return ReadGrowing(text, length); }

  // Whether `count` items of at least `item_size` stored bytes can still follow, however well they
  // are compressed. Ask before allocating or looping for a count from the file.
  bool CanHold(uint64_t count, uint64_t item_size = 1) const {
    return count <= (window_.size() + MostBytesBeyondWindow()) / std::max<uint64_t>(item_size, 1);
  }

  // The bytes consumed so far. Differences are meaningful within a record.
  uint64_t GetPosition() const { return delivered_ - window_.size(); }
  // The RIFF form reports FieldSkipped, even for no bytes.
  virtual bool SkipBytes(uint64_t count);
  // Skips what is left before `position`, if anything is.
  bool SkipTo(uint64_t position) {
    return position <= GetPosition() || SkipBytes(position - GetPosition());
  }

  // ---- Reading the RIFF form's tagged fields.

  // The next `count` bytes, valid until the next read; GetBuffer leaves them unconsumed.
  virtual std::optional<std::span<const uint8_t>> GetBuffer(uint32_t count);
  std::optional<std::span<const uint8_t>> ReadBlock(uint32_t count);
  template <StoredField... T>
  bool Peek(T&... fields) {
    const auto bytes = GetBuffer(kStoredSize<T...>);
    if (!bytes) return false;
    const uint8_t* at = bytes->data();
    ((fields = LoadLittle<T>(at), at += sizeof(T)), ...);
    return true;
  }

  // Skips the field or group whose tag was just read, and reports FieldSkipped.
  virtual bool SkipTaggedField(FieldTag tag);

  // Hands each tag before `end_tag` to `read_item(tag) -> bool`, which reads or skips its field.
  template <StoredField Tag, class ReadItem>
  bool ReadGroup(Tag end_tag, ReadItem read_item) {
    static_assert(sizeof(Tag) == sizeof(uint32_t));
    for (Tag tag; Read(tag);) {
      if (tag == end_tag) return true;
      if (!read_item(tag)) return false;
    }
    return false;
  }

  // After a plain field's tag: reads its length, calls `read_body(length) -> bool` and skips what
  // that left unread.
  template <class ReadBody>
  bool ReadFieldBody(ReadBody read_body) {
    uint32_t length;
    if (!Read(length)) return false;
    const uint64_t end = GetPosition() + length;
    return read_body(length) && SkipTo(end);
  }
  // The same for a body of fixed fields, which keep their values when it is too short for all.
  template <StoredField... T>
  bool ReadField(T&... fields) {
    return ReadFieldBody(
        [&](uint32_t length) { return length < kStoredSize<T...> || Read(fields...); });
  }

  // ---- The compound form's variable-length numbers and records.

  virtual bool ReadLength(uint32_t& length);
  virtual bool WriteLength(uint32_t length);
  virtual bool BeginRecord(uint32_t& record);
  virtual bool EndRecord(uint32_t record);

  // ---- Writing.

  virtual bool WriteBytes(const void* bytes, size_t count) = 0;
  bool WriteBytes(std::span<const uint8_t> bytes) { return WriteBytes(bytes.data(), bytes.size()); }
  bool WriteText(std::string_view text) { return WriteBytes(text.data(), text.size()); }
  template <StoredField... T>
  bool Write(const T&... fields) {
    return (WriteBytes(&fields, sizeof fields) && ...);
  }
  // A plain field: its tag, its length and `fields`.
  template <StoredField... T>
  bool WriteField(FieldTag tag, const T&... fields) {
    return Write(tag.value(), kStoredSize<T...>, fields...);
  }
  // A plain field of unterminated text.
  bool WriteTextField(FieldTag tag, std::string_view text) {
    return Write(tag.value(), static_cast<uint32_t>(text.size())) && WriteText(text);
  }

  // Set while a stand-alone copy of a chained text frame is written.
  bool text_copy = false;

  // ---- Shared objects. A positive id comes with an object's record; minus that id refers to it.

  // The table holds a reference until ResetObjects. A null object withdraws the id. The object
  // counts as still being read until the innermost ScopedNesting ends.
  void AddObject(int32_t id, CRefPtr<CRefObject> object);
  // An object to become part of the one being read. Null for an unknown reference, for an object
  // that is not a T, and for one still being read, which would come to contain itself. Also null,
  // with an error, when sharing it would make the drawing too deep or too large to walk.
  template <class T>
  CRefPtr<T> GetObject(int32_t reference) {
    return CRefPtr<T>(dynamic_cast<T*>(ShareObject(reference)));
  }
  // An object that is only pointed at, never walked; it may still be being read.
  template <class T>
  CRefPtr<T> GetLinkedObject(int32_t reference) const {
    const ReadObject* entry = EntryOf(reference);
    return CRefPtr<T>(entry ? dynamic_cast<T*>(entry->object.GetPtr()) : nullptr);
  }
  // The objects that point at others so, and may keep each other alive. Their owner takes them.
  std::vector<CRefPtr<CRefObject>> linking_objects;

  // For writers: minus the id of an object that was written before, else 0.
  int32_t FindObject(const CRefObject* object) const;
  // The same, but a new object gets the next id, which is returned.
  int32_t FindOrAddObject(const CRefObject* object);
  // A reference of the compound form names its object by a word that meant something only to the
  // program that wrote it. Each such word is numbered as FindOrAddObject numbers objects.
  int32_t FindOrAddStoredReference(uint32_t word);
  void ResetObjects();
  // For a reader whose object waits for others that may never come: the next ResetObjects calls it.
  void AtEndOfObjects(std::function<void()> action) { end_actions_.push_back(std::move(action)); }

  // ---- Status. The first code of the most severe class is kept.

  void ReportStatus(LoadStatus status);
  // Reports, and answers false: `return in.Fail(LoadStatus::OutOfMemory);`.
  bool Fail(LoadStatus status) {
    ReportStatus(status);
    return false;
  }
  LoadStatus status() const { return status_; }
  StatusClass GetStatusClass() const { return ClassOf(status_); }
  bool HasError() const { return GetStatusClass() > StatusClass::Warning; }
  bool aborted() const { return aborted_; }

 protected:
  // Takes the hooks that are registered now.
  CDocArchive(uint16_t version, bool polls_abort);

  void set_version(uint16_t version) { version_ = version; }
  void ReportProgress(size_t bytes_read) const;

  // The window is the expanded data that has not been consumed yet.
  std::span<const uint8_t> window() const { return window_; }
  void SetWindow(std::span<const uint8_t> window);

 private:
  friend class ScopedNesting;

  // Sets the next window, which may be empty; false at the end of the data.
  virtual bool FillWindow() = 0;
  virtual uint64_t MostBytesBeyondWindow() const = 0;

  bool PollAbort();
  // Drops the bytes when `bytes` is null.
  bool ReadAcrossWindows(uint8_t* bytes, uint64_t count);

  struct ReadObject {
    CRefPtr<CRefObject> object;
    bool open = false;
    // With everything that it shares counted each time.
    int depth = 0;
    uint64_t expanded_records = 1;
  };
  const ReadObject* EntryOf(int32_t reference) const;
  CRefObject* ShareObject(int32_t reference);

  template <class Container>
  bool ReadGrowing(Container& items, uint64_t count) {
    constexpr size_t kItemSize = sizeof(typename Container::value_type);
    constexpr uint64_t kStep = 64 * 1024 / kItemSize;
    items.clear();
    if (!CanHold(count, kItemSize)) return false;
    while (items.size() < count) {
      const size_t done = items.size();
      const size_t step = std::min(count - done, kStep);
      items.resize(done + step);
      if (!ReadBytes(items.data() + done, step * kItemSize)) {
        items.clear();
        return false;
      }
    }
    return true;
  }

  struct WrittenObject {
    int32_t id;
    CRefPtr<const CRefObject> hold;  // So that no other object can get its address.
  };

  std::span<const uint8_t> window_;
  uint64_t delivered_ = 0;  // The position of the window's end.
  uint32_t reads_until_poll_ = 0;
  bool aborted_ = false;
  uint16_t version_;
  int nesting_ = 0;
  int deepest_ = 0;  // Within the innermost nesting.
  uint64_t records_ = 0;
  uint64_t expanded_records_ = 0;
  std::vector<int32_t> open_ids_;
  LoadStatus status_ = LoadStatus::None;
  std::unordered_map<int32_t, ReadObject> read_objects_;
  std::unordered_map<const CRefObject*, WrittenObject> written_objects_;
  std::unordered_map<uint32_t, int32_t> written_references_;
  int32_t last_written_id_ = 0;
  std::vector<std::function<void()>> end_actions_;
  std::function<bool()> abort_hook_;
  std::function<void(LoadStatus)> status_hook_;
  std::function<void(uint32_t)> progress_hook_;
};

// Held while reading a record that can hold others, so that a file cannot exhaust the stack:
//
//   const ScopedNesting nesting(in);
//   if (!nesting) return false;
class [[nodiscard]] ScopedNesting : Pinned {
 public:
  static constexpr int kLimit = 256;

  explicit ScopedNesting(CDocArchive& archive);
  ~ScopedNesting();
  explicit operator bool() const { return archive_.nesting_ <= kLimit; }

 private:
  CDocArchive& archive_;
  int outer_deepest_;
  uint64_t expanded_before_;
  size_t open_before_;
};

}  // namespace tvn

/*
 * Hands readers bytes from a window of expanded data that a derived archive refills, and maps ids
 * to objects for reading and writing. When the window runs short, bytes come through
 * ReadAcrossWindows, while SetWindow keeps the position and the load's byte count in step.
 * ScopedNesting brackets a record: objects added inside it stay open until it ends, when its
 * destructor stores their depth and record count. ShareObject later tests those two against the
 * limits.
 */
#include "archive/doc_archive.h"

#include "archive/load_input.h"

namespace tvn {
namespace {

constexpr uint32_t kReadsPerPoll = 1024;

// A few groups that each name the one before twice would take for ever to draw. A thousand copies
// of a group of a thousand still load.
constexpr uint64_t kExpansionAllowance = 1 << 15;
// After 1000 records the limit is 32768 + 1024 * 1000 = 1056768 expanded records, enough for that
// million.
constexpr uint64_t kExpansionPerRecord = 1 << 10;

}  // namespace

CDocArchive::CDocArchive(uint16_t version, bool polls_abort)
    : version_(version),
      abort_hook_(polls_abort ? GetService(AbortCheckHook) : nullptr),
      status_hook_(GetService(StatusReportHook)),
      progress_hook_(GetService(LoadProgressHook)) {}

// Once aborted, reads_until_poll_ stays 0, so every later ReadBytes comes back here and fails.
bool CDocArchive::PollAbort() {
  aborted_ = aborted_ || (abort_hook_ && abort_hook_());
  if (!aborted_) reads_until_poll_ = kReadsPerPoll;
  return !aborted_;
}

void CDocArchive::ReportProgress(size_t bytes_read) const {
  if (progress_hook_) progress_hook_(static_cast<uint32_t>(bytes_read));
}

void CDocArchive::ReportStatus(LoadStatus status) {
  if (ClassOf(status) <= GetStatusClass()) return;
  if (status_hook_) status_hook_(status);
  status_ = status;
}

void CDocArchive::SetWindow(std::span<const uint8_t> window) {
  // The new window may begin with bytes that the old one still held, so just the growth is noted:
  // with delivered_ at 100 and 10 bytes unread, a window of 50 starts at 90, ends at 140 and notes
  // 40.
  const uint64_t delivered = GetPosition() + window.size();
  if (delivered > delivered_) NoteLoadInput(delivered - delivered_);
  delivered_ = delivered;
  window_ = window;
}

bool CDocArchive::ReadAcrossWindows(uint8_t* bytes, uint64_t count) {
  while (count > 0) {
    // A refill may succeed with an empty window, so the loop asks again. On failure the bytes
    // already taken stay consumed.
    if (window_.empty() && !FillWindow()) return false;
    const size_t step = std::min<uint64_t>(count, window_.size());
    if (bytes) bytes = std::copy_n(window_.data(), step, bytes);
    window_ = window_.subspan(step);
    count -= step;
  }
  return true;
}

bool CDocArchive::SkipBytes(uint64_t count) { return ReadAcrossWindows(nullptr, count); }

std::optional<std::span<const uint8_t>> CDocArchive::ReadBlock(uint32_t count) {
  const auto bytes = GetBuffer(count);
  if (bytes) window_ = window_.subspan(count);
  return bytes;
}

// What only one of the two forms has.
std::optional<std::span<const uint8_t>> CDocArchive::GetBuffer(uint32_t) { return std::nullopt; }
bool CDocArchive::SkipTaggedField(FieldTag) { return false; }
bool CDocArchive::ReadLength(uint32_t&) { return false; }
bool CDocArchive::WriteLength(uint32_t) { return false; }
bool CDocArchive::BeginRecord(uint32_t&) { return false; }
bool CDocArchive::EndRecord(uint32_t) { return false; }

void CDocArchive::AddObject(int32_t id, CRefPtr<CRefObject> object) {
  if (id <= 0) return;
  read_objects_[id] = {std::move(object), /*open=*/nesting_ > 0};
  if (nesting_ > 0) open_ids_.push_back(id);
}

const CDocArchive::ReadObject* CDocArchive::EntryOf(int32_t reference) const {
  // kInt32Min has no positive counterpart in 32 bits, so it must not reach the negation below.
  if (reference >= 0 || reference == kInt32Min) return nullptr;
  const auto entry = read_objects_.find(-reference);
  return entry == read_objects_.end() ? nullptr : &entry->second;
}

CRefObject* CDocArchive::ShareObject(int32_t reference) {
  const ReadObject* entry = EntryOf(reference);
  if (!entry || entry->open) return nullptr;
  // An object of depth 56 shared at nesting 200 makes 256 and passes; one of depth 57 fails.
  const int depth = nesting_ + entry->depth;
  const uint64_t expanded = expanded_records_ + entry->expanded_records;
  if (depth > ScopedNesting::kLimit ||
      expanded > kExpansionAllowance + kExpansionPerRecord * records_) {
    ReportStatus(LoadStatus::TransferFailed);
    return nullptr;
  }
  deepest_ = std::max(deepest_, depth);
  // This counts towards every open record, since each takes the difference from its own start.
  expanded_records_ = expanded;
  return entry->object.GetPtr();
}

int32_t CDocArchive::FindObject(const CRefObject* object) const {
  const auto entry = written_objects_.find(object);
  return entry == written_objects_.end() ? 0 : -entry->second.id;
}

int32_t CDocArchive::FindOrAddObject(const CRefObject* object) {
  if (const int32_t reference = FindObject(object)) return reference;
  const int32_t id = ++last_written_id_;
  // An object without references is not ours to hold: releasing it would delete it.
  const bool counted = object && object->RefCount() > 0;
  written_objects_[object] = {id, CRefPtr<const CRefObject>(counted ? object : nullptr)};
  return id;
}

int32_t CDocArchive::FindOrAddStoredReference(uint32_t word) {
  const auto [entry, added] = written_references_.try_emplace(word, last_written_id_ + 1);
  if (!added) return -entry->second;
  return ++last_written_id_;
}

void CDocArchive::ResetObjects() {
  // The actions run before the tables are cleared, so they can still look objects up. The list is
  // moved out first, so an action that adds another leaves it for the next reset.
  for (const auto& action : std::exchange(end_actions_, {})) action();
  read_objects_.clear();
  written_objects_.clear();
  written_references_.clear();
  last_written_id_ = 0;
}

ScopedNesting::ScopedNesting(CDocArchive& archive)
    : archive_(archive),
      outer_deepest_(archive.deepest_),
      expanded_before_(archive.expanded_records_++),
      open_before_(archive.open_ids_.size()) {
  ++archive.records_;
  archive.deepest_ = ++archive.nesting_;
  if (!*this) archive.ReportStatus(LoadStatus::TransferFailed);
}

ScopedNesting::~ScopedNesting() {
  for (auto& ids = archive_.open_ids_; ids.size() > open_before_; ids.pop_back()) {
    const auto entry = archive_.read_objects_.find(ids.back());
    if (entry == archive_.read_objects_.end()) continue;
    entry->second.open = false;
    // The depth is relative to this record, so it is taken before nesting_ drops: at level 3 with
    // the deepest child at level 5, it is 2.
    entry->second.depth = archive_.deepest_ - archive_.nesting_;
    entry->second.expanded_records = archive_.expanded_records_ - expanded_before_;
  }
  --archive_.nesting_;
  archive_.deepest_ = std::max(archive_.deepest_, outer_deepest_);
}

}  // namespace tvn

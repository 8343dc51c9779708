#include "archive/doc_archive.h"

namespace tvn {
namespace {

constexpr uint32_t kReadsPerPoll = 1024;

}  // namespace

CDocArchive::CDocArchive(uint16_t version, bool polls_abort)
    : version_(version),
      abort_hook_(polls_abort ? GetService(AbortCheckHook) : nullptr),
      status_hook_(GetService(StatusReportHook)),
      progress_hook_(GetService(LoadProgressHook)) {}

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
  delivered_ = GetPosition() + window.size();
  window_ = window;
}

bool CDocArchive::ReadAcrossWindows(uint8_t* bytes, uint64_t count) {
  while (count > 0) {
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
  if (id > 0) read_objects_[id] = std::move(object);
}

CRefObject* CDocArchive::ObjectOf(int32_t reference) const {
  if (reference >= 0 || reference == kInt32Min) return nullptr;
  const auto entry = read_objects_.find(-reference);
  return entry == read_objects_.end() ? nullptr : entry->second.GetPtr();
}

int32_t CDocArchive::FindObject(const CRefObject* object) const {
  const auto entry = written_objects_.find(object);
  return entry == written_objects_.end() ? 0 : -entry->second.id;
}

int32_t CDocArchive::FindOrAddObject(const CRefObject* object) {
  if (const int32_t reference = FindObject(object)) return reference;
  const auto id = static_cast<int32_t>(written_objects_.size() + 1);
  // An object without references is not ours to hold: releasing it would delete it.
  const bool counted = object && object->RefCount() > 0;
  written_objects_[object] = {id, CRefPtr<const CRefObject>(counted ? object : nullptr)};
  return id;
}

void CDocArchive::ResetObjects() {
  read_objects_.clear();
  written_objects_.clear();
}

}  // namespace tvn

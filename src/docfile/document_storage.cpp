/*
 * Opens a structured-storage document for reading and gives its drawing stream as a ByteSource.
 * Open tells a storage from other files, copies it to a temporary file, has the sector chains
 * checked and then opens the copy, or the file itself when copying failed. Attach takes over a
 * storage that is already open instead. Both begin with Close, which releases the root before it
 * deletes the copy.
 */
#include "docfile/document_storage.h"

#include <objbase.h>

#include <vector>

#include "docfile/compound_file_check.h"

namespace tvn {
namespace {

constexpr char kTemporaryPrefix[] = "tvn";
constexpr char kDrawingStreamName[] = "VelluminDoc";

// Zero-terminated.
std::vector<WCHAR> Widened(const char* text) {
  // The length -1 makes the count include the terminating zero. The extra element keeps the result
  // terminated even when the conversion fails and gives 0.
  const int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::vector<WCHAR> wide(size + 1);
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
  return wide;
}

// True also when there is no such file.
bool DeleteTemporaryFile(const std::string& path) {
  if (path.empty()) return true;
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // A copy may be read-only.
  return ::DeleteFileA(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Some implementations of the storage follow a damaged sector chain for ever.
bool IsSoundStorageFile(const std::string& path) {
  const std::unique_ptr<ByteSource> file = OpenFileSource(path);
  return file && IsSoundCompoundFile(*file);
}

struct StreamReleaser {
  void operator()(IStream* stream) const { stream->Release(); }
};
using UniqueStream = std::unique_ptr<IStream, StreamReleaser>;

class StreamSource : public ByteSource {
 public:
  StreamSource(UniqueStream stream, uint64_t size) : stream_(std::move(stream)), size_(size) {}
  uint64_t Size() const override { return size_; }

 private:
  // Seeks before every read, so calls may come in any order. Read can succeed with fewer bytes
  // than asked for, hence the comparison of the count.
  bool Fetch(uint64_t offset, std::span<uint8_t> bytes) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<int64_t>(offset);
    ULONG count = 0;
    return SUCCEEDED(stream_->Seek(position, STREAM_SEEK_SET, nullptr)) &&
           SUCCEEDED(stream_->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &count)) &&
           count == bytes.size();
  }

  UniqueStream stream_;
  uint64_t size_;
};

}  // namespace

void StorageReleaser::operator()(IStorage* storage) const { storage->Release(); }

CompoundResult DocumentStorage::Open(const std::string& path) {
  Close();
  const HRESULT is_storage = ::StgIsStorageFile(Widened(path.c_str()).data());
  // S_FALSE means a readable file of another kind, which lets the caller try the RIFF form; an
  // error code ends the load.
  if (is_storage != S_OK)
    return is_storage == S_FALSE ? CompoundResult::NotCompound : CompoundResult::Failed;

  // This is a reference, not a copy: Close clears temporary_path_, so `opened` must not be used
  // after it.
  const std::string& opened = MakeTempDocumentCopy(path) ? temporary_path_ : path;
  IStorage* root = nullptr;
  if (!IsSoundStorageFile(opened) ||
      FAILED(::StgOpenStorage(Widened(opened.c_str()).data(), nullptr,
                              STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root))) {
    Close();
    return CompoundResult::Failed;
  }
  root_.reset(root);
  return CompoundResult::Succeeded;
}

void DocumentStorage::Attach(UniqueStorage root) {
  Close();
  root_ = std::move(root);
}

std::unique_ptr<ByteSource> DocumentStorage::OpenDrawingStream() const {
  IStream* opened = nullptr;
  if (!root_ || FAILED(root_->OpenStream(Widened(kDrawingStreamName).data(), nullptr,
                                         STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &opened))) {
    return nullptr;
  }
  UniqueStream stream(opened);
  // The stream already has its owner here, so a failed Stat releases it. STATFLAG_NONAME spares an
  // allocated name that would have to be freed.
  STATSTG status;
  if (FAILED(stream->Stat(&status, STATFLAG_NONAME))) return nullptr;
  return std::make_unique<StreamSource>(std::move(stream), status.cbSize.QuadPart);
}

void DocumentStorage::Close() {
  // The root goes first, because an open storage would keep its file from being deleted.
  root_.reset();
  DeleteTempFiles();
}

bool DocumentStorage::MakeTempDocumentCopy(const std::string& path) {
  char directory[MAX_PATH];
  char name[MAX_PATH];
  const DWORD length = ::GetTempPathA(MAX_PATH, directory);
  if (length == 0 || length >= MAX_PATH) return false;
  temporary_path_.reserve(MAX_PATH);  // So that the new file's name cannot get lost.
  if (!::GetTempFileNameA(directory, kTemporaryPrefix, 0, name)) return false;
  temporary_path_ = name;
  // GetTempFileNameA, given 0 as the number, has already created an empty file of this name, so
  // the copy must be allowed to overwrite it.
  if (!::CopyFileA(path.c_str(), name, /*bFailIfExists=*/FALSE)) {
    DeleteTempFiles();
    return false;
  }
  hold_ = OpenFileHandle(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  return true;
}

void DocumentStorage::DeleteTempFiles() {
  hold_.reset();
  // Each call tries an earlier leftover again. An empty path counts as deleted, so calling this
  // without any copy does nothing.
  if (DeleteTemporaryFile(leftover_path_)) leftover_path_.clear();
  if (!DeleteTemporaryFile(temporary_path_)) leftover_path_ = std::move(temporary_path_);
  temporary_path_.clear();
}

}  // namespace tvn

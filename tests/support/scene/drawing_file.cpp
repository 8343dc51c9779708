/*
 * Turns a drawing into the bytes of a file, either a RIFF form or a stream within a
 * structured-storage file. Both take the same path: Components encodes the parts in a fixed order
 * and joins them, and the wrapper of the form goes round the result. The storage is built on disk,
 * in a temporary file that is read back and then deleted. Failures there throw, while LoadFile and
 * SaveFile report theirs through the result.
 */
#include "support/scene/drawing_file.h"

#include <objbase.h>

#include <stdexcept>

#include "base/handles.h"
#include "support/archives.h"
#include "support/scene/riff_encoder.h"
#include "support/scene/stream_encoder.h"

namespace tvn::test::scene {
namespace {

constexpr int kOrdinaryPages = 1;
constexpr int kMasterPages = 3;

struct ComReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
using ComOwner = std::unique_ptr<IUnknown, ComReleaser>;

// `what` completes the message: "make a storage" becomes "Cannot make a storage".
void Require(bool done, const char* what) {
  if (!done) throw std::runtime_error(std::string("Cannot ") + what);
}

std::vector<WCHAR> WideText(const std::string& text) {
  // Text never has more wide characters than bytes, so its size and one for the terminator are
  // enough.
  std::vector<WCHAR> wide(text.size() + 1);
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), wide.size());
  return wide;
}

void SaveStorage(const std::string& path, const std::string& stream_name, const Bytes& contents) {
  // COM demands exclusive sharing for a stream inside a storage, so one mode serves both.
  constexpr DWORD kMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  IStorage* storage = nullptr;
  Require(SUCCEEDED(StgCreateDocfile(WideText(path).data(), kMode, 0, &storage)), "make a storage");
  const ComOwner storage_owner(storage);
  IStream* stream = nullptr;
  Require(SUCCEEDED(storage->CreateStream(WideText(stream_name).data(), kMode, 0, 0, &stream)),
          "make a stream");
  // Owners are destroyed in reverse order, the stream before its storage. Both are gone on return,
  // which closes the file so that StorageFile can read it.
  const ComOwner stream_owner(stream);
  Require(contents.empty() || SUCCEEDED(stream->Write(contents.data(), contents.size(), nullptr)),
          "write a stream");
}

// Each component has an encoder of its own, since back-references never cross components.
template <class FormEncoder>
Bytes Components(const Drawing& drawing) {
  const auto kind = [](int value) { return Properties{{{Property::kListKind, value}}}; };
  Bytes stored = FormEncoder(drawing.compressed).DocumentProperties(drawing.properties);
  stored.Add(FormEncoder(drawing.compressed)
                 .PageList(kind(kOrdinaryPages), drawing.pages, drawing.current_page));
  // Without master pages the list is left out altogether, not written empty.
  if (!drawing.master_pages.empty()) {
    stored.Add(
        FormEncoder(drawing.compressed).PageList(kind(kMasterPages), drawing.master_pages, 0));
  }
  for (const RawComponent& component : drawing.components)
    stored.Add(FormEncoder(drawing.compressed).Component(component));
  return stored;
}

}  // namespace

Bytes RiffFile(const Drawing& drawing) {
  return RiffForm(Components<RiffEncoder>(drawing), drawing.riff_version);
}

Bytes CompoundStream(const Drawing& drawing) {
  return DrawingStream(Components<StreamEncoder>(drawing), drawing.compressed);
}

Bytes StorageFile(const Bytes& stream, const std::string& stream_name) {
  // This leaves an empty file at the path, which STGM_CREATE allows the storage to replace.
  const TempFile file;
  SaveStorage(file.path(), stream_name, stream);
  return LoadFile(file.path());
}

Bytes DrawingFile(const Drawing& drawing, FileForm form) {
  return form == FileForm::Riff ? RiffFile(drawing) : StorageFile(CompoundStream(drawing));
}

Bytes SymbolRecord(const Symbol& symbol, FileForm form) {
  return form == FileForm::Riff ? RiffEncoder().OneSymbol(symbol)
                                : StreamEncoder().OneSymbol(symbol);
}

Bytes LoadFile(const std::string& path) {
  const auto file =
      OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  if (!file) return {};
  Bytes contents;
  contents.resize(GetFileSize(file.get(), nullptr));
  DWORD count = 0;
  ReadFile(file.get(), contents.data(), contents.size(), &count, nullptr);
  // Cuts the buffer to what was read, so a failed read gives an empty result.
  contents.resize(count);
  return contents;
}

bool SaveFile(const std::string& path, const Bytes& contents) {
  const auto file = OpenFileHandle(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  // Compared with the size below, so that a partial write counts as a failure.
  DWORD count = 0;
  return file && WriteFile(file.get(), contents.data(), contents.size(), &count, nullptr) &&
         count == contents.size();
}

TempFile::TempFile(const Bytes& contents) {
  char folder[MAX_PATH], path[MAX_PATH];
  // Given 0 as its number, GetTempFileNameA finds an unused name and creates the file, which
  // SaveFile then overwrites.
  Require(GetTempPathA(MAX_PATH, folder) && GetTempFileNameA(folder, "scn", 0, path) &&
              SaveFile(path, contents),
          "write a temporary file");
  path_ = path;
}

TempFile::~TempFile() {
  // DeleteFileA refuses a read-only file, so the attributes are reset first.
  SetFileAttributesA(path(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path());
}

}  // namespace tvn::test::scene

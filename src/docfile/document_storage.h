#pragma once

#include <memory>
#include <string>

#include "base/byte_source.h"
#include "base/handles.h"

struct IStorage;

namespace tvn {

struct StorageReleaser {
  void operator()(IStorage* storage) const;
};
using UniqueStorage = std::unique_ptr<IStorage, StorageReleaser>;

enum class CompoundResult { NotCompound, Failed, Succeeded };

// A document's structured storage, which is only read. It stays open, and so is opened on a
// temporary copy, while the user's file is only held against writers.
class DocumentStorage : Pinned {
 public:
  ~DocumentStorage() { Close(); }

  bool IsOpen() const { return root_ != nullptr; }
  // Works on the file itself when no copy can be made.
  CompoundResult Open(const std::string& path);
  // The storage of a container in which the document is embedded.
  void Attach(UniqueStorage root);
  // Null when there is no such stream.
  std::unique_ptr<ByteSource> OpenDrawingStream() const;
  // Releases the storage and the user's file, and deletes the copy.
  void Close();

  // Empty without a copy.
  const std::string& temporary_path() const { return temporary_path_; }

 private:
  bool MakeTempDocumentCopy(const std::string& path);
  void DeleteTempFiles();

  UniqueStorage root_;
  UniqueKernelHandle hold_;
  std::string temporary_path_;
  std::string leftover_path_;  // A copy that could not be deleted at the first try.
};

}  // namespace tvn

// Stores a scene as a drawing file. Nothing here uses the library's own writers, so that these
// files are an independent check of its readers.
#pragma once

#include <string>

#include "support/scene/scene.h"

namespace tvn::test::scene {

enum class FileForm { Riff, Compound };
inline constexpr FileForm kFileForms[] = {FileForm::Riff, FileForm::Compound};

Bytes RiffFile(const Drawing& drawing);
// The one stream of the compound form, and the structured-storage file around such a stream.
Bytes CompoundStream(const Drawing& drawing);
Bytes StorageFile(const Bytes& stream, const std::string& stream_name = "VelluminDoc");
Bytes DrawingFile(const Drawing& drawing, FileForm form);

// One symbol's record, as it stands in a chunk's data or in the stream. In the RIFF form, pictures
// and data need chunks of their own, and so a whole file.
Bytes SymbolRecord(const Symbol& symbol, FileForm form);

// A file that cannot be read is empty.
Bytes LoadFile(const std::string& path);
bool SaveFile(const std::string& path, const Bytes& contents);

// A file in the temporary folder, for the life of this object. Its name begins with "scn".
class TempFile {
 public:
  explicit TempFile(const Bytes& contents = {});
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

}  // namespace tvn::test::scene

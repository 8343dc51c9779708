#include <gtest/gtest.h>

#include <string>

#include "base/win32.h"

namespace {

// Several test programs run at once, and some tests name or count the files in the temporary
// folder, as the library's copies of compound files lie there: each program has a folder of its
// own, emptied and removed when it ends.
class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder() {
    char shared[MAX_PATH] = {};
    if (!GetTempPathA(MAX_PATH, shared)) return;
    const std::string folder =
        std::string(shared) + "tvntests." + std::to_string(GetCurrentProcessId());
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      return;
    }
    folder_ = folder;
    SetEnvironmentVariableA("TMP", folder_.c_str());
    SetEnvironmentVariableA("TEMP", folder_.c_str());
  }
  ~OwnTemporaryFolder() {
    if (folder_.empty()) return;
    WIN32_FIND_DATAA file;
    const HANDLE search = FindFirstFileA((folder_ + "\\*").c_str(), &file);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string path = folder_ + "\\" + file.cFileName;
        if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
          SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(path.c_str());
        }
      } while (FindNextFileA(search, &file));
      FindClose(search);
    }
    RemoveDirectoryA(folder_.c_str());
  }
  OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
  OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

 private:
  std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
  const OwnTemporaryFolder temporary;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

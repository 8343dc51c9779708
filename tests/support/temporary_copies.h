#pragma once

#include <string>

#include "base/win32.h"

namespace tvn::test {

// The library's copies of compound files that lie in the temporary folder.
inline int CountTemporaryCopies() {
  char directory[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, directory);
  WIN32_FIND_DATAA file;
  const HANDLE search = FindFirstFileA((std::string(directory) + "tvn*.tmp").c_str(), &file);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 1;
  while (FindNextFileA(search, &file)) ++count;
  FindClose(search);
  return count;
}

}  // namespace tvn::test

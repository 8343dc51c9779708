// Runs the fuzz targets on their seeds, and on the inputs that once crashed or hung the library.
#include <gtest/gtest.h>

#include "base/win32.h"
#include "support/host_view.h"
#include "support/scene/drawing_file.h"
#include "targets.h"

namespace tvn::test {
namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  WIN32_FIND_DATAA file;
  const HANDLE search = FindFirstFileA((folder + "*").c_str(), &file);
  for (bool found = search != INVALID_HANDLE_VALUE; found; found = FindNextFileA(search, &file)) {
    if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      paths.push_back(folder + file.cFileName);
  }
  FindClose(search);
  return paths;
}

// Seeds that do not load would leave their target with nothing to explore.
TEST(FuzzTargets, LoadTheirFirstAndLastSeeds) {
  for (const FuzzTarget& target : kFuzzTargets) {
    const std::vector<Bytes> seeds = target.seeds();
    EXPECT_TRUE(target.run(seeds.front()) && target.run(seeds.back())) << target.name;
  }
}

TEST(FuzzTargets, SurviveTheKeptInputs) {
  constexpr DWORD kMostMilliseconds = 30'000;  // Generous, for an emulator on a busy machine.
  int replayed = 0;
  for (const FuzzTarget& target : kFuzzTargets) {
    for (const std::string& path : FilesIn("kept/" + std::string(target.name) + "/")) {
      ++replayed;
      std::printf("%s\n", path.c_str());  // A crash ends the log with this.
      std::fflush(stdout);
      const DWORD start = GetTickCount();
      target.run(scene::LoadFile(path));
      EXPECT_LT(GetTickCount() - start, kMostMilliseconds) << path;
    }
  }
  EXPECT_GT(replayed, 0);
}

// Drawn as a host draws them, with the whole allowance of work that a host's drawing gets, each
// finishes within some 20 seconds of GDI's work, in a window and in a patch of it.
TEST(FuzzTargets, DrawTheKeptInputsWithinTheirAllowanceAsHostsDo) {
  constexpr RECT kPatch{350, 250, 450, 350};
  for (const FuzzTarget& target : kFuzzTargets) {
    for (const std::string& path : FilesIn("kept/" + std::string(target.name) + "/")) {
      const scene::TempFile file(target.file(scene::LoadFile(path)));
      TvnDrawing* const drawing = LoadDrawing(file.path());
      if (!drawing) continue;
      const Canvas canvas(800, 600);
      for (const bool patched : {false, true}) {
        const DWORD start = GetTickCount();
        DrawView(drawing, canvas, {}, patched ? std::optional(kPatch) : std::nullopt);
        const DWORD took = GetTickCount() - start;
        std::printf("%s%s: %u ms\n", path.c_str(), patched ? " in a patch" : "",
                    static_cast<unsigned>(took));
        std::fflush(stdout);
        EXPECT_LT(took, kMostDrawingMilliseconds) << path << patched;
      }
      FreeDrawing(drawing);
    }
  }
}

}  // namespace
}  // namespace tvn::test

// Runs the fuzz targets on their seeds, and on the inputs that once crashed or hung the library.
#include <gtest/gtest.h>

#include "base/scope_guard.h"
#include "base/win32.h"
#include "interface/library.h"
#include "render/engine_settings.h"
#include "render/render_context.h"
#include "support/counted_work.h"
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

// As the fuzzers run them: a call that works past its allowance, or for longer than its work stands
// for, aborts.
TEST(FuzzTargets, SurviveTheKeptInputs) {
  ASSERT_TRUE(CDrawingLibApp::Start());  // Which reads the settings.
  const ScopedValue loud(GetEngineSettings().fail_on_overspend, true);
  const ScopedValue slow(GetEngineSettings().fail_on_slow_call, true);
  int replayed = 0;
  for (const FuzzTarget& target : kFuzzTargets) {
    for (const std::string& path : FilesIn("kept/" + std::string(target.name) + "/")) {
      ++replayed;
      std::printf("%s\n", path.c_str());  // A crash ends the log with this.
      std::fflush(stdout);
      target.run(scene::LoadFile(path));
    }
  }
  EXPECT_GT(replayed, 0);
}

// Drawn as a host draws them, with the whole allowance of work that a host's drawing gets, each
// stays within it, in a window and in a patch of it.
TEST(FuzzTargets, DrawTheKeptInputsWithinTheirAllowanceAsHostsDo) {
  constexpr RECT kPatch{350, 250, 450, 350};
  const uint64_t capacity = DrawingAllowance(800 * 600).capacity();
  for (const FuzzTarget& target : kFuzzTargets) {
    for (const std::string& path : FilesIn("kept/" + std::string(target.name) + "/")) {
      const Bytes bytes = target.file(scene::LoadFile(path));
      const scene::TempFile file(bytes);
      TvnDrawing* const drawing = LoadDrawing(file.path());
      if (!drawing) continue;
      const Canvas canvas(800, 600);
      for (const bool patched : {false, true}) {
        std::printf("%s%s\n", path.c_str(), patched ? " in a patch" : "");
        const CallWork work = WorkOf(
            [&] { DrawView(drawing, canvas, {}, patched ? std::optional(kPatch) : std::nullopt); });
        // A drawing that asks for no work is not counted.
        if (work.capacity) ExpectWithinTheBound(work, capacity, bytes.size());
      }
      FreeDrawing(drawing);
    }
  }
}

}  // namespace
}  // namespace tvn::test

// A host that lives long, and one with several threads.
#ifdef _WIN32
#include <malloc.h>
#else
#include <sanitizer/allocator_interface.h>
#endif

#include <deque>

#include "api/host.h"
#include "support/legacy_file.h"
#include "support/scene/every_kind.h"
#include "support/temporary_copies.h"
#include "support/threads.h"

namespace tvn::test {
namespace {

// The bytes in use on the heap that the library allocates from.
size_t CountHeapBytes() {
#ifdef _WIN32
  // A zeroed _HEAPINFO starts the walk, and each call moves it to the next block until the status
  // is other than _HEAPOK. Free blocks are part of the walk and are left out of the sum.
  size_t bytes = 0;
  for (_HEAPINFO block{}; _heapwalk(&block) == _HEAPOK;) {
    if (block._useflag == _USEDENTRY) bytes += block._size;
  }
  return bytes;
#else
  return __sanitizer_get_current_allocated_bytes();
#endif
}

// A few specimens each, in either form, whole and cut short; and the older format.
std::deque<TempFile> SoundAndDamagedFiles() {
  // Specimens are dealt out in turn, a group for each. A drawing gives four files and the older
  // format two, 12 * 4 + 2 = 50, with sound and cut ones alternating. The last of the four has its
  // stream cut but its storage whole.
  constexpr size_t kDrawings = 12;
  std::vector<Symbols> drawings(kDrawings);
  size_t index = 0;
  for (const Specimen& specimen : Specimens())
    drawings[index++ % kDrawings].push_back(Group(specimen.symbols));

  std::deque<TempFile> files;
  const auto cut = [](const Bytes& bytes) { return bytes.First(bytes.size() * 4 / 5); };
  for (const Symbols& symbols : drawings) {
    const Bytes riff = RiffFile(OnePage(symbols)), stream = CompoundStream(OnePage(symbols));
    for (const Bytes& file : {riff, cut(riff), StorageFile(stream), StorageFile(cut(stream))}) {
      files.emplace_back(file);
    }
  }
  files.emplace_back(RichLegacyFile().Build());
  files.emplace_back(cut(RichLegacyFile().Build()));
  return files;
}

TEST(Endurance, AThousandCyclesLeaveHeapGdiObjectsAndTemporaryFolderAsTheyWere) {
  constexpr size_t kCycles = sizeof(void*) == 8 ? 1000 : 50;  // The 32-bit run may be emulated.
  const std::deque<TempFile> files = SoundAndDamagedFiles();
  Canvas canvas(40, 40);
  const RECT whole = Whole(canvas);
  const auto cycle = [&](size_t count) {
    size_t drawn = 0;
    for (size_t i = 0; i < count; ++i) {
      TvnDrawing* drawing = LoadDrawing(files[i % files.size()].path());
      // Adds 1 for a sound file and 0 for a cut one. As the two alternate, the total over an even
      // count is half of it.
      drawn += DrawPage(drawing, canvas.dc(), &whole, nullptr, 0, TVN_DRAW_ATTRIBUTES,
                        TVN_MAP_FIT_CENTER, 0);
      FreeDrawing(drawing);
    }
    return drawn;
  };

  cycle(files.size());  // Fills the caches of fonts and glyphs.
  const int objects = CountGdiObjects();
  const int copies = CountTemporaryCopies();
  // Read last before the cycles and first after them, so that nothing the other counts may
  // allocate falls between.
  const size_t bytes = CountHeapBytes();
  const size_t drawn = cycle(kCycles);
  EXPECT_EQ(CountHeapBytes(), bytes);
  EXPECT_EQ(CountTemporaryCopies(), copies);
  EXPECT_EQ(CountGdiObjects(), objects);
  EXPECT_EQ(drawn, kCycles / 2);
}

TEST(Endurance, TwoThreadsGetThePicturesThatOneGets) {
  constexpr int kRounds = 3, kWidth = 500, kHeight = 350;
  // Both hold text of every kind that their formats have.
  const TempFile files[] = {TempFile(RiffFile(EveryKind())), TempFile(RichLegacyFile().Build())};
  const auto load_and_draw = [](const TempFile& file, Canvas& canvas) {
    TvnDrawing* drawing = LoadDrawing(file.path());
    const RECT whole = Whole(canvas);
    canvas.Clear();
    EXPECT_TRUE(DrawPage(drawing, canvas.dc(), &whole, nullptr, 0, TVN_DRAW_ATTRIBUTES,
                         TVN_MAP_FIT_CENTER, 0));
    FreeDrawing(drawing);
  };

  // The jobs keep references to these canvases. A deque leaves its elements where they are when
  // another is added at the end; a vector could move them.
  std::deque<Canvas> alone;
  std::vector<std::function<void()>> jobs;
  for (const TempFile& file : files) {
    Canvas& expected = alone.emplace_back(kWidth, kHeight);
    load_and_draw(file, expected);
    // A job loads the file anew in each round and draws on its own canvas. It shares only the file
    // and the expected picture, which must outlive it.
    jobs.push_back([&] {
      Canvas canvas(kWidth, kHeight);
      for (int round = 0; round < kRounds; ++round) {
        load_and_draw(file, canvas);
        EXPECT_EQ(canvas.Differences(expected), 0);
      }
    });
  }
  RunOnThreads(jobs);
}

}  // namespace
}  // namespace tvn::test

/*
 * Loads drawings from good, missing, locked, cut and damaged files, and checks both the result and
 * what is left behind. Scenes are written to temporary files in the RIFF or compound form, or
 * built in the older format, and opened through the public functions. Many tests count temporary
 * copies or GDI objects before and after, and use a FALSE from FreeAllDrawings as proof that no
 * drawing stayed open. The status callback tests depend on order, since a callback is registered
 * for the next load alone. The last test covers the conversions between numbers and text.
 */
#include <algorithm>
#include <chrono>
#include <random>

#include "api/host.h"
#include "support/legacy_file.h"
#include "support/scene/every_kind.h"
#include "support/temporary_copies.h"

namespace tvn::test {
namespace {

// The final TRUE asks for a new drawing where there is none to read; plain LoadDrawing fails in
// that case.
TvnDrawing* LoadOrCreate(const char* path) {
  const LoadDrawingParams params{sizeof params, path, TRUE};
  return LoadDrawingEx(&params);
}

TEST(Load, OpensBothVersionsOfTheOlderFormat) {
  Canvas pictures[] = {{640, 480}, {640, 480}};
  for (const int version : {1, 2}) {
    const TempFile file(RichLegacyFile().Build(version));
    TvnDrawing* drawing = LoadDrawing(file.path());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(GetNumberOfPages(drawing), 2);
    EXPECT_EQ(GetNumberOfLayers(drawing), 2);
    const Canvas& canvas = pictures[version - 1];
    const RECT whole = Whole(canvas);
    EXPECT_TRUE(DrawPage(drawing, canvas.dc(), &whole, nullptr, 0, TVN_DRAW_ATTRIBUTES,
                         TVN_MAP_FIT_CENTER, 0));
    FreeDrawing(drawing);
  }
  // Two blank pictures would also be equal, so the first must hold plenty of ink.
  EXPECT_GT(pictures[0].InkCount(), 10000);
  EXPECT_EQ(pictures[0].Differences(pictures[1]), 0);
}

TEST(Load, CreatesADrawingOnlyForAMissingOrEmptyFile) {
  const TempFile empty;
  for (const char* path : {"no such file", empty.path()}) {
    EXPECT_FALSE(LoadDrawing(path));
    TvnDrawing* drawing = LoadOrCreate(path);
    EXPECT_EQ(GetNumberOfPages(drawing), 1);
    EXPECT_EQ(GetNumberOfLayers(drawing), 1);
    EXPECT_EQ(GetCurrentLayer(drawing), 1);
    EXPECT_EQ(GetDrawingVersion(drawing), 1);
    EXPECT_TRUE(FreeDrawing(drawing));
    // A handle that was already freed has to be refused, not freed twice.
    EXPECT_FALSE(FreeDrawing(drawing));
  }
  const TempFile locked(RiffFile(OnePage({})));
  // Share mode 0 keeps others from opening the file while the handle lives. The file exists but
  // cannot be read, and a new drawing must not hide that.
  const auto lock = OpenFileHandle(locked.path(), GENERIC_READ, 0, OPEN_EXISTING);
  EXPECT_FALSE(LoadOrCreate(locked.path()));
  EXPECT_FALSE(LoadOrCreate(nullptr));
  EXPECT_FALSE(LoadDrawingEx(nullptr));
  EXPECT_FALSE(FreeAllDrawings());
}

TEST(Load, TellsTheVersionOfTheFileUnlessAPropertyDoes) {
  Drawing drawing = OnePage({});
  // The RIFF form gives 0x200 back as version 2, while the compound form of the same scene gives
  // 1.
  drawing.riff_version = 0x200;
  EXPECT_EQ(GetDrawingVersion(OpenDrawing(drawing)), 2);
  EXPECT_EQ(GetDrawingVersion(OpenDrawing(drawing, FileForm::Compound)), 1);
  // With this property present both forms answer 0, whatever they said before.
  drawing.properties.items.push_back({133, 0x400});
  for (const FileForm form : kFileForms)
    EXPECT_EQ(GetDrawingVersion(OpenDrawing(drawing, form)), 0);
}

TEST(Load, OpensAFileTwiceAndWhenItIsReadOnly) {
  const int copies = CountTemporaryCopies();
  for (const FileForm form : kFileForms) {
    const Bytes contents = DrawingFile(OnePage({}), form);
    const TempFile file(contents);
    // The normal attribute comes last because Windows does not delete a file that is still
    // read-only.
    for (const DWORD attributes : {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_NORMAL}) {
      SetFileAttributesA(file.path(), attributes);
      TvnDrawing* first = LoadDrawing(file.path());
      // The second handle is not kept, so only FreeAllDrawings can release it.
      EXPECT_TRUE(first && LoadDrawing(file.path()));
      EXPECT_TRUE(FreeAllDrawings());
      EXPECT_FALSE(FreeDrawing(first));
    }
    EXPECT_EQ(LoadFile(file.path()), contents);
  }
  EXPECT_EQ(CountTemporaryCopies(), copies);
}

TEST(Load, ACutFileFailsAndLeavesNothing) {
  const Drawing drawing = OnePage({Group({Patch(PxBox(0, 0, 9, 9), kRed).Named("a")})});
  const Bytes riff = RiffFile(drawing);
  const Bytes stream = CompoundStream(drawing);
  const Bytes storage = StorageFile(stream);
  FreeAllDrawings();  // Starts the library, with its own GDI objects.
  const int copies = CountTemporaryCopies();
  const int objects = CountGdiObjects();
  // The RIFF file is cut to 10 to 90 percent. The stream is cut to 55 to 95 percent inside an
  // intact storage, and the storage itself to 5 to 45 percent, so both the container and its
  // contents get to fail.
  for (size_t tenths = 1; tenths < 10; ++tenths) {
    for (const Bytes& cut : {riff.First(riff.size() * tenths / 10),
                             StorageFile(stream.First(stream.size() * (tenths + 10) / 20)),
                             storage.First(storage.size() * tenths / 20)}) {
      EXPECT_FALSE(LoadDrawing(TempFile(cut).path())) << tenths << ' ' << cut.size();
    }
  }
  EXPECT_FALSE(FreeAllDrawings());
  EXPECT_EQ(CountTemporaryCopies(), copies);
  EXPECT_EQ(CountGdiObjects(), objects);
}

// Damage where a storage keeps its header, its allocation table and its directory.
TEST(Load, ADamagedStorageFailsOrLoadsPromptlyAndLeavesNothing) {
  constexpr int kTries = 300;
  constexpr size_t kFirstSectors = 3 * 512;
  const Bytes file = DrawingFile(EveryKind(), FileForm::Compound);
  // The fixed seed makes a failing round repeat.
  std::mt19937 random(20240229);
  FreeAllDrawings();
  const int copies = CountTemporaryCopies();
  const auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < kTries; ++i) {
    Bytes damaged = file;
    for (int edits = 1 + random() % 4; edits > 0; --edits) {
      // Three edits in four fall in the first 1536 bytes, the rest anywhere.
      const size_t at = random() % (random() % 4 ? kFirstSectors : damaged.size());
      // Half the edits set a random byte. The others move the old one by -2 to 2, which makes a
      // value slightly wrong instead of absurd.
      damaged[at] = random() % 2 ? static_cast<uint8_t>(random()) : damaged[at] + random() % 5 - 2;
    }
    // One file in three is also cut, to at least one byte.
    if (random() % 3 == 0) damaged.resize(random() % damaged.size() + 1);
    // The load may succeed or give null, and either result goes to FreeDrawing.
    FreeDrawing(LoadDrawing(TempFile(damaged).path()));
  }
  // This allows a tenth of a second a try on average, so a load that runs in circles through
  // damaged links shows up.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
  EXPECT_FALSE(FreeAllDrawings());
  EXPECT_EQ(CountTemporaryCopies(), copies);
}

TEST(Load, EveryKindOfObjectFindsItsFactory) {
  const CRect box = PxBox(0, 0, 40, 40);
  const Drawing drawing = OnePage({
      Box(box).Filled(TileFill{Group({Patch(PxBox(-2, -2, 2, 2), kRed)})}).Named("tiled"),
      Line({0, 0}, {Px(40), 0}).Ending({.end = {.kind = 1}}).Named("arrow"),
      Dimension({.to = {Px(40), 0}, .label_point = {Px(20), Px(20)}}).Named("dimension"),
      Make(UnknownBody{.kind = UnknownBody::kScene3D}),
  });
  for (const FileForm form : kFileForms) {
    const OpenDrawing d(drawing, form);
    // Both start with values other than the expected ones, so a call that writes nothing is
    // noticed.
    DWORD type = TVN_FILL_SOLID, kind = 0;
    GetSymbolFillType(d, d.Find("tiled"), &type);
    EXPECT_EQ(type, DWORD{TVN_FILL_TILE});
    // The line is level, so a height of more than 4 pixels has to come from its ending.
    EXPECT_GT(d.RectOf(d.Find("arrow")).Height(), 4);
    GetSymType(d, d.Find("dimension"), &kind);
    EXPECT_EQ(kind, DWORD{TVN_SYMBOL_DIMENSION});
    if (form != FileForm::Riff) continue;
    std::vector<TvnSymbol*> all;
    EnumSymbols(d, OpenDrawing::Collect, &all, TVN_WALK_ALL_PAGES | TVN_WALK_HIDDEN_SYMBOLS);
    ASSERT_EQ(all.size(), 4u);
    // The object of unknown kind is listed as the fourth symbol, but its visibility cannot be set.
    EXPECT_FALSE(SetSymbolVisibleFlag(d, all[3], TRUE));
  }
}

struct Progress {
  static int CALLBACK Report(DWORD percent, void* self) {
    auto& progress = *static_cast<Progress*>(self);
    // The answer 0x10000 has no bit set in its low 16, so a library that looked only at those
    // would miss the abort.
    return progress.heard.emplace_back(percent) >= progress.abort_at ? 0x10000 : 0;
  }
  // The first percentage that ends the load; 101 is never reached.
  DWORD abort_at;
  std::vector<DWORD> heard;
};

TEST(Load, TheStatusCallbackFollowsAndAbortsOneLoad) {
  const Drawing drawing = OnePage(Symbols(1500, Patch(PxBox(0, 0, 9, 9), kRed)));
  for (const FileForm form : kFileForms) {
    const TempFile file(DrawingFile(drawing, form));
    Progress whole{101}, aborted{30};
    EXPECT_TRUE(SetLoadStatusCallback(Progress::Report, &whole, 10));
    // A null callback is refused and leaves the one before it in place, as the reports of the next
    // load show.
    EXPECT_FALSE(SetLoadStatusCallback(nullptr, nullptr, 10));
    EXPECT_TRUE(FreeDrawing(LoadDrawing(file.path())));
    const std::vector<DWORD> heard = whole.heard;
    ASSERT_GE(heard.size(), 9u);
    EXPECT_LE(heard.size(), 11u);
    EXPECT_TRUE(std::ranges::is_sorted(heard));

    SetLoadStatusCallback(Progress::Report, &aborted, 10);
    EXPECT_FALSE(LoadDrawing(file.path()));
    // The aborted load used up its callback, so this one runs to its end unheard.
    EXPECT_TRUE(FreeDrawing(LoadDrawing(file.path())));
    // Exactly one report of 30 or more means that nothing was reported after the abort.
    EXPECT_EQ(std::ranges::count_if(aborted.heard, [](DWORD p) { return p >= 30; }), 1);
    EXPECT_EQ(whole.heard, heard);
  }
}

#ifdef __i386__
// Here an exception cannot pass from one module into another, but memory is easily used up.
TEST(Load, RunningOutOfMemoryBecomesAFailure) {
  constexpr size_t kPiece = 8 << 20;
  const OpenDrawing d(OnePage({Box({}).Named("box")}));
  TvnSymbol* box = d.Find("box");
  const std::string long_name(2 * kPiece, 'x');
  std::vector<void*> taken;
  // Room for 512 pieces of 8 MiB covers 4 GiB, so the vector need not grow while the address space
  // is full.
  taken.reserve(512);
  while (void* piece = VirtualAlloc(nullptr, kPiece, MEM_RESERVE, PAGE_NOACCESS))
    taken.push_back(piece);
  // The name needs 16 MiB in one piece when not even 8 are free. The pieces are released before
  // the checks, which may need memory themselves.
  const BOOL renamed = SetSymbolName(d, box, long_name.c_str());
  for (void* piece : taken) VirtualFree(piece, 0, MEM_RELEASE);
  EXPECT_FALSE(renamed);
  EXPECT_EQ(d.NameOf(box), "box");
}
#else
TEST(Load, AnExceptionBecomesAFailure) {
  struct Thrower {
    static int CALLBACK Report(DWORD, void*) { throw std::bad_alloc(); }
  };
  const TempFile file(DrawingFile(OnePage({}), FileForm::Compound));
  const int copies = CountTemporaryCopies();
  SetLoadStatusCallback(Thrower::Report, nullptr, 0);
  EXPECT_FALSE(LoadDrawing(file.path()));
  EXPECT_EQ(CountTemporaryCopies(), copies);
  // The load that threw has also used up the callback; otherwise this one would throw again.
  EXPECT_TRUE(FreeDrawing(LoadDrawing(file.path())));
}
#endif

TEST(NumberText, ReadsAndWritesIntegers) {
  int value = 0;
  EXPECT_STREQ(StrToInt("  -42abc", &value), "abc");
  EXPECT_EQ(StrToInt(nullptr, &value), nullptr);
  EXPECT_EQ(value, -42);
  // Reading stops before the digit that would overflow: 214748364 fits, and the final 8 is left
  // over.
  EXPECT_STREQ(StrToInt("2147483648", nullptr), "8");
  char text[1024];
  EXPECT_EQ(IntToStr(7, text, 3), 3);
  EXPECT_STREQ(text, "  7");
  // The width is a minimum, so all 11 characters are written although 2 were asked for.
  EXPECT_EQ(LongToStr(kInt32Min, text, 2), 11);
  EXPECT_STREQ(text, "-2147483648");
  // A huge width is held to 1023 characters, which with the terminator just fill the buffer of
  // 1024.
  EXPECT_EQ(IntToStr(1, text, 0xffffffff), 1023);
}

}  // namespace
}  // namespace tvn::test

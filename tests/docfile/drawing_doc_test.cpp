/*
 * Loads whole drawings, as RIFF files and as compound files, and checks which components arrive,
 * what damage is tolerated and what happens to the file on disk. Most tests build a file in
 * memory, change or cut it, and pass it to Loaded, which writes it to a temporary file and gives
 * back one letter per component. The fixture registers the page list factories and collects the
 * reported statuses. Later tests use CDrawingDoc directly, where its lifetime or its storage
 * matters.
 */
#include "docfile/drawing_doc.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>

#include "model/pages/page_list.h"
#include "support/archives.h"
#include "support/scene/drawing_file.h"
#include "support/scene/every_kind.h"
#include "support/temporary_copies.h"

namespace tvn::test {
namespace {

using namespace scene;
using enum ComponentLoadState;
using Table = std::vector<ComponentLoadRequest>;
using Statuses = std::vector<LoadStatus>;

// Two page lists, a component of a known kind and one of none.
Drawing FourComponents() {
  Drawing drawing = OnePage({Box({0, 0, 100, 100})});
  drawing.master_pages = drawing.pages;
  drawing.components = {{11, "didg", {1, 2, 3, 4}}, {44, "zzzz", {5, 6}}};
  return drawing;
}

class DrawingDocTest : public testing::Test {
 protected:
  // A letter for each component: Pages, Master pages, 'didg', or another raw one. "!": failed.
  static std::string Loaded(const Bytes& contents, std::span<ComponentLoadRequest> table = {}) {
    const TempFile file(contents);
    CDrawingDoc document;
    document.SetFilePath(file.path());
    if (!document.LoadDocumentFile(table)) return "!";
    std::string letters;
    for (const auto& component : document.components()) {
      if (component->id() == kRawComponentId) {
        letters += component->tag() == FourCc("didg") ? 'g' : 'r';
      } else {
        // Both page lists share one id, so the role property has to tell them apart.
        letters += component->properties().GetNumber(kPageListRoleProperty) == 3 ? 'M' : 'P';
      }
    }
    return letters;
  }

  Statuses statuses_;

 private:
  ScopedService riff_pages_{RiffComponentFactory(kPageListComponentId), CreatePageList};
  ScopedService stream_pages_{StreamComponentFactory(kPageListComponentId), CreatePageList};
  // Comes after statuses_, so the hook is removed before the vector that it fills is destroyed.
  ScopedService status_{StatusReportHook, [this](LoadStatus s) { statuses_.push_back(s); }};
};

TEST_F(DrawingDocTest, ATableChoosesComponentsAndCanBeUsedAgain) {
  // An empty table loads everything. AllUnnamed takes the components whose id no request in the
  // table names, so {10, Next} with {0, AllUnnamed} skips the master pages: their id 10 is named,
  // and Next is already used up by the pages.
  const std::pair<Table, std::string> cases[] = {
      {{}, "PMgr"},
      {{{10, All}}, "PM"},
      {{{10, Next}}, "P"},
      {{{10, Next}, {11, Next}}, "Pg"},
      {{{10, Next}, {0, AllUnnamed}}, "Pgr"},
      {{{11, AllUnnamed}}, "PMr"},
  };
  for (const FileForm form : kFileForms) {
    const Bytes file = DrawingFile(FourComponents(), form);
    // Copies the table, since loading needs one that it may change. The second load with the same
    // copy shows that the requests are ready for use again.
    for (auto [table, expected] : cases) {
      EXPECT_EQ(Loaded(file, table), expected);
      EXPECT_EQ(Loaded(file, table), expected);
    }
    Table by_tag{{10, NextWithTag, FourCc("drst")}};
    // Only the RIFF form finds the component by this tag; the compound form gives an empty
    // document, which is not a failure.
    EXPECT_EQ(Loaded(file, by_tag), form == FileForm::Riff ? "P" : "");
    EXPECT_EQ(by_tag[0].state, NextWithTag);
    by_tag[0].tag = FourCc("none");
    EXPECT_EQ(Loaded(file, by_tag), "");
  }
}

TEST_F(DrawingDocTest, ASatisfiedTableStopsBeforeLaterDamage) {
  Drawing drawing = FourComponents();
  // Without the raw components the file ends in the master pages, so the cut hits a page list and
  // not a raw component, which may be cut off in the RIFF form.
  drawing.components.clear();
  const Bytes riff = RiffFile(drawing);
  const Bytes stream = CompoundStream(drawing);
  for (const Bytes& cut :
       {riff.First(riff.size() - 9), StorageFile(stream.First(stream.size() - 9))}) {
    Table first{{10, Next}};
    EXPECT_EQ(Loaded(cut, first), "P");
    EXPECT_EQ(Loaded(cut), "!");
  }
}

TEST_F(DrawingDocTest, OnlyARawComponentOfTheRiffFormMayBeCutOff) {
  const Bytes riff = RiffFile(FourComponents());
  // The missing byte belongs to the last raw component, which is left out while the others stay.
  EXPECT_EQ(Loaded(riff.First(riff.size() - 1)), "PMg");
  const Bytes stream = CompoundStream(FourComponents());
  EXPECT_EQ(Loaded(StorageFile(stream.First(stream.size() - 1))), "!");
  // Reading the page list reports nothing here: its chunk simply ends too early.
  const Bytes unfinished = List("dids", DataChunk("drst", Bytes().U32(0x80000020)));
  EXPECT_EQ(Loaded(RiffForm(DataChunk("prop", {}).Add(unfinished))), "!");
}

TEST_F(DrawingDocTest, AServiceMayReadAComponentByItself) {
  const ScopedService reader(RiffComponentReader(11),
                             [](CRiffArchive&, uint32_t) { return std::make_unique<CPageList>(); });
  // The reader's page list has no master role, so a 'P' takes the place of 'g'.
  EXPECT_EQ(Loaded(RiffFile(FourComponents())), "PMPr");
}

TEST_F(DrawingDocTest, OnlyAFileOfNeitherFormGoesToTheImport) {
  const ScopedService import(ForeignFileImportHook,
                             [](CDrawingDoc& document, const std::string& path, HGLOBAL) {
                               document.CreateEmptyDrawing();
                               return !LoadFile(path).empty();
                             });
  const Bytes foreign = Bytes().Text("something else entirely");
  EXPECT_EQ(Loaded(foreign), "PM");
  // The compound form is tried first, then RIFF, and the import comes after both.
  EXPECT_EQ(statuses_, (Statuses{LoadStatus::NotCompound, LoadStatus::NotRiff}));
  // A valid storage without the drawing stream counts as foreign too.
  EXPECT_EQ(Loaded(StorageFile(CompoundStream(FourComponents()), "Other")), "PM");
  Table table{{10, All}};
  // A load with a table does not fall back on the import, and neither does a drawing stream with
  // bad contents.
  EXPECT_EQ(Loaded(foreign, table), "!");
  EXPECT_EQ(Loaded(StorageFile(DrawingStream({0x24, 0, 0}))), "!");
}

// The platform's writer lays out a small storage file in 512-byte sectors, sector n at
// (n + 1) * 512, names the first sector of the allocation table at 0x4c, and chains a stream's
// sectors in order. A directory entry begins with the stream's name.
constexpr size_t kSector = 512;
constexpr size_t kFirstTableSectorAt = 0x4c;
// Offset of the stream's first sector number within its directory entry.
constexpr size_t kStartInEntry = 116;

uint32_t WordAt(const Bytes& file, size_t at) {
  file.at(at + 3);  // Throws for another layout.
  return LoadLittle<uint32_t>(file.data() + at);
}

uint32_t DrawingStart(const Bytes& file) {
  // The directory keeps names in 16-bit characters, so the search text is widened to match.
  Bytes name;
  for (const char c : std::string_view("VelluminDoc")) name.U16(c);
  const auto entry = std::search(file.begin(), file.end(), name.begin(), name.end());
  // If the name is not found, the position lies past the end and WordAt throws.
  return WordAt(file, entry - file.begin() + kStartInEntry);
}

// With the allocation entry of the drawing stream's sector `start + step` set to `next`.
Bytes WithDrawingChainTurned(Bytes file, uint32_t step, uint32_t next) {
  // Entries have four bytes. With the table in sector 0 and the stream starting at sector 3, step
  // 1 leads to 512 + 4 * 4 = 528. This reaches the first table sector only, which covers 128
  // sectors.
  const size_t link = (WordAt(file, kFirstTableSectorAt) + 1) * kSector +
                      (DrawingStart(file) + step) * sizeof(uint32_t);
  // Called for its range check; the value is not used.
  WordAt(file, link);
  StoreLittle(file.data() + link, next);
  return file;
}

// Some storages follow such chains for ever, or for a long time.
TEST_F(DrawingDocTest, ACompoundFileWhoseChainLeavesTheFileOrRunsInACircleIsRefused) {
  // Streams under 4096 bytes are kept in the mini stream, with a chain in another table, so a
  // small drawing would not do here.
  const Bytes file = StorageFile(CompoundStream(EveryKind()));
  const uint32_t start = DrawingStart(file);
  const auto began = std::chrono::steady_clock::now();
  // The first sector names itself as its successor; in the next case it names one far beyond the
  // end.
  EXPECT_EQ(Loaded(WithDrawingChainTurned(file, 0, start)), "!");
  EXPECT_EQ(Loaded(WithDrawingChainTurned(file, 0, 0x7ffff)), "!");
  // A circle through sectors that are cut off.
  const Bytes circle = WithDrawingChainTurned(file, 4, start + 2);
  // Sector start + 2 would begin at (start + 3) * 512. The file ends 28 bytes into sector start +
  // 1, so the whole circle is missing.
  EXPECT_EQ(Loaded(circle.First((start + 2) * kSector + 28)), "!");
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
  // The unchanged file loads, so the refusals come from the turned chains.
  EXPECT_NE(Loaded(file), "!");
}

TEST_F(DrawingDocTest, ACompoundFileIsHeldAndCopiedButNeverChanged) {
  const Bytes contents = DrawingFile(FourComponents(), FileForm::Compound);
  const TempFile file(contents);
  const auto can_write = [&] {
    // Shares reading and writing itself, so it fails on an existing file when another handle
    // denies writing.
    return OpenFileHandle(file.path(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          OPEN_EXISTING) != nullptr;
  };
  // Other copies may already be there, so the checks compare with this count.
  const int copies = CountTemporaryCopies();
  {
    CDrawingDoc document;
    document.SetFilePath(file.path());
    ASSERT_TRUE(document.LoadDocumentFile());
    EXPECT_EQ(CountTemporaryCopies(), copies + 1);
    EXPECT_FALSE(can_write());
    EXPECT_FALSE(document.SaveCompoundDocument());
    EXPECT_EQ(statuses_, Statuses{LoadStatus::SaveFailed});
  }
  EXPECT_EQ(CountTemporaryCopies(), copies);
  EXPECT_TRUE(can_write());
  EXPECT_EQ(LoadFile(file.path()), contents);
}

TEST_F(DrawingDocTest, WithoutATemporaryFolderTheFileItselfIsRead) {
  const TempFile file(DrawingFile(FourComponents(), FileForm::Compound));
  char saved[MAX_PATH] = {};
  GetEnvironmentVariableA("TMP", saved, MAX_PATH);
  // An empty buffer means that TMP was not set, and nullptr then removes the variable again.
  const ScopeExit restore([&] { SetEnvironmentVariableA("TMP", saved[0] ? saved : nullptr); });
  SetEnvironmentVariableA("TMP", "C:\\no such folder");
  CDrawingDoc document;
  document.SetFilePath(file.path());
  EXPECT_TRUE(document.LoadDocumentFile());
  EXPECT_EQ(document.storage().temporary_path(), "");
}

TEST_F(DrawingDocTest, LoadsFromAContainersStorage) {
  const Bytes contents = DrawingFile(FourComponents(), FileForm::Compound);
  ILockBytes* memory = nullptr;
  // TRUE hands the memory block to the byte array, which frees it on its last release; hence the
  // release() on the owner.
  ASSERT_EQ(CreateILockBytesOnHGlobal(CopyToGlobal(contents).release(), TRUE, &memory), S_OK);
  const ScopeExit release([&] { memory->Release(); });
  IStorage* root = nullptr;
  ASSERT_EQ(StgOpenStorageOnILockBytes(memory, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                       0, &root),
            S_OK);
  // Declared last, so the document and the storage it takes over go before the byte array beneath
  // them.
  CDrawingDoc document;
  EXPECT_EQ(document.LoadFromRootStorage(UniqueStorage(root)), CompoundResult::Succeeded);
  EXPECT_EQ(document.components().size(), 4u);
}

}  // namespace
}  // namespace tvn::test

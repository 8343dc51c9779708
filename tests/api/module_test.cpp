// The DLL as a module: its export table, its imports, and its coming and going.
#ifdef _WIN32

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "api/host.h"
#include "support/temporary_copies.h"

namespace tvn::test {
namespace {

// Hosts bind by these names and by their ordinals, which count from 1.
constexpr char kExports[] = R"(
    ??4CFrameTypeConvert@@QAEAAV0@ABV0@@Z ??_ECFrameTypeConvert@@QAEPAXI@Z
    ??_GCFrameTypeConvert@@QAEPAXI@Z
    GetSymType AppendSymbol CopySymbol DrawLayer DrawPage DrawPageAsMetafile DrawSymbol
    EnumGroupedSymbol EnumSymbols _FreeAllDrawings@0 FreeDrawing GetCurrentLayer
    GetCurrentLayerVisibleFlag GetCurrentPage GetCurrentScalePercentage GetCurrentViewOffset
    GetDrawingPalette GetDrawingSymbolCount _GetDrawingVersion@4 GetGradientSymbolFill
    GetGroupedSymbolCount GetLayerName GetLayerSymbolCount GetLayerVisibleFlag
    GetTVNRenderVersion GetNumberOfLayers GetNumberOfPages GetPageColor GetPageName
    GetPageSymbolCount GetProperty GetPropertyLength GetSolidSymbolFill _GetSymType@12
    GetSymbolFillType GetSymbolID GetSymbolLineColor GetSymbolName GetSymbolNameLength
    GetSymbolRect GetSymbolRectLogical GetSymbolText _GetSymbolTextLength@8 GetSymbolUnion
    GetSymbolUnionLogical GetSymbolVisibleFlag GetTransform InsertSymbol IntToStr
    IsGroupedSymbol IsValidSymbol LoadDrawing LoadDrawingEx LongToStr MoveSymbol
    MoveSymbolToBottom MoveSymbolToTop ReadAndConvert3DScene RemoveSymbol ReplaceSymbol
    RotateSymbol ScaleSymbol SetAllLayerVisibleFlags SetAllSymbolVisibleFlags SetCurrentLayer
    SetCurrentLayerVisibleFlag SetCurrentPage SetDrawStatusCallback SetGradientSymbolFill
    SetInvisibleSymbolFill SetLayerVisibleFlag SetLoadStatusCallback SetPageColor SetProperty
    SetSolidSymbolFill SetSymbolID SetSymbolLineColor SetSymbolName SetSymbolText
    SetSymbolVisibleFlag SetTransform ShearSymbol StepSymbolDown StepSymbolUp StrToInt
    SymbolFromID SymbolFromName SymbolFromPoint)";

// This takes no reference to the module, so there is nothing to release.
HMODULE TheDll() { return GetModuleHandleA("TVNKELP.dll"); }

// Addresses inside a module's tables count from its base, and on Windows the module handle is that
// base.
template <class T>
const T* InDll(DWORD address) {
  return reinterpret_cast<const T*>(reinterpret_cast<const char*>(TheDll()) + address);
}

// Follows the DOS header to the NT headers and looks up the entry there. A directory that the
// module lacks has address 0 and would yield the module's base, so ask only for one that exists.
template <class T>
const T* DllDirectory(int entry) {
  const auto* headers = InDll<IMAGE_NT_HEADERS>(InDll<IMAGE_DOS_HEADER>(0)->e_lfanew);
  return InDll<T>(headers->OptionalHeader.DataDirectory[entry].VirtualAddress);
}

TEST(Module, ExportsEveryNameAtItsOrdinal) {
  EXPECT_EQ(GetTVNRenderVersion(), 0x10000u);
  std::istringstream names(kExports);
  DWORD ordinal = 0;
  for (std::string name; names >> name;) {
    // The position in kExports is the ordinal, so a name put in the middle would shift all those
    // after it.
    ++ordinal;
    const auto* entry = FindEntryPoint<void>(TheDll(), name.c_str());
    EXPECT_TRUE(entry) << name;
    // GetProcAddress takes a small integer in place of a name as an ordinal. Both ways have to
    // lead to the same address.
    EXPECT_EQ(entry, FindEntryPoint<void>(TheDll(), MAKEINTRESOURCEA(ordinal))) << name;
  }
  EXPECT_EQ(ordinal, 91u);
  // The loop cannot see a name that the list lacks; the count in the table can.
  EXPECT_EQ(DllDirectory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT)->NumberOfNames, 91u);
  // The plain and the decorated name are two ordinals for one function.
  EXPECT_EQ(GetProcAddress(TheDll(), "GetSymType"), GetProcAddress(TheDll(), "_GetSymType@12"));
}

TEST(Module, ImportsOnlySystemLibraries) {
  // The comparison heeds case, so each name is spelled as the import table has it.
  const std::set<std::string> system{"ADVAPI32.dll", "GDI32.dll", "KERNEL32.dll",
                                     "USER32.dll",   "ole32.dll", "msvcrt.dll"};
  const auto* import = DllDirectory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
  // The import table ends with an entry whose Name is 0.
  for (; import->Name; ++import)
    EXPECT_TRUE(system.contains(InDll<char>(import->Name))) << InDll<char>(import->Name);
}

// What Explorer, installers and crash reports show of the DLL.
TEST(Module, CarriesAVersionResourceOfItsOwnVersion) {
  char path[MAX_PATH];
  ASSERT_TRUE(GetModuleFileNameA(TheDll(), path, MAX_PATH));
  DWORD ignored = 0;
  // The size is 0 if the DLL has no version resource, which the next check catches.
  std::vector<char> block(GetFileVersionInfoSizeA(path, &ignored));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, static_cast<DWORD>(block.size()), block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  // The root block is the fixed part of the resource. The pointer leads into block, which has to
  // outlive it.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &size));
  ASSERT_EQ(size, sizeof *fixed);
  EXPECT_EQ(fixed->dwSignature, 0xfeef04bdu);
  // The high word is the major version and the low word the minor, packed as in the number the DLL
  // itself returns.
  EXPECT_EQ(fixed->dwFileVersionMS, GetTVNRenderVersion());
  EXPECT_EQ(fixed->dwProductVersionMS, GetTVNRenderVersion());
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  // 0x10000 splits into 1 and 0 and gives "1.0".
  const std::string version = std::to_string(HIWORD(GetTVNRenderVersion())) + "." +
                              std::to_string(LOWORD(GetTVNRenderVersion()));
  // Looks up one string under a fixed language and code page. A missing string becomes "(none)",
  // so that a comparison fails readably instead of following a null pointer.
  const auto text = [&](const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
    return VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)
               ? std::string(value)
               : std::string("(none)");
  };
  EXPECT_EQ(text("FileVersion"), version);
  EXPECT_EQ(text("ProductVersion"), version);
  EXPECT_EQ(text("OriginalFilename"), "TVNKELP.dll");
  EXPECT_NE(text("FileDescription"), "(none)");
  EXPECT_NE(text("LegalCopyright").find("maintainers"), std::string::npos);
}

// This program keeps the DLL itself loaded, so a copy comes and goes.
TEST(Module, UnloadingLeavesNoGdiObjectAndNoOpenDrawing) {
  char path[MAX_PATH];
  GetModuleFileNameA(TheDll(), path, MAX_PATH);
  // A copy under another path is loaded as a module of its own, with its own state, beside the one
  // this program holds.
  const TempFile copy(LoadFile(path));
  const TempFile file(DrawingFile(OnePage({Patch(PxBox(0, 0, 9, 9), kRed)}), FileForm::Compound));
  Canvas canvas(10, 10);
  const RECT whole = Whole(canvas);
  // The drawing is deliberately left open: unloading has to clean up after it. UniqueModule lets
  // go of the copy at the end of each call.
  const auto use_once = [&] {
    const UniqueModule dll(LoadLibraryA(copy.path()));
    ASSERT_TRUE(dll);
    // The functions are looked up in the copy, since a direct call would go to the DLL that stays
    // loaded.
    TvnDrawing* drawing =
        FindEntryPoint<decltype(LoadDrawing)>(dll.get(), "LoadDrawing")(file.path());
    ASSERT_TRUE(FindEntryPoint<decltype(DrawPage)>(dll.get(), "DrawPage")(
        drawing, canvas.dc(), &whole, nullptr, 0, TVN_DRAW_ATTRIBUTES, TVN_MAP_FIT_CENTER, 0));
  };
  use_once();  // The system makes some objects of its own on first use.
  const int objects = CountGdiObjects();
  const int copies = CountTemporaryCopies();
  // A hundred rounds turn a leak of one object a load into a difference of a hundred. A failed
  // ASSERT leaves only the lambda, so the loop asks for failures itself.
  for (int i = 0; i < 100 && !HasFailure(); ++i) use_once();
  // If the copy were still loaded, the counts below would say nothing about unloading.
  EXPECT_FALSE(GetModuleHandleA(copy.path()));
  EXPECT_EQ(CountGdiObjects(), objects);
  EXPECT_EQ(CountTemporaryCopies(), copies);
}

}  // namespace
}  // namespace tvn::test

#endif

// Loading and freeing drawings, and the host's status callbacks.
#include "interface/export_call.h"

using namespace tvn;

DWORD WINAPI GetTVNRenderVersion() {
  // The major version in the high word, the minor in the low; the build gives both.
  constexpr DWORD kLibraryVersion = TVN_VERSION_MAJOR << 16 | TVN_VERSION_MINOR;
  return kLibraryVersion;
}

TvnDrawing* WINAPI LoadDrawing(LPCSTR path) {
  const LoadDrawingParams params{sizeof params, path, FALSE};
  return LoadDrawingEx(&params);
}

// The load's own work is paid from its meter, which grows with what the readers take in; shapes and
// paths that many frames share are scanned and flattened once.
TvnDrawing* WINAPI LoadDrawingEx(const LoadDrawingParams* params) {
  return ExportWithin(LoadAllowance, [&](WorkMeter& meter) -> TvnDrawing* {
    const ScopedLoadWork work(meter);
    auto document =
        Library().loader.Load(params ? params->path : nullptr, params && params->create_if_missing);
    return document ? HandleOf(Library().drawings.Add(std::move(document))) : nullptr;
  });
}

BOOL WINAPI FreeDrawing(TvnDrawing* drawing) {
  return Export([&] { return Library().drawings.Free(DocumentOf(drawing)); });
}

BOOL WINAPI FreeAllDrawings() {
  return Export([] { return Library().drawings.FreeAll(); });
}

int WINAPI GetDrawingVersion(TvnDrawing* drawing) {
  constexpr uint16_t kVersion1Bit = 0x100;
  constexpr uint16_t kVersion2Bit = 0x200;
  return Export([&] {
    const uint16_t version = drawing ? DocumentOf(drawing)->GetDocumentVersion() : 0;
    if (version & kVersion1Bit) return TVN_DRAWING_VERSION_1;
    return version & kVersion2Bit ? TVN_DRAWING_VERSION_2 : TVN_DRAWING_VERSION_UNKNOWN;
  });
}

BOOL WINAPI SetLoadStatusCallback(LoadStatusCallback callback, void* user_data,
                                  DWORD percent_step) {
  return Export([&] {
    if (!callback) return false;
    Library().loader.Arm(
        {[=](uint32_t percent) { return callback(percent, user_data) != 0; }, percent_step});
    return true;
  });
}

BOOL WINAPI SetDrawStatusCallback(DrawStatusCallback callback, void* user_data) {
  return Export([&] {
    if (!callback) return CServiceTable::SetHandler(DrawStatusHook.value, nullptr) != nullptr;
    SetService(DrawStatusHook, [=] { return callback(user_data) != 0; });
    return true;
  });
}

HGLOBAL WINAPI ReadAndConvert3DScene(HGLOBAL) { return nullptr; }

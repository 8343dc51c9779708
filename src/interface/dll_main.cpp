#include "base/service_table.h"
#include "base/win32.h"
#include "interface/library.h"

// The library starts at its first export call: starting loads libraries, which is forbidden here.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* process_is_ending) {
  if (reason == DLL_THREAD_DETACH) tvn::CServiceTable::RemoveThreadHandlers();
  if (reason == DLL_PROCESS_DETACH && !process_is_ending) tvn::CDrawingLibApp::Stop();
  return TRUE;
}

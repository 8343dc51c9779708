/*
 * Keeps one instance of the library for the process. The first Start builds it and publishes it in
 * an atomic pointer that later calls read without the lock; Stop takes the pointer back and
 * destroys the instance. The small member types pair a start step in their constructor with its
 * undoing in their destructor.
 */
#include "interface/library.h"

#include <atomic>

#include "interface/builtin_services.h"
#include "text/startup.h"

namespace tvn {
namespace {

CriticalSection start_lock;
// Not an owner: when the process ends, other threads have died at any point and nothing is freed.
constinit std::atomic<CDrawingLibApp*> running = nullptr;

}  // namespace

CDrawingLibApp* CDrawingLibApp::Start() {
  if (CDrawingLibApp* library = running) return library;
  const ScopedLock lock(start_lock);
  // Another thread may have finished starting while this one waited for the lock.
  if (!running) {
    auto library = std::make_unique<CDrawingLibApp>();
    // Without a display context the new instance is destroyed here and `running` stays null.
    if (library->display_.context) running = library.release();
  }
  return running;
}

void CDrawingLibApp::Stop() {
  const std::unique_ptr<CDrawingLibApp> library(running.exchange(nullptr));
}

CDrawingLibApp::TextEngine::TextEngine() { TextEngineStartup(); }
CDrawingLibApp::TextEngine::~TextEngine() { TextEngineShutdown(); }

CDrawingLibApp::Services::Services() { RegisterBuiltinServices(); }
CDrawingLibApp::Services::~Services() { CServiceTable::RemoveAllHandlers(); }

CDrawingLibApp::DisplayRenderContext::DisplayRenderContext() : context(CreateDisplayContext()) {
  SetDefaultRenderContext(context.get());
}
// Runs before the member `context` is freed, so the default never points to a freed context.
CDrawingLibApp::DisplayRenderContext::~DisplayRenderContext() { SetDefaultRenderContext(nullptr); }

}  // namespace tvn

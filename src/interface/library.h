// The library's process-wide state, and the order in which it comes and goes.
#pragma once

#include <memory>

#include "interface/drawing_loader.h"
#include "interface/loose_symbols.h"
#include "interface/open_drawings.h"
#include "render/engine.h"

namespace tvn {

// Members start in the order of their declaration, and stop in the opposite one.
class CDrawingLibApp : Pinned {
 public:
  // Starts the library on the first call, which must not be made under the loader's lock. Null
  // when it cannot start; the next call tries again.
  static CDrawingLibApp* Start();
  // Frees everything, open drawings included. No export may be running.
  static void Stop();

 private:
  struct TextEngine {
    TextEngine();
    ~TextEngine();
  };
  struct Services {
    Services();
    ~Services();
  };
  struct DisplayRenderContext {
    DisplayRenderContext();
    ~DisplayRenderContext();
    std::unique_ptr<CRenderContext> context;
  };

  EngineUseCounter engine_;
  TextEngine text_engine_;
  Services services_;
  DisplayRenderContext display_;

 public:
  LooseSymbols loose_symbols;
  DrawingMap drawings;
  DrawingLoader loader;
};

// For the bodies of the exports, which run only once the library has started.
inline CDrawingLibApp& Library() { return *CDrawingLibApp::Start(); }

}  // namespace tvn

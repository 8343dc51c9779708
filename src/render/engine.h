// The rendering engine's process-wide state, and its start and stop.
#pragma once

#include "base/critical_section.h"
#include "base/handles.h"
#include "base/scope_guard.h"
#include "render/devices/device_caps.h"
#include "render/fonts/font_list.h"

namespace tvn {

class CGdiContext;
class CRenderContext;

// Counted: the first start builds the engine's state and the last stop frees it. Neither may run
// while another thread draws. The start loads the type manager, so it is not for DllMain.
void StartRenderEngine();
void StopRenderEngine();

// Keeps the engine running.
class [[nodiscard]] EngineUseCounter : Pinned {
 public:
  EngineUseCounter() { StartRenderEngine(); }
  ~EngineUseCounter() { StopRenderEngine(); }
};

// What start-up found out about the screen. Only start-up writes it (and tests, under a
// ScopedValue); the engine owns the palette.
struct EngineScreen {
  DeviceCaps caps;
  HPALETTE palette = nullptr;
  bool has_16_colours = false;
};
EngineScreen& GetEngineScreen();

inline const DeviceCaps& EngineScreenCaps() { return GetEngineScreen().caps; }
// The colour-cube palette; null unless the screen is a palette device.
inline HPALETTE EnginePalette() { return GetEngineScreen().palette; }
inline bool Screen16Colours() { return GetEngineScreen().has_16_colours; }

// The region that stands for an unclipped device.
HRGN EngineFullRegion();

// The format of one of GDI's stock fonts.
CFontSpec MakeStockFontSpec(int stock_font);
// The character format of a new render context.
const CFontSpec& EngineSystemFontSpec();

// The screen's font families. Only start-up writes it (and tests, under a ScopedValue).
FontList& EngineFontList();

// Exclusive use of the engine's screen-compatible memory device context, on which text is measured
// and outlined. May nest. Both are null while the engine is stopped, or if they could not be made.
class [[nodiscard]] ScopedEngineMemoryDC : Pinned {
 public:
  ScopedEngineMemoryDC();
  HDC dc() const;
  CGdiContext* gdi_context() const;

 private:
  ScopedLock lock_;
};

// The context on the display that measures bounds outside any drawing call; null until one is set.
// It is not owned here, and its users hold the object lock.
CRenderContext* GetDefaultRenderContext();
void SetDefaultRenderContext(CRenderContext* context);

}  // namespace tvn

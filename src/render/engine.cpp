/*
 * Builds, shares and frees the process-wide state that drawing relies on: screen capabilities,
 * fonts, a palette, a region and a memory device context. Starts and stops are counted; the work
 * is done when the count leaves zero and when it returns there. The accessors read the one
 * EngineState, so handles taken from them must not be kept past the last stop. The default render
 * context lives apart in an atomic, which neither start nor stop touches.
 */
#include "render/engine.h"

#include <atomic>
#include <memory>

#include "render/devices/device_probe.h"
#include "render/devices/gdi_context.h"
#include "render/devices/halftone.h"
#include "render/engine_settings.h"
#include "render/fonts/default_face.h"
#include "render/fonts/glyph_outline.h"
#include "render/fonts/type_manager.h"
#include "render/fonts/window_dc.h"
#include "render/render_context.h"
#include "render/spot_palettes.h"

namespace tvn {
namespace {

constexpr int kFullRegionReach = 32767;
constexpr int32_t kVgaColours = 16;

// What could not be made stays null.
struct EngineState {
  // A plain int without a lock, so starts and stops must not overlap one another.
  int users = 0;
  EngineScreen screen;
  CFontSpec system_font;
  FontList fonts;
  UniqueRegion full_region;
  UniquePalette palette;

  CriticalSection memory_dc_lock;
  // Declared before the context built on it, so that destruction, in reverse order, drops the
  // context first.
  UniqueDc memory_dc;
  std::unique_ptr<CGdiContext> memory_gdi_context;
};

// Made on first use and kept after a stop, so the lock and the null handles can still be reached
// while the engine is stopped.
EngineState& State() {
  static EngineState state;
  return state;
}

constinit std::atomic<CRenderContext*> default_render_context = nullptr;

void CreateEngineStockObjects(EngineState& state, HDC screen_dc) {
  state.full_region.reset(::CreateRectRgn(0, 0, kFullRegionReach, kFullRegionReach));
  state.fonts.BuildFontList(screen_dc);

  const DeviceCaps caps = ProbeDeviceCaps(screen_dc, DeviceTechnology::Display);
  if (GetEngineSettings().enable_sweeping_palette && caps.Has(DeviceCap::Palette)) {
    // With 256 entries of which 20 are reserved, the cube gets 236.
    state.palette = CreateColorCubePalette(SaturatingSub(caps.palette_size, caps.reserved_colors));
  }
  state.screen = {caps, state.palette.get(), caps.num_colors == kVgaColours};
}

void InitRenderEngine() {
  EngineState& state = State();
  const ScopedWindowDc screen(nullptr);

  // What no registry value sets stays as the tests or the fuzzers set it.
  EngineSettings settings = ReadEngineSettings();
  // ReadEngineSettings fills a fresh object, so without these copies the assignment below would
  // reset the four to their defaults.
  settings.work_allowance = GetEngineSettings().work_allowance;
  settings.load_allowance = GetEngineSettings().load_allowance;
  settings.fail_on_overspend = GetEngineSettings().fail_on_overspend;
  settings.fail_on_slow_call = GetEngineSettings().fail_on_slow_call;
  // Must come before CreateEngineStockObjects, which reads the palette setting from here.
  GetEngineSettings() = std::move(settings);
  SetDefaultFace(GetEngineSettings().default_font);
  state.system_font = MakeStockFontSpec(SYSTEM_FONT);
  LoadAtm();  // The font list sorts out the type manager's faces.
  CreateEngineStockObjects(state, screen.get());

  state.memory_dc.reset(::CreateCompatibleDC(screen.get()));
  if (state.memory_dc) {
    state.memory_gdi_context = std::make_unique<CGdiContext>(state.memory_dc.get());
  }
}

void TermRenderEngine() {
  EngineState& state = State();
  ClearGlyphOutlineCache();
  FreeSpotPalettePlugins();
  state.fonts.FreeFontList();
  // The context goes before the device context it uses, and the screen record, which copies the
  // palette's handle, before the palette.
  state.memory_gdi_context.reset();
  state.memory_dc.reset();
  state.screen = {};
  state.palette.reset();
  state.full_region.reset();
}

}  // namespace

void StartRenderEngine() {
  if (State().users == 0) {
    // If the start throws, the guard frees whatever was made. The count is still zero then, so the
    // next start tries again.
    ScopeExit undo(TermRenderEngine);
    InitRenderEngine();
    undo.Dismiss();
  }
  ++State().users;
}

void StopRenderEngine() {
  // A stop without a matching start does nothing, and the count stays at zero.
  if (State().users > 0 && --State().users == 0) TermRenderEngine();
}

EngineScreen& GetEngineScreen() { return State().screen; }
HRGN EngineFullRegion() { return State().full_region.get(); }
const CFontSpec& EngineSystemFontSpec() { return State().system_font; }
FontList& EngineFontList() { return State().fonts; }

CFontSpec MakeStockFontSpec(int stock_font) {
  LOGFONTA font{};
  ::GetObjectA(::GetStockObject(stock_font), sizeof(font), &font);
  return CFontSpec(font);
}

ScopedEngineMemoryDC::ScopedEngineMemoryDC() : lock_(State().memory_dc_lock) {}
HDC ScopedEngineMemoryDC::dc() const { return State().memory_dc.get(); }
CGdiContext* ScopedEngineMemoryDC::gdi_context() const { return State().memory_gdi_context.get(); }

CRenderContext* GetDefaultRenderContext() { return default_render_context; }
void SetDefaultRenderContext(CRenderContext* context) {
  // It measures outside any drawing, for the whole process.
  if (context && context->device()) context->work_meter() = WorkMeter::ForMeasuring();
  // Stored last, so a thread that loads the pointer finds the measuring meter already in place.
  default_render_context = context;
}

}  // namespace tvn

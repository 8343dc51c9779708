/*
 * Keeps one companion for each device context in use, in a process-wide table that counts users,
 * and passes changes of state on to GDI. Construction takes over the device context: it finds the
 * capabilities, selects a palette on a palette display, copies the host's clip and reads the state
 * into the mirror. Setters then compare with the mirror, while pens, brushes and fonts go through
 * caches, and what a metafile records is counted on the way. When the last user leaves,
 * destruction puts clip and palette back and releases the objects.
 */
#include "render/devices/gdi_context.h"

#include <algorithm>
#include <vector>

#include "base/critical_section.h"
#include "base/hot_code.h"
#include "render/devices/device_probe.h"
#include "render/engine.h"
#include "render/fonts/font_spec.h"

namespace tvn {
namespace {

// The context is held by pointer, so its address stays the same when the table grows or erases
// another entry.
struct TableEntry {
  std::unique_ptr<CGdiContext> context;
  uint32_t users = 0;
};

// Guards the table, not the use of the contexts in it.
CriticalSection table_lock;
constinit std::vector<TableEntry> table;

// The caller must hold `table_lock`, for as long as it uses the iterator.
std::vector<TableEntry>::iterator FindEntry(HDC dc) {
  return std::ranges::find(table, dc, [](const TableEntry& entry) { return entry.context->dc(); });
}

// Null when the device context has none.
UniqueRegion ReadClipRegion(HDC dc) {
  // GetClipRgn copies into an existing region, hence the empty one made first. Its result is 1
  // only when a clip was copied; no clip and failure both give null here.
  UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
  if (region && ::GetClipRgn(dc, region.get()) == 1) return region;
  return {};
}

}  // namespace

CGdiContext::CGdiContext(HDC dc) : dc_(dc) {
  const auto technology = static_cast<DeviceTechnology>(::GetDeviceCaps(dc, TECHNOLOGY));
  if (technology == DeviceTechnology::Display) {
    caps_ = EngineScreenCaps();
    palette_ = EnginePalette();
    // An enhanced metafile can report the technology of the display it refers to, so the object
    // type is asked as well.
    can_recolor_ = !palette_ && ::GetObjectType(dc) != OBJ_ENHMETADC;
  } else {
    caps_ = ProbeDeviceCaps(dc, technology);
  }
  if (palette_) {
    previous_palette_ = ::SelectPalette(dc, palette_, FALSE);
    ::RealizePalette(dc);
  }
  if (!caps_.IsMetafile()) host_clip_ = ReadClipRegion(dc);
  ResetState();
}

CGdiContext::~CGdiContext() {
  SelectClipRgn(host_clip());
  if (previous_palette_) ::SelectPalette(dc_, previous_palette_, FALSE);
  ReleaseObjects();
}

// Forgetting the selections makes the next Select reach GDI even for an object that was selected
// before.
void CGdiContext::ResetState() {
  ReadState();
  ForgetClip();
  pens_.ForgetSelection();
  brushes_.ForgetSelection();
  fonts_.ForgetSelection();
  solid_pen_.ForgetSelection();
  solid_brush_.ForgetSelection();
}

void CGdiContext::ReadState() {
  // A metafile cannot be asked, and is taken to be played on a device context in its first state.
  if (caps_.IsMetafile()) {
    mirror_ = {};
    return;
  }
  // The order must follow the fields of MirroredDcState.
  mirror_ = {::GetBkMode(dc_), ::GetPolyFillMode(dc_), ::GetROP2(dc_), ::GetBkColor(dc_),
             ::GetTextColor(dc_)};
}

void CGdiContext::ReleaseObjects() {
  solid_pen_.Restore(dc_);
  solid_brush_.Restore(dc_);
  brushes_.Purge(dc_);
  pens_.Purge(dc_);
  fonts_.Purge(dc_);
}

// The mirror keeps the colour as the caller gave it, and only GDI sees the palette flag; otherwise
// a repeated colour would never match.
void CGdiContext::SetBkColor(COLORREF color) {
  if (mirror_.bk_color == color) return;
  ::SetBkColor(dc_, ForPalette(mirror_.bk_color = color));
  CountState();
}

void CGdiContext::SetTextColor(COLORREF color) {
  if (mirror_.text_color == color) return;
  ::SetTextColor(dc_, ForPalette(mirror_.text_color = color));
  CountState();
}

// Compares the cache's counters before and after. A pen that is made and selected counts (16 + 8)
// + 8 = 32 bytes, one that is only selected 8.
template <class Cache, class Key>
bool CGdiContext::SelectCounted(Cache& cache, const Key& key, uint64_t made_bytes) {
  const uint64_t made = cache.made();
  const uint64_t selections = cache.selections();
  const bool selected = cache.Select(dc_, key);
  CountRecorded((cache.made() - made) * (made_bytes + kSelectionRecordBytes) +
                (cache.selections() - selections) * kSelectionRecordBytes);
  return selected;
}

// An unknown clip differs even from null, so the first call after ForgetClip always comes here.
void CGdiContext::ApplyClip(HRGN region) {
  clip_region_ = region;
  if (caps_.IsMetafile()) return;
  // Some drivers notice that a clip is gone only when they are given a region.
  if (!region) ::SelectClipRgn(dc_, EngineFullRegion());
  ::SelectClipRgn(dc_, region);
}

// The cached pen displaces the solid one, which must forget that it was selected.
bool CGdiContext::SelectPen(GdiPenKey key) {
  solid_pen_.ForgetSelection();
  key.color = ForPalette(key.color);
  return SelectCounted(pens_, key, kPenRecordBytes);
}

bool CGdiContext::SelectBrush(const GdiBrushKey& key) {
  solid_brush_.ForgetSelection();
  // Only a hatched brush has its colour marked for the palette here; the others keep their key as
  // given.
  if (key.style != BS_HATCHED) {
    return SelectCounted(
        brushes_, key,
        key.pattern.empty() ? kBrushRecordBytes : kPatternRecordBytes + key.pattern.size());
  }
  return SelectCounted(brushes_, GdiBrushKey{ForPalette(key.color), key.style, key.extra},
                       kBrushRecordBytes);
}

TVN_HOT void CGdiContext::SelectSolidPen(COLORREF color) {
  if (can_recolor_) {
    pens_.ForgetSelection();
    solid_pen_.Select(dc_, color);
  } else {
    SelectPen({PS_SOLID, color});
  }
}

TVN_HOT void CGdiContext::SelectSolidBrush(COLORREF color) {
  if (can_recolor_) {
    brushes_.ForgetSelection();
    solid_brush_.Select(dc_, color);
  } else {
    // The palette's handle is part of the key, and is zero without a palette.
    SelectBrush({color, BS_SOLID, reinterpret_cast<uintptr_t>(palette_)});
  }
}

bool CGdiContext::SelectFont(const LOGFONTA& font) {
  GdiFontKey key{font};
  SetFaceOf(key.font, FaceOf(font));
  return SelectCounted(fonts_, key, kFontRecordBytes);
}

GdiContextUse AcquireGdiContext(HDC dc) {
  const ScopedLock lock(table_lock);
  auto entry = FindEntry(dc);
  // The companion is built under the lock, so two threads cannot each make one for the same device
  // context.
  if (entry == table.end()) entry = table.insert(entry, {std::make_unique<CGdiContext>(dc)});
  ++entry->users;
  return GdiContextUse(entry->context.get());
}

// Adds no user: the pointer is good only while someone else holds a GdiContextUse.
CGdiContext* FindGdiContext(HDC dc) {
  const ScopedLock lock(table_lock);
  const auto entry = FindEntry(dc);
  return entry == table.end() ? nullptr : entry->context.get();
}

void ReleaseGdiContext::operator()(CGdiContext* context) const {
  const ScopedLock lock(table_lock);
  const auto entry = FindEntry(context->dc());
  // Erasing runs the destructor, which still calls GDI, so the device context must outlive its
  // last use.
  if (entry != table.end() && --entry->users == 0) table.erase(entry);
}

}  // namespace tvn

#pragma once

#include <memory>
#include <optional>

#include "base/handles.h"
#include "base/scope_guard.h"
#include "base/win32.h"
#include "render/color_record.h"
#include "render/devices/device_caps.h"
#include "render/devices/gdi_object_cache.h"

namespace tvn {

// The part of a device context's state that its companion mirrors, as a new device context has it.
struct MirroredDcState {
  int bk_mode = OPAQUE;
  int poly_fill_mode = ALTERNATE;
  int rop2 = R2_COPYPEN;
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF text_color = RGB(0, 0, 0);
};

// The companion of one device context, shared by all devices that draw on it. It mirrors the
// device context's state, so that GDI is called only for a change, and keeps the objects made for
// it. Like the device context itself, it serves one thread at a time.
class CGdiContext : Pinned {
 public:
  // On a display, selects the engine's palette. The engine's screen must have been probed. Takes a
  // copy of the clip region that the device context has now, as its host set it.
  explicit CGdiContext(HDC dc);
  // Leaves the host's clip region, or none, and none of its objects selected.
  ~CGdiContext();

  HDC dc() const { return dc_; }
  const DeviceCaps& caps() const { return caps_; }
  // The colour-cube palette, if the device context draws through it.
  HPALETTE palette() const { return palette_; }
  // The clip region that the host had selected, in device coordinates; null for none, and on a
  // metafile, which cannot be asked. Every region selected for drawing lies within it.
  HRGN host_clip() const { return host_clip_.get(); }

  // For when the device context has been changed behind the mirror's back, as by a new page.
  void ResetState();
  // Deletes the cached objects, as is due before a metafile is closed.
  void ReleaseObjects();

  // A recording keeps every record that it is given, and its host holds it all in memory. Counts
  // the bytes of one more; false, counting nothing, when they would take the recording past
  // `most` bytes. The state that the companion sets and the objects that it makes and selects
  // are counted as they are recorded.
  bool Record(uint64_t bytes, uint64_t most) {
    if (recorded_bytes_ > most || bytes > most - recorded_bytes_) return false;
    recorded_bytes_ += bytes;
    return true;
  }

  void SetBkMode(int mode) { Change(mirror_.bk_mode, mode, ::SetBkMode); }
  void SetPolyFillMode(int mode) { Change(mirror_.poly_fill_mode, mode, ::SetPolyFillMode); }
  void SetROP2(int rop2) { Change(mirror_.rop2, rop2, ::SetROP2); }
  void SetBkColor(COLORREF color);
  void SetTextColor(COLORREF color);

  // The region, or null for none, is known by its handle: call ForgetClip before deleting it.
  void SelectClipRgn(HRGN region) {
    if (clip_region_ != region) ApplyClip(region);
  }
  void ForgetClip() { clip_region_.reset(); }

  // On failure the previous object stays selected.
  bool SelectPen(GdiPenKey key);
  bool SelectBrush(const GdiBrushKey& key);
  bool SelectFont(const LOGFONTA& font);
  // The cheapest way to one colour. On a palette display the brush is dithered.
  void SelectSolidPen(COLORREF color);
  void SelectSolidBrush(COLORREF color);

 private:
  template <class Setter>
  void Change(int& mirror, int value, Setter set) {
    if (mirror == value) return;
    set(dc_, mirror = value);
    CountState();
  }
  // The records of one setting, of a selection and of the deletion of an object; and those that
  // make a pen, a brush, a pattern brush before its image, and a font.
  static constexpr uint64_t kStateRecordBytes = 10;
  static constexpr uint64_t kSelectionRecordBytes = 8;
  static constexpr uint64_t kPenRecordBytes = 16;
  static constexpr uint64_t kBrushRecordBytes = 14;
  static constexpr uint64_t kPatternRecordBytes = 10;
  static constexpr uint64_t kFontRecordBytes = 56;
  void CountState() { CountRecorded(kStateRecordBytes); }
  void CountRecorded(uint64_t bytes) {
    if (caps_.IsMetafile()) recorded_bytes_ += bytes;
  }
  // Selects the object of `key` from `cache`, and counts what that recorded: the making of the
  // object in `made_bytes`, and its deletion, if it was made, and its selection.
  template <class Cache, class Key>
  bool SelectCounted(Cache& cache, const Key& key, uint64_t made_bytes);
  COLORREF ForPalette(COLORREF color) const {
    return palette_ ? color | kPaletteRelativeColor : color;
  }
  void ReadState();
  void ApplyClip(HRGN region);

  HDC dc_;
  DeviceCaps caps_;
  HPALETTE palette_ = nullptr;
  HPALETTE previous_palette_ = nullptr;
  UniqueRegion host_clip_;

  MirroredDcState mirror_;
  std::optional<HRGN> clip_region_;  // None while it is not known.
  uint64_t recorded_bytes_ = 0;

  CPenCache pens_;
  CBrushCache brushes_;
  CFontCache fonts_;
  // Recorders and printer drivers are given real objects.
  bool can_recolor_ = false;
  RecolorableObject<PenKind> solid_pen_;
  RecolorableObject<BrushKind> solid_brush_;
};

// Gives up one use of a context of the process-wide table; the last one destroys it.
struct ReleaseGdiContext {
  void operator()(CGdiContext* context) const;
};
using GdiContextUse = std::unique_ptr<CGdiContext, ReleaseGdiContext>;

// The device context's companion, made on first use. Safe on any thread.
GdiContextUse AcquireGdiContext(HDC dc);
// Null when the device context has no user.
CGdiContext* FindGdiContext(HDC dc);

}  // namespace tvn
